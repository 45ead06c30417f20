// Times each divisor search kernel this machine can run against the plain
// remainder test on the same inputs: the time of each, how many times
// faster the kernel is, and time-stamp counter cycles per candidate.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include "divisor_search.h"

using varnelo_2::ALL_DIVISOR_KERNELS;
using varnelo_2::DivisorKernel;
using varnelo_2::divisorKernelAvailable;
using varnelo_2::divisorKernelName;
using varnelo_2::searchDivisors;

namespace {

volatile std::int32_t sink;  // stands for writing a record, so no work is dropped
std::int32_t found = 0;

void record(std::int32_t divisor) {
    sink = divisor;
    ++found;
}

__attribute__((noinline)) void plainSearch(std::int32_t n) {
    for (std::int32_t candidates = n, i = 0; candidates > 0; --candidates) {
        ++i;
        if (n % i == 0 && i % 3 == 0) record(i);
    }
}

// The time-stamp counter, where the processor has one the program may read.
#if defined(__x86_64__) || defined(__i386__)
constexpr bool HAS_TICKS = true;
std::uint64_t ticks() { return __rdtsc(); }
#else
constexpr bool HAS_TICKS = false;
std::uint64_t ticks() { return 0; }
#endif

struct Timing {
    double seconds;
    double cyclesPerCandidate;
    std::int32_t found;
};

// The best of a few runs.
template <typename Search>
Timing timeOf(Search search, std::int32_t n, int runs) {
    Timing best{1e30, 0, 0};
    for (int k = 0; k < runs; ++k) {
        found = 0;
        auto start = std::chrono::steady_clock::now();
        std::uint64_t startTicks = ticks();
        search(n);
        std::uint64_t used = ticks() - startTicks;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < best.seconds) best = {seconds, static_cast<double>(used) / n, found};
    }
    return best;
}

}  // namespace

int main() {
    std::printf("%-12s %-7s %7s %10s %10s %8s %14s\n", "n", "kernel", "found", "plain s", "kernel s", "ratio",
                "cycles/cand.");
    for (std::int32_t n : {2147483647, 2095133040}) {
        Timing plain = timeOf(plainSearch, n, 1);
        for (DivisorKernel kernel : ALL_DIVISOR_KERNELS) {
            if (!divisorKernelAvailable(kernel)) continue;
            Timing fast = timeOf([kernel](std::int32_t m) { searchDivisors(m, record, kernel); }, n, 20);
            char cycles[32] = "-";
            if (HAS_TICKS) std::snprintf(cycles, sizeof cycles, "%.4f", fast.cyclesPerCandidate);
            std::printf("%-12d %-7s %7d %10.3f %10.5f %7.0fx %14s%s\n", n, divisorKernelName(kernel), fast.found,
                        plain.seconds, fast.seconds, plain.seconds / fast.seconds, cycles,
                        fast.found == plain.found ? "" : "  (counts differ!)");
        }
    }
    return 0;
}
