// The divisor search kernels in generic code, for any processor: one
// candidate at a time, and the same stepping in lanes of any of the
// compiler's vector types (a vector of one lane lives in a general
// register). divisor_search.cpp makes the instances each processor can run.
//
// A candidate i that is not a multiple of three fails the test whatever
// n % i is, so a counter that runs 1, 2, 0, 1, 2, 0 with i decides those;
// only the candidates where it reads 0, the multiples of three, need their
// remainder, and the search visits them directly.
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
// The lanes hold many multiples of three: lane l of a block holds c + 3 l,
// and a step moves every lane on by s = 3 * LANES. A group of steps takes
// each lane's q as unchanged, so that its remainder r - k s q after k
// steps only falls: the last step's is the lowest, and a lane holding
// r - 1 has its sign bit set after the group exactly when some step of
// the group reached a remainder of zero or below. A group is therefore
// one subtraction a lane, of STEPS s q, and one sign test of all lanes,
// however many steps it has: 16, so that a replay, which steps every lane
// of the group, stays short.
// A group that sets a sign bit, rare above the threshold, is taken back
// and replayed step by step, lane by lane in ascending order, fixing the
// negative remainders and handing on the zeros. Below the threshold and
// in the tail beyond the last whole group, one candidate at a time is
// stepped in 64-bit integers.
//
// Everything here is inlined into the function that takes a kernel in, so
// that a kernel compiled for a wider instruction set (a target attribute)
// gets all of its vector code compiled for it too. Where the compiler
// inlines only between functions compiled for the same instruction set
// (GCC on s390x), this file is included once more, in a namespace of its
// own, under a target pragma: DIVISOR_LANES_NAMESPACE names it, so that
// no function compiled for one instruction set is shared with another.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "divisor_found.h"

