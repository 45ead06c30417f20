// The divisor search of the WebAssembly build against exact answers, for
// each kernel the build can run (the lanes in general registers, and in
// SIMD registers where built with -msimd128): what the search's own tests
// check on every other target, without their test framework, which has
// no WebAssembly build. Says each mismatch and ends with status 1 when
// there is one; names the kernels it checked.
#include <cstdio>
#include <random>
#include <vector>

#include "divisor_search.h"
#include "support/divisor_reference.h"

using namespace varnelo_2;

namespace {

std::vector<std::int32_t> search(std::int32_t n, DivisorKernel kernel) { return support::searched(n, kernel); }

int mismatches = 0;

void check(DivisorKernel kernel, std::int32_t n, const std::vector<std::int32_t>& expected) {
    if (search(n, kernel) == expected) return;
    std::printf("%s: n = %ld differs\n", divisorKernelName(kernel), static_cast<long>(n));
    ++mismatches;
}

}  // namespace

int main() {
    for (DivisorKernel kernel : ALL_DIVISOR_KERNELS) {
        if (!divisorKernelAvailable(kernel)) continue;
        for (std::int32_t n = -5; n <= 20000; ++n) check(kernel, n, support::plain(n));
        for (std::int32_t n : {2147483647, 2095133040, 1102701600, 2147483646})
            check(kernel, n, support::byFactorisation(n));
        if (kernel == DivisorKernel::SCALAR) {  // one step at a time: slow, and has no groups
            std::printf("%s\n", divisorKernelName(kernel));
            continue;
        }
        std::mt19937 random(11);
        std::uniform_int_distribution<std::int32_t> any(20001, 1 << 30);
        for (int k = 0; k < 20; ++k) {
            std::int32_t n = any(random);
            check(kernel, n, support::byFactorisation(n));
        }
        // Near the top of the range the last groups and the tail end exactly at n.
        for (std::int32_t k = 0; k < 40; ++k) check(kernel, INT32_MAX - k, support::byFactorisation(INT32_MAX - k));
        std::printf("%s\n", divisorKernelName(kernel));
    }
    return mismatches == 0 ? 0 : 1;
}
