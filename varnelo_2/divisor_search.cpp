// The divisor search. A candidate i that is not a multiple of three fails
// the test whatever n % i is, so a counter that runs 1, 2, 0, 1, 2, 0 with
// i decides those; only the candidates where it reads 0, the multiples of
// three, need their remainder, and the search visits them directly.
//
// Each multiple of three c carries the quotient q = n / c and remainder
// r = n % c of its division, stepped on instead of divided afresh:
//
//     n = q * c + r  gives  n = q * (c + s) + (r - s * q).
//
// Since r < c, r - s * q < c + s; when it is >= 0 as well it is the exact
// remainder of c + s. When it is negative, q drops by one and r grows by
// c + s until r >= 0, again exact. Above sqrt(n) the quotient changes
// slowly, so nearly every step is one subtraction; below, a division is
// cheaper than the drops.
//
// The SIMD kernels keep many multiples of three in lanes: lane l of a
// block holds c + 3 l, and a step moves every lane on by s = 3 * LANES.
// Each lane holds r - 1 and ORs it into an accumulator whose sign bits say
// whether some remainder reached zero or below in a group of steps. Such a
// group, rare above the threshold, is taken back and replayed step by
// step, lane by lane in ascending order, fixing the negative remainders
// and handing on the zeros. Below the threshold and in the tail beyond the
// last whole group, one candidate at a time is stepped in 64-bit integers.
#include "divisor_search.h"

#include <array>
#include <bit>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DIVISOR_SEARCH_X86 1
#endif

