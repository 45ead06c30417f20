// The operating-system services the library rests on. Everything that
// touches the OS goes through here; the build picks one platform's
// implementation (platform_win32.cpp; platform_web.cpp for WebAssembly, or
// platform_posix.cpp with floating_point_posix.cpp, each with the files of
// posix_files.cpp). Each operation states what its callers rely on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace textio::platform {

// ERROR_OUTPUT, not ERROR: the Windows headers define ERROR as a macro.
enum class StdStream { INPUT, OUTPUT, ERROR_OUTPUT };

// An open file. Its value means nothing to the callers.
using FileHandle = std::intptr_t;

enum class Access { READ_WRITE, READ_ONLY, WRITE_ONLY };

// Why opening or creating a file failed, by meaning.
enum class OpenFailure { NONE, NOT_FOUND, ACCESS_DENIED, ALREADY_EXISTS, TOO_MANY_OPEN, INVALID };

// Why a write or a cut failed, by meaning: no room left, a refusal (the
// handle or the file does not allow it, the region is locked), or anything
// else (a stream that is missing or has gone).
enum class WriteFailure { NONE, DISK_FULL, ACCESS_DENIED, OTHER };

// OVERFLOWED, not OVERFLOW: some C libraries' <math.h> define OVERFLOW.
enum class FpCondition { INVALID, DIVIDE_BY_ZERO, OVERFLOWED };

// Called at the faulting operation; it never returns.
using TrapHandler = void (*)(FpCondition);

// How the floating-point conditions that end a run are found: the
// processor traps at the faulting operation; or it cannot trap and notes
// them in its status flags, which the library looks at itself; or it does
// neither (WebAssembly), and the operations a program routes through the
// library's checked arithmetic (textio.h) are checked one by one.
enum class ConditionWatch { TRAPS, STATUS_FLAGS, OPERATION_CHECKS };

// Takes the standard streams as they are and sets the floating-point
// environment: 53-bit significand, round to nearest, traps on invalid,
// divide by zero and overflow, each delivered to `handler` at the faulting
// operation. A write to a pipe whose reader has gone, and a write beyond
// the process's file-size limit, fail as writes instead of ending the
// process. Writes nothing.
//
// A processor that cannot trap (the unmasking fails: most 64-bit ARM
// cores, every RISC-V one) keeps all three masked; the conditions are then
// only noted in its status flags, which the library looks at itself.
void startProcess(TrapHandler handler);

// How the conditions are found in this run. Fixed at start.
ConditionWatch conditionWatch();

// The trapping conditions noted in the status flags since the last call
// (or the start); their flags are cleared. Asked only where the watch is
// STATUS_FLAGS.
struct RaisedConditions {
    bool invalid = false;
    bool divideByZero = false;
    bool overflow = false;
};
RaisedConditions takeRaisedConditions();

// A console or terminal; a missing stream, or one whose kind cannot be
// told, counts as one. Files and pipes are not. Fixed at start.
bool isCharacterDevice(StdStream stream);

// One raw read of standard input, no translation of any byte: the count
// delivered (1 to `room`), 0 at the end of input (a closed pipe too), -1
// when the read fails or there is no usable input. A stream that would
// block is waited for. A character device delivers one typed line. A
// console that has gone away ends the process as its closing does, with
// no report; where that is ignored, the read fails.
long readInput(char* buffer, std::size_t room);

// When standard input is a terminal or console: throws away what has been
// typed and not yet read, so that it is not left for the next reader of
// the terminal. Otherwise nothing.
void discardTypedInput();

// Raw writes: every byte, in order, or a failure with its reason. A
// stream or file that would block is waited for; nothing is dropped. A
// file that would grow beyond the size the process may write is full.
WriteFailure writeStream(StdStream stream, const char* bytes, std::size_t count);
WriteFailure writeFile(FileHandle file, const char* bytes, std::size_t count);

// Whether something of that name (a file or a directory) exists.
bool nameExists(const char* name);

// One attempt to open an existing file (`createNew` false: it must exist
// and is not truncated) or to create a new, empty one (`createNew` true:
// fails with ALREADY_EXISTS rather than replace a file). Raw bytes, shared
// for reading and writing with other processes. A directory is refused
// as ACCESS_DENIED. On success `file` holds the handle, positioned at 0.
OpenFailure openFile(const char* name, bool createNew, Access access, FileHandle& file);

// What tells one file from another however its name is spelt: a name
// with another path to it, or a hard link, reaches the same file and so
// the same identity. On POSIX the device and the inode; on Windows the
// volume serial number and the file index.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the open file; none when the platform cannot tell it,
// and then it is the same as no other.
std::optional<FileIdentity> identityOf(FileHandle file);

// Makes the file end at `position`, which is where the next write goes.
// When the file already ends there nothing changes and the cut succeeds
// whatever the access; otherwise a handle without write access refuses it
// with ACCESS_DENIED.
WriteFailure cutFile(FileHandle file, std::uint64_t position);

// Closes the handle; the file is kept as it is.
void closeFile(FileHandle file);

// Ends the process at once with `status`: nothing more is written or run.
[[noreturn]] void exitProcess(int status);

// Holds the floating-point traps until the matching release: conditions
// raised in between give their default results and their flags are
// discarded at the release (the flags from before the hold are back, none
// of those in between), so they never reach the trap handler nor the
// library's own look at the flags. Holds do not nest.
void holdTraps();
void releaseTraps();

// Holds the traps for the lifetime of the object, around a library
// conversion whose internal conditions are not the program's.
class TrapsHeld {
public:
    TrapsHeld() { holdTraps(); }
    ~TrapsHeld() { releaseTraps(); }
    TrapsHeld(const TrapsHeld&) = delete;
    TrapsHeld& operator=(const TrapsHeld&) = delete;
};

}  // namespace textio::platform
