// Formatted output: the records of a statement laid out by its format,
// the walk of the format language (textio_format.hpp) with a sink that
// builds them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "output/output_items.h"
#include "units/connection.h"

namespace textio {

// The format text a statement keeps from its beginning (`length` -1: up
// to its first NUL; any other negative length, an empty text).
std::string formatTextOf(const char* text, std::int32_t length);

// Walks the format against the items, handing each finished record to the
// connection. Raises the errors of the walk and the fault of the text the
// walk reaches.
void writeFormatted(const Connection& connection, std::string_view format, const OutputItems& items);

}  // namespace textio
