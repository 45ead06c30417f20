// A whole program run on the simulated platform: its main routine between
// the start and the end of the run.
#include "sim.h"
#include "statements/program.h"

int programMain();

namespace sim {

Outcome run(const World& world, const std::optional<Fault>& fault) {
    return runStatements(
        world, [] { textio::finishRun(programMain()); }, fault);
}

}  // namespace sim
