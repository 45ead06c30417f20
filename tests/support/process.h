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
    // Standard input and output share a pseudo-terminal that passes the
    // keys as a Windows console gives a program its input: Enter is CR,
    // and stays CR (`input` and what is typed are those keys).
    CONSOLE,
};

// Standard output of a run whose standard input is not a terminal (at a
// terminal it is the terminal, or the pipe of TERMINAL_FOR_INPUT).
enum class Output {
    PIPE,         // a pipe the test reads
    CLOSED,       // not open
    READER_GONE,  // a pipe nobody reads
    READ_ONLY,    // a file opened for reading only
    FULL_DEVICE,  // a device with no room (/dev/full)
    // A non-blocking pipe, already full when the program starts and
    // drained only a while later; `out` holds what came after the filling.
    FULL_NON_BLOCKING,
    // A regular file, empty at the start; `out` holds what reached it.
    FILE,
};

// Standard error of a run.
enum class Errors {
    PIPE,         // a pipe the test reads
    CLOSED,       // not open
    AT_TERMINAL,  // the terminal, shown with standard output (`out` holds both; `err` is empty)
};

// What a rule of a run waits for.
struct Trigger {
    enum Kind {
        SHOWN,           // standard output has shown `text`, after the text the rules before matched
        FILE_SIZE,       // the file `text` of the run's directory holds `size` bytes or more
        WAITS_FOR_LINE,  // the run waits for a line at its input terminal, having taken what the rules typed
        // The run is held in a write of standard output, a pipe that the
        // test filled before the program started and reads from this
        // rule's action on: the program has started, and has not gone
        // past that write.
        WRITE_HELD,
    };
    Kind kind;
    std::string text;
    std::size_t size = 0;
};

Trigger shown(const std::string& text);
Trigger fileReached(const std::string& name, std::size_t size);
Trigger waitsForLine();
Trigger writeHeld();

// What a rule of a run does once its trigger holds.
enum class Action {
    INTERRUPT,   // Ctrl+C at a terminal, SIGINT otherwise
    HANG_UP,     // the terminal goes away: its master side is closed
    FEED_INPUT,  // a pipe's `input` is fed only now
    // Standard output is filled up from the test's side and no longer
    // read, so that the run is held at its next console write with
    // everything before it done; then a pipe's `input` is fed.
    HOLD_OUTPUT_THEN_FEED_INPUT,
    TYPE,  // the rule's `text` is typed at the terminal
};

// Once its trigger holds, a rule's action is done, as an expect script
// does; the rules are followed in order, each once the one before it
// has been done.
struct Rule {
    Trigger when;
    Action action;
    std::string text = "";
};

struct Invocation {
    std::string program;
    std::string directory;  // the current directory of the run
    Input inputKind = Input::PIPE;
    // What a pipe or a file holds; at a terminal, what is typed at once.
    // A pipe is fed at the start, unless a rule feeds it.
    std::string input;
    bool holdInput = false;  // a pipe's writing end stays open until the run ends
    // Standard input is a non-blocking pipe, and `input` is written to it
    // only 0.3 s after the program has started.
    bool inputNonBlockingLate = false;
    // When above 0: a pipe's input comes in two writes, this many bytes
    // first and the rest once the program has taken them all.
    std::size_t inputSplitAt = 0;
    std::vector<std::string> environment;  // extra NAME=value entries
    Output outputKind = Output::PIPE;
    Errors errorsKind = Errors::PIPE;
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
    bool hangUpIgnored = false;  // SIGHUP ignored, as nohup leaves it
    std::vector<Rule> rules;     // what the test does while the run goes on
    // At a terminal: once the run has ended, whatever is still pending on
    // the terminal is read into Result::leftOnTerminal, as the shell that
    // started the program would read it.
    bool takeWhatIsLeft = false;
    // When above 0: the run's bound in seconds (how long it may go
    // without progress), in place of the usual one.
    int boundSeconds = 0;
};

// Text typed at a terminal by a rule (Ctrl+C too), and how much the
// terminal had shown when it was typed.
struct Typed {
    std::size_t at;
    std::string text;
};

struct Result {
    std::string out;
    std::string err;
    int status = -1;             // the exit status, or 128 + the signal that ended it
    std::string leftOnTerminal;  // with takeWhatIsLeft: the typed lines no one read
    std::vector<Typed> typed;    // what the rules typed, in order
};

// Every run is bounded: one that has made no progress (shown, reported,
// read or written nothing) for RUN_SECONDS (under a runner,
// RUNNER_RUN_SECONDS; or its own boundSeconds) is killed, and run() throws
// with what it showed and reported until then; so is one that has written
// or shown more than 1 GiB. A run that keeps making progress is never cut
// short, however slow the machine. A request whose kind of run cannot do
// what its rules ask (type where there is no terminal, say) is refused
// with std::invalid_argument before anything starts.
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
