// The list-directed layout of an output statement.
#pragma once

#include "output/output_items.h"
#include "units/connection.h"

namespace textio {

// Lays the items out as list-directed records, each written to the connection.
void writeListDirected(const Connection& connection, const OutputItems& items);

}  // namespace textio
