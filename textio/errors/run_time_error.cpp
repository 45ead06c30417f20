// The run-time error report and the floating-point trap.
#include "errors/run_time_error.h"

#include <charconv>
#include <cstring>

namespace textio {
namespace {

EndOfRun endOfRun = nullptr;
bool endingInProgress = false;
StatementKind kindUnderWay = STATEMENT_NONE;
std::string_view unitUnderWay;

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
    void write() const { os::writeStream(os::StdStream::Error, bytes_, length_); }

private:
    char bytes_[1024];
    std::size_t length_ = 0;
};

constexpr std::string_view CRLF = "\r\n";

std::string_view headingOf(StatementKind kind) {
    switch (kind) {
    case STATEMENT_OPEN: return ": OPEN(";
    case STATEMENT_CLOSE: return ": CLOSE(";
    case STATEMENT_WRITE: return ": WRITE(";
    case STATEMENT_READ: return ": READ(";
    case STATEMENT_MATH: return ": MATH";
    case STATEMENT_NONE: break;
    }
    return {};
}

[[noreturn]] void writeReportAndEnd(ErrorNumber number, StatementKind kind, std::string_view unitName,
                                    std::string_view message) {
    char digits[12];
    char* digitsEnd = std::to_chars(digits, digits + sizeof digits, static_cast<int>(number)).ptr;

    Report report;
    report.add(CRLF);
    report.add("run-time error ");
    report.add(kind == STATEMENT_MATH ? "M" : "F");
    report.add({digits, static_cast<std::size_t>(digitsEnd - digits)});
    report.add(headingOf(kind));
    bool showsUnit = kind != STATEMENT_NONE && kind != STATEMENT_MATH;
    if (showsUnit) {
        report.add(unitName);
        report.add(")");
    }
    report.add(CRLF);
    if (!showsUnit || !message.empty()) report.add("- ");
    report.add(message);
    report.add(CRLF);
    report.write();

    // An error while the run is already ending abandons the rest of the
    // ending. The run failed, so the exit status says so.
    if (endingInProgress || !endOfRun) os::exitProcess(1);
    endOfRun(1);
    os::exitProcess(1);
}

}  // namespace

void prepareReports(EndOfRun end) {
    endOfRun = end;
    endingInProgress = false;
    setStatementUnderWay(STATEMENT_NONE, {});
}

void markEndingInProgress() { endingInProgress = true; }

void setStatementUnderWay(StatementKind kind, std::string_view unitName) {
    kindUnderWay = kind;
    unitUnderWay = unitName;
}

void raiseInStatementUnderWay(ErrorNumber number) { raiseRunTimeError(number, kindUnderWay, unitUnderWay); }

void raiseRunTimeError(ErrorNumber number, StatementKind kind, std::string_view unitName) {
    writeReportAndEnd(number, kind, unitName, messageFor(number));
}

void onFloatingPointTrap(os::FpCondition condition) {
    switch (condition) {
    case os::FpCondition::Invalid:
        writeReportAndEnd(TRAP_INVALID, STATEMENT_MATH, {}, "floating-point error: invalid");
    case os::FpCondition::DivideByZero:
        writeReportAndEnd(TRAP_DIVIDE_BY_ZERO, STATEMENT_MATH, {}, "floating-point error: divide by zero");
    case os::FpCondition::Overflow:
        break;
    }
    writeReportAndEnd(TRAP_OVERFLOW, STATEMENT_MATH, {}, "floating-point error: overflow");
}

}  // namespace textio
