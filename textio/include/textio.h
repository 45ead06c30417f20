// The statement interface of the text I/O support library.
//
// A program talks to the world only through I/O statements on units: a begin
// call, one transfer call per item or variable, an end call. No operation
// returns an error status; every failure ends the run with a numbered
// run-time error report on standard error and exit status 1.
#pragma once

#include <cstdint>

// UNIT_CONSOLE_OUT, UNIT_CONSOLE_IN and the range of the numbered units.
#include "textio_units.h"

// The program's main routine. The library owns the process entry, sets up
// the console and the floating-point environment, calls this once and ends
// the run with its result.
int programMain();

// Connects a numbered unit to the named file: an existing file is opened
// with its content untouched, a missing one is created empty.
int openUnit(std::int32_t unit, const char* name, std::int32_t length);

// Output statements. Without a format text the statement is list-directed;
// with one (length -1: up to its first NUL) its record is laid out by it.
// Items are copied when transferred; endWrite carries the statement out.
void beginWrite(std::int32_t unit);
void beginWrite(std::int32_t unit, const char* formatText, std::int32_t formatLength);
void putCharacter(const char* text, std::int32_t length);
void putInteger(std::int32_t value);
void putReal(float value);
void endWrite();

// List-directed input statements. Each transfer call scans the next value
// and stores it, or leaves the variable untouched for a null value.
void beginRead(std::int32_t unit);
void getInteger(std::int32_t& variable);
void getReal(float& variable);
void endRead();

// The program's floating-point arithmetic where it can raise invalid
// operation, division by zero or overflow: the plain IEEE operation in
// double precision, and the rounding to single precision of a value as it
// is stored in a real variable. Where the processor traps, the trap stops
// the operation; where it keeps status flags, the next statement call
// finds the flag; where it does neither (WebAssembly), the operation is
// checked here and a condition ends the run with the trap's report before
// its result is used. So a program whose every such operation goes
// through these gets the same report at the same point everywhere.
float storeReal(double value);
double addReals(double left, double right);
double subtractReals(double left, double right);
double multiplyReals(double left, double right);
double divideReals(double dividend, double divisor);
