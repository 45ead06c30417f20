// Program lifetime and the run-time error report.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace textio {

// The kind of statement under way when a run-time error is raised; it
// selects the heading of the report.
enum StatementKind {
    STATEMENT_OPEN,
    STATEMENT_CLOSE,
    STATEMENT_WRITE,
    STATEMENT_READ,
    STATEMENT_NONE,
    STATEMENT_MATH,
};

// Everything before the main routine: the standard streams and the
// floating-point environment, the console units, the allocation failure
// handler. Nothing is written.
void startProgram();

// Set once the end-of-program processing has begun.
extern bool endingInProgress;

// Writes the report for `number` to standard error and ends the run.
[[noreturn]] void raiseRunTimeError(int number, StatementKind kind, std::string_view unitName = {});

[[noreturn]] void onFloatingPointTrap(os::FpCondition condition);

// Closes every numbered unit, finishes the console line and exits.
[[noreturn]] void endProgram(int status);

// The statement under way, for the report of an allocation failure (6700).
void setStatementUnderWay(StatementKind kind, std::string_view unitName);

// The message table: one short line per error number.
std::string_view messageFor(int number);

}  // namespace textio
