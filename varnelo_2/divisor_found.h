// What the divisor search hands each divisor it finds to: the program's
// writer of records, or a test's collector. The search's interface and its
// lane kernel both take it.
#pragma once

#include <cstdint>

namespace varnelo_2 {

// Called for each qualifying candidate, in ascending order.
using DivisorFound = void (*)(std::int32_t divisor);

}  // namespace varnelo_2
