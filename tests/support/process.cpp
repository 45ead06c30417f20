#include "support/process.h"

#include "support/windows_console.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace support {
namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// Where temporary directories go: TMPDIR, as for any program, or /tmp.
std::string temporaryRoot() {
    const char* given = std::getenv("TMPDIR");
    return given && *given ? given : "/tmp";
}

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The runner another platform's build runs under (wine, or qemu-user for
// another processor), or none. This build's own statement driver never
// runs under one; a driver named by the environment is another build.
std::string runnerFor(const Invocation& request) {
    const char* runner = std::getenv("VARNELO_RUNNER");
    return runner && request.program != DRIVER_PATH ? runner : "";
}

bool underRunner(const Invocation& request) { return !runnerFor(request).empty(); }

// The Windows programs under wine talk to a Windows console.
bool atWindowsConsole(const Invocation& request) {
    const char* windows = std::getenv("VARNELO_WINDOWS");
    return underRunner(request) && windows && *windows;
}

// Whether the run's directory is a tmpfs of its own.
bool onOwnDisk(const Invocation& request) { return request.fullDiskBytes > 0 || request.readOnlyDisk; }

// The command that runs the program: directly, or inside a private mount
// namespace on a small tmpfs that holds what the run's directory held and
// is full, or read-only, before the program starts.
std::vector<std::string> commandFor(const Invocation& request, const std::string& program) {
    std::vector<std::string> command;
    if (underRunner(request)) command.push_back(runnerFor(request));
    command.push_back(program);
    if (!onOwnDisk(request)) return command;
    std::string size = request.fullDiskBytes > 0 ? std::to_string(request.fullDiskBytes) : "1m";
    std::string script = "mount -t tmpfs -o size=" + size +
                         " tmpfs .disk || exit 99\n"
                         "for f in *; do [ -e \"$f\" ] && cp -a \"$f\" .disk/; done\n";
    if (request.readOnlyDisk) script += "mount -o remount,ro .disk || exit 99\n";
    script += "cd .disk || exit 99\n";
    if (request.fullDiskBytes > 0) script += "head -c " + size + " /dev/zero > .fill 2>/dev/null\n";
    script +=
        "\"$@\"; status=$?\n"
        "rm -f .fill; cp -a . ../.after/\n"
        "exit $status\n";
    std::vector<std::string> wrapped = {"unshare", "-rm", "sh", "-c", script, "sh"};
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    return wrapped;
}

