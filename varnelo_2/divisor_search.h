// The search of the divisor program: every candidate i = 1, 2, ..., n is
// tested in ascending order for n % i == 0 and i % 3 == 0, and each that
// passes is handed on, in ascending order.
#pragma once

#include <array>
#include <cstdint>

#include "divisor_found.h"

namespace varnelo_2 {

// Ways of running the same search; they differ only in speed. Each build
// has those its processor family can have; the processor decides which of
// them run.
enum class DivisorKernel {
    SCALAR,   // one candidate at a time
    GENERAL,  // multiples of three in lanes of general registers, anywhere
    SSE2,     // the same in 128-bit lanes, the x86 baseline
    AVX2,     // the same in 256-bit lanes, on x86 processors that have them
    NEON,     // the same in 128-bit lanes, the 64-bit ARM baseline
    VX,       // the same in 128-bit lanes, on s390x processors that have them
    SIMD128,  // the same in 128-bit lanes, in WebAssembly built with its SIMD
};

inline constexpr std::array<DivisorKernel, 7> ALL_DIVISOR_KERNELS = {
    DivisorKernel::SCALAR, DivisorKernel::GENERAL, DivisorKernel::SSE2,    DivisorKernel::AVX2,
    DivisorKernel::NEON,   DivisorKernel::VX,      DivisorKernel::SIMD128,
};

// Whether this build and this processor can run the kernel.
bool divisorKernelAvailable(DivisorKernel kernel);

// The fastest kernel available, chosen once.
DivisorKernel bestDivisorKernel();

const char* divisorKernelName(DivisorKernel kernel);

// Tests the candidates 1 to n (none when n <= 0) with the kernel given,
// or with the best one. The kernel given must be available.
void searchDivisors(std::int32_t n, DivisorFound found);
void searchDivisors(std::int32_t n, DivisorFound found, DivisorKernel kernel);

}  // namespace varnelo_2
