// The operating-system services the library rests on. Everything that
// touches the OS goes through here; one implementation file per platform.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textio::os {

enum class StdStream { Input, Output, Error };

using FileHandle = std::intptr_t;

enum class Access { ReadWrite, ReadOnly, WriteOnly };

// Why opening or creating a file failed, by meaning.
enum class OpenFailure { None, NotFound, AccessDenied, AlreadyExists, TooManyOpen, Invalid };

// Why a write or a cut failed, by meaning.
enum class WriteFailure { None, DiskFull, AccessDenied, Other };

enum class FpCondition { Invalid, DivideByZero, Overflow };

using TrapHandler = void (*)(FpCondition);

// Takes the standard streams as they are and sets the floating-point
// environment: 53-bit significand, round to nearest, traps on invalid,
// divide by zero and overflow, each delivered to `handler` at the faulting
// operation. A write to a pipe whose reader has gone fails as a write.
void startProcess(TrapHandler handler);

// A console or terminal; a missing stream, or one whose kind cannot be
// told, counts as one. Files and pipes are not.
bool isCharacterDevice(StdStream stream);

// One raw read of standard input: the count delivered (at most `room`),
// 0 at the end of input, -1 when the read fails or there is no input.
long readInput(char* buffer, std::size_t room);

// Raw writes, all bytes or a failure with its reason.
WriteFailure writeStream(StdStream stream, const char* bytes, std::size_t count);
WriteFailure writeFile(FileHandle file, const char* bytes, std::size_t count);

// Whether something of that name (a file or a directory) exists.
bool nameExists(const char* name);

// One attempt to open an existing file (`createNew` false) or to create a
// new one, never replacing an existing file. Raw bytes, shared for reading
// and writing with other processes.
OpenFailure openFile(const char* name, bool createNew, Access access, FileHandle& file);

// Cuts the file off at `position`.
WriteFailure cutFile(FileHandle file, std::uint64_t position);

void closeFile(FileHandle file);

[[noreturn]] void exitProcess(int status);

// Holds the floating-point traps for the lifetime of the object: library
// conversions run with the default results and discard their flags, so a
// condition raised inside them never reaches the trap handler.
class TrapsHeld {
public:
    TrapsHeld();
    ~TrapsHeld();
    TrapsHeld(const TrapsHeld&) = delete;
    TrapsHeld& operator=(const TrapsHeld&) = delete;

private:
    alignas(16) unsigned char saved_[128];
};

}  // namespace textio::os