[[noreturn]] void execChild(const Invocation& request, const std::vector<std::string>& command) {
    // As a shell at a terminal would start it, whatever the test runner ignores.
    for (int sig : {SIGINT, SIGHUP, SIGPIPE, SIGQUIT, SIGXFSZ}) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (request.removeDirectory) {
        if (chdir(request.directory.c_str()) != 0 || rmdir(request.directory.c_str()) != 0) _exit(97);
    } else if (chdir(request.directory.c_str()) != 0) {
        _exit(97);
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // The runner keeps its state per user: an unprivileged run has its own.
    const char* ownPrefix = std::getenv("WINEPREFIX_UNPRIVILEGED");
    if (request.unprivileged && geteuid() == 0 && ownPrefix) {
        std::erase_if(env, [](const std::string& e) { return e.starts_with("WINEPREFIX=") || e.starts_with("HOME="); });
        env.push_back(std::string("WINEPREFIX=") + ownPrefix);
        env.push_back(std::string("HOME=") + ownPrefix);
    }
    for (const std::string& extra : request.environment) env.push_back(extra);
    if (request.hangUpIgnored) signal(SIGHUP, SIG_IGN);
    if (request.fileSizeLimit > 0) {
        struct rlimit limit = {static_cast<rlim_t>(request.fileSizeLimit), static_cast<rlim_t>(request.fileSizeLimit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(95);
    }
    if (request.unprivileged && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(96);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(98);
}

// How long a run may go without progress before it counts as hung.
std::chrono::seconds runBound(const Invocation& request) {
    if (request.boundSeconds > 0) return std::chrono::seconds(request.boundSeconds);
    return std::chrono::seconds(underRunner(request) ? RUNNER_RUN_SECONDS : RUN_SECONDS);
}

// Whether a run is still getting anywhere. A slow machine makes a run
// slow, never still: what it shows, reports, reads and writes keeps
// moving. So the bound counts from the last of those, and a run is hung
// only once all of them have stood still for the whole bound. What the
// run reads and writes is its I/O count (/proc/PID/io: a long script
// taken in, a data file written, any byte read, from the cache or not),
// looked at a few times a second. A run that goes on writing or showing
// without end counts as progress all the while, and would fill the disk
// or the test's memory: it is ended once it has written or shown far more
// than any case does (the largest, a record of 16 MiB). What it shows
// counts by itself: the writes of a program started by a shell of the
// runner's (on a disk of its own) are not in the I/O count.
class Progress {
public:
    static constexpr unsigned long long WRITE_LIMIT = 1ull << 30;

    Progress(pid_t pid, const Invocation& request)
        : io_("/proc/" + std::to_string(pid) + "/io"),
          bound_(runBound(request)),
          last_(Clock::now()),
          lastLook_(last_) {
        look();
    }

    // New bytes on standard output or standard error.
    void seen(std::size_t bytes) {
        last_ = Clock::now();
        shown_ += bytes;
    }

    // Why the run is to be ended now: it has stood still for the whole
    // bound, or has written without end; empty while it is to go on.
    std::string verdict() {
        const Clock::time_point now = Clock::now();
        if (now - lastLook_ >= std::chrono::milliseconds(250)) {
            lastLook_ = now;
            if (look()) last_ = now;
        }
        if (written_ > WRITE_LIMIT || shown_ > WRITE_LIMIT)
            return "had written or shown more than 1 GiB (" + std::to_string(written_) + " bytes written, " +
                   std::to_string(shown_) + " shown)";
        if (now - last_ > bound_) return "had made no progress for " + std::to_string(bound_.count()) + " s";
        return "";
    }

private:
    using Clock = std::chrono::steady_clock;

    // Takes the bytes read and written so far by the run's process; true
    // when they have changed. Once the run has ended they can no longer be
    // read, and stay as they were.
    bool look() {
        std::ifstream in(io_);
        std::string field;
        unsigned long long value = 0, read = read_, written = written_;
        while (in >> field >> value) {
            if (field == "rchar:") read = value;
            if (field == "wchar:") written = value;
        }
        const bool moved = read != read_ || written != written_;
        read_ = read;
        written_ = written;
        return moved;
    }

    std::string io_;
    std::chrono::seconds bound_;
    Clock::time_point last_, lastLook_;
    unsigned long long read_ = 0, written_ = 0, shown_ = 0;
};

// Ends a run that has stopped making progress, or that writes without
// end, with whatever it started, and says what it had shown and reported
// (the start of it, when there is much).
[[noreturn]] void giveUp(pid_t pid, const Invocation& request, const Result& result, const std::string& why) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    const auto shown = [](const std::string& text) {
        constexpr std::size_t SHOWN = 65536;
        return visible(text.substr(0, SHOWN)) + (text.size() > SHOWN ? "..." : "");
    };
    throw std::runtime_error(request.program + " " + why + "; it showed \"" + shown(result.out) + "\" and reported \"" +
                             shown(result.err) + "\"");
}

// Makes the pipe's writing end non-blocking and fills the pipe; returns
// how many bytes it took.
std::size_t fillNonBlocking(int fd) {
    fcntl(fd, F_SETPIPE_SZ, 4096);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::size_t filled = 0;
    const char block[512] = {};
    for (ssize_t n; (n = write(fd, block, sizeof block)) > 0;) filled += static_cast<std::size_t>(n);
    if (errno != EAGAIN) fail("filling the pipe");
    return filled;
}

// The size of a file, 0 while there is none.
std::size_t fileSize(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

// Fills the pipe whose reading end this is through a writing end of the
// test's own, non-blocking, leaving the program's own writing end as it
// was: its next write then waits.
std::size_t fillFromOutside(int readEnd) {
    int writeEnd = open(("/proc/self/fd/" + std::to_string(readEnd)).c_str(), O_WRONLY | O_NONBLOCK);
    if (writeEnd < 0) fail("opening the pipe for filling");
    const std::size_t filled = fillNonBlocking(writeEnd);
    close(writeEnd);
    return filled;
}

// Whether the child has not ended yet; it is left to be waited for.
bool running(pid_t pid) {
    siginfo_t info = {};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Feeds a pipe's input, in two writes when the request splits it: the
// second once the program has taken every byte of the first (within the
// run's bound), so that it reads the first part alone. The writing end is
// closed after, and set to -1, unless the request holds it open.
void feedInput(pid_t pid, const Invocation& request, int& writeEnd) {
    std::size_t first = std::min(request.inputSplitAt, request.input.size());
    writeAll(writeEnd, request.input.substr(0, first));
    if (first > 0) {
        const auto deadline = std::chrono::steady_clock::now() + runBound(request);
        int pending = 0;
        while (ioctl(writeEnd, FIONREAD, &pending) == 0 && pending > 0 && running(pid) &&
               std::chrono::steady_clock::now() < deadline)
            usleep(1000);
    }
    writeAll(writeEnd, request.input.substr(first));
    if (!request.holdInput) {
        close(writeEnd);
        writeEnd = -1;
    }
}

// The first line of a file of /proc, empty when it cannot be read.
std::string procLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Whether the run's process is blocked in a write of its standard output
// (/proc/PID/syscall names a call only while it is in it). Into a pipe
// that is full and not read, that write cannot end: one look is enough.
bool heldInWrite(pid_t pid) {
    std::istringstream call(procLine("/proc/" + std::to_string(pid) + "/syscall"));
    long number;
    std::string fd;
    return call >> number >> fd && number == SYS_write && std::stoul(fd, nullptr, 16) == STDOUT_FILENO;
}

// Whether the run waits for a line at its terminal, seen from outside:
// a process of the run's group is blocked in read(2) of the terminal
// (/proc/PID/syscall names a call only while it is blocked in it), and
// has ended a read since the last text was typed (its count of reads,
// syscr, has moved), so that the text has been taken and is not still on
// its way to the terminal's line discipline. It must be so at two looks
// in a row with nothing shown in between, so that what the program wrote
// before its read has reached the test too.
class LineWait {
public:
    LineWait(pid_t group, const std::string& terminal) : group_(group), terminal_(terminal) {}

    // At a look after a wake-up with nothing to read.
    bool waiting() {
        const Reader now = blockedReader();
        const bool steady = now.pid != 0 && now == lastLook_;
        lastLook_ = now;
        return steady && !(now == beforeTyping_);
    }

    // Just before something is typed: the read that takes it is the one
    // under way, if any.
    void aboutToType() { beforeTyping_ = blockedReader(); }

    // The terminal has shown something since the last look.
    void shown() { lastLook_ = {}; }

private:
    struct Reader {
        pid_t pid = 0;
        unsigned long long reads = 0;
        bool operator==(const Reader&) const = default;
    };

    // The process of the group blocked in a read of the terminal, if any:
    // the run's own process, most often.
    Reader blockedReader() const {
        if (Reader own = readerIn(std::to_string(group_)); own.pid != 0) return own;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos || !inGroup(pid)) continue;
            if (Reader reader = readerIn(pid); reader.pid != 0) return reader;
        }
        return {};
    }

    bool inGroup(const std::string& pid) const {
        const std::string stat = procLine("/proc/" + pid + "/stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        char state;
        pid_t parent, group;
        return fields >> state >> parent >> group && group == group_;
    }

    // The process as a reader when it is blocked in a read of the terminal.
    Reader readerIn(const std::string& pid) const {
        std::istringstream call(procLine("/proc/" + pid + "/syscall"));
        long number;
        std::string fd;
        if (!(call >> number >> fd) || number != SYS_read) return {};
        std::error_code ignored;
        const std::string from = "/proc/" + pid + "/fd/" + std::to_string(std::stoul(fd, nullptr, 16));
        if (std::filesystem::read_symlink(from, ignored) != terminal_) return {};
        return {static_cast<pid_t>(std::stol(pid)), readCount(pid)};
    }

    static unsigned long long readCount(const std::string& pid) {
        std::ifstream in("/proc/" + pid + "/io");
        std::string field;
        unsigned long long value = 0;
        while (in >> field >> value)
            if (field == "syscr:") return value;
        return 0;
    }

    pid_t group_;
    std::filesystem::path terminal_;
    Reader lastLook_, beforeTyping_;
};

// What a kind of run does for the actions of its rules (run() has checked
// that it can do each of them). Each returns whether the test now lets go
// of standard output: it reads it no more, and the run's kind owns it.
struct Controls {
    std::function<bool()> interrupt, hangUp, feedInput, holdOutputThenFeedInput;
    std::function<bool(const std::string&)> type;
};

// Follows a run's rules, one after the other, at every wake-up of the
// loop that reads the run.
class Rules {
public:
    Rules(const Invocation& request, pid_t pid, Controls controls, std::unique_ptr<LineWait> lineWait)
        : request_(request), pid_(pid), controls_(std::move(controls)), lineWait_(std::move(lineWait)) {}

    // Whether standard output is to be read now: not while the next rule
    // waits for the run to be held in a write of it.
    bool readsOutput() const {
        return next_ >= request_.rules.size() || request_.rules[next_].when.kind != Trigger::WRITE_HELD;
    }

    // `quiet`: nothing was read at this wake-up. Returns true once the
    // test reads standard output no more.
    bool follow(const std::string& out, bool quiet) {
        if (!quiet && lineWait_) lineWait_->shown();
        while (next_ < request_.rules.size() && holds(request_.rules[next_].when, out, quiet)) {
            const Rule& rule = request_.rules[next_++];
            if (lineWait_ && (rule.action == Action::TYPE || rule.action == Action::INTERRUPT))
                lineWait_->aboutToType();
            if (act(rule)) letGo_ = true;
        }
        return letGo_;
    }

private:
    bool holds(const Trigger& when, const std::string& out, bool quiet) {
        switch (when.kind) {
        case Trigger::SHOWN: {
            const std::size_t at = out.find(when.text, matchedTo_);
            if (at == std::string::npos) return false;
            matchedTo_ = at + when.text.size();
            return true;
        }
        case Trigger::FILE_SIZE: return fileSize(request_.directory + "/" + when.text) >= when.size;
        case Trigger::WAITS_FOR_LINE: return quiet && lineWait_->waiting();
        case Trigger::WRITE_HELD: return heldInWrite(pid_);
        }
        return false;
    }

    bool act(const Rule& rule) {
        switch (rule.action) {
        case Action::INTERRUPT: return controls_.interrupt();
        case Action::HANG_UP: return controls_.hangUp();
        case Action::FEED_INPUT: return controls_.feedInput();
        case Action::HOLD_OUTPUT_THEN_FEED_INPUT: return controls_.holdOutputThenFeedInput();
        case Action::TYPE: return controls_.type(rule.text);
        }
        return false;
    }

    const Invocation& request_;
    pid_t pid_;
    Controls controls_;
    std::unique_ptr<LineWait> lineWait_;
    std::size_t next_ = 0, matchedTo_ = 0;
    bool letGo_ = false;
};

// Reads both descriptors until they end (a terminal master ends with EIO)
// or until the program has exited and nothing more is waiting: helper
// processes that a runner leaves behind may hold the pipes open. The
// run's rules are followed after every wake-up (each read, and at least
// every 50 ms); once they let go of standard output, the caller owns its
// descriptor. A run that makes no progress for its bound is killed.
void drain(pid_t pid, int& status, int outFd, int errFd, const Invocation& request, Result& result, Rules& rules) {
    struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = (outFd >= 0) + (errFd >= 0);
    bool outOpen = outFd >= 0;  // until it ends, or the rules let go of it
    bool exited = false;
    Progress progress(pid, request);
    while (open > 0) {
        if (std::string why = progress.verdict(); !why.empty()) giveUp(pid, request, result, why);
        // Standard output held by a rule is left out of the poll until the
        // rule is done (poll looks at no negative descriptor).
        fds[0].fd = outOpen && rules.readsOutput() ? outFd : -1;
        int ready = poll(fds, 2, 50);
        if (ready < 0) {
            if (errno == EINTR) continue;
            fail("poll");
        }
        if (ready == 0) {
            if (exited) break;
            exited = waitpid(pid, &status, WNOHANG) == pid;
        }
        for (int i = 0; i < 2 && ready > 0; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
                progress.seen(static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                if (i == 0) outOpen = false;
                --open;
            }
        }
        if (rules.follow(result.out, ready == 0) && outOpen) {
            outOpen = false;
            --open;
        }
    }
    if (outOpen) close(outFd);
    if (fds[1].fd >= 0) close(fds[1].fd);
    while (!exited) {
        if (std::string why = progress.verdict(); !why.empty()) giveUp(pid, request, result, why);
        pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended < 0 && errno != EINTR) fail("waitpid");
        exited = ended == pid;
        if (!exited) usleep(10000);
    }
}

int statusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

bool atTerminal(Input kind) {
    return kind == Input::TERMINAL || kind == Input::CLOSED_AT_TERMINAL || kind == Input::TERMINAL_FOR_INPUT ||
           kind == Input::CONSOLE;
}

// The one profile of the terminals the runs meet: one typed line per
// read, no echo, Ctrl+D ends the input and Ctrl+C interrupts; no output
// processing, so CR LF reach the test as written. A console's keys keep
// Enter as CR.
struct termios terminalSettings(bool enterStaysCr) {
    struct termios settings = {};
    cfmakeraw(&settings);
    settings.c_iflag = enterStaysCr ? 0 : ICRNL;
    settings.c_oflag = 0;
    settings.c_lflag = ICANON | ISIG;
    settings.c_cc[VEOF] = 4;
    settings.c_cc[VINTR] = 3;
    settings.c_cc[VMIN] = 1;
    return settings;
}

// The shell that started a run at a terminal, as the next reader of it:
// it holds the terminal before anything is typed, and the master side
// stays open for it after the run.
class NextReader {
public:
    NextReader(int master, const std::string& terminal)
        : reader_(open(terminal.c_str(), O_RDWR | O_NOCTTY)), keptMaster_(dup(master)) {
        if (reader_ < 0 || keptMaster_ < 0) fail("holding the terminal");
    }
    ~NextReader() {
        close(reader_);
        close(keptMaster_);
    }
    NextReader(const NextReader&) = delete;
    NextReader& operator=(const NextReader&) = delete;

    // The typed lines still pending once the run has ended. Whole lines
    // are pending in canonical mode; a read that would wait finds nothing left.
    std::string whatIsLeft() {
        fcntl(reader_, F_SETFL, fcntl(reader_, F_GETFL) | O_NONBLOCK);
        std::string left;
        char buffer[4096];
        for (ssize_t n; (n = read(reader_, buffer, sizeof buffer)) > 0;)
            left.append(buffer, static_cast<std::size_t>(n));
        return left;
    }

private:
    int reader_, keptMaster_;
};

// A run at a pseudo-terminal: standard input and output are its slave
// side (or standard output a pipe, with TERMINAL_FOR_INPUT), standard
// error a pipe or the terminal too.
Result runAtTerminal(const Invocation& request, const std::vector<std::string>& command) {
    Result result;
    int errPipe[2] = {-1, -1}, outPipe[2] = {-1, -1};
    const bool errorsToPipe = request.errorsKind == Errors::PIPE;
    if (errorsToPipe && pipe(errPipe) != 0) fail("pipe");
    const bool outputToPipe = request.inputKind == Input::TERMINAL_FOR_INPUT;
    if (outputToPipe && pipe(outPipe) != 0) fail("pipe");
    const bool windows = atWindowsConsole(request);
    struct termios settings = terminalSettings(windows || request.inputKind == Input::CONSOLE);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, &settings, nullptr);
    if (pid < 0) fail("forkpty");
    if (pid == 0) {
        if (errorsToPipe) {
            dup2(errPipe[1], 2);
            close(errPipe[0]);
            close(errPipe[1]);
        } else if (request.errorsKind == Errors::CLOSED) {
            close(2);
        }
        if (outputToPipe) {
            dup2(outPipe[1], 1);
            close(outPipe[0]);
            close(outPipe[1]);
        }
        if (request.inputKind == Input::CLOSED_AT_TERMINAL) close(0);
        execChild(request, command);
    }
    if (errorsToPipe) close(errPipe[1]);
    if (outputToPipe) close(outPipe[1]);
    const std::string terminal = ptsname(master);
    std::unique_ptr<NextReader> nextReader;
    if (request.takeWhatIsLeft) nextReader = std::make_unique<NextReader>(master, terminal);
    const auto keys = [&](const std::string& typed) { return windows ? typedForWindowsConsole(typed) : typed; };
    writeAll(master, keys(request.input));
    std::string allTyped = request.input;
    Controls controls;
    controls.type = [&](const std::string& text) {
        result.typed.push_back({result.out.size(), text});
        allTyped += text;
        writeAll(master, keys(text));
        return false;
    };
    controls.interrupt = [&] {
        result.typed.push_back({result.out.size(), "\x03"});
        writeAll(master, "\x03");  // Ctrl+C
        return false;
    };
    controls.hangUp = [&] {
        close(master);
        master = -1;
        return !outputToPipe;
    };
    Rules rules(request, pid, controls, std::make_unique<LineWait>(pid, terminal));
    int status = 0;
    drain(pid, status, outputToPipe ? outPipe[0] : master, errPipe[0], request, result, rules);
    if (outputToPipe && master >= 0) close(master);
    result.status = statusOf(status);
    if (windows) result.out = withoutConsoleRendering(result.out, allTyped);
    if (nextReader) result.leftOnTerminal = nextReader->whatIsLeft();
    return result;
}

// The files of a redirected run's standard input and of a standard output
// opened for reading only or written to a file, beside the run's directory so that it holds
// only the program's own; removed after the run.
struct FilesBeside {
    explicit FilesBeside(const Invocation& request) {
        const std::filesystem::path directory(request.directory);
        const std::string beside = request.directory + "/../" + directory.filename().string();
        if (request.inputKind == Input::FILE) {
            input = beside + ".input";
            std::ofstream(input, std::ios::binary) << request.input;
        }
        if (request.outputKind == Output::READ_ONLY) {
            output = beside + ".output";
            std::ofstream(output, std::ios::binary) << "some text\n";
        } else if (request.outputKind == Output::FILE) {
            output = beside + ".output";
            std::ofstream(output, std::ios::binary);
        }
    }
    ~FilesBeside() {
        std::error_code ignored;
        if (!input.empty()) std::filesystem::remove(input, ignored);
        if (!output.empty()) std::filesystem::remove(output, ignored);
    }
    FilesBeside(const FilesBeside&) = delete;
    FilesBeside& operator=(const FilesBeside&) = delete;

    std::string input, output;
};

// In the child of a redirected run: standard input as the request asks,
// standard output and standard error the pipes.
void redirectStreams(const Invocation& request, int inPipe[2], int outPipe[2], int errPipe[2], const FilesBeside& files,
                     const std::string& terminalName) {
    if (request.inputKind == Input::PIPE) {
        dup2(inPipe[0], 0);
        close(inPipe[0]);
        close(inPipe[1]);
    } else if (request.inputKind == Input::FILE) {
        int fd = open(files.input.c_str(), O_RDONLY);
        dup2(fd, 0);
        close(fd);
    } else if (request.inputKind == Input::UNREADABLE) {
        int fd = open("/dev/null", O_WRONLY);
        dup2(fd, 0);
        close(fd);
    } else if (request.inputKind == Input::DETACHED_TERMINAL) {
        // Not the run's controlling terminal, so its going away sends no
        // signal: only what the program meets when it reads tells it.
        int fd = open(terminalName.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0) _exit(94);
        dup2(fd, 0);
        close(fd);
    } else {
        close(0);
    }
    const Output output = request.outputKind;
    if (output == Output::READ_ONLY || output == Output::FULL_DEVICE || output == Output::FILE) {
        int fd = output == Output::FULL_DEVICE ? open("/dev/full", O_WRONLY)
                 : output == Output::FILE      ? open(files.output.c_str(), O_WRONLY | O_TRUNC)
                                               : open(files.output.c_str(), O_RDONLY);
        dup2(fd, 1);
        close(fd);
    } else {
        dup2(outPipe[1], 1);
    }
    dup2(errPipe[1], 2);
    if (output != Output::READER_GONE) close(outPipe[0]);
    close(outPipe[1]);
    close(errPipe[0]);
    close(errPipe[1]);
    if (output == Output::CLOSED) close(1);
    if (request.errorsKind == Errors::CLOSED) close(2);
}

// Whether one of the rules is an action of this kind.
bool anyRule(const Invocation& request, Action action) {
    return std::any_of(request.rules.begin(), request.rules.end(),
                       [action](const Rule& rule) { return rule.action == action; });
}

// A run with standard input from a pipe, a file or nothing, and standard
// output and standard error into pipes.
Result runRedirected(const Invocation& request, const std::vector<std::string>& command) {
    Result result;
    int errPipe[2], outPipe[2];
    if (pipe(errPipe) != 0 || pipe(outPipe) != 0) fail("pipe");
    int inPipe[2] = {-1, -1};
    if (request.inputKind == Input::PIPE && pipe(inPipe) != 0) fail("pipe");
    const FilesBeside files(request);
    if (request.inputNonBlockingLate) fcntl(inPipe[0], F_SETFL, fcntl(inPipe[0], F_GETFL) | O_NONBLOCK);
    const bool readerGone = request.outputKind == Output::READER_GONE;
    if (readerGone) close(outPipe[0]);
    // A terminal for standard input that the runner holds and that can go
    // away (a rule hangs up) without a signal to the run; nothing is typed.
    int terminalMaster = -1;
    std::string terminalName;
    if (request.inputKind == Input::DETACHED_TERMINAL) {
        terminalMaster = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminalMaster < 0 || grantpt(terminalMaster) != 0 || unlockpt(terminalMaster) != 0) fail("posix_openpt");
        terminalName = ptsname(terminalMaster);
    }
    std::size_t filled = request.outputKind == Output::FULL_NON_BLOCKING ? fillNonBlocking(outPipe[1]) : 0;
    // Filled through a writing end of the test's own, so that the
    // program's stays blocking and its first write waits there.
    const bool writeHeld = std::any_of(request.rules.begin(), request.rules.end(),
                                       [](const Rule& rule) { return rule.when.kind == Trigger::WRITE_HELD; });
    const std::size_t filledBeforeTheStart = writeHeld ? fillFromOutside(outPipe[0]) : 0;

    pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        setpgid(0, 0);  // a group of its own, so that a run that hangs is ended whole
        if (terminalMaster >= 0) close(terminalMaster);
        redirectStreams(request, inPipe, outPipe, errPipe, files, terminalName);
        execChild(request, command);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    int& inputEnd = inPipe[1];
    if (request.inputKind == Input::PIPE) {
        close(inPipe[0]);
        signal(SIGPIPE, SIG_IGN);
        if (request.inputNonBlockingLate) usleep(300000);  // the program meets an empty pipe first
        // A pipe's input may wait for a rule to feed it.
        if (!anyRule(request, Action::FEED_INPUT) && !anyRule(request, Action::HOLD_OUTPUT_THEN_FEED_INPUT))
            feedInput(pid, request, inputEnd);
    }
    if (filled > 0) usleep(300000);  // the program meets the full pipe before anything is read
    bool held = false;
    Controls controls;
    controls.interrupt = [&] {
        kill(pid, SIGINT);
        return false;
    };
    controls.hangUp = [&] {
        close(terminalMaster);
        terminalMaster = -1;
        return false;
    };
    controls.feedInput = [&] {
        feedInput(pid, request, inputEnd);
        return false;
    };
    controls.holdOutputThenFeedInput = [&] {
        fillFromOutside(outPipe[0]);
        feedInput(pid, request, inputEnd);
        return held = true;
    };
    // A terminal for standard input alone is waited at as one shared with output is.
    Rules rules(request, pid, controls, terminalName.empty() ? nullptr : std::make_unique<LineWait>(pid, terminalName));
    int status = 0;
    drain(pid, status, readerGone ? -1 : outPipe[0], errPipe[0], request, result, rules);
    if (terminalMaster >= 0) close(terminalMaster);
    if (held) close(outPipe[0]);
    result.status = statusOf(status);
    result.out.erase(0, std::min(filled + filledBeforeTheStart, result.out.size()));
    if (request.outputKind == Output::FILE) {
        std::ifstream written(files.output, std::ios::binary);
        result.out.assign(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
    }
    if (inputEnd >= 0) close(inputEnd);
    return result;
}

// Refuses a request whose kind of run cannot do what its rules and
// streams ask, before anything starts.
void checkRequest(const Invocation& request) {
    const bool terminal = atTerminal(request.inputKind);
    const auto refuse = [&](const std::string& why) {
        throw std::invalid_argument(request.program + ": " + why + " (standard input " + inputName(request.inputKind) +
                                    ")");
    };
    if (terminal && request.outputKind != Output::PIPE) refuse("at a terminal, standard output is the terminal's");
    if (!terminal && request.errorsKind == Errors::AT_TERMINAL) refuse("standard error at a terminal needs one");
    for (const Rule& rule : request.rules) {
        const bool typing = rule.action == Action::TYPE;
        const bool waiting = rule.when.kind == Trigger::WAITS_FOR_LINE;
        const bool feeding = rule.action == Action::FEED_INPUT || rule.action == Action::HOLD_OUTPUT_THEN_FEED_INPUT;
        if (typing && !terminal) refuse("a rule types at a terminal");
        if (waiting && !terminal && request.inputKind != Input::DETACHED_TERMINAL)
            refuse("a rule waits for a line at a terminal");
        if (feeding && request.inputKind != Input::PIPE) refuse("a rule feeds a pipe's input");
        if (rule.action == Action::HANG_UP && !terminal && request.inputKind != Input::DETACHED_TERMINAL)
            refuse("a rule hangs up a terminal");
        if (rule.when.kind == Trigger::WRITE_HELD && (terminal || request.outputKind != Output::PIPE))
            refuse("a rule holds a write of standard output, which needs a pipe of the test's");
    }
}

// A full disk is a small tmpfs in a private mount namespace, which an
// unprivileged user gets only inside a user namespace. Where the machine
// refuses them, the test stops with what is missing and how to run it,
// rather than with unshare's bare complaint.
void requirePrivateTmpfs() {
    static const std::string refusal = [] {
        TempDir probe;
        std::string output = probe.file("unshare.out");
        std::string command = "unshare -rm sh -c 'mount -t tmpfs -o size=4096 tmpfs \"$1\"' sh " + probe.path() +
                              " > " + output + " 2>&1 < /dev/null";
        int status = std::system(command.c_str());
        if (status == 0) return std::string();
        std::ifstream in(output);
        std::stringstream said;
        said << in.rdbuf();
        std::string text = said.str();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text.empty() ? "exit status " + std::to_string(status) : text;
    }();
    if (!refusal.empty())
        throw std::runtime_error(
            "this full-disk test needs a user namespace with a mount namespace of its own, to mount a small "
            "tmpfs (unshare -rm, then mount -t tmpfs), and this machine refuses it (" +
            refusal +
            "). Allow unprivileged user namespaces (sysctl user.max_user_namespaces above 0, and "
            "kernel.unprivileged_userns_clone=1 where the kernel has it; in a container, a seccomp profile "
            "that permits unshare and mount). A process in a plain chroot is always refused them by the kernel, "
            "whatever the settings: run the tests in a root entered by pivot_root or in a container instead. "
            "Or run these tests where they are allowed: ctest -R FullDisk");
}

// Copies the program into `into` with the files beside it that belong to
// it, each with its mode: the node form of a program is a launcher that
// loads NAME.js (and NAME.wasm) from its own directory. Returns the copy.
std::string copyProgram(const std::string& program, const TempDir& into) {
    namespace fs = std::filesystem;
    const fs::path original(program);
    const std::string name = original.filename().string();
    for (const fs::directory_entry& entry : fs::directory_iterator(original.parent_path())) {
        const std::string beside = entry.path().filename().string();
        if (!entry.is_regular_file() || (beside != name && !beside.starts_with(name + "."))) continue;
        fs::copy_file(entry.path(), into.file(beside));
        fs::permissions(into.file(beside), entry.status().permissions());
    }
    return into.file(name);
}

}  // namespace

bool runsAreSlow() {
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool sanitized = true;
#elif defined(__has_feature)
    constexpr bool sanitized = __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer);
#else
    constexpr bool sanitized = false;
#endif
#if defined(TESTS_UNDER_EMULATOR)
    constexpr bool emulated = true;
#else
    constexpr bool emulated = false;
#endif
    const char* runner = std::getenv("VARNELO_RUNNER");
    return sanitized || emulated || (runner && *runner);
}

