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

Invocation programRun(const std::string& program, const TempDir& directory, Input kind, const std::string& input) {
    Invocation request;
    request.program = program;
    request.directory = directory.path();
    request.inputKind = kind;
    request.input = input;
    return request;
}

const char* inputName(Input kind) {
    switch (kind) {
    case Input::Pipe: return "Pipe";
    case Input::File: return "File";
    case Input::Terminal: return "Terminal";
    case Input::Closed:
    case Input::Unreadable: break;
    }
    return "Closed";
}

std::string report(const std::string& line, const std::string& message) {
    return "\r\nrun-time error " + line + "\r\n- " + message + "\r\n";
}

}  // namespace testing_support
