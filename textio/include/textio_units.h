// The unit designations: the console as the programs name it in their
// statements, and the range of the numbered units.
#pragma once

#include <cstdint>

constexpr std::int32_t UNIT_CONSOLE_OUT = -34000;
constexpr std::int32_t UNIT_CONSOLE_IN = -33000;
constexpr std::int32_t UNIT_LOWEST = -32767;
constexpr std::int32_t UNIT_HIGHEST = 32767;
