// The sum comparison program in-process: any standard-input bytes, from a
// console or a pipe. The values the reader takes from those bytes (or its
// error) are found by a run of the same input statements alone; then the
// program's run must end with status 0 and exactly the file a plain
// computation from those values gives (both sums and the verdict), or with
// status 1 and the reader's report, or the overflow report when a sum
// leaves the single-precision range.
#include <cmath>
#include <cstdint>
#include <string>

#include "program_runs.h"
#include "statements/program.h"
#include "support/dialogue.h"
#include "support/exact_decimal.h"
#include "support/messages.h"
#include "textio.h"

namespace {

using namespace support;
using fuzz::expectSameReadFailure;
using fuzz::fileOf;
using fuzz::finding;

const std::string OVERFLOW_REPORT = mReport(6104);

std::string record(const std::string& text) { return " " + text + "\r\n"; }

// The program's six variables, as the note in program_runs.h says.
float sumVariables[6] = {};

void check(const sim::World& world) {
    float* values = sumVariables;
    sim::Outcome read = sim::runStatements(world, [&] {
        for (int statement = 0; statement < 2; ++statement) {
            beginRead(UNIT_CONSOLE_IN);
            for (int k = 0; k < 3; ++k) getReal(values[3 * statement + k]);
            endRead();
        }
        textio::endProgram(0);
    });
    sim::Outcome run = sim::run(world);
    std::string file = fileOf(run, "izlaz.dat");
    if (read.status != 0) return expectSameReadFailure("sums", read, run, file);
    // In double precision, rounded once when stored; beyond the single
    // range that is the overflow trap.
    double wide1 = (static_cast<double>(values[2]) + values[0]) + values[1];
    double wide2 = (static_cast<double>(values[5]) + values[4]) + values[3];
    const double SINGLE_LIMIT = 3.4028235677973366e38;  // halfway to the next binade: rounds to infinity
    if (std::fabs(wide1) >= SINGLE_LIMIT || std::fabs(wide2) >= SINGLE_LIMIT) {
        if (run.status != 1 || run.err != OVERFLOW_REPORT || !file.empty())
            finding("sums: no overflow report but [" + run.err + "], file [" + file + "]");
        return;
    }
    float s1 = static_cast<float>(wide1), s2 = static_cast<float>(wide2);
    const std::string& verdict = s1 == s2 ? SUMS_EQUAL : s1 > s2 ? FIRST_GREATER : FIRST_LESS;
    const char* sign = s1 == s2 ? "=" : s1 > s2 ? ">" : "<";
    std::string line = support::exactField(s1, 6, 1) + " " + sign + " " + support::exactField(s2, 6, 1);
    if (run.status != 0 || !run.err.empty() || file != record(verdict) + line + "\r\n")
        finding("sums: file [" + file + "], not [" + record(verdict) + line + "], report [" + run.err + "]");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::World world;
    if (fuzz::worldOf(data, size, world)) check(world);
    return 0;
}
