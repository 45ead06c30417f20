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

// What a report needs of the run: how to end it, whether its end is
// under way, and the statement under way with its unit's name, which every
// report shows. Part of the run's state, which the statements own; the
// statements set the statement under way as each begins and clear it as
// it ends, and the closing of the units at the end sets CLOSE for each
// unit it closes. Only the report reads it.
struct ReportState {
    EndOfRun end = nullptr;
    bool endingInProgress = false;
    StatementKind kindUnderWay = StatementKind::STATEMENT_NONE;
    std::string_view unitUnderWay;
};

// Makes reporting ready for a new run: the reports of this run read and
// change `state`, which `end` ends after a report; no ending is in
// progress and no statement is under way.
void prepareReports(ReportState& state, EndOfRun end);

// The end of the program has begun: a report from now on ends the process
// at once, abandoning the rest of the ending.
void markEndingInProgress();

// Writes the report of F error `number` to standard error, under the
// heading and with the unit of the statement under way, and ends the run.
// The layers below the statements raise with the error alone.
[[noreturn]] void raiseRunTimeError(ErrorNumber number);

// The trap handler handed to the platform: reports the condition's M error.
[[noreturn]] void onFloatingPointTrap(platform::FpCondition condition);

// Sets the statement under way and its unit's name.
void setStatementUnderWay(StatementKind kind, std::string_view unitName);

}  // namespace textio
