#pragma once

#include <cstdint>

// Answers, for the candidates 1, 2, ..., n of the divisor search, whether
// a candidate divides n and is itself divisible by three.
//
// The search asks about the candidates in ascending order, so the test
// keeps the quotient q = n / i and the remainder r = n % i of the last
// candidate and steps them to the next one without dividing:
//
//     n = q * i + r  gives  n = q * (i + 1) + (r - q).
//
// Since r < i, r - q < i + 1; when r - q >= 0 as well, it is the exact
// remainder for i + 1 and the quotient stays. That is nearly always so
// above sqrt(n). When r - q is negative, q drops by one and r grows by
// i + 1 until r >= 0, again the exact remainder; where q would fall by
// more than a step or two (q > i, below sqrt(n)) a division is cheaper.
// A candidate that is not the successor of the previous one is divided
// afresh, so the answer is exact in any order.
class DivisorSearch {
public:
    explicit DivisorSearch(std::int32_t n) : n_(n) {}

    // For 1 <= i <= n.
    bool qualifies(std::int32_t i) {
        bool successor = i == last_ + 1;
        last_ = i;
        if (successor) {
            remainder_ -= quotient_;
            if (remainder_ > 0) [[likely]]
                return false;
            if (remainder_ < 0) {
                if (quotient_ > i) {
                    divide(i);
                } else {
                    while (remainder_ < 0) {
                        --quotient_;
                        remainder_ += i;
                    }
                }
            }
        } else {
            divide(i);
        }
        return remainder_ == 0 && i % 3 == 0;
    }

private:
    void divide(std::int32_t i) {
        quotient_ = n_ / i;
        remainder_ = n_ % i;
    }

    std::int32_t n_;
    std::int32_t last_ = 0;
    std::int32_t quotient_ = INT32_MAX;  // makes the first candidate divide
    std::int32_t remainder_ = 0;
};
