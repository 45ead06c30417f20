// The run-time error report: raising an error, the floating-point trap
// and the statement under way. Every failure of the
// library ends here; nothing in this layer calls the layers above it:
// the run is ended through the function the start of the program hands in.
#pragma once

#include <string_view>

#include "errors/error_numbers.h"
#include "platform/platform.h"

namespace textio {

// The kind of statement under way when a run-time error is raised; it
// selects the heading of the report.
enum class StatementKind {
    STATEMENT_OPEN,
    STATEMENT_CLOSE,
    STATEMENT_WRITE,
    STATEMENT_READ,
    STATEMENT_NONE,
    STATEMENT_MATH,
};

// Ends the run after a report: closes the units, finishes the console
// line and exits with `status`.
using EndOfRun = void (*)(int status);

// Makes reporting ready for a new run: `end` is called after a report, no
// ending is in progress and no statement is under way.
void prepareReports(EndOfRun end);

// The end of the program has begun: a report from now on ends the process
// at once, abandoning the rest of the ending.
void markEndingInProgress();

// Writes the report of F error `number` to standard error and ends the run.
[[noreturn]] void raiseRunTimeError(ErrorNumber number, StatementKind kind, std::string_view unitName = {});

// The trap handler handed to the platform: reports the condition's M error.
[[noreturn]] void onFloatingPointTrap(platform::FpCondition condition);

// The statement under way, for errors raised where it is not known, such
// as an allocation failure deep inside a statement. The statements set it
// as each begins and clear it as it ends; only the report reads it.
void setStatementUnderWay(StatementKind kind, std::string_view unitName);
[[noreturn]] void raiseInStatementUnderWay(ErrorNumber number);

}  // namespace textio
