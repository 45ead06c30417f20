// The conversion of an integer value text.
#pragma once

#include <cstdint>
#include <string_view>

#include "errors/error_numbers.h"

namespace textio {

// Stores the value and returns NO_RUN_TIME_ERROR, or returns the error
// number and leaves `value` as it was.
ErrorNumber convertInteger(std::string_view text, std::int32_t& value);

}  // namespace textio
