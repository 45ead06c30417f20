// The output block of file units.
#include "units/file_output.h"

#include <cstring>

namespace textio {
namespace {

ErrorNumber writeErrorOf(platform::WriteFailure failure) {
    return failure == platform::WriteFailure::DISK_FULL ? ErrorNumber::DISK_FULL : ErrorNumber::WRITE_NOT_ALLOWED;
}

// Writes the whole block. On failure its content is dropped, so that the
// closing at the end of the run does not try it a second time.
void writeBlock(Connection& file) {
    FileOutput& out = file.output;
    platform::WriteFailure failure = platform::writeFile(out.file, out.block, out.waiting);
    if (failure != platform::WriteFailure::NONE) {
        out.waiting = 0;
        raiseRunTimeError(writeErrorOf(failure));
    }
    out.position += out.waiting;
    out.waiting = 0;
}

}  // namespace

void startFileOutput(Connection& file) {
    FileOutput& out = file.output;
    if (out.outputStarted) return;
    platform::WriteFailure failure = platform::cutFile(out.file, out.position);
    if (failure != platform::WriteFailure::NONE) raiseRunTimeError(writeErrorOf(failure));
    out.outputStarted = true;
}

void appendToFile(Connection& file, std::string_view bytes) {
    FileOutput& out = file.output;
    while (!bytes.empty()) {
        if (out.waiting == FILE_BLOCK_SIZE) writeBlock(file);
        std::size_t n = FILE_BLOCK_SIZE - out.waiting;
        if (n > bytes.size()) n = bytes.size();
        std::memcpy(out.block + out.waiting, bytes.data(), n);
        out.waiting += n;
        bytes.remove_prefix(n);
    }
}

void flushOutput(Connection& file) {
    if (file.output.outputStarted && file.output.waiting > 0) writeBlock(file);
}

}  // namespace textio
