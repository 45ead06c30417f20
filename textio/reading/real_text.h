// The conversion of a real value text.
#pragma once

#include <string_view>

#include "errors/error_numbers.h"

namespace textio {

// Stores the value and returns NO_RUN_TIME_ERROR, or returns the error
// number and leaves `value` as it was.
ErrorNumber convertReal(std::string_view text, float& value);

}  // namespace textio
