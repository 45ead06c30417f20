// Blocks and records of standard input.
#include "reading/input_source.h"

#include <cstddef>

#include "lifetime/lifetime.h"
#include "units/units.h"

namespace textio::input {
namespace {

constexpr unsigned char LF = '\n';
constexpr unsigned char CR = '\r';
constexpr unsigned char CTRL_Z = 0x1A;

unsigned char buffer[CONSOLE_BUFFER_SIZE + 1];  // room for an appended LF
std::size_t position = 0;
std::size_t valid = 0;

[[noreturn]] void fail(int number) { raiseRunTimeError(number, STATEMENT_READ, "CON"); }

bool fromDevice() { return os::isCharacterDevice(os::StdStream::Input); }

// One read on a character device gives one typed line. From a file or a
// pipe the block is filled until it holds a line end, 132 bytes or the
// end of the input, so that a writer's chunking never splits a record.
std::size_t readBlock() {
    char* bytes = reinterpret_cast<char*>(buffer);
    long got = os::readInput(bytes, CONSOLE_BUFFER_SIZE);
    if (got < 0) fail(6500);
    std::size_t n = static_cast<std::size_t>(got);
    if (!fromDevice()) {
        while (n > 0 && n < CONSOLE_BUFFER_SIZE && buffer[n - 1] != LF) {
            got = os::readInput(bytes + n, CONSOLE_BUFFER_SIZE - n);
            if (got <= 0) break;  // the end, or a failure, shows at the next read
            n += static_cast<std::size_t>(got);
        }
    }
    return n;
}

void nextBlock() {
    std::size_t n = readBlock();
    if (n == 0) fail(6501);
    valid = n;
    if (n < CONSOLE_BUFFER_SIZE && buffer[n - 1] != LF) buffer[valid++] = LF;
    if (fromDevice() && n == CONSOLE_BUFFER_SIZE && buffer[n - 1] != LF) fail(6407);
    // A console line ending in Ctrl+Z, CR, LF marks the end of input.
    if (n >= 3 && buffer[n - 3] == CTRL_Z) fail(6501);
    position = 0;
}

void skipThroughLineFeed() {
    while (take() != LF) {
    }
}

}  // namespace

unsigned char take() {
    if (position == valid) nextBlock();
    return buffer[position++];
}

void endRecord(unsigned char terminator) {
    if (fromDevice())
        discardBuffer();
    else if (terminator == CR)
        skipThroughLineFeed();
}

void skipRestOfRecord() {
    if (fromDevice())
        discardBuffer();
    else
        skipThroughLineFeed();
}

void discardBuffer() { position = valid = 0; }

}  // namespace textio::input
