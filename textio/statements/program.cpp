// The start and the end of a run.
#include "statements/program.h"

#include <new>

#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "units/units.h"

namespace textio {
namespace {

void onOutOfMemory() { raiseRunTimeError(ErrorNumber::OUT_OF_MEMORY); }

// Closes the file units in table order; an error of one is reported as
// the CLOSE of its unit.
void closeAllUnits() {
    while (FileUnit* file = firstConnectedFile()) {
        setStatementUnderWay(StatementKind::STATEMENT_CLOSE, file->name());
        closeFileUnit(*file);
    }
}

}  // namespace

void startProgram() {
    platform::startProcess(onFloatingPointTrap);
    setUpUnits();
    prepareReports(endProgram);
    std::set_new_handler(onOutOfMemory);
}

void endProgram(int status) {
    markEndingInProgress();
    closeAllUnits();
    console().finishLine();
    platform::exitProcess(status);
}

void finishRun(int result) {
    reportRaisedConditions();
    endProgram(result);
}

}  // namespace textio
