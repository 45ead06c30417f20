#pragma once

#include <cstdint>

// Whether i divides n and is itself divisible by three, for 1 <= i <= n.
bool isDivisorDivisibleByThree(std::int32_t n, std::int32_t i);