namespace {

// Steps the multiples of three from `first` to `last` one at a time,
// starting with a division; 64-bit, so no step can overflow.
void scalarRange(std::int32_t n, std::int64_t first, std::int64_t last, DivisorFound found) {
    if (first > last) return;
    std::int64_t c = first;
    std::int64_t q = n / c, r = n % c;
    for (;;) {
        if (r == 0) found(static_cast<std::int32_t>(c));
        c += 3;
        if (c > last) return;
        r -= 3 * q;
        if (r < 0) {
            if (r < -3 * c) {  // q drops by more than three: dividing is cheaper
                q = n / c;
                r = n % c;
            } else {
                while (r < 0) {
                    --q;
                    r += c;
                }
            }
        }
    }
}

// The first multiple of three at or above `value`.
std::int64_t multipleOfThreeFrom(std::int64_t value) { return (value + 2) / 3 * 3; }

#ifdef DIVISOR_SEARCH_X86

// Where the lanes take over, for a step of s candidates: the smallest
// multiple of three T >= 2 sqrt(n s). For every c >= T:
// - q = n / c <= n / T <= sqrt(n / s) / 2, so s * q <= sqrt(n s) / 2,
//   below 2^18 for n < 2^31 and s <= 96 (below 2^19 for the lanes' start,
//   one step before T, where T - s > T / sqrt(2)), and a group of up to 4
//   steps moves a remainder by less than 2^21: every value stays far
//   inside 32 bits;
// - a step from c to c + s lowers q by less than n s / (c (c + s)) + 1,
//   below 1.5, so by at most 1: the replay fixes a negative remainder
//   with one addition.
std::int64_t laneThreshold(std::int32_t n, int step) {
    double root = std::sqrt(static_cast<double>(n) * step);  // exact enough: only a bound
    return multipleOfThreeFrom(static_cast<std::int64_t>(2 * root) + 3);
}

template <int LANES>
using LaneValues = std::array<std::int32_t, LANES>;

// Replays a group of steps in ascending order, step by step and lane by
// lane, from the lanes' r and s * q before it: fixes each negative
// remainder and hands on each zero. Rare, so it is plain scalar code.
template <int LANES, int STEPS>
[[gnu::noinline]] void replayGroup(std::int64_t c, LaneValues<LANES>& r, LaneValues<LANES>& stepped,
                                   DivisorFound found) {
    constexpr std::int32_t STEP = 3 * LANES;
    for (int s = 0; s < STEPS; ++s) {
        for (int l = 0; l < LANES; ++l) {
            std::int32_t candidate = static_cast<std::int32_t>(c + std::int64_t{s} * STEP + 3 * l);
            r[l] -= stepped[l];
            if (r[l] < 0) {
                stepped[l] -= STEP;  // q drops by one
                r[l] += candidate;
            }
            if (r[l] == 0) found(candidate);
        }
    }
}

// Steps whole groups from c while none sees a remainder <= 0 and the
// groups fit below n; returns the first group not stepped, with the
// lanes as they were before it. The lanes live in locals, so that they
// stay in registers.
template <typename V, typename Ops, int VECTORS, int STEPS>
[[gnu::always_inline]] inline std::int64_t runGroups(std::int32_t n, std::int64_t c, std::array<V, VECTORS>& lanes,
                                                     const std::array<V, VECTORS>& laneSteps) {
    constexpr std::int64_t GROUP = std::int64_t{STEPS} * 3 * VECTORS * static_cast<int>(sizeof(V) / 4);
    std::array<V, VECTORS> remainders = lanes;
    const std::array<V, VECTORS> steps = laneSteps;
    for (; c + GROUP - 3 <= n; c += GROUP) {
        // One accumulator a vector, so that no chain of ORs sets the pace.
        std::array<V, VECTORS> next = remainders, seen = {};
#pragma GCC unroll 8
        for (int s = 0; s < STEPS; ++s) {
#pragma GCC unroll 8
            for (int v = 0; v < VECTORS; ++v) {
                next[v] -= steps[v];
                seen[v] |= next[v];
            }
        }
#pragma GCC unroll 8
        for (int v = 1; v < VECTORS; ++v) seen[0] |= seen[v];
        if (Ops::anyNegative(seen[0])) [[unlikely]]
            break;
        remainders = next;
    }
    lanes = remainders;
    return c;
}

// Runs the lanes over the multiples of three from `start` as long as
// whole groups fit below n, and returns the first candidate not covered.
// V is a vector of 32-bit lanes; Ops::anyNegative tests its sign bits.
template <typename V, typename Ops, int VECTORS, int STEPS>
[[gnu::always_inline]] inline std::int64_t laneRange(std::int32_t n, std::int64_t start, DivisorFound found) {
    constexpr int WIDTH = sizeof(V) / sizeof(std::int32_t);
    constexpr int LANES = VECTORS * WIDTH;
    constexpr std::int32_t STEP = 3 * LANES;
    constexpr std::int64_t GROUP = std::int64_t{STEPS} * STEP;
    using Vectors = std::array<V, VECTORS>;

    // Each lane begins one step before its first candidate, at a
    // candidate already tested below: start - STEP + 3 l >= T - STEP > 0.
    LaneValues<LANES> r, stepped;
    for (int l = 0; l < LANES; ++l) {
        std::int32_t before = static_cast<std::int32_t>(start - STEP + 3 * l);
        r[l] = n % before;
        stepped[l] = STEP * (n / before);
    }
    // The lanes hold r - 1, so that one OR of the stepped values collects
    // the sign of every r <= 0: two operations a lane and step. The
    // vectors change form by value, never by address, and so stay in
    // registers.
    auto toVectors = [](LaneValues<LANES> values, std::int32_t bias) {
        for (std::int32_t& value : values) value += bias;
        return std::bit_cast<Vectors>(values);
    };
    Vectors remainders = toVectors(r, -1);
    Vectors steps = std::bit_cast<Vectors>(stepped);

    std::int64_t c = start;  // lane 0's candidate at the group's first step
    for (;;) {
        c = runGroups<V, Ops, VECTORS, STEPS>(n, c, remainders, steps);
        if (c + GROUP - 3 > n) break;
        // The group at c needs a replay.
        r = std::bit_cast<LaneValues<LANES>>(remainders);
        for (std::int32_t& value : r) value += 1;
        stepped = std::bit_cast<LaneValues<LANES>>(steps);
        replayGroup<LANES, STEPS>(c, r, stepped, found);
        remainders = toVectors(r, -1);
        steps = std::bit_cast<Vectors>(stepped);
        c += GROUP;
    }
    return c;
}

template <typename V, typename Ops, int VECTORS, int STEPS>
[[gnu::always_inline]] inline void laneSearch(std::int32_t n, DivisorFound found) {
    constexpr int STEP = 3 * VECTORS * static_cast<int>(sizeof(V) / sizeof(std::int32_t));
    constexpr std::int64_t GROUP = std::int64_t{STEPS} * STEP;
    std::int64_t threshold = laneThreshold(n, STEP);
    if (threshold + GROUP - 3 > n) return scalarRange(n, 3, n, found);  // not one whole group
    // Here n >= GROUP >= 3 s, so T >= 2 sqrt(3) s > s: the lanes' start is positive.
    scalarRange(n, 3, threshold - 3, found);
    std::int64_t next = laneRange<V, Ops, VECTORS, STEPS>(n, threshold, found);
    scalarRange(n, next, n, found);
}

typedef std::int32_t Lanes4 __attribute__((vector_size(16)));
typedef std::int32_t Lanes8 __attribute__((vector_size(32)));

struct Sse2 {
    [[gnu::always_inline]] static bool anyNegative(const Lanes4& v) {
        return _mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(v))) != 0;
    }
};

