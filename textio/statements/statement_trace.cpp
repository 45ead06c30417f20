// The statement trace: a tracer, when one is installed, is told of each
// statement's begin and end.
#include "statements/statement_trace.h"

namespace textio {
namespace {

StatementTracer tracer;

}  // namespace

void traceStatements(StatementTracer installed) { tracer = installed; }

void noteStatementBegins(TracedStatement statement, std::int32_t unit, const char* name, std::int32_t length) {
    if (tracer.begins) tracer.begins(statement, unit, name, length);
}

void noteStatementEnds() {
    if (tracer.ends) tracer.ends();
}

}  // namespace textio
