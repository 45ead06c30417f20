#include "support/process.h"

#include "support/windows_console.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Reads both descriptors until they end (a terminal master ends with EIO)
// or until the program has exited and nothing more is waiting: helper
// processes that a runner leaves behind may hold the pipes open.
// `watch` sees standard output after every wake-up (each read, and at
// least every 50 ms) and returns true once standard output is no longer
// to be read; the caller then owns that descriptor. A run that makes no
// progress for its bound is killed.
template <typename Watch>
void drain(pid_t pid, int& status, int outFd, int errFd, const Invocation& request, Result& result, Watch watch) {
    struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = (outFd >= 0) + (errFd >= 0);
    bool exited = false;
    Progress progress(pid, request);
    while (open > 0) {
        if (std::string why = progress.verdict(); !why.empty()) giveUp(pid, request, result, why);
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
                --open;
            }
        }
        if (watch(result.out) && fds[0].fd >= 0) {
            fds[0].fd = -1;
            --open;
        }
    }
    for (struct pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    while (!exited) {
        if (std::string why = progress.verdict(); !why.empty()) giveUp(pid, request, result, why);
        pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended < 0 && errno != EINTR) fail("waitpid");
        exited = ended == pid;
        if (!exited) usleep(10000);
    }
}

int statusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// A run at a pseudo-terminal: standard input and output are its slave
// side (or standard output a pipe, with TERMINAL_FOR_INPUT), standard
// error a pipe.
Result runAtTerminal(const Invocation& request, const std::vector<std::string>& command) {
    Result result;
    int errPipe[2], outPipe[2] = {-1, -1};
    if (pipe(errPipe) != 0) fail("pipe");
    const bool outputToPipe = request.inputKind == Input::TERMINAL_FOR_INPUT;
    if (outputToPipe && pipe(outPipe) != 0) fail("pipe");
    struct termios settings = {};
    cfmakeraw(&settings);
    // A Windows console reads keys itself: CR stays CR.
    settings.c_iflag = atWindowsConsole(request) ? 0 : ICRNL;
    settings.c_oflag = 0;              // no output processing: CR LF reach the test as written
    settings.c_lflag = ICANON | ISIG;  // one typed line per read, no echo
    settings.c_cc[VEOF] = 4;
    settings.c_cc[VINTR] = 3;
    settings.c_cc[VMIN] = 1;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, &settings, nullptr);
    if (pid < 0) fail("forkpty");
    if (pid == 0) {
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        close(errPipe[1]);
        if (outputToPipe) {
            dup2(outPipe[1], 1);
            close(outPipe[0]);
            close(outPipe[1]);
        }
        if (request.inputKind == Input::CLOSED_AT_TERMINAL) close(0);
        execChild(request, command);
    }
    close(errPipe[1]);
    if (outputToPipe) close(outPipe[1]);
    // The next reader holds the terminal before anything is typed, and the
    // master side stays open for it after the run.
    int nextReader = -1, keptMaster = -1;
    if (request.takeWhatIsLeft) {
        nextReader = open(ptsname(master), O_RDWR | O_NOCTTY);
        keptMaster = dup(master);
        if (nextReader < 0 || keptMaster < 0) fail("holding the terminal");
    }
    writeAll(master, atWindowsConsole(request) ? typedForWindowsConsole(request.input) : request.input);
    bool interrupted = false, hungUp = false;
    int status = 0;
    drain(pid, status, outputToPipe ? outPipe[0] : master, errPipe[0], request, result, [&](const std::string& out) {
        if (!interrupted && !request.interruptAfter.empty() && out.find(request.interruptAfter) != std::string::npos) {
            interrupted = true;
            writeAll(master, "\x03");  // Ctrl+C
        }
        if (!hungUp && !request.hangUpAfter.empty() && out.find(request.hangUpAfter) != std::string::npos) {
            hungUp = true;
            close(master);
        }
        return hungUp && !outputToPipe;
    });
    if (outputToPipe && !hungUp) close(master);
    result.status = statusOf(status);
    if (atWindowsConsole(request)) result.out = withoutConsoleRendering(result.out, request.input);
    if (nextReader >= 0) {
        // Whole lines are pending in canonical mode; a read that would wait finds nothing left.
        fcntl(nextReader, F_SETFL, fcntl(nextReader, F_GETFL) | O_NONBLOCK);
        char buffer[4096];
        for (ssize_t n; (n = read(nextReader, buffer, sizeof buffer)) > 0;)
            result.leftOnTerminal.append(buffer, static_cast<std::size_t>(n));
        close(nextReader);
        close(keptMaster);
    }
    return result;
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
void fillFromOutside(int readEnd) {
    int writeEnd = open(("/proc/self/fd/" + std::to_string(readEnd)).c_str(), O_WRONLY | O_NONBLOCK);
    if (writeEnd < 0) fail("opening the pipe for filling");
    fillNonBlocking(writeEnd);
    close(writeEnd);
}

