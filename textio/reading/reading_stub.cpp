/*
 * Gives the four input calls empty bodies: nothing is read and variables keep their values.
 */
#include "textio.h"
void beginRead(std::int32_t) {}
void getInteger(std::int32_t&) {}
void getReal(float&) {}
void endRead() {}
