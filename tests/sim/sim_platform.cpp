// The simulated platform: every operating-system service of the library
// over the World of one run, with the fault of that run.
#include <cfenv>
#include <csetjmp>
#include <csignal>
#include <cstdlib>

#include "platform/floating_point_posix.h"
#include "platform/platform.h"
#include "sim.h"
#include "statements/program.h"

namespace sim {
namespace {

// The run under way.
World world;
// Filled in as the run goes and moved out at its end; runStatements starts each run with an empty
// one.
Outcome outcome;
std::optional<Fault> fault;
textio::platform::TrapHandler trapHandler = nullptr;

// Each open gets its own position, starting at 0, and only writeFile moves it. The file is found
// by name in the world on each use.
struct OpenHandle {
    std::string name;
    textio::platform::Access access;
    std::size_t position = 0;
};
std::map<textio::platform::FileHandle, OpenHandle> handles;
// Not reset between runs, so a handle kept from an earlier run never matches a file opened in a
// later one.
textio::platform::FileHandle nextHandle = 3;
std::size_t inputAt = 0;

// Allocations count only while the program runs, not while this file
// keeps its own books.
bool countingAllocations = false;
std::vector<Statement> statements;  // begun and not yet ended

// Switches counting off for a scope and then restores what was there before, so nested uses are
// harmless. Without it, the simulator's own strings and vectors would shift the number of the
// allocation that is to fail.
struct NotCounting {
    bool was = countingAllocations;
    NotCounting() { countingAllocations = false; }
    ~NotCounting() { countingAllocations = was; }
};

// Counts the call; its fault's reason when this call is to fail.
Reason faultFor(Call call) {
    NotCounting books;
    // Counted even when no fault is set, so a clean run tells how many calls there are to fail.
    // With k = 2, a plain fault fails the second call alone; a persistent one fails the second,
    // third and all later ones.
    int k = ++outcome.calls[static_cast<std::size_t>(call)];
    if (!fault || fault->call != call) return Reason::NONE;
    if (k == fault->k || (fault->persistent && k > fault->k)) {
        outcome.faultReached = true;
        return fault->reason;
    }
    return Reason::NONE;
}

textio::platform::WriteFailure writeFailureOf(Reason reason) {
    switch (reason) {
    case Reason::DISK_FULL: return textio::platform::WriteFailure::DISK_FULL;
    case Reason::ACCESS_DENIED: return textio::platform::WriteFailure::ACCESS_DENIED;
    default: return textio::platform::WriteFailure::OTHER;
    }
}

textio::platform::OpenFailure openFailureOf(Reason reason) {
    switch (reason) {
    case Reason::NOT_FOUND: return textio::platform::OpenFailure::NOT_FOUND;
    case Reason::OPEN_DENIED: return textio::platform::OpenFailure::ACCESS_DENIED;
    case Reason::ALREADY_EXISTS: return textio::platform::OpenFailure::ALREADY_EXISTS;
    case Reason::TOO_MANY: return textio::platform::OpenFailure::TOO_MANY_OPEN;
    default: return textio::platform::OpenFailure::INVALID;
    }
}

// How a run ends: exitProcess throws back to run(), or, from inside the
// trap handler, jumps back past the signal frame.
struct Ended {
    int status;
};
// Set on entry to the signal handler; tells exitProcess to jump, since a C++ exception cannot be
// relied on to unwind through a signal frame.
bool inTrap = false;
sigjmp_buf trapExit;

void onSigfpe(int, siginfo_t* info, void*) {
    inTrap = true;
    trapHandler(textio::platform::conditionOfSignalCode(info->si_code));
}

}  // namespace

const char* nameOf(Call call) {
    switch (call) {
    case Call::EXISTS: return "Exists";
    case Call::OPEN: return "Open";
    case Call::READ: return "Read";
    case Call::WRITE_OUT: return "WriteOut";
    case Call::WRITE_ERR: return "WriteErr";
    case Call::WRITE_FILE: return "WriteFile";
    case Call::CUT: return "Cut";
    case Call::CLOSE: return "Close";
    case Call::ALLOCATE: return "Allocate";
    }
    return "?";
}

const char* nameOf(Reason reason) {
    switch (reason) {
    case Reason::NONE: return "None";
    case Reason::DISK_FULL: return "DiskFull";
    case Reason::ACCESS_DENIED: return "AccessDenied";
    case Reason::OTHER: return "Other";
    case Reason::NOT_FOUND: return "NotFound";
    case Reason::OPEN_DENIED: return "OpenDenied";
    case Reason::ALREADY_EXISTS: return "AlreadyExists";
    case Reason::TOO_MANY: return "TooMany";
    case Reason::INVALID: return "Invalid";
    case Reason::READ_FAILS: return "ReadFails";
    case Reason::END_OF_INPUT: return "EndOfInput";
    case Reason::ANSWER_NO: return "AnswerNo";
    case Reason::NO_MEMORY: return "NoMemory";
    }
    return "?";
}

std::vector<Reason> reasonsFor(Call call) {
    switch (call) {
    case Call::EXISTS: return {Reason::ANSWER_NO};
    case Call::OPEN:
        return {Reason::NOT_FOUND, Reason::OPEN_DENIED, Reason::ALREADY_EXISTS, Reason::TOO_MANY, Reason::INVALID};
    case Call::READ: return {Reason::READ_FAILS, Reason::END_OF_INPUT};
    case Call::WRITE_OUT:
    case Call::WRITE_ERR:
    case Call::WRITE_FILE:
    case Call::CUT: return {Reason::DISK_FULL, Reason::ACCESS_DENIED, Reason::OTHER};
    // Closing is counted but has no way to fail: closeFile ignores what faultFor answers.
    case Call::CLOSE: return {};
    case Call::ALLOCATE: return {Reason::NO_MEMORY};
    }
    return {};
}

void statementBegins(const char* heading, const std::string& unit) {
    NotCounting books;
    // The name as the library reports it: up to a NUL, without blanks around.
    std::string name = unit.substr(0, unit.find('\0'));
    // A name of blanks alone becomes empty here, and the next line then leaves it empty, since
    // npos + 1 is 0. "  a.dat " becomes "a.dat".
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    // Replaces whatever was there, so at most one statement is under way, even if the one before
    // never ended.
    statements.assign(1, {heading, name});
}

void statementEnds() {
    NotCounting books;
    statements.clear();
}

bool allocationFails() {
    if (!countingAllocations) return false;
    {
        // The note itself allocates, which would come back into this function without end if
        // counting stayed on. Each counted allocation adds one entry, so the k-th allocation is at
        // index k - 1.
        NotCounting books;
        outcome.statementAtAllocation.push_back(statements.empty() ? Statement{} : statements.front());
    }
    return faultFor(Call::ALLOCATE) != Reason::NONE;
}

// Resets the state of the run, runs the body and hands back what it left. A body that returns
// without reaching exitProcess leaves the status at -1.
Outcome runStatements(const World& given, const std::function<void()>& body, const std::optional<Fault>& failure) {
    world = given;
    outcome = Outcome{};
    fault = failure;
    handles.clear();
    inputAt = 0;
    statements.clear();
    inTrap = false;

    // The signal mask is not saved, which would cost a system call a run;
    // a jump from the trap handler unblocks SIGFPE itself.
    if (sigsetjmp(trapExit, 0) == 0) {
        try {
            // Switched on only after the world is copied, but before startProgram, so the
            // library's own start-up allocations can be made to fail too.
            countingAllocations = true;
            textio::startProgram();
            body();
        } catch (const Ended& ended) {
            outcome.status = ended.status;
        }
    }
    countingAllocations = false;
    // SIGFPE is blocked while its handler runs, and leaving by a jump skips the return that would
    // unblock it; a trap in a later run would then not reach the handler.
    if (inTrap) {
        sigset_t trapSignal;
        sigemptyset(&trapSignal);
        sigaddset(&trapSignal, SIGFPE);
        sigprocmask(SIG_UNBLOCK, &trapSignal, nullptr);
        inTrap = false;
    }
    // Outside a run the test's own arithmetic does not trap.
    fesetenv(FE_DFL_ENV);
    outcome.files = std::move(world.files);
    // The move is needed: outcome is not a local variable, so a plain return would copy it.
    return std::move(outcome);
}

}  // namespace sim

