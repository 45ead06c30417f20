// The conversion of a real value text.
#pragma once

#include <optional>
#include <string_view>

#include "errors/error_numbers.h"

namespace textio {

// Stores the value and returns no error, or returns the error and leaves
// `value` as it was.
std::optional<ErrorNumber> convertReal(std::string_view text, float& value);

}  // namespace textio