Result run(const Invocation& request) {
    // An unprivileged user may not reach the build directory: it runs a
    // copy of the program from a directory of its own.
    std::unique_ptr<TempDir> copied;
    std::string program = request.program;
    if (request.unprivileged && geteuid() == 0) {
        copied = std::make_unique<TempDir>();
        program = copyProgram(request.program, *copied);
        chmod(copied->path().c_str(), 0755);
    }
    checkRequest(request);
    std::vector<std::string> command = commandFor(request, program);
    if (onOwnDisk(request)) {
        requirePrivateTmpfs();
        std::filesystem::create_directory(request.directory + "/.disk");
        std::filesystem::create_directory(request.directory + "/.after");
    }
    if (atTerminal(request.inputKind)) return runAtTerminal(request, command);
    Result result = runRedirected(request, command);
    if (onOwnDisk(request)) {
        for (const auto& entry : std::filesystem::directory_iterator(request.directory + "/.after"))
            std::filesystem::copy(
                entry.path(), request.directory,
                std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    }
    return result;
}

TempDir::TempDir() {
    std::string pattern = temporaryRoot() + "/textio-test-XXXXXX";
    if (!mkdtemp(pattern.data())) fail("mkdtemp in " + temporaryRoot());
    path_ = pattern;
    chmod(path_.c_str(), 0777);  // writable for the unprivileged runs
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void TempDir::makeReadOnly(const std::string& name) const { chmod(file(name).c_str(), 0444); }

bool TempDir::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

Trigger shown(const std::string& text) { return {Trigger::SHOWN, text}; }

Trigger fileReached(const std::string& name, std::size_t size) { return {Trigger::FILE_SIZE, name, size}; }

Trigger waitsForLine() { return {Trigger::WAITS_FOR_LINE, ""}; }

Trigger writeHeld() { return {Trigger::WRITE_HELD, ""}; }

const char* inputName(Input kind) {
    switch (kind) {
    case Input::PIPE: return "Pipe";
    case Input::FILE: return "File";
    case Input::TERMINAL: return "Terminal";
    case Input::CLOSED: return "Closed";
    case Input::UNREADABLE: return "Unreadable";
    case Input::CLOSED_AT_TERMINAL: return "ClosedAtTerminal";
    case Input::TERMINAL_FOR_INPUT: return "TerminalForInput";
    case Input::DETACHED_TERMINAL: return "DetachedTerminal";
    case Input::CONSOLE: return "Console";
    }
    return "Unknown";
}

void PrintTo(Input kind, std::ostream* os) { *os << inputName(kind); }

std::string visible(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else out += static_cast<char>(c);
    }
    return out;
}

}  // namespace support
