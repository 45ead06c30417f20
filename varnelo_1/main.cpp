#include "textio.h"
int programMain() { openUnit(10, "izlaz.dat", 9); return 0; }