// Folded in generic vector code, which the AVX2 caller compiles for AVX2
// when it takes the kernel in: an intrinsic would need the target here.
struct Avx2 {
    [[gnu::always_inline]] static bool anyNegative(const Lanes8& lanes) {
        Lanes8 v = lanes;
        v |= __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3);
        v |= __builtin_shufflevector(v, v, 2, 3, 0, 1, 6, 7, 4, 5);
        v |= __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
        return v[0] < 0;
    }
};

// i686 has 8 vector registers, x86-64 16: the shapes that fit them.
#ifdef __x86_64__
constexpr int VECTORS = 4, STEPS = 3;
#else
constexpr int VECTORS = 2, STEPS = 4;
#endif

[[gnu::noinline]] void searchSse2(std::int32_t n, DivisorFound found) {
    laneSearch<Lanes4, Sse2, VECTORS, STEPS>(n, found);
}

[[gnu::noinline, gnu::target("avx2")]] void searchAvx2(std::int32_t n, DivisorFound found) {
    laneSearch<Lanes8, Avx2, VECTORS, STEPS>(n, found);
}

#endif  // DIVISOR_SEARCH_X86

}  // namespace

bool divisorKernelAvailable(DivisorKernel kernel) {
    switch (kernel) {
    case DivisorKernel::SCALAR: return true;
#ifdef DIVISOR_SEARCH_X86
    case DivisorKernel::SSE2:
#ifdef __x86_64__
        return true;
#else
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse2");
#endif
    case DivisorKernel::AVX2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
    case DivisorKernel::SSE2:
    case DivisorKernel::AVX2: break;
#endif
    }
    return false;
}

DivisorKernel bestDivisorKernel() {
    static const DivisorKernel best = divisorKernelAvailable(DivisorKernel::AVX2)   ? DivisorKernel::AVX2
                                      : divisorKernelAvailable(DivisorKernel::SSE2) ? DivisorKernel::SSE2
                                                                                    : DivisorKernel::SCALAR;
    return best;
}

const char* divisorKernelName(DivisorKernel kernel) {
    switch (kernel) {
    case DivisorKernel::SCALAR: return "scalar";
    case DivisorKernel::SSE2: return "sse2";
    case DivisorKernel::AVX2: return "avx2";
    }
    return "?";
}

void searchDivisors(std::int32_t n, DivisorFound found) { searchDivisors(n, found, bestDivisorKernel()); }

void searchDivisors(std::int32_t n, DivisorFound found, DivisorKernel kernel) {
    if (n < 3) return;  // no multiple of three from 1 to n
    switch (kernel) {
#ifdef DIVISOR_SEARCH_X86
    case DivisorKernel::SSE2: return searchSse2(n, found);
    case DivisorKernel::AVX2: return searchAvx2(n, found);
#endif
    default: return scalarRange(n, 3, n, found);
    }
}
