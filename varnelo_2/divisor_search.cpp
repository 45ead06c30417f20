// The divisor search kernels each processor family gets: the lanes of
// divisor_lanes.h as instances of the vector types it has, in shapes that
// fit its registers, and the choice of the fastest at start-up.
#include "divisor_search.h"

#define DIVISOR_LANES_NAMESPACE varnelo_2::lanes
#include "divisor_lanes.h"
#undef DIVISOR_LANES_NAMESPACE

#if defined(__s390x__) && !defined(__clang__)
#define DIVISOR_SEARCH_VX 1
#include <sys/auxv.h>
// The vector facility came with z13, above the baseline the system is
// built for. GCC inlines nothing compiled for z196 into a z13 function,
// so the lanes are compiled for z13 as a whole, apart from the others.
#pragma GCC push_options
#pragma GCC target("arch=z13")
#define DIVISOR_LANES_NAMESPACE varnelo_2::lanes_z13
#include "divisor_lanes.h"
#undef DIVISOR_LANES_NAMESPACE
#pragma GCC pop_options
#endif

namespace varnelo_2 {

using namespace lanes;

namespace {

// Lanes in general registers: no vector unit needed.
[[gnu::noinline]] void searchGeneral(std::int32_t n, DivisorFound found) { laneSearch<Lanes1, 4>(n, found); }

#if defined(__x86_64__) || defined(__i386__)
#define DIVISOR_SEARCH_X86 1

// x86-64 has 16 vector registers, i686 8: the shapes that fit them.
#ifdef __x86_64__
constexpr int X86_VECTORS = 4;
#else
constexpr int X86_VECTORS = 2;
#endif

[[gnu::noinline]] void searchSse2(std::int32_t n, DivisorFound found) { laneSearch<Lanes4, X86_VECTORS>(n, found); }

// Compiled for AVX2 here, with everything it takes in, so that no AVX2
// code reaches the baseline kernels.
[[gnu::noinline, gnu::target("avx2")]] void searchAvx2(std::int32_t n, DivisorFound found) {
    laneSearch<Lanes8, X86_VECTORS>(n, found);
}
#endif

#if defined(__aarch64__)
// Advanced SIMD is part of the 64-bit ARM baseline; 32 vector registers
// hold the x86-64 shape with room to spare.
[[gnu::noinline]] void searchNeon(std::int32_t n, DivisorFound found) { laneSearch<Lanes4, 4>(n, found); }
#endif

#if defined(__wasm_simd128__)
// A WebAssembly module built with SIMD (-msimd128) has it wherever it
// runs at all: a host without it refuses the whole module, so the page
// picks this build only where its browser validates SIMD.
[[gnu::noinline]] void searchSimd128(std::int32_t n, DivisorFound found) { laneSearch<Lanes4, 4>(n, found); }
#endif

#ifdef DIVISOR_SEARCH_VX
// Run only where the operating system says the processor has the vector
// facility.
[[gnu::noinline, gnu::target("arch=z13")]] void searchVx(std::int32_t n, DivisorFound found) {
    lanes_z13::laneSearch<lanes_z13::Lanes4, 4>(n, found);
}
#endif

}  // namespace

bool divisorKernelAvailable(DivisorKernel kernel) {
    switch (kernel) {
    case DivisorKernel::SCALAR:
    case DivisorKernel::GENERAL: return true;
    case DivisorKernel::SSE2:
#if defined(__x86_64__)
        return true;
#elif defined(__i386__)
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2");
#else
        return false;
#endif
    case DivisorKernel::AVX2:
#ifdef DIVISOR_SEARCH_X86
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    case DivisorKernel::NEON:
#if defined(__aarch64__)
        return true;
#else
        return false;
#endif
    case DivisorKernel::VX:
#ifdef DIVISOR_SEARCH_VX
        return (getauxval(AT_HWCAP) & HWCAP_S390_VX) != 0;
#else
        return false;
#endif
    case DivisorKernel::SIMD128:
#if defined(__wasm_simd128__)
        return true;
#else
        return false;
#endif
    }
    return false;
}

// The programs run the best kernel the processor has, and only that one:
// the others are exercised by the divisor search's own tests alone.
DivisorKernel bestDivisorKernel() {
    static const DivisorKernel best = [] {
        // Fastest first.
        for (DivisorKernel kernel : {DivisorKernel::AVX2, DivisorKernel::SSE2, DivisorKernel::NEON, DivisorKernel::VX,
                                     DivisorKernel::SIMD128, DivisorKernel::GENERAL})
            if (divisorKernelAvailable(kernel)) return kernel;
        return DivisorKernel::SCALAR;
    }();
    return best;
}

const char* divisorKernelName(DivisorKernel kernel) {
    switch (kernel) {
    case DivisorKernel::SCALAR: return "scalar";
    case DivisorKernel::GENERAL: return "general";
    case DivisorKernel::SSE2: return "sse2";
    case DivisorKernel::AVX2: return "avx2";
    case DivisorKernel::NEON: return "neon";
    case DivisorKernel::VX: return "vx";
    case DivisorKernel::SIMD128: return "simd128";
    }
    return "?";
}

void searchDivisors(std::int32_t n, DivisorFound found) { searchDivisors(n, found, bestDivisorKernel()); }

void searchDivisors(std::int32_t n, DivisorFound found, DivisorKernel kernel) {
    if (n < 3) return;  // no multiple of three from 1 to n
    switch (kernel) {
    case DivisorKernel::GENERAL: return searchGeneral(n, found);
#ifdef DIVISOR_SEARCH_X86
    case DivisorKernel::SSE2: return searchSse2(n, found);
    case DivisorKernel::AVX2: return searchAvx2(n, found);
#endif
#if defined(__aarch64__)
    case DivisorKernel::NEON: return searchNeon(n, found);
#endif
#ifdef DIVISOR_SEARCH_VX
    case DivisorKernel::VX: return searchVx(n, found);
#endif
#if defined(__wasm_simd128__)
    case DivisorKernel::SIMD128: return searchSimd128(n, found);
#endif
    default: return scalarRange(n, 3, n, found);
    }
}

}  // namespace varnelo_2
