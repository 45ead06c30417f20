// Formatted output: the records of a statement laid out by its compiled
// format.
#pragma once

#include "format/compiled_format.h"
#include "output/output_items.h"
#include "units/connection.h"

namespace textio {

// Walks the compiled format against the items, handing each finished
// record to the connection. Raises the errors of the walk and the
// compilation error the walk reaches.
void writeFormatted(const Connection& connection, const CompiledFormat& format, const OutputItems& items);

}  // namespace textio
