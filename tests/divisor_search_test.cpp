// The divisor program's fast divisibility test against independent exact
// answers: the plain remainder test for every small n, and the divisors
// found by factorisation for large ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "divisor_search.h"

namespace {

// Feeds 1 through n to one DivisorSearch in rising order, so its result can be compared element by
// element with byFactorisation's sorted list. The other tests check qualifies directly against the
// remainder test.
std::vector<std::int32_t> searchAscending(std::int32_t n) {
    std::vector<std::int32_t> found;
    DivisorSearch search(n);
    // Counting candidates down keeps i from passing n; with n = 2147483647, an i <= n loop would
    // overflow.
    for (std::int32_t candidates = n, i = 0; candidates > 0; --candidates)
        if (search.qualifies(++i)) found.push_back(i);
    return found;
}

// All divisors from the prime factorisation, keeping the multiples of 3.
std::vector<std::int32_t> byFactorisation(std::int64_t n) {
    std::vector<std::int64_t> divisors = {1};
    std::int64_t rest = n;
    // Once p * p exceeds rest, rest is prime, so p jumps to it and the division leaves 1, ending
    // the loop.
    for (std::int64_t p = 2; p * p <= rest || rest > 1; ++p) {
        if (p * p > rest) p = rest;
        int power = 0;
        while (rest % p == 0) {
            rest /= p;
            ++power;
        }
        // Fixed before the list grows, so each power multiplies only divisors without p: for 12,
        // {1, 2, 4} gains 3, 6, 12, hence the sort below.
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

TEST(DivisorSearch, MatchesThePlainTestForEverySmallN) {
    for (std::int32_t n = 1; n <= 20000; ++n) {
        DivisorSearch search(n);
        for (std::int32_t i = 1; i <= n; ++i) {
            bool plain = n % i == 0 && i % 3 == 0;
            if (search.qualifies(i) != plain) FAIL() << "n = " << n << ", i = " << i;
        }
    }
}

// 2147483647 is prime, so both lists must be empty.
TEST(DivisorSearch, MatchesFactorisationForLargeN) {
    for (std::int32_t n : {2147483647, 2095133040, 1102701600, 2147483646}) {
        EXPECT_EQ(searchAscending(n), byFactorisation(n)) << n;
    }
}

TEST(DivisorSearch, ExactInAnyOrderOfCandidates) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> any(1, 2147483647);
    for (std::int32_t n : {2095133040, 720720, 999999999}) {
        // One search serves all 300000 calls, so an answer that depended on the preceding
        // candidate would show. Both forms of the next i stay within 1 to n, with n wrapping to 1.
        DivisorSearch search(n);
        std::int32_t i = n / 2;
        for (int k = 0; k < 300000; ++k) {
            // Runs of successors, broken by jumps anywhere.
            i = k % 97 == 0 ? any(random) % n + 1 : i % n + 1;
            ASSERT_EQ(search.qualifies(i), n % i == 0 && i % 3 == 0) << n << " " << i;
        }
    }
}

}  // namespace
