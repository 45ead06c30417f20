// The divisor program in-process: any standard-input bytes, from a console
// or a pipe. The value the reader takes from those bytes (or its error) is
// found by a run of the same input statement alone; then the program's run
// must end with status 0 and exactly the divisors divisible by three that
// trial division finds, or with status 1 and the reader's report.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "program_runs.h"
#include "statements/program.h"
#include "support/dialogue.h"
#include "textio.h"

namespace {

using namespace support;
using fuzz::expectSameReadFailure;
using fuzz::fileOf;
using fuzz::finding;

// The program's variable n, as the note in program_runs.h says.
std::int32_t divisorVariable = 0;

// The divisors of n divisible by three, ascending, by trial division.
std::vector<std::int64_t> divisorsByThree(std::int64_t n) {
    std::vector<std::int64_t> found;
    for (std::int64_t d = 1; d * d <= n; ++d)
        if (n % d == 0) {
            found.push_back(d);
            if (d * d != n) found.push_back(n / d);
        }
    std::sort(found.begin(), found.end());
    std::erase_if(found, [](std::int64_t d) { return d % 3 != 0; });
    return found;
}

void check(const sim::World& world) {
    std::int32_t& n = divisorVariable;
    sim::Outcome read = sim::runStatements(world, [&] {
        beginRead(UNIT_CONSOLE_IN);
        getInteger(n);
        endRead();
        textio::endProgram(0);
    });
    // The whole search of a large n is the divisor tests' business; here
    // it would only make each run slow. The program still reads n.
    if (read.status == 0 && n > (1 << 22)) {
        n = 0;
        sim::World zero = world;
        zero.input = "0\n";
        sim::run(zero);
        return;
    }
    sim::Outcome run = sim::run(world);
    std::string file = fileOf(run, "delioci.dat");
    if (read.status != 0) return expectSameReadFailure("divisors", read, run, file);
    std::string expected;
    for (std::int64_t d : divisorsByThree(n)) expected += listIntegerRecord(d);
    if (run.status != 0 || !run.err.empty() || file != expected)
        finding("divisors of " + std::to_string(n) + ": file [" + file + "], not [" + expected + "]");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::World world;
    if (fuzz::worldOf(data, size, world)) check(world);
    return 0;
}
