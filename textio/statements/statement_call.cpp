// The start of each statement call, and the statement under way.
#include "statements/statement_call.h"

#include <optional>

#include "errors/raised_conditions.h"
#include "statements/run_state.h"

namespace textio {

void enterStatement(StatementKind kind, bool admitted) {
    reportRaisedConditions();
    runState().call = kind;
    if (!admitted) raiseWithoutUnit(ErrorNumber::INVALID_UNIT);
}

StatementUnderWay statementUnderWay() {
    RunState& run = runState();
    if (run.closing) return {StatementKind::STATEMENT_CLOSE, run.closing->name()};
    if (run.call == StatementKind::STATEMENT_OPEN && run.open.begun)
        return {StatementKind::STATEMENT_OPEN, run.open.fileName};
    if (run.call == StatementKind::STATEMENT_READ && run.read.begun())
        return {StatementKind::STATEMENT_READ, run.read.unitName()};
    if (run.call == StatementKind::STATEMENT_WRITE && run.write.begun) {
        // An output statement on a unit that is not connected names none.
        std::optional<Connection> connection = findOutputConnection(run.console, run.units, run.write.unit);
        if (connection) return {StatementKind::STATEMENT_WRITE, connection->name()};
    }
    return {};
}

}  // namespace textio
