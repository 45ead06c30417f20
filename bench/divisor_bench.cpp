// Times the divisor program's search against the plain remainder test on
// the same inputs and prints how many times faster it is.
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "divisor_search.h"

namespace {

volatile std::int32_t sink;  // stands for writing a record, so no work is dropped

__attribute__((noinline)) std::int32_t plainSearch(std::int32_t n) {
    std::int32_t count = 0;
    for (std::int32_t candidates = n, i = 0; candidates > 0; --candidates) {
        ++i;
        if (n % i == 0 && i % 3 == 0) {
            sink = i;
            ++count;
        }
    }
    return count;
}

__attribute__((noinline)) std::int32_t fastSearch(std::int32_t n) {
    std::int32_t count = 0;
    DivisorSearch search(n);
    for (std::int32_t candidates = n, i = 0; candidates > 0; --candidates) {
        ++i;
        if (search.qualifies(i)) {
            sink = i;
            ++count;
        }
    }
    return count;
}

template <typename Search>
double seconds(Search search, std::int32_t n, std::int32_t& count) {
    auto start = std::chrono::steady_clock::now();
    count = search(n);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    std::printf("%-12s %10s %10s %10s %8s\n", "n", "found", "plain s", "search s", "ratio");
    for (std::int32_t n : {2147483647, 2095133040}) {
        std::int32_t plainCount = 0, fastCount = 0;
        double plain = seconds(plainSearch, n, plainCount);
        double fast = seconds(fastSearch, n, fastCount);
        std::printf("%-12d %10d %10.3f %10.3f %7.1fx%s\n", n, fastCount, plain, fast, plain / fast,
                    plainCount == fastCount ? "" : "  (counts differ!)");
    }
    return 0;
}
