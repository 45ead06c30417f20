// Platform services for fuzzing: standard input is the fuzzer's data, the
// output is dropped, the report is kept, and ending the process throws
// back to the fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

struct ProcessEnded {
    int status;
};

// Starts a run of the library on `input`, from a character device or from
// a pipe, with the library's process-wide state as at process start.
void beginRun(const std::uint8_t* input, std::size_t size, bool fromDevice);

// Ends it: the traps go off again for the fuzzer's own code.
void endRun();

// The error number of the report written in this run, or 0.
int reportedError();

}  // namespace fuzzing
