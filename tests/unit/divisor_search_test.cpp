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
#include "support/divisor_reference.h"

namespace varnelo_2 {

// The kernel by its name in test output.
void PrintTo(DivisorKernel kernel, std::ostream* os) { *os << divisorKernelName(kernel); }

}  // namespace varnelo_2

using support::byFactorisation;
using support::plain;
using varnelo_2::ALL_DIVISOR_KERNELS;
using varnelo_2::DivisorKernel;
using varnelo_2::divisorKernelAvailable;

namespace {

std::vector<std::int32_t> search(std::int32_t n, DivisorKernel kernel) { return support::searched(n, kernel); }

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
