/*
 * Stands in for the operating system under textio, so a fuzz target can run the library on bytes
 * in memory. beginRun sets the input and starts the program, readInput hands the bytes out, and
 * writeStream keeps only standard error, where reportedError later finds the error number.
 * exitProcess throws ProcessEnded instead of ending the fuzzer. The state is global and the input
 * is not copied, so runs cannot overlap and the caller's buffer must outlive its run.
 */
#include "fuzz_platform.h"

#include <cfenv>
#include <cstdlib>
#include <string_view>

#include "platform/platform.h"
#include "statements/program.h"

namespace fuzzing {
namespace {

const std::uint8_t* data = nullptr;
std::size_t length = 0;
std::size_t at = 0;
bool device = false;
std::string report;

}  // namespace

void beginRun(const std::uint8_t* input, std::size_t size, bool fromDevice) {
    data = input;
    length = size;
    at = 0;
    device = fromDevice;
    report.clear();
    textio::startProgram();
}

void endRun() { fedisableexcept(FE_ALL_EXCEPT); }

// In "run-time error F6104" the text before the letter is 15 characters, so the four digits start
// at 16 and end at 20; a shorter report gives 0.
int reportedError() {
    std::string_view text(report);
    std::size_t found = text.find("run-time error ");
    if (found == std::string_view::npos || text.size() < found + 20) return 0;
    return std::atoi(std::string(text.substr(found + 16, 4)).c_str());
}

}  // namespace fuzzing

namespace textio::os {

void startProcess(TrapHandler) {
    feclearexcept(FE_ALL_EXCEPT);
    fesetround(FE_TONEAREST);
    // A trap in the library is a finding: the fuzzer reports the SIGFPE.
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

bool isCharacterDevice(StdStream) { return fuzzing::device; }

long readInput(char* buffer, std::size_t room) {
    using namespace fuzzing;
    std::size_t n = 0;
    // A device gives one line per read, a pipe as much as there is room for.
    while (n < room && at < length) {
        buffer[n] = static_cast<char>(data[at++]);
        if (buffer[n++] == '\n' && device) break;
    }
    return static_cast<long>(n);
}

WriteFailure writeStream(StdStream stream, const char* bytes, std::size_t count) {
    if (stream == StdStream::Error) fuzzing::report.append(bytes, count);
    return WriteFailure::None;
}

WriteFailure writeFile(FileHandle, const char*, std::size_t) { return WriteFailure::None; }
bool nameExists(const char*) { return false; }
OpenFailure openFile(const char*, bool, Access, FileHandle&) { return OpenFailure::NotFound; }
WriteFailure cutFile(FileHandle, std::uint64_t) { return WriteFailure::None; }
void closeFile(FileHandle) {}
void exitProcess(int status) { throw fuzzing::ProcessEnded{status}; }

namespace {
fenv_t heldEnvironment;
}  // namespace

// Saves the environment and turns traps off until releaseTraps restores it, dropping flags raised
// in between. There is one saved copy, so holds must not nest.
void holdTraps() { feholdexcept(&heldEnvironment); }
void releaseTraps() { fesetenv(&heldEnvironment); }

}  // namespace textio::os
