// A simulated platform for running a program's whole dialogue inside the
// test process: standard input from a string, as a console or a pipe; the
// console and the report captured; files held in memory; and one platform
// call or allocation made to fail on purpose. The program's own main
// routine and the library are linked in unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// The platform calls that can fail, and allocations.
enum class Call { EXISTS, OPEN, READ, WRITE_OUT, WRITE_ERR, WRITE_FILE, CUT, CLOSE, ALLOCATE };
constexpr std::size_t CALL_KINDS = 9;
constexpr Call FAILING_CALLS[] = {Call::EXISTS,    Call::OPEN,       Call::READ, Call::WRITE_OUT,
                                  Call::WRITE_ERR, Call::WRITE_FILE, Call::CUT,  Call::ALLOCATE};
const char* nameOf(Call call);

// Why a call fails, as the platform interface can say it.
enum class Reason {
    NONE,
    DISK_FULL,
    ACCESS_DENIED,
    OTHER,  // writes and cuts
    NOT_FOUND,
    OPEN_DENIED,
    ALREADY_EXISTS,
    TOO_MANY,
    INVALID,  // opening
    READ_FAILS,
    END_OF_INPUT,  // reads
    ANSWER_NO,     // the existence check
    NO_MEMORY,     // allocations
};
const char* nameOf(Reason reason);

// The reasons each kind of call can fail for.
std::vector<Reason> reasonsFor(Call call);

// The k-th call of its kind (from 1) fails; a persistent fault fails every
// later call of that kind too.
struct Fault {
    Call call;
    int k;
    Reason reason;
    bool persistent = false;
};

struct File {
    std::string content;
    bool readOnly = false;
};

struct World {
    std::string input;
    bool console = false;  // standard input and output are one console; else pipes
    // The run starts as if the processor could not trap (as most 64-bit
    // ARM cores cannot): the library looks at the status flags instead.
    bool trapsUnavailable = false;
    std::map<std::string, File> files;
};

// A statement of the program, as it was begun: its heading and unit name.
struct Statement {
    std::string heading;  // "OPEN", "WRITE" or "READ"
    std::string unit;
};

struct Outcome {
    std::string out, err;
    int status = -1;
    std::map<std::string, File> files;
    std::array<int, CALL_KINDS> calls{};           // how many calls of each kind were made
    std::vector<std::string> consoleWrites;        // the bytes of each write to standard output
    std::vector<Statement> statementAtAllocation;  // the statement under way at each allocation
    bool faultReached = false;
};

// Runs the program's main routine once in `world`, with the fault if any,
// from the start of the run to its end.
Outcome run(const World& world, const std::optional<Fault>& fault = std::nullopt);

// The same for any statements in place of a main routine.
Outcome runStatements(const World& world, const std::function<void()>& statements,
                      const std::optional<Fault>& fault = std::nullopt);

// Called by each allocation while a run is under way: notes it, and
// says whether it is the one to fail.
bool allocationFails();

// Called by the statement wrappers around the program's calls.
void statementBegins(const char* heading, const std::string& unit);
void statementEnds();

}  // namespace sim
