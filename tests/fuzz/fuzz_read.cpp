// List-directed input, from a character device or from a pipe, into an
// integer statement or a statement of three reals. Two ways in, chosen
// by the first byte:
// - any bytes: the run ends with the values stored (every real finite)
//   or with one of the reader's error numbers;
// - known values, random 32-bit integers and floats spelled at random in
//   the valid ways (signs, exponent letters, based forms, repeat counts,
//   null values, separators, a slash): exactly those values are stored.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "findings.h"
#include "sim.h"
#include "spelling.h"
#include "statements/program.h"
#include "textio.h"

namespace {

using fuzz::finding;
using fuzz::reportedError;

const std::set<int> READER_ERRORS = {6100, 6101, 6102, 6103, 6104, 6302, 6303, 6407, 6500, 6501, 6502, 6503, 6504};

constexpr std::int32_t UNTOUCHED_INTEGER = -777;
constexpr float UNTOUCHED_REAL = -777.0f;

struct Read {
    sim::Outcome outcome;
    std::int32_t integer = UNTOUCHED_INTEGER;
    float reals[3] = {UNTOUCHED_REAL, UNTOUCHED_REAL, UNTOUCHED_REAL};
};

Read readStatement(const std::string& input, bool console, bool integer) {
    Read read;
    sim::World world;
    world.input = input;
    world.console = console;
    read.outcome = sim::runStatements(world, [&] {
        beginRead(UNIT_CONSOLE_IN);
        if (integer) {
            getInteger(read.integer);
        } else {
            for (float& real : read.reals) getReal(real);
        }
        endRead();
        textio::endProgram(0);
    });
    return read;
}

void anyBytes(const std::uint8_t* data, std::size_t size, bool console, bool integer) {
    Read read = readStatement(std::string(reinterpret_cast<const char*>(data), size), console, integer);
    if (read.outcome.status == 0) {
        if (!read.outcome.err.empty()) finding("a report [" + read.outcome.err + "] and status 0");
        for (float v : read.reals)
            if (!std::isfinite(v)) finding("a real stored that is not finite");
        return;
    }
    if (read.outcome.status != 1 || !READER_ERRORS.count(reportedError(read.outcome.err)))
        finding("status " + std::to_string(read.outcome.status) + ", report [" + read.outcome.err + "]");
}

void knownValues(const std::uint8_t* data, std::size_t size, bool console, bool integer) {
    fuzz::Choices c(data, size);
    if (integer) {
        std::optional<std::int32_t> value;
        if (c.below(8) != 0) value = static_cast<std::int32_t>(c.word());
        fuzz::Spelled spelled = fuzz::spellStatement(c, std::vector{value}, fuzz::spellInteger);
        Read read = readStatement(spelled.input, console, true);
        std::int32_t expected = spelled.set[0] ? *value : UNTOUCHED_INTEGER;
        if (read.outcome.status != 0 || read.integer != expected)
            finding("input [" + spelled.input + "] stored " + std::to_string(read.integer) + ", not " +
                    std::to_string(expected) + "; report [" + read.outcome.err + "]");
        return;
    }
    std::vector<std::optional<float>> values(3);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (c.below(8) == 0) continue;   // a null value
        if (i > 0 && c.below(4) == 0) {  // the same again, for a repeat count
            values[i] = values[i - 1];
            continue;
        }
        float v = std::bit_cast<float>(c.word());
        if (!std::isfinite(v)) v = static_cast<float>(c.word() % 1000) / 8;
        values[i] = v;
    }
    fuzz::Spelled spelled = fuzz::spellStatement(c, values, fuzz::spellReal);
    Read read = readStatement(spelled.input, console, false);
    if (read.outcome.status != 0) finding("input [" + spelled.input + "] report [" + read.outcome.err + "]");
    for (int i = 0; i < 3; ++i) {
        float expected = spelled.set[i] ? *values[i] : UNTOUCHED_REAL;
        if (std::bit_cast<std::uint32_t>(read.reals[i]) != std::bit_cast<std::uint32_t>(expected)) {
            char text[96];
            std::snprintf(text, sizeof text, "variable %d stored %.9g, not %.9g", i, read.reals[i], expected);
            finding("input [" + spelled.input + "] " + text);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool console = data[0] & 1;
    const bool integer = data[0] & 2;
    if (data[0] & 4) knownValues(data + 1, size - 1, console, integer);
    else anyBytes(data + 1, size - 1, console, integer);
    return 0;
}
