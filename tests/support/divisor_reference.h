// Exact answers for the divisor search, found independently of it (the
// plain remainder test, and the divisors from the prime factorisation),
// and the search's own answer with a kernel, collected. Header-only, so
// that the search's check built for WebAssembly, which has no test
// framework, takes the same answers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "divisor_search.h"

namespace support {

// What the search hands on for n with the kernel given, in order.
inline std::vector<std::int32_t> searched(std::int32_t n, varnelo_2::DivisorKernel kernel) {
    static std::vector<std::int32_t>* collected = nullptr;
    std::vector<std::int32_t> found;
    collected = &found;
    varnelo_2::searchDivisors(
        n, [](std::int32_t divisor) { collected->push_back(divisor); }, kernel);
    return found;
}

// The multiples of 3 among the divisors of n, one candidate at a time.
inline std::vector<std::int32_t> plain(std::int32_t n) {
    std::vector<std::int32_t> found;
    for (std::int32_t i = 1; i <= n; ++i)
        if (n % i == 0 && i % 3 == 0) found.push_back(i);
    return found;
}

// All divisors from the prime factorisation, keeping the multiples of 3.
inline std::vector<std::int32_t> byFactorisation(std::int64_t n) {
    std::vector<std::int64_t> divisors = {1};
    std::int64_t rest = n;
    for (std::int64_t p = 2; p * p <= rest || rest > 1; ++p) {
        if (p * p > rest) p = rest;
        int power = 0;
        while (rest % p == 0) {
            rest /= p;
            ++power;
        }
        std::size_t known = divisors.size();
        std::int64_t factor = 1;
        for (int k = 1; k <= power; ++k) {
            factor *= p;
            for (std::size_t j = 0; j < known; ++j) divisors.push_back(divisors[j] * factor);
        }
    }
    std::sort(divisors.begin(), divisors.end());
    std::vector<std::int32_t> found;
    for (std::int64_t d : divisors)
        if (d % 3 == 0) found.push_back(static_cast<std::int32_t>(d));
    return found;
}

}  // namespace support
