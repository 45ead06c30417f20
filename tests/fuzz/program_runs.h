// What the fuzz targets of the two programs share: the file a run of the
// program's main routine on the simulated platform (sim::run) left, and
// the check that a reading failure ends the program as it ends the reader
// alone.
#pragma once

#include <string>

#include "findings.h"
#include "sim.h"

namespace fuzz {

// The programs' variables keep their values from one run to the next in
// this process, as they would not from one process to the next: each
// target models them starting at zero, as they do, and each reading run
// starts from where the last run left them, so that a null value leaves
// the same value in both.

// The file the program left, or a mark that it left none.
inline std::string fileOf(const sim::Outcome& run, const std::string& name) {
    return run.files.count(name) ? run.files.at(name).content : "nothing";
}

// When the reader failed, the program fails the same way, its new file empty.
inline void expectSameReadFailure(const char* program, const sim::Outcome& read, const sim::Outcome& run,
                                  const std::string& file) {
    if (run.status != 1 || run.err != read.err || !file.empty())
        finding(std::string(program) + ": the reader's report [" + read.err + "], the program's [" + run.err + "]");
}

// The world of one input: its first byte says whether standard input and
// output are one console (bit 0) or pipes; the rest is the input.
inline bool worldOf(const std::uint8_t* data, std::size_t size, sim::World& world) {
    if (size == 0) return false;
    world.console = data[0] & 1;
    world.input.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    return true;
}

}  // namespace fuzz
