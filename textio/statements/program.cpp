// The start and the end of a run.
#include "statements/program.h"

#include <new>

#include "errors/raised_conditions.h"
#include "errors/run_time_error.h"
#include "output/record_output.h"
#include "textio_units.h"
#include "units/units.h"

namespace textio {
namespace {

void onOutOfMemory() { raiseRunTimeError(ErrorNumber::OUT_OF_MEMORY); }

}  // namespace

void startProgram() {
    platform::startProcess(onFloatingPointTrap);
    setUpConsoleUnits();
    prepareReports(endProgram);
    std::set_new_handler(onOutOfMemory);
}

void endProgram(int status) {
    markEndingInProgress();
    closeAllUnits();
    finishConsoleLine(*findConnection(UNIT_CONSOLE_OUT, Direction::OUTPUT));
    platform::exitProcess(status);
}

void finishRun(int result) {
    reportRaisedConditions();
    endProgram(result);
}

}  // namespace textio
