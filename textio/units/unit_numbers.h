// The unit designations of the console, as the programs name them in
// their statements; numbered units are -32767 to 32767.
#pragma once

#include <cstdint>

constexpr std::int32_t UNIT_CONSOLE_OUT = -34000;
constexpr std::int32_t UNIT_CONSOLE_IN = -33000;
