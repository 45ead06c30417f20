// The output block of file units.
#include "units/file_unit.h"

#include <cstring>

#include "characters/control_characters.h"
#include "errors/run_time_error.h"

namespace textio {
namespace {

ErrorNumber writeErrorOf(platform::WriteFailure failure) {
    return failure == platform::WriteFailure::DISK_FULL ? ErrorNumber::DISK_FULL : ErrorNumber::WRITE_NOT_ALLOWED;
}

}  // namespace

FileUnit::FileUnit(std::int32_t unit, std::string_view name, platform::FileHandle handle, bool created)
    : unit_(unit), nameLength_(name.copy(name_, sizeof name_)), handle_(handle), outputStarted_(created) {}

// Writes the whole block. On failure its content is dropped, so that the
// closing at the end of the run does not try it a second time.
void FileUnit::writeBlock() {
    platform::WriteFailure failure = platform::writeFile(handle_, block_, waiting_);
    if (failure != platform::WriteFailure::NONE) {
        waiting_ = 0;
        raiseRunTimeError(writeErrorOf(failure));
    }
    position_ += waiting_;
    waiting_ = 0;
}

void FileUnit::append(std::string_view bytes) {
    while (!bytes.empty()) {
        if (waiting_ == FILE_BLOCK_SIZE) writeBlock();
        std::size_t n = FILE_BLOCK_SIZE - waiting_;
        if (n > bytes.size()) n = bytes.size();
        std::memcpy(block_ + waiting_, bytes.data(), n);
        waiting_ += n;
        bytes.remove_prefix(n);
    }
}

void FileUnit::startOutput() {
    if (outputStarted_) return;
    platform::WriteFailure failure = platform::cutFile(handle_, position_);
    if (failure != platform::WriteFailure::NONE) raiseRunTimeError(writeErrorOf(failure));
    outputStarted_ = true;
}

void FileUnit::writeRecord(std::string_view record) {
    append(record);
    append(CRLF);
}

void FileUnit::flush() {
    if (outputStarted_ && waiting_ > 0) writeBlock();
}

}  // namespace textio
