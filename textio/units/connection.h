// A connection: what ties a unit to the console or to a file, with the
// state of each side. Each piece of state has one owner: the console
// output side its open line, the console input side its input block, a
// file its output block and write position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace textio {

constexpr std::size_t MAX_FILE_NAME = 259;
constexpr std::size_t FILE_BLOCK_SIZE = 1024;
constexpr std::size_t CONSOLE_BUFFER_SIZE = 132;

enum class RecordMode {
    CARRIAGE_CONTROL_FIRST_CHAR,  // the console: first character is line control
    CARRIAGE_CONTROL_PLAIN,       // files: every character, then CR LF
};

// What one read of standard input delivered, and how far it is scanned.
struct InputBlock {
    unsigned char bytes[CONSOLE_BUFFER_SIZE + 1];  // room for an appended LF
    std::size_t position = 0;                      // the next byte to scan
    std::size_t valid = 0;                         // bytes of the block
};

// A file's output: the block waiting to be written and where it goes.
struct FileOutput {
    platform::FileHandle file = -1;
    bool outputStarted = false;  // the file has been cut for writing
    std::uint64_t position = 0;  // file offset of the block's first byte
    char block[FILE_BLOCK_SIZE];
    std::size_t waiting = 0;
};

struct Connection {
    std::int32_t unit = 0;
    char nameBytes[MAX_FILE_NAME + 1] = {};
    std::size_t nameLength = 0;
    RecordMode recordMode = RecordMode::CARRIAGE_CONTROL_FIRST_CHAR;

    bool consoleLineOpen = false;  // console output: a record is shown and its line not ended
    InputBlock input;              // console input
    FileOutput output;             // files

    std::string_view name() const { return {nameBytes, nameLength}; }
    bool isFile() const { return recordMode == RecordMode::CARRIAGE_CONTROL_PLAIN; }
};

}  // namespace textio
