/*
 * Gives both format calls empty bodies, so a formatted statement produces no record.
 */
#include "format/format_statement.h"
namespace textio {
void compileFormat(const char*, std::int32_t) {}
void writeFormatted(Connection&, const OutputStatement&) {}
}
