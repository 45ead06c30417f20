// Formatted output statements.
#pragma once

#include <cstdint>

#include "output/output_statement.h"

namespace textio {

// Compiles the format text of the statement being begun. Errors are kept
// in the compiled format and raised only when the walk reaches them.
void compileFormat(const char* formatText, std::int32_t formatLength);

// Walks the compiled format against the items, handing each finished
// record to writeRecord.
void writeFormatted(Connection& connection, const OutputStatement& statement);

}  // namespace textio
