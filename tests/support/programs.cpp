#include "support/programs.h"

namespace testing_support {

const std::string DRIVER = DRIVER_PATH;
const std::string VARNELO_1 = VARNELO_1_PATH;
const std::string VARNELO_2 = VARNELO_2_PATH;

Invocation driverRun(const TempDir& directory, const std::string& script) {
    Invocation request;
    request.program = DRIVER;
    request.directory = directory.path();
    request.environment = {"TEXTIO_SCRIPT=" + script};
    return request;
}

std::string report(const std::string& line, const std::string& message) {
    return "\r\nrun-time error " + line + "\r\n- " + message + "\r\n";
}

}  // namespace testing_support
