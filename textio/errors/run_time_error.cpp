// The run-time error report and the floating-point trap.
#include "errors/run_time_error.h"

#include <charconv>
#include <cstring>

#include "characters/control_characters.h"
#include "errors/messages.h"

namespace textio {
namespace {

// The report's part of the run's state, handed in by the start of the
// run; none before it, when a report ends the process at once.
ReportState* run = nullptr;

// Builds the report in a fixed buffer: the unit name is at most 259
// bytes and every message is short, so nothing is cut in practice.
class Report {
public:
    void add(std::string_view text) {
        std::size_t room = sizeof bytes_ - length_;
        std::size_t n = text.size() < room ? text.size() : room;
        if (n == 0) return;
        std::memcpy(bytes_ + length_, text.data(), n);
        length_ += n;
    }
    void write() const { platform::writeStream(platform::StdStream::ERROR_OUTPUT, bytes_, length_); }

private:
    char bytes_[1024];
    std::size_t length_ = 0;
};

std::string_view headingOf(StatementKind kind) {
    switch (kind) {
    case StatementKind::STATEMENT_OPEN: return ": OPEN(";
    case StatementKind::STATEMENT_CLOSE: return ": CLOSE(";
    case StatementKind::STATEMENT_WRITE: return ": WRITE(";
    case StatementKind::STATEMENT_READ: return ": READ(";
    case StatementKind::STATEMENT_MATH: return ": MATH";
    case StatementKind::STATEMENT_NONE: break;
    }
    return {};
}

[[noreturn]] void writeReportAndEnd(ErrorKey key, StatementKind kind, std::string_view unitName) {
    char digits[12];
    char* digitsEnd = std::to_chars(digits, digits + sizeof digits, key.number).ptr;
    std::string_view message = findMessage(key);

    Report report;
    report.add(CRLF);
    report.add("run-time error ");
    report.add({&key.letter, 1});
    report.add({digits, static_cast<std::size_t>(digitsEnd - digits)});
    report.add(headingOf(kind));
    bool showsUnit = kind != StatementKind::STATEMENT_NONE && kind != StatementKind::STATEMENT_MATH;
    if (showsUnit) {
        report.add(unitName);
        report.add(")");
    }
    report.add(CRLF);
    if (!showsUnit || !message.empty()) report.add("- ");
    report.add(message);
    report.add(CRLF);
    report.write();
    // What was typed after the failed read is not left at the terminal for
    // the shell that started the program to take as a command.
    if (kind == StatementKind::STATEMENT_READ) platform::discardTypedInput();

    // An error while the run is already ending abandons the rest of the
    // ending. The run failed, so the exit status says so.
    if (!run || run->endingInProgress || !run->end) platform::exitProcess(1);
    run->end(1);
    platform::exitProcess(1);
}

}  // namespace

void prepareReports(ReportState& state, EndOfRun end, StatementInQuestion statementUnderWay) {
    state = ReportState{};
    state.end = end;
    state.statementUnderWay = statementUnderWay;
    run = &state;
}

void markEndingInProgress() {
    if (run) run->endingInProgress = true;
}

void raiseRunTimeError(ErrorNumber number) {
    if (!run || !run->statementUnderWay) raiseWithoutUnit(number);
    StatementUnderWay statement = run->statementUnderWay();
    writeReportAndEnd(number, statement.kind, statement.unitName);
}

void raiseWithoutUnit(ErrorNumber number) { writeReportAndEnd(number, StatementKind::STATEMENT_NONE, {}); }

void onFloatingPointTrap(platform::FpCondition condition) {
    TrapNumber number = TrapNumber::OVERFLOWED;
    switch (condition) {
    case platform::FpCondition::INVALID: number = TrapNumber::INVALID; break;
    case platform::FpCondition::DIVIDE_BY_ZERO: number = TrapNumber::DIVIDE_BY_ZERO; break;
    case platform::FpCondition::OVERFLOWED: number = TrapNumber::OVERFLOWED; break;
    }
    writeReportAndEnd(number, StatementKind::STATEMENT_MATH, {});
}

}  // namespace textio