namespace textio::platform {

using sim::Call;
using sim::Reason;

void startProcess(TrapHandler handler) {
    sim::trapHandler = handler;
    static bool installed = false;  // once a process: the handler stays
    if (!installed) {
        struct sigaction action = {};
        action.sa_sigaction = sim::onSigfpe;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGFPE, &action, nullptr);
        installed = true;
    }
    // Set at each start, because runStatements puts the default environment back after every run.
    setFloatingPointEnvironment(sim::world.trapsUnavailable ? ConditionWatch::STATUS_FLAGS : ConditionWatch::TRAPS);
}

bool isCharacterDevice(StdStream) { return sim::world.console; }

// Returns -1 for a failure and 0 at the end of the input. From "5 6\n7\n" a console gives 4 bytes,
// then 2, then 0; a pipe with enough room gives all 6 at once.
long readInput(char* buffer, std::size_t room) {
    Reason reason = sim::faultFor(Call::READ);
    if (reason == Reason::READ_FAILS) return -1;
    if (reason == Reason::END_OF_INPUT) return 0;
    const std::string& input = sim::world.input;
    std::size_t n = 0;
    // A console gives one line per read, a pipe as much as there is room for.
    while (n < room && sim::inputAt < input.size()) {
        buffer[n] = input[sim::inputAt++];
        if (buffer[n++] == '\n' && sim::world.console) break;
    }
    return static_cast<long>(n);
}

