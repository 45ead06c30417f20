// The message table: one short line for every error, keyed by its letter
// and number.
#pragma once

#include <string_view>

#include "errors/error_numbers.h"

namespace textio {

// The message of the error; empty for a key the table does not hold.
std::string_view findMessage(ErrorKey key);

}  // namespace textio
