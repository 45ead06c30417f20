// The run-time error report: raising an error and the floating-point
// trap. Every failure of the library ends here; nothing in this layer
// calls the layers above it: the statement under way is asked of, and
// the run ended, through the functions the start of the program hands in.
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

// The statement a report names: its kind, which selects the heading, and
// its unit's name.
struct StatementUnderWay {
    StatementKind kind = StatementKind::STATEMENT_NONE;
    std::string_view unitName;
};

// Answers which statement is under way, from the run's state, which the
// statements own; asked as each report is written.
using StatementInQuestion = StatementUnderWay (*)();

// What a report needs of the run: how to end it, whether its end is
// under way, and where to ask for the statement under way, which every
// report shows. Part of the run's state; only the report reads it.
struct ReportState {
    EndOfRun end = nullptr;
    StatementInQuestion statementUnderWay = nullptr;
    bool endingInProgress = false;
};

// Makes reporting ready for a new run: the reports of this run read and
// change `state`, which `end` ends after a report and `statementUnderWay`
// tells the statement of; no ending is in progress.
void prepareReports(ReportState& state, EndOfRun end, StatementInQuestion statementUnderWay);

// The end of the program has begun: a report from now on ends the process
// at once, abandoning the rest of the ending.
void markEndingInProgress();

// Writes the report of F error `number` to standard error, under the
// heading and with the unit of the statement under way, and ends the run.
// The layers below the statements raise with the error alone.
[[noreturn]] void raiseRunTimeError(ErrorNumber number);

// The same under no heading, whatever statement is under way: for a call
// that names no unit a statement can use.
[[noreturn]] void raiseWithoutUnit(ErrorNumber number);

// The trap handler handed to the platform: reports the condition's M error.
[[noreturn]] void onFloatingPointTrap(platform::FpCondition condition);

}  // namespace textio
