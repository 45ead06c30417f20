// Console line control and the output block of file units.
#include "output/record_output.h"

#include <cstring>

#include "lifetime/lifetime.h"

namespace textio {

bool consoleLineOpen = false;

namespace {

constexpr std::string_view CRLF = "\r\n";

int writeErrorOf(os::WriteFailure failure) { return failure == os::WriteFailure::DiskFull ? 6422 : 6421; }

// Line advances are written without checking the result.
void writeAdvance(std::string_view bytes) {
    if (!bytes.empty()) os::writeStream(os::StdStream::Output, bytes.data(), bytes.size());
}

std::string_view advanceFor(char control) {
    switch (control) {
    case '0': return consoleLineOpen ? "\r\n\r\n" : "\r\n";
    case '1': return "\r\n\f\r \r";
    case '+': return "\r";
    default: return consoleLineOpen ? CRLF : std::string_view{};
    }
}

void writeConsoleRecord(const Connection& console, std::string_view record) {
    char control = record.empty() ? ' ' : record.front();
    writeAdvance(advanceFor(control));
    if (record.size() > 1) {
        os::WriteFailure failure = os::writeStream(os::StdStream::Output, record.data() + 1, record.size() - 1);
        // A console that has gone (a closed pipe, a missing stream) takes
        // the output away silently, as it would on a closed window.
        if (failure == os::WriteFailure::DiskFull || failure == os::WriteFailure::AccessDenied)
            raiseRunTimeError(writeErrorOf(failure), STATEMENT_WRITE, console.name());
    }
    consoleLineOpen = true;
}

// Writes the whole block. On failure its content is dropped, so that the
// closing at the end of the run does not try it a second time.
void writeBlock(Connection& file, StatementKind kind) {
    os::WriteFailure failure = os::writeFile(file.file, file.block, file.waiting);
    if (failure != os::WriteFailure::None) {
        file.waiting = 0;
        raiseRunTimeError(writeErrorOf(failure), kind, file.name());
    }
    file.position += file.waiting;
    file.waiting = 0;
}

void appendToBlock(Connection& file, std::string_view bytes) {
    while (!bytes.empty()) {
        if (file.waiting == FILE_BLOCK_SIZE) writeBlock(file, STATEMENT_WRITE);
        std::size_t n = FILE_BLOCK_SIZE - file.waiting;
        if (n > bytes.size()) n = bytes.size();
        std::memcpy(file.block + file.waiting, bytes.data(), n);
        file.waiting += n;
        bytes.remove_prefix(n);
    }
}

}  // namespace

void writeRecord(Connection& connection, std::string_view record) {
    if (connection.recordMode == CARRIAGE_CONTROL_FIRST_CHAR) {
        writeConsoleRecord(connection, record);
        return;
    }
    appendToBlock(connection, record);
    appendToBlock(connection, CRLF);
}

void startFileOutput(Connection& connection) {
    if (!connection.isFile || connection.outputStarted) return;
    os::WriteFailure failure = os::cutFile(connection.file, connection.position);
    if (failure != os::WriteFailure::None) raiseRunTimeError(writeErrorOf(failure), STATEMENT_WRITE, connection.name());
    connection.outputStarted = true;
}

void flushOutput(Connection& connection) {
    if (connection.waiting > 0) writeBlock(connection, STATEMENT_CLOSE);
}

bool onConsoleReadStart() {
    if (!consoleShared || !consoleLineOpen) return false;
    writeAdvance(CRLF);
    return true;
}

void onConsoleReadEnd() {
    if (consoleShared) consoleLineOpen = false;
}

void finishConsoleLine() {
    if (consoleLineOpen) writeAdvance(CRLF);
}

}  // namespace textio
