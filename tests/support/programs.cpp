#include "support/programs.h"

#include <cstdlib>

namespace support {

namespace {

// The programs under test may be other builds of them, such as the
// Windows executables or a build that cannot trap, named by the
// environment.
std::string programPath(const char* variable, const char* built) {
    const char* given = std::getenv(variable);
    return given && *given ? given : built;
}

}  // namespace

const std::string DRIVER = programPath("TEXTIO_DRIVER", DRIVER_PATH);
const std::string VARNELO_1 = programPath("VARNELO_1", VARNELO_1_PATH);
const std::string VARNELO_2 = programPath("VARNELO_2", VARNELO_2_PATH);

Invocation driverRun(const TempDir& directory, const std::string& script) {
    Invocation request;
    request.program = DRIVER;
    request.directory = directory.path();
    request.environment = {"TEXTIO_SCRIPT=" + script};
    return request;
}

Invocation programRun(const std::string& program, const TempDir& directory, Input kind, const std::string& input) {
    Invocation request;
    request.program = program;
    request.directory = directory.path();
    request.inputKind = kind;
    request.input = input;
    return request;
}

}  // namespace support
