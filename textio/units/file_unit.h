// A numbered unit connected to a file: its name, and its output collected
// in blocks of 1024 bytes, a block written only when it is full and more
// is coming, or when the unit is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace textio {

constexpr std::size_t MAX_FILE_NAME = 259;
constexpr std::size_t FILE_BLOCK_SIZE = 1024;

struct FileUnit {
    std::int32_t unit = 0;
    char nameBytes[MAX_FILE_NAME + 1] = {};
    std::size_t nameLength = 0;
    platform::FileHandle file = -1;
    bool outputStarted = false;  // the file has been cut for writing
    std::uint64_t position = 0;  // file offset of the block's first byte
    char block[FILE_BLOCK_SIZE];
    std::size_t waiting = 0;

    std::string_view name() const { return {nameBytes, nameLength}; }
};

// The file step of an output statement: the first one on a file that
// existed cuts it at the write position. A failed cut is a write error.
void startFileOutput(FileUnit& file);

// Appends the record and its CR LF to the block, writing each block that
// fills before more comes. A failed write is a write error.
void writeFileRecord(FileUnit& file, std::string_view record);

// Writes what waits in the block, when the unit is closed. A failed
// write is a write error.
void flushOutput(FileUnit& file);

}  // namespace textio
