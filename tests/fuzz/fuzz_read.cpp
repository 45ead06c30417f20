// Any bytes as standard input of an integer statement or of a statement
// of three reals, from a character device or from a pipe. The run ends
// with the values stored or with one of the reader's error numbers.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "fuzz_platform.h"
#include "textio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::set<int> readerErrors = {6100, 6101, 6102, 6103, 6104, 6302, 6303,
                                               6407, 6500, 6501, 6502, 6503, 6504};
    if (size == 0) return 0;
    const bool fromDevice = data[0] & 1;
    const bool integer = data[0] & 2;
    fuzzing::beginRun(data + 1, size - 1, fromDevice);
    try {
        beginRead(UNIT_CONSOLE_IN);
        if (integer) {
            std::int32_t n = 0;
            getInteger(n);
        } else {
            float a = 0, b = 0, c = 0;
            getReal(a);
            getReal(b);
            getReal(c);
            // A stored real is finite: the reader never gives an infinity or a NaN.
            for (float v : {a, b, c})
                if ((std::bit_cast<std::uint32_t>(v) & 0x7f800000) == 0x7f800000) std::abort();
        }
        endRead();
    } catch (const fuzzing::ProcessEnded& ended) {
        if (ended.status != 1 || !readerErrors.count(fuzzing::reportedError())) std::abort();
    }
    fuzzing::endRun();
    return 0;
}