// Whether the child has not ended yet; it is left to be waited for.
bool running(pid_t pid) {
    siginfo_t info = {};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Feeds a pipe's input, in two writes when the request splits it: the
// second once the program has taken every byte of the first (within the
// run's bound), so that it reads the first part alone.
void feedInput(pid_t pid, const Invocation& request, int writeEnd) {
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
    if (!request.holdInput) close(writeEnd);
}

// In the child of a redirected run: standard input as the request asks,
// standard output and standard error the pipes.
void redirectStreams(const Invocation& request, int inPipe[2], int outPipe[2], int errPipe[2],
                     const std::string& inputFile, const std::string& outputFile, const std::string& terminalName) {
    if (request.inputKind == Input::PIPE) {
        dup2(inPipe[0], 0);
        close(inPipe[0]);
        close(inPipe[1]);
    } else if (request.inputKind == Input::FILE) {
        int fd = open(inputFile.c_str(), O_RDONLY);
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
    if (request.stdoutReadOnly || request.stdoutFull) {
        int fd = request.stdoutFull ? open("/dev/full", O_WRONLY) : open(outputFile.c_str(), O_RDONLY);
        dup2(fd, 1);
        close(fd);
    } else {
        dup2(outPipe[1], 1);
    }
    dup2(errPipe[1], 2);
    if (!request.stdoutReaderGone) close(outPipe[0]);
    close(outPipe[1]);
    close(errPipe[0]);
    close(errPipe[1]);
    if (request.closeStdout) close(1);
    if (request.closeStderr) close(2);
}

// A run with standard input from a pipe, a file or nothing, and standard
// output and standard error into pipes.
Result runRedirected(const Invocation& request, const std::vector<std::string>& command) {
    Result result;
    int errPipe[2], outPipe[2];
    if (pipe(errPipe) != 0 || pipe(outPipe) != 0) fail("pipe");
    int inPipe[2] = {-1, -1};
    std::string inputFile;
    if (request.inputKind == Input::PIPE && pipe(inPipe) != 0) fail("pipe");
    // Files beside the run's directory, so that the program's directory holds only its own.
    std::string beside = request.directory + "/../" + std::filesystem::path(request.directory).filename().string();
    if (request.inputKind == Input::FILE) {
        inputFile = beside + ".input";
        std::ofstream(inputFile, std::ios::binary) << request.input;
    }
    std::string outputFile;
    if (request.stdoutReadOnly) {
        outputFile = beside + ".output";
        std::ofstream(outputFile, std::ios::binary) << "some text\n";
    }
    if (request.inputNonBlockingLate) fcntl(inPipe[0], F_SETFL, fcntl(inPipe[0], F_GETFL) | O_NONBLOCK);
    if (request.stdoutReaderGone) close(outPipe[0]);
    // A terminal for standard input that the runner holds and that can go
    // away (hangUpAfter) without a signal to the run; nothing is typed.
    int terminalMaster = -1;
    std::string terminalName;
    if (request.inputKind == Input::DETACHED_TERMINAL) {
        terminalMaster = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminalMaster < 0 || grantpt(terminalMaster) != 0 || unlockpt(terminalMaster) != 0) fail("posix_openpt");
        terminalName = ptsname(terminalMaster);
    }
    std::size_t filled = request.stdoutFullNonBlocking ? fillNonBlocking(outPipe[1]) : 0;

    pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        setpgid(0, 0);  // a group of its own, so that a run that hangs is ended whole
        if (terminalMaster >= 0) close(terminalMaster);
        redirectStreams(request, inPipe, outPipe, errPipe, inputFile, outputFile, terminalName);
        execChild(request, command);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    // A pipe's input may wait for a text on standard output: the one that
    // holds the run (standard output is filled first), or the one it is
    // fed after.
    const bool held = !request.holdOutputAfter.empty();
    const std::string& feedAfter = held ? request.holdOutputAfter : request.inputAfter;
    const bool inputLater = !feedAfter.empty();
    if (request.inputKind == Input::PIPE) {
        close(inPipe[0]);
        signal(SIGPIPE, SIG_IGN);
        if (request.inputNonBlockingLate) usleep(300000);  // the program meets an empty pipe first
        if (!inputLater) feedInput(pid, request, inPipe[1]);
    }
    if (filled > 0) usleep(300000);  // the program meets the full pipe before anything is read
    bool interrupted = false, fedLater = false;
    int status = 0;
    drain(pid, status, request.stdoutReaderGone ? -1 : outPipe[0], errPipe[0], request, result,
          [&](const std::string& out) {
              if (inputLater && !fedLater && out.find(feedAfter) != std::string::npos) {
                  fedLater = true;
                  if (held) fillFromOutside(outPipe[0]);
                  feedInput(pid, request, inPipe[1]);
              }
              bool due = (!request.interruptAfter.empty() && out.find(request.interruptAfter) != std::string::npos) ||
                         (!request.interruptAtFile.empty() &&
                          fileSize(request.directory + "/" + request.interruptAtFile) >= request.interruptAtFileSize);
              if (!interrupted && due) {
                  interrupted = true;
                  kill(pid, SIGINT);
              }
              if (terminalMaster >= 0 && !request.hangUpAfter.empty() &&
                  out.find(request.hangUpAfter) != std::string::npos) {
                  close(terminalMaster);
                  terminalMaster = -1;
              }
              return held && fedLater;
          });
    if (terminalMaster >= 0) close(terminalMaster);
    if (held && fedLater) close(outPipe[0]);
    result.status = statusOf(status);
    result.out.erase(0, std::min(filled, result.out.size()));
    if (request.holdInput || (inputLater && !fedLater)) close(inPipe[1]);
    if (!inputFile.empty()) std::filesystem::remove(inputFile);
    if (!outputFile.empty()) std::filesystem::remove(outputFile);
    return result;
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
    std::vector<std::string> command = commandFor(request, program);
    if (onOwnDisk(request)) {
        requirePrivateTmpfs();
        std::filesystem::create_directory(request.directory + "/.disk");
        std::filesystem::create_directory(request.directory + "/.after");
    }
    if (request.inputKind == Input::TERMINAL || request.inputKind == Input::CLOSED_AT_TERMINAL ||
        request.inputKind == Input::TERMINAL_FOR_INPUT)
        return runAtTerminal(request, command);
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
