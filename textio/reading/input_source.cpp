// Blocks and records of standard input.
#include "reading/input_source.h"

#include "errors/control_characters.h"
#include "errors/run_time_error.h"

namespace textio {
namespace {

bool fromDevice() { return platform::isCharacterDevice(platform::StdStream::INPUT); }

// One read on a character device gives one typed line. From a file or a
// pipe the block is filled until it holds a line end, 132 bytes or the
// end of the input, so that a writer's chunking never splits a record.
std::size_t readBlock(Connection& console) {
    unsigned char* buffer = console.input.bytes;
    char* bytes = reinterpret_cast<char*>(buffer);
    long got = platform::readInput(bytes, CONSOLE_BUFFER_SIZE);
    if (got < 0) raiseRunTimeError(ErrorNumber::CANNOT_READ_INPUT);
    std::size_t n = static_cast<std::size_t>(got);
    if (!fromDevice()) {
        while (n > 0 && n < CONSOLE_BUFFER_SIZE && buffer[n - 1] != LF) {
            got = platform::readInput(bytes + n, CONSOLE_BUFFER_SIZE - n);
            if (got <= 0) break;  // the end, or a failure, shows at the next read
            n += static_cast<std::size_t>(got);
        }
    }
    return n;
}

void nextBlock(Connection& console) {
    InputBlock& block = console.input;
    std::size_t n = readBlock(console);
    if (n == 0) raiseRunTimeError(ErrorNumber::END_OF_INPUT);
    block.valid = n;
    if (n < CONSOLE_BUFFER_SIZE && block.bytes[n - 1] != LF) block.bytes[block.valid++] = LF;
    if (fromDevice() && n == CONSOLE_BUFFER_SIZE && block.bytes[n - 1] != LF)
        raiseRunTimeError(ErrorNumber::INPUT_LINE_TOO_LONG);
    // A console line ending in Ctrl+Z, CR, LF marks the end of input.
    if (n >= 3 && block.bytes[n - 3] == CTRL_Z) raiseRunTimeError(ErrorNumber::END_OF_INPUT);
    block.position = 0;
}

void skipThroughLineFeed(Connection& console) {
    while (takeInputByte(console) != LF) {
    }
}

}  // namespace

unsigned char takeInputByte(Connection& console) {
    InputBlock& block = console.input;
    if (block.position == block.valid) nextBlock(console);
    return block.bytes[block.position++];
}

void skipPastRecordEnd(Connection& console, unsigned char terminator) {
    if (fromDevice()) discardInputBlock(console);
    else if (terminator == CR)
        skipThroughLineFeed(console);
}

void skipRestOfRecord(Connection& console) {
    if (fromDevice()) discardInputBlock(console);
    else
        skipThroughLineFeed(console);
}

void discardInputBlock(Connection& console) { console.input.position = console.input.valid = 0; }

}  // namespace textio
