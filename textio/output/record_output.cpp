// Console line control and the framing of file records.
#include "output/record_output.h"

#include "errors/control_characters.h"
#include "errors/run_time_error.h"
#include "units/file_output.h"

namespace textio {
namespace {

// Line advances are written without checking the result.
void writeAdvance(std::string_view bytes) {
    if (!bytes.empty()) platform::writeStream(platform::StdStream::OUTPUT, bytes.data(), bytes.size());
}

std::string_view advanceFor(char control, bool lineOpen) {
    switch (control) {
    case '0': return lineOpen ? "\r\n\r\n" : CRLF;
    case '1': return "\r\n\f\r \r";
    case '+': return "\r";
    default: return lineOpen ? CRLF : std::string_view{};
    }
}

void writeConsoleRecord(Connection& console, std::string_view record) {
    char control = record.empty() ? ' ' : record.front();
    writeAdvance(advanceFor(control, console.consoleLineOpen));
    if (record.size() > 1) {
        platform::WriteFailure failure =
            platform::writeStream(platform::StdStream::OUTPUT, record.data() + 1, record.size() - 1);
        // A console that has gone (a closed pipe, a missing stream) takes
        // the output away silently, as it would on a closed window.
        if (failure == platform::WriteFailure::DISK_FULL) raiseRunTimeError(ErrorNumber::DISK_FULL);
        if (failure == platform::WriteFailure::ACCESS_DENIED) raiseRunTimeError(ErrorNumber::WRITE_NOT_ALLOWED);
    }
    console.consoleLineOpen = true;
}

}  // namespace

void writeRecord(Connection& connection, std::string_view record) {
    if (connection.recordMode == RecordMode::CARRIAGE_CONTROL_FIRST_CHAR) {
        writeConsoleRecord(connection, record);
        return;
    }
    appendToFile(connection, record);
    appendToFile(connection, CRLF);
}

bool onConsoleReadStart(Connection& console) {
    if (!console.consoleLineOpen) return false;
    writeAdvance(CRLF);
    return true;
}

void onConsoleReadEnd(Connection& console) { console.consoleLineOpen = false; }

void finishConsoleLine(Connection& console) {
    if (console.consoleLineOpen) writeAdvance(CRLF);
}

}  // namespace textio
