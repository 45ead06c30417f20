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

class FileUnit {
public:
    // The unit connected to the file open as `handle`, under the name
    // (at most MAX_FILE_NAME bytes) it was opened by; a file just created
    // is empty and has nothing to cut before its first record.
    FileUnit(std::int32_t unit, std::string_view name, platform::FileHandle handle, bool created);

    std::int32_t unit() const { return unit_; }
    std::string_view name() const { return {name_, nameLength_}; }
    platform::FileHandle handle() const { return handle_; }

    // The file step of an output statement: the first one on a file that
    // existed cuts it at the write position. A failed cut is a write error.
    void startOutput();

    // Appends the record and its CR LF to the block, writing each block
    // that fills before more comes. A failed write is a write error.
    void writeRecord(std::string_view record);

    // Writes what waits in the block, when the unit is closed. A failed
    // write is a write error.
    void flush();

private:
    std::int32_t unit_;
    char name_[MAX_FILE_NAME] = {};
    std::size_t nameLength_ = 0;
    platform::FileHandle handle_;
    bool outputStarted_;          // the file has been cut for writing
    std::uint64_t position_ = 0;  // file offset of the block's first byte
    char block_[FILE_BLOCK_SIZE];
    std::size_t waiting_ = 0;

    void writeBlock();
    void append(std::string_view bytes);
};

}  // namespace textio
