// The console's line control and the blocks of standard input.
#include "units/console.h"

#include "characters/control_characters.h"
#include "errors/run_time_error.h"
#include "platform/platform.h"

namespace textio {
namespace {

// Line advances are written without checking the result.
void writeAdvance(std::string_view bytes) {
    if (!bytes.empty()) platform::writeStream(platform::StdStream::OUTPUT, bytes.data(), bytes.size());
}

// The advances of line control before a record: '0' leaves a blank line,
// '1' starts a new page, '+' writes over the line shown, anything else
// starts a new line; an open line is ended first.
constexpr char TWO_LINES[] = {CR, LF, CR, LF};
constexpr char NEW_PAGE[] = {CR, LF, FF, CR, ' ', CR};
constexpr char SAME_LINE[] = {CR};

template <std::size_t N>
constexpr std::string_view bytesOf(const char (&bytes)[N]) {
    return {bytes, N};
}

std::string_view advanceFor(char control, bool lineOpen) {
    switch (control) {
    case '0': return lineOpen ? bytesOf(TWO_LINES) : CRLF;
    case '1': return bytesOf(NEW_PAGE);
    case '+': return bytesOf(SAME_LINE);
    default: return lineOpen ? CRLF : std::string_view{};
    }
}

}  // namespace

void Console::setUp() {
    *this = Console{};
    inputIsDevice_ = platform::isCharacterDevice(platform::StdStream::INPUT);
    shared_ = inputIsDevice_ && platform::isCharacterDevice(platform::StdStream::OUTPUT);
}

void Console::writeRecord(std::string_view record) {
    char control = record.empty() ? ' ' : record.front();
    writeAdvance(advanceFor(control, lineOpen_));
    if (record.size() > 1) {
        platform::WriteFailure failure =
            platform::writeStream(platform::StdStream::OUTPUT, record.data() + 1, record.size() - 1);
        // A console that has gone (a closed pipe, a missing stream) takes
        // the output away silently, as it would on a closed window.
        if (failure == platform::WriteFailure::DISK_FULL) raiseRunTimeError(ErrorNumber::DISK_FULL);
        if (failure == platform::WriteFailure::ACCESS_DENIED) raiseRunTimeError(ErrorNumber::WRITE_NOT_ALLOWED);
    }
    lineOpen_ = true;
}

void Console::finishLine() {
    if (lineOpen_) writeAdvance(CRLF);
}

void Console::startInputStatement() {
    if (!shared_ || !lineOpen_) return;
    writeAdvance(CRLF);
    discardInput();
}

unsigned char Console::takeByte() {
    if (input_.position == input_.valid) nextBlock();
    return input_.bytes[input_.position++];
}

void Console::endRecordAt(unsigned char terminator) {
    if (inputIsDevice_) discardInput();
    else if (terminator == CR) skipThroughLineFeed();
    if (shared_) lineOpen_ = false;
}

void Console::endInputStatement(bool atRecordEnd) {
    if (!atRecordEnd) {
        if (inputIsDevice_) discardInput();
        else skipThroughLineFeed();
    }
    if (shared_) lineOpen_ = false;
}

// One read on a character device gives one typed line. From a file or a
// pipe the block is filled until it holds a line end, 132 bytes or the
// end of the input, so that a writer's chunking never splits a record.
std::size_t Console::readBlock() {
    unsigned char* buffer = input_.bytes;
    char* bytes = reinterpret_cast<char*>(buffer);
    long got = platform::readInput(bytes, CONSOLE_BUFFER_SIZE);
    if (got < 0) raiseRunTimeError(ErrorNumber::CANNOT_READ_INPUT);
    std::size_t n = static_cast<std::size_t>(got);
    if (!inputIsDevice_) {
        while (n > 0 && n < CONSOLE_BUFFER_SIZE && buffer[n - 1] != LF) {
            got = platform::readInput(bytes + n, CONSOLE_BUFFER_SIZE - n);
            if (got <= 0) break;  // the end, or a failure, shows at the next read
            n += static_cast<std::size_t>(got);
        }
    }
    return n;
}

void Console::nextBlock() {
    std::size_t n = readBlock();
    if (n == 0) raiseRunTimeError(ErrorNumber::END_OF_INPUT);
    input_.valid = n;
    if (n < CONSOLE_BUFFER_SIZE && input_.bytes[n - 1] != LF) input_.bytes[input_.valid++] = LF;
    if (inputIsDevice_ && n == CONSOLE_BUFFER_SIZE && input_.bytes[n - 1] != LF)
        raiseRunTimeError(ErrorNumber::INPUT_LINE_TOO_LONG);
    // A block whose third byte from the end is Ctrl+Z is the end of input,
    // whatever the two bytes after it are and whatever stands before it:
    // at a Windows console that is a line whose last character is Ctrl+Z,
    // its CR LF after it. From a pipe or a file the same block counts the
    // same.
    if (n >= 3 && input_.bytes[n - 3] == CTRL_Z) raiseRunTimeError(ErrorNumber::END_OF_INPUT);
    input_.position = 0;
}

void Console::skipThroughLineFeed() {
    while (takeByte() != LF) {
    }
}

void Console::discardInput() { input_.position = input_.valid = 0; }

}  // namespace textio
