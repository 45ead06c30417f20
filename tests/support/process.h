// Runs a built program as a separate process and captures every byte it
// leaves: standard output, standard error and the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace support {

enum class Input {
    PIPE,                // standard input is a pipe fed with `input`, then closed
    FILE,                // standard input is a regular file holding `input`
    TERMINAL,            // standard input and output share a pseudo-terminal
    CLOSED,              // standard input is not open
    UNREADABLE,          // standard input is open for writing only
    CLOSED_AT_TERMINAL,  // standard input is not open, standard output is a pseudo-terminal
    TERMINAL_FOR_INPUT,  // standard input is a pseudo-terminal, standard output a pipe
    DETACHED_TERMINAL,   // standard input is a pseudo-terminal, not the run's controlling one; output a pipe
};

struct Invocation {
    std::string program;
    std::string directory;  // the current directory of the run
    Input inputKind = Input::PIPE;
    std::string input;
    bool holdInput = false;  // a pipe's writing end stays open until the run ends
    // Standard input is a non-blocking pipe, and `input` is written to it
    // only 0.3 s after the program has started.
    bool inputNonBlockingLate = false;
    // When above 0: a pipe's input comes in two writes, this many bytes
    // first and the rest once the program has taken them all.
    std::size_t inputSplitAt = 0;
    std::vector<std::string> environment;  // extra NAME=value entries
    bool closeStdout = false;              // standard output not open
    bool closeStderr = false;              // standard error not open
    bool stdoutReaderGone = false;         // standard output is a pipe nobody reads
    bool stdoutReadOnly = false;           // standard output is a file opened for reading only
    bool stdoutFull = false;               // standard output is a device with no room (/dev/full)
    // Standard output is a non-blocking pipe, already full when the program
    // starts and drained only a while later; `out` holds what came after
    // the filling.
    bool stdoutFullNonBlocking = false;
    bool unprivileged = false;     // run as an unprivileged user when root
    bool removeDirectory = false;  // the current directory is deleted first
    // When above 0: the run's directory is a fresh tmpfs of this many
    // bytes, filled up before the program starts; what the program leaves
    // there is copied back into `directory` after it ends.
    long fullDiskBytes = 0;
    // The run's directory is a fresh tmpfs holding what `directory` held,
    // mounted read-only before the program starts.
    bool readOnlyDisk = false;
    // When above 0: the largest file the run may write, in bytes (its
    // RLIMIT_FSIZE, set in the child before the program starts).
    long fileSizeLimit = 0;
    // When not empty: once standard output has received this text, the
    // run is interrupted (Ctrl+C at a terminal, SIGINT otherwise), or at
    // a terminal the terminal goes away (its master side is closed).
    std::string interruptAfter;
    std::string hangUpAfter;
    bool hangUpIgnored = false;  // SIGHUP ignored, as nohup leaves it
    // When not empty: a pipe's `input` is fed only once standard output has
    // shown this text; standard output is first filled up from the test's
    // side and no longer read, so that the run is held at its next console
    // write, with everything before that done.
    std::string holdOutputAfter;
    // When not empty: a pipe's `input` is written only once standard
    // output has shown this text.
    std::string inputAfter;
    // When not empty: once the run's directory holds this file with at
    // least `interruptAtFileSize` bytes, the run is interrupted (SIGINT).
    std::string interruptAtFile;
    std::size_t interruptAtFileSize = 0;
    // At a terminal: once the run has ended, whatever is still pending on
    // the terminal is read into Result::leftOnTerminal, as the shell that
    // started the program would read it.
    bool takeWhatIsLeft = false;
    // When above 0: the run's bound in seconds (how long it may go
    // without progress), in place of the usual one.
    int boundSeconds = 0;
};

struct Result {
    std::string out;
    std::string err;
    int status = -1;             // the exit status, or 128 + the signal that ended it
    std::string leftOnTerminal;  // with takeWhatIsLeft: the typed lines no one read
};

// Every run is bounded: one that has made no progress (shown, reported,
// read or written nothing) for RUN_SECONDS (under a runner,
// RUNNER_RUN_SECONDS; or its own boundSeconds) is killed, and run() throws
// with what it showed and reported until then. A run that keeps making
// progress is never cut short, however slow the machine.
constexpr int RUN_SECONDS = 30;
constexpr int RUNNER_RUN_SECONDS = 120;

Result run(const Invocation& request);

// Whether every run is slow here: the programs are built with the
// sanitizers, or run under wine or an emulator (the end-to-end runs, or a
// test built for another processor). A heavy sweep then takes a sample
// that still holds each of its edge cases.
bool runsAreSlow();

// A fresh directory, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Readable by everyone, writable by nobody but root.
    void makeReadOnly(const std::string& name) const;

private:
    std::string path_;
};

// The name of a kind of standard input, as test names use it.
const char* inputName(Input kind);
void PrintTo(Input kind, std::ostream* os);

// Text with C-style escapes written out, for readable failure messages.
std::string visible(const std::string& bytes);

}  // namespace support
