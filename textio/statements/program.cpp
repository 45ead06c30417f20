// The start and the end of a run.
#include "statements/program.h"

#include <memory>
#include <new>

#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "statements/run_state.h"
#include "statements/statement_call.h"

namespace textio {
namespace {

void onOutOfMemory() { raiseRunTimeError(ErrorNumber::OUT_OF_MEMORY); }

// Makes `part` of the run's state again, as it is at its declaration, in
// place: the state is too large for a temporary of it on the stack
// (WebAssembly's stack may be 64 KiB). Its making cannot fail, so the part
// is never left destroyed.
template <class Part>
void makeAfresh(Part& part) {
    static_assert(noexcept(Part{}));
    std::destroy_at(&part);
    ::new (static_cast<void*>(&part)) Part{};
}

// Closes the file units in table order.
void closeAllUnits(RunState& run) {
    while (FileUnit* file = run.units.firstConnected()) closeUnit(run, *file);
}

}  // namespace

void closeUnit(RunState& run, FileUnit& file) {
    run.closing = &file;
    run.units.close(file);
    run.closing = nullptr;
}

RunState& runState() {
    static RunState state;
    return state;
}

void startProgram() {
    platform::startProcess(onFloatingPointTrap);
    // A fresh state for the run, all of it; only the trace an in-process
    // test installed stays.
    RunState& run = runState();
    const StatementTracer tracer = run.tracer;
    makeAfresh(run);
    run.tracer = tracer;
    run.console.setUp();
    prepareReports(run.report, endProgram, statementUnderWay);
    std::set_new_handler(onOutOfMemory);
}

void endProgram(int status) {
    RunState& run = runState();
    markEndingInProgress();
    closeAllUnits(run);
    run.console.finishLine();
    platform::exitProcess(status);
}

void finishRun(int result) {
    reportRaisedConditions();
    endProgram(result);
}

}  // namespace textio
