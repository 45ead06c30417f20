/*
 * Picks the executables the suite runs and builds the requests that start them. The paths are
 * fixed once, during static initialisation, so changing the environment later in the process has
 * no effect on them. The rest reads files whole, to tell by content which build a program is.
 */
#include "support/programs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace support {

namespace {

// The programs under test may be other builds of them, such as the
// Windows executables or a build that cannot trap, named by the
// environment.
std::string programPath(const char* variable, const char* built) {
    const char* given = std::getenv(variable);
    // A variable that is set but empty counts as unset, so the built-in path is used.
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

std::string bytesOf(const std::string& path) {
    // Binary mode keeps line ends untranslated, which the byte comparison below depends on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string suiteWatch() {
    const char* watch = std::getenv("VARNELO_CONDITION_WATCH");
    return watch && *watch ? watch : "TRAPS";
}

void expectTheBuildOfTheSuitesWatch(const std::string& run, const std::array<std::string, 3>& built) {
    const char* const watches[3] = {"TRAPS", "STATUS_FLAGS", "OPERATION_CHECKS"};
    const std::string bytes = bytesOf(run);
    // A missing file reads as empty, so without this stop a missing program would equal a missing
    // build.
    ASSERT_FALSE(bytes.empty()) << run;
    for (int i = 0; i < 3; ++i) {
        // A program that matches none of the three passes without a check.
        if (bytesOf(built[i]) == bytes) {
            EXPECT_EQ(watches[i], suiteWatch()) << run << " is " << built[i];
        }
    }
}

}  // namespace support
