// The statement trace: a tracer, when one is installed, is told of each
// statement's begin and end.
#include "statements/statement_trace.h"

#include "statements/run_state.h"

namespace textio {

void traceStatements(StatementTracer installed) { runState().tracer = installed; }

void noteStatementBegins(TracedStatement statement, std::int32_t unit, const char* name, std::int32_t length) {
    const StatementTracer& tracer = runState().tracer;
    if (tracer.begins) tracer.begins(statement, unit, name, length);
}

void noteStatementEnds() {
    const StatementTracer& tracer = runState().tracer;
    if (tracer.ends) tracer.ends();
}

}  // namespace textio
