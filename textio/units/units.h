// Units and their connections to the console and to files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace textio {

constexpr int MAX_NUMBERED_UNITS = 61;
constexpr std::size_t MAX_FILE_NAME = 259;
constexpr std::size_t FILE_BLOCK_SIZE = 1024;
constexpr std::size_t CONSOLE_BUFFER_SIZE = 132;

enum RecordMode {
    CARRIAGE_CONTROL_FIRST_CHAR,  // the console: first character is line control
    CARRIAGE_CONTROL_PLAIN,       // files: every character, then CR LF
};

enum class Direction { Output, Input };

// What ties a unit to the console or to a file.
struct Connection {
    bool isFile = false;
    std::int32_t unit = 0;
    char nameBytes[MAX_FILE_NAME + 1] = {};
    std::size_t nameLength = 0;
    RecordMode recordMode = CARRIAGE_CONTROL_FIRST_CHAR;

    // File units only.
    os::FileHandle file = -1;
    os::Access access = os::Access::ReadWrite;
    bool created = false;
    bool outputStarted = false;     // the file has been positioned for writing
    std::uint64_t position = 0;     // file offset of the output block's first byte
    char block[FILE_BLOCK_SIZE];    // output waiting to be written
    std::size_t waiting = 0;

    std::string_view name() const { return {nameBytes, nameLength}; }
};

// One shared console unit when standard input and output are both
// character devices, else separate console input and output units.
extern bool consoleShared;

void setUpConsoleUnits();

// The connection a statement uses, or null for an unconnected unit.
Connection* findConnection(std::int32_t unit, Direction direction);

bool isValidUnit(std::int32_t unit, Direction direction);

void closeUnit(std::int32_t unit);
void closeAllUnits();

}  // namespace textio