// Nothing reads the simulated console after the run.
void discardTypedInput() {}

WriteFailure writeStream(StdStream stream, const char* bytes, std::size_t count) {
    Reason reason = sim::faultFor(stream == StdStream::ERROR_OUTPUT ? Call::WRITE_ERR : Call::WRITE_OUT);
    sim::NotCounting books;
    // Noted before the fault is looked at, so a failed write appears in consoleWrites but adds
    // nothing to out.
    if (stream == StdStream::OUTPUT) sim::outcome.consoleWrites.emplace_back(bytes, count);
    if (reason != Reason::NONE) return sim::writeFailureOf(reason);
    (stream == StdStream::ERROR_OUTPUT ? sim::outcome.err : sim::outcome.out).append(bytes, count);
    return WriteFailure::NONE;
}

WriteFailure writeFile(FileHandle file, const char* bytes, std::size_t count) {
    Reason reason = sim::faultFor(Call::WRITE_FILE);
    if (reason != Reason::NONE) return sim::writeFailureOf(reason);
    sim::NotCounting books;
    sim::OpenHandle& handle = sim::handles.at(file);
    if (handle.access == Access::READ_ONLY) return WriteFailure::ACCESS_DENIED;
    std::string& content = sim::world.files.at(handle.name).content;
    // With 10 bytes of content, position 8 and count 5, the content grows to 13 and bytes 8 to 12
    // are replaced. If a cut left the position beyond the end, the gap is filled with NULs.
    if (content.size() < handle.position + count) content.resize(handle.position + count);
    content.replace(handle.position, count, bytes, count);
    handle.position += count;
    return WriteFailure::NONE;
}

bool nameExists(const char* name) {
    if (sim::faultFor(Call::EXISTS) != Reason::NONE) return false;
    sim::NotCounting books;
    return sim::world.files.count(name) > 0;
}

OpenFailure openFile(const char* name, bool createNew, Access access, FileHandle& file) {
    Reason reason = sim::faultFor(Call::OPEN);
    if (reason != Reason::NONE) return sim::openFailureOf(reason);
    sim::NotCounting books;
    auto found = sim::world.files.find(name);
    if (createNew) {
        if (found != sim::world.files.end()) return OpenFailure::ALREADY_EXISTS;
        sim::world.files[name] = {};
    } else {
        if (found == sim::world.files.end()) return OpenFailure::NOT_FOUND;
        // Only an existing file can refuse access; a newly created one is never read-only.
        if (found->second.readOnly && access != Access::READ_ONLY) return OpenFailure::ACCESS_DENIED;
    }
    file = sim::nextHandle++;
    sim::handles[file] = {name, access, 0};
    return OpenFailure::NONE;
}

// A simulated file is known by its name alone; its entry in the world
// stays where it is for the whole run.
std::optional<FileIdentity> identityOf(FileHandle file) {
    const sim::File& opened = sim::world.files.at(sim::handles.at(file).name);
    return FileIdentity{0, reinterpret_cast<std::uintptr_t>(&opened)};
}

WriteFailure cutFile(FileHandle file, std::uint64_t position) {
    Reason reason = sim::faultFor(Call::CUT);
    if (reason != Reason::NONE) return sim::writeFailureOf(reason);
    sim::NotCounting books;
    sim::OpenHandle& handle = sim::handles.at(file);
    std::string& content = sim::world.files.at(handle.name).content;
    // Comes before the access check, so cutting a file to the length it already has succeeds even
    // on a read-only handle.
    if (content.size() == position) return WriteFailure::NONE;
    if (handle.access == Access::READ_ONLY) return WriteFailure::ACCESS_DENIED;
    content.resize(position);
    return WriteFailure::NONE;
}

void closeFile(FileHandle file) {
    sim::faultFor(Call::CLOSE);
    sim::NotCounting books;
    // Only the handle goes; the content stays in the world and reaches the outcome.
    sim::handles.erase(file);
}

// Never returns to the library. Counting stops first, so allocations made while unwinding are not
// counted.
void exitProcess(int status) {
    sim::countingAllocations = false;
    if (sim::inTrap) {
        // The jump skips the catch in runStatements that otherwise stores the status, so it is
        // stored here.
        sim::outcome.status = status;
        siglongjmp(sim::trapExit, 1);
    }
    throw sim::Ended{status};
}

}  // namespace textio::platform
