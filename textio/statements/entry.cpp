// The process entry: the library starts the run, calls the program's main
// routine and ends the run with its result.
#include "statements/program.h"
#include "textio.h"

int main() {
    textio::startProgram();
    textio::finishRun(programMain());
}
