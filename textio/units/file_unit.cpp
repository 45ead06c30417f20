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

// Writes the whole block. On failure its content is dropped, so that the
// closing at the end of the run does not try it a second time.
void writeBlock(FileUnit& out) {
    platform::WriteFailure failure = platform::writeFile(out.file, out.block, out.waiting);
    if (failure != platform::WriteFailure::NONE) {
        out.waiting = 0;
        raiseRunTimeError(writeErrorOf(failure));
    }
    out.position += out.waiting;
    out.waiting = 0;
}

void appendToFile(FileUnit& out, std::string_view bytes) {
    while (!bytes.empty()) {
        if (out.waiting == FILE_BLOCK_SIZE) writeBlock(out);
        std::size_t n = FILE_BLOCK_SIZE - out.waiting;
        if (n > bytes.size()) n = bytes.size();
        std::memcpy(out.block + out.waiting, bytes.data(), n);
        out.waiting += n;
        bytes.remove_prefix(n);
    }
}

}  // namespace

void startFileOutput(FileUnit& out) {
    if (out.outputStarted) return;
    platform::WriteFailure failure = platform::cutFile(out.file, out.position);
    if (failure != platform::WriteFailure::NONE) raiseRunTimeError(writeErrorOf(failure));
    out.outputStarted = true;
}

void writeFileRecord(FileUnit& out, std::string_view record) {
    appendToFile(out, record);
    appendToFile(out, CRLF);
}

void flushOutput(FileUnit& out) {
    if (out.outputStarted && out.waiting > 0) writeBlock(out);
}

}  // namespace textio