namespace DIVISOR_LANES_NAMESPACE {

// A value's bytes as another type of the same size: std::bit_cast where
// the standard library has it, the compiler's builtin behind it where not
// (the libc++ of Debian's emscripten).
template <class To, class From>
constexpr To bitsAs(const From& from) noexcept {
#ifdef __cpp_lib_bit_cast
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

// Steps the multiples of three from `first` to `last` one at a time,
// starting with a division; 64-bit, so no step can overflow.
[[gnu::noinline]] inline void scalarRange(std::int32_t n, std::int64_t first, std::int64_t last, DivisorFound found) {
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
inline std::int64_t multipleOfThreeFrom(std::int64_t value) { return (value + 2) / 3 * 3; }

// The steps of a group, and the largest step the bounds below are worked
// out for.
constexpr int STEPS = 16;
constexpr int MAX_STEP = 96;

// Where the lanes take over, for a step of s candidates: the smallest
// multiple of three T >= 2 sqrt(n s). For every c >= T:
// - q = n / c <= n / T <= sqrt(n / s) / 2, so s * q <= sqrt(n s) / 2,
//   below 2^18 for n < 2^31 and s <= 96 (below 2^19 for the lanes' start,
//   one step before T, where T - s > T / sqrt(2)), and a group of 16
//   steps moves a remainder by less than 2^23: every value stays far
//   inside 32 bits;
// - a step from c to c + s lowers q by less than n s / (c (c + s)) + 1,
//   below 1.5, so by at most 1: the replay fixes a negative remainder
//   with one addition.
inline std::int64_t laneThreshold(std::int32_t n, int step) {
    double root = std::sqrt(static_cast<double>(n) * step);  // exact enough: only a bound
    return multipleOfThreeFrom(static_cast<std::int64_t>(2 * root) + 3);
}

template <int LANES>
using LaneValues = std::array<std::int32_t, LANES>;

// Replays a group of steps in ascending order, step by step and lane by
// lane, from the lanes' r after it and s q: steps r back to where it was
// before it (exactly: every value is far inside 32 bits), then fixes each
// negative remainder and hands on each zero. Rare, so it is plain scalar
// code; the lanes' loop keeps no copy of the lanes from before a group.
template <int LANES>
[[gnu::noinline]] void replayGroup(std::int64_t c, LaneValues<LANES>& r, LaneValues<LANES>& stepped,
                                   DivisorFound found) {
    constexpr std::int32_t STEP = 3 * LANES;
    for (int l = 0; l < LANES; ++l) r[l] += STEPS * stepped[l];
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

// The number of 32-bit lanes in a vector of type V.
template <typename V>
constexpr int WIDTH = sizeof(V) / sizeof(std::int32_t);

// ORs each lane with the lane `distance` away.
template <typename V, int DISTANCE, std::size_t... LANE>
[[gnu::always_inline]] inline void orLanesAcross(V& v, std::index_sequence<LANE...>) {
    v |= __builtin_shufflevector(v, v, static_cast<int>(LANE ^ DISTANCE)...);
}

// Whether the sign bit of any lane is set: the lanes are folded onto each
// other by halves, so that lane 0 ends up with the OR of them all. (Taken
// by reference: a vector wider than the baseline's registers is passed
// differently by value.)
template <typename V>
[[gnu::always_inline]] inline bool anyNegative(const V& lanes) {
    V v = lanes;
    [&]<int... DISTANCE>(std::integer_sequence<int, DISTANCE...>) {
        (orLanesAcross<V, (WIDTH<V> >> (DISTANCE + 1))>(v, std::make_index_sequence<WIDTH<V>>{}), ...);
    }
    (std::make_integer_sequence<int, std::countr_zero(unsigned{WIDTH<V>})>{});
    return v[0] < 0;
}

// Steps whole groups from c while none sees a remainder <= 0 and the
// groups fit below n; returns the first group not stepped through, with
// the lanes as they are after the group when it saw one, before it when
// it did not fit. The lanes live in locals, so that they stay in
// registers, and are stepped in place.
template <typename V, int VECTORS>
[[gnu::always_inline]] inline std::int64_t runGroups(std::int32_t n, std::int64_t c, std::array<V, VECTORS>& lanes,
                                                     const std::array<V, VECTORS>& laneGroupSteps) {
    constexpr std::int64_t GROUP = std::int64_t{STEPS} * 3 * VECTORS * WIDTH<V>;
    std::array<V, VECTORS> remainders = lanes;
    const std::array<V, VECTORS> groupSteps = laneGroupSteps;
    for (; c + GROUP - 3 <= n; c += GROUP) {
#pragma GCC unroll 16
        for (int v = 0; v < VECTORS; ++v) remainders[v] -= groupSteps[v];
        V seen = remainders[0];
#pragma GCC unroll 16
        for (int v = 1; v < VECTORS; ++v) seen |= remainders[v];
        if (anyNegative(seen)) [[unlikely]]
            break;
    }
    lanes = remainders;
    return c;
}

// Runs the lanes over the multiples of three from `start` as long as
// whole groups fit below n, and returns the first candidate not covered.
// V is a vector of 32-bit lanes.
template <typename V, int VECTORS>
[[gnu::always_inline]] inline std::int64_t laneRange(std::int32_t n, std::int64_t start, DivisorFound found) {
    constexpr int LANES = VECTORS * WIDTH<V>;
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
    // The lanes hold r - 1, so that the sign bits mark every r <= 0, and
    // STEPS s q, the fall of r over a group. The vectors change form by
    // value, never by address, and so stay in registers.
    auto toVectors = [](LaneValues<LANES> values, std::int32_t scale, std::int32_t bias) {
        for (std::int32_t& value : values) value = value * scale + bias;
        return bitsAs<Vectors>(values);
    };
    Vectors remainders = toVectors(r, 1, -1);
    Vectors groupSteps = toVectors(stepped, STEPS, 0);

    std::int64_t c = start;  // lane 0's candidate at the group's first step
    for (;;) {
        c = runGroups<V, VECTORS>(n, c, remainders, groupSteps);
        if (c + GROUP - 3 > n) break;
        // The group at c needs a replay; the lanes are after it.
        r = bitsAs<LaneValues<LANES>>(remainders);
        for (std::int32_t& value : r) value += 1;
        replayGroup<LANES>(c, r, stepped, found);
        remainders = toVectors(r, 1, -1);
        groupSteps = toVectors(stepped, STEPS, 0);
        c += GROUP;
    }
    return c;
}

// The whole search with VECTORS vectors of type V: as many as fit the
// processor's registers with room for the groups' steps.
template <typename V, int VECTORS>
[[gnu::always_inline]] inline void laneSearch(std::int32_t n, DivisorFound found) {
    constexpr int STEP = 3 * VECTORS * WIDTH<V>;
    constexpr std::int64_t GROUP = std::int64_t{STEPS} * STEP;
    static_assert(STEP <= MAX_STEP, "beyond the bounds of laneThreshold");
    std::int64_t threshold = laneThreshold(n, STEP);
    if (threshold + GROUP - 3 > n) return scalarRange(n, 3, n, found);  // not one whole group
    // Here n >= GROUP = 16 s, so T >= 2 sqrt(16) s = 8 s: the lanes' start is positive.
    scalarRange(n, 3, threshold - 3, found);
    std::int64_t next = laneRange<V, VECTORS>(n, threshold, found);
    scalarRange(n, next, n, found);
}

// The compiler's vectors of 32-bit lanes, by width.
typedef std::int32_t Lanes1 __attribute__((vector_size(4)));
typedef std::int32_t Lanes4 __attribute__((vector_size(16)));
typedef std::int32_t Lanes8 __attribute__((vector_size(32)));

}  // namespace DIVISOR_LANES_NAMESPACE
