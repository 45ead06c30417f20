// Runs a built program as a separate process and captures every byte it
// leaves: standard output, standard error and the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace support {

enum class Input {
    Pipe,              // standard input is a pipe fed with `input`, then closed
    File,              // standard input is a regular file holding `input`
    Terminal,          // standard input and output share a pseudo-terminal
    Closed,            // standard input is not open
    Unreadable,        // standard input is open for writing only
    ClosedAtTerminal,  // standard input is not open, standard output is a pseudo-terminal
};

struct Invocation {
    std::string program;
    std::string directory;  // the current directory of the run
    Input inputKind = Input::Pipe;
    std::string input;
    bool holdInput = false;  // a pipe's writing end stays open until the run ends
    // Standard input is a non-blocking pipe, and `input` is written to it
    // only 0.3 s after the program has started.
    bool inputNonBlockingLate = false;
    // When above 0: a pipe's input comes in two writes, this many bytes
    // first and the rest 0.1 s later.
    std::size_t inputSplitAt = 0;
    std::vector<std::string> environment;  // extra NAME=value entries
    bool closeStdout = false;              // standard output not open
    bool closeStderr = false;              // standard error not open
    bool stdoutReaderGone = false;         // standard output is a pipe nobody reads
    bool stdoutReadOnly = false;           // standard output is a file opened for reading only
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
    // At a terminal: once the run has ended, whatever is still pending on
    // the terminal is read into Result::leftOnTerminal, as the shell that
    // started the program would read it.
    bool takeWhatIsLeft = false;
};

struct Result {
    std::string out;
    std::string err;
    int status = -1;             // the exit status, or 128 + the signal that ended it
    std::string leftOnTerminal;  // with takeWhatIsLeft: the typed lines no one read
};

Result run(const Invocation& request);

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

void PrintTo(Input kind, std::ostream* os);

// Text with C-style escapes written out, for readable failure messages.
std::string visible(const std::string& bytes);

}  // namespace support
