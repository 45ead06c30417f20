// The whole programs in-process: any standard-input bytes, from a console
// or a pipe, into the sum comparison program or the divisor program. The
// values the reader takes from those bytes (or its error) are found by a
// run of the same input statements alone; then the program's run must end
// with status 0 and exactly the file a plain computation from those values
// gives (both sums and the verdict; the divisors), or with status 1 and
// the reader's report, or, for the sums, the overflow report when a sum
// leaves the single-precision range.
#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "findings.h"
#include "sim.h"
#include "statements/program.h"
#include "support/exact_decimal.h"
#include "textio.h"

int programMainSums();
int programMainDivisors();

namespace {

using fuzzing::finding;
using fuzzing::reportedError;


const std::string OVERFLOW_REPORT = "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";

sim::Outcome runProgram(const sim::World& world, int (*program)()) {
    return sim::runStatements(world, [program] { textio::endProgram(program()); });
}

std::string record(const std::string& text) { return " " + text + "\r\n"; }

// The file the program left, or a mark that it left none.
std::string fileOf(const sim::Outcome& run, const std::string& name) {
    return run.files.count(name) ? run.files.at(name).content : "nothing";
}

// When the reader failed, the program fails the same way, its new file empty.
void expectSameReadFailure(const char* program, const sim::Outcome& read, const sim::Outcome& run,
                           const std::string& file) {
    if (run.status != 1 || run.err != read.err || !file.empty())
        finding(std::string(program) + ": the reader's report [" + read.err + "], the program's [" + run.err + "]");
}

// The programs' variables keep their values from one run to the next in
// this process, as they would not from one process to the next: the
// model of them here starts at zero as they do, and each reading run
// starts from where the last run left them, so that a null value leaves
// the same value in both.
float sumVariables[6] = {};
std::int32_t divisorVariable = 0;

void sums(const sim::World& world) {
    float* values = sumVariables;
    sim::Outcome read = sim::runStatements(world, [&] {
        for (int statement = 0; statement < 2; ++statement) {
            beginRead(UNIT_CONSOLE_IN);
            for (int k = 0; k < 3; ++k) getReal(values[3 * statement + k]);
            endRead();
        }
        textio::endProgram(0);
    });
    sim::Outcome run = runProgram(world, programMainSums);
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
    const char* verdict = s1 == s2  ? "sume su jednake"
                          : s1 > s2 ? "suma prva tri broja je veca od sume druga tri broja"
                                    : "suma prva tri broja je manja od sume druga tri broja";
    const char* sign = s1 == s2 ? "=" : s1 > s2 ? ">" : "<";
    std::string line = testing_support::exactField(s1, 6, 1) + " " + sign + " " + testing_support::exactField(s2, 6, 1);
    if (run.status != 0 || !run.err.empty() || file != record(verdict) + line + "\r\n")
        finding("sums: file [" + file + "], not [" + record(verdict) + line + "], report [" + run.err + "]");
}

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

void divisors(const sim::World& world) {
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
        runProgram(zero, programMainDivisors);
        return;
    }
    sim::Outcome run = runProgram(world, programMainDivisors);
    std::string file = fileOf(run, "delioci.dat");
    if (read.status != 0) return expectSameReadFailure("divisors", read, run, file);
    std::string expected;
    for (std::int64_t d : divisorsByThree(n)) {
        std::string digits = std::to_string(d);
        expected += std::string(12 - digits.size(), ' ') + digits + "\r\n";
    }
    if (run.status != 0 || !run.err.empty() || file != expected)
        finding("divisors of " + std::to_string(n) + ": file [" + file + "], not [" + expected + "]");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    sim::World world;
    world.console = data[0] & 1;
    world.input.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 2)
        divisors(world);
    else
        sums(world);
    return 0;
}
