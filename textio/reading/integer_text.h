// The conversion of an integer value text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "errors/error_numbers.h"

namespace textio {

// Stores the value and returns no error, or returns the error and leaves
// `value` as it was.
std::optional<ErrorNumber> convertInteger(std::string_view text, std::int32_t& value);

}  // namespace textio
