#include "divisor_test.h"

// The search asks about every candidate 1, 2, ..., n in turn, so this
// keeps the quotient q = n / i and the remainder r = n % i of the last
// candidate and steps them to the next one without dividing:
//
//     n = q * i + r  gives  n = q * (i + 1) + (r - q),
//
// and while r - q is negative, q drops by one and r grows by i + 1. That
// is the exact remainder again, since 0 <= r < i + 1 once the loop ends.
// Below sqrt(n) the quotient falls by more than one per step, so there a
// plain division is cheaper; above it the loop runs once in a while. Any
// call that is not the successor of the previous one divides afresh, so
// the result is exact in every order.
bool isDivisorDivisibleByThree(std::int32_t n, std::int32_t i) {
    static std::int32_t lastN = 0, lastI = 0, quotient = 0, remainder = 0;
    if (n == lastN && i == lastI + 1 && quotient <= i) {
        remainder -= quotient;
        while (remainder < 0) {
            --quotient;
            remainder += i;
        }
    } else {
        quotient = n / i;
        remainder = n % i;
    }
    lastN = n;
    lastI = i;
    return remainder == 0 && i % 3 == 0;
}
