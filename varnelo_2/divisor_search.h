// The search of the divisor program: every candidate i = 1, 2, ..., n is
// tested in ascending order for n % i == 0 and i % 3 == 0, and each that
// passes is handed on, in ascending order.
#pragma once

#include <cstdint>

// Ways of running the same search; they differ only in speed.
enum class DivisorKernel {
    SCALAR,  // one candidate at a time
    SSE2,    // multiples of three in 128-bit lanes (the x86 baseline)
    AVX2,    // the same in 256-bit lanes, where the processor has them
};

// Whether this build and this processor can run the kernel.
bool divisorKernelAvailable(DivisorKernel kernel);

// The fastest kernel available, chosen once.
DivisorKernel bestDivisorKernel();

const char* divisorKernelName(DivisorKernel kernel);

// Called for each qualifying candidate, in ascending order.
using DivisorFound = void (*)(std::int32_t divisor);

// Tests the candidates 1 to n (none when n <= 0) with the kernel given,
// or with the best one.
void searchDivisors(std::int32_t n, DivisorFound found);
void searchDivisors(std::int32_t n, DivisorFound found, DivisorKernel kernel);
