// The divisor search against independent exact answers, for each kernel
// this machine can run: the plain remainder test for every small n, and
// the divisors found by factorisation for large ones, near the top of the
// 32-bit range included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "divisor_search.h"

namespace varnelo_2 {

// The kernel by its name in test output.
void PrintTo(DivisorKernel kernel, std::ostream* os) { *os << divisorKernelName(kernel); }

}  // namespace varnelo_2

using varnelo_2::ALL_DIVISOR_KERNELS;
using varnelo_2::DivisorKernel;
using varnelo_2::divisorKernelAvailable;
using varnelo_2::searchDivisors;

namespace {

std::vector<std::int32_t>* collected = nullptr;
void collect(std::int32_t divisor) { collected->push_back(divisor); }

std::vector<std::int32_t> search(std::int32_t n, DivisorKernel kernel) {
    std::vector<std::int32_t> found;
    collected = &found;
    searchDivisors(n, collect, kernel);
    return found;
}

std::vector<std::int32_t> plain(std::int32_t n) {
    std::vector<std::int32_t> found;
    for (std::int32_t i = 1; i <= n; ++i)
        if (n % i == 0 && i % 3 == 0) found.push_back(i);
    return found;
}

// All divisors from the prime factorisation, keeping the multiples of 3.
std::vector<std::int32_t> byFactorisation(std::int64_t n) {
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

class DivisorSearch : public ::testing::TestWithParam<DivisorKernel> {};

TEST_P(DivisorSearch, MatchesThePlainTestForEverySmallN) {
    for (std::int32_t n = -5; n <= 20000; ++n) {
        std::vector<std::int32_t> found = search(n, GetParam());
        if (found != plain(n)) FAIL() << "n = " << n;
    }
}

TEST_P(DivisorSearch, MatchesFactorisationForLargeN) {
    for (std::int32_t n : {2147483647, 2095133040, 1102701600, 2147483646})
        EXPECT_EQ(search(n, GetParam()), byFactorisation(n)) << n;
}

TEST_P(DivisorSearch, MatchesFactorisationForRandomN) {
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> any(20001, GetParam() == DivisorKernel::SCALAR ? 1 << 24 : 1 << 30);
    for (int k = 0; k < 20; ++k) {
        std::int32_t n = any(random);
        EXPECT_EQ(search(n, GetParam()), byFactorisation(n)) << n;
    }
}

// Near the top of the range the last groups and the tail end exactly at n.
TEST_P(DivisorSearch, MatchesFactorisationNearTheLargestInteger) {
    if (GetParam() == DivisorKernel::SCALAR) return;  // one step at a time has no groups or tail
    for (std::int32_t k = 0; k < 40; ++k) {
        std::int32_t n = INT32_MAX - k;
        EXPECT_EQ(search(n, GetParam()), byFactorisation(n)) << n;
    }
}

std::vector<DivisorKernel> availableKernels() {
    std::vector<DivisorKernel> kernels;
    for (DivisorKernel kernel : ALL_DIVISOR_KERNELS)
        if (divisorKernelAvailable(kernel)) kernels.push_back(kernel);
    return kernels;
}

INSTANTIATE_TEST_SUITE_P(Kernels, DivisorSearch, ::testing::ValuesIn(availableKernels()),
                         [](const auto& info) { return std::string(divisorKernelName(info.param)); });

}  // namespace
