// POSIX implementation of the platform services: the standard streams,
// the signals and the floating point; the files are posix_files.cpp's.
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/floating_point_posix.h"
#include "platform/posix_files.h"

namespace textio::platform {
namespace {

constexpr int STREAM_FDS[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};

// Test builds of the programs start as if the processor could not trap
// (TEXTIO_TRAPS_UNAVAILABLE: the library then finds each condition in the
// status flags) or as if it kept no flags either (TEXTIO_FLAGS_UNAVAILABLE:
// the checked arithmetic finds them at the operation).
#if defined(TEXTIO_FLAGS_UNAVAILABLE)
constexpr ConditionWatch WANTED_WATCH = ConditionWatch::OPERATION_CHECKS;
#elif defined(TEXTIO_TRAPS_UNAVAILABLE)
constexpr ConditionWatch WANTED_WATCH = ConditionWatch::STATUS_FLAGS;
#else
constexpr ConditionWatch WANTED_WATCH = ConditionWatch::TRAPS;
#endif

bool streamMissing[3];
bool streamIsDevice[3];
bool stdinIsTerminal = false;
TrapHandler trapHandler;

int fdOf(StdStream stream) { return STREAM_FDS[static_cast<int>(stream)]; }

void onSigfpe(int, siginfo_t* info, void*) {
    // The kernel runs the handler with traps masked; the handler never
    // returns, so the faulting operation is not resumed.
    trapHandler(conditionOfSignalCode(info->si_code));
    _exit(1);
}

// A standard stream that is not open is kept occupied by /dev/null, so
// that a file opened later never lands on its descriptor; the stream
// itself stays missing.
void takeStandardStreams() {
    for (int i = 0; i < 3; ++i) {
        int fd = STREAM_FDS[i];
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            streamMissing[i] = true;
            streamIsDevice[i] = true;
            int placeholder = open("/dev/null", O_RDWR);
            if (placeholder != -1 && placeholder != fd) {
                dup2(placeholder, fd);
                close(placeholder);
            }
            continue;
        }
        struct stat st;
        streamIsDevice[i] = fstat(fd, &st) != 0 || S_ISCHR(st.st_mode);
    }
    stdinIsTerminal = !streamMissing[0] && isatty(STDIN_FILENO);
}

// Whether standard input is a terminal whose other side has closed or
// hung up: the console has gone away. A read then fails or ends, and the
// hang-up signal follows; which of the two the process meets first is the
// scheduler's choice. poll reports POLLHUP for such a terminal only, not
// for Ctrl+D or a read from the background.
bool terminalHasGoneAway() {
    if (!stdinIsTerminal) return false;
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) == 1 && (input.revents & POLLHUP) != 0;
}

}  // namespace

void startProcess(TrapHandler handler) {
    takeStandardStreams();
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);

    trapHandler = handler;
    struct sigaction action = {};
    action.sa_sigaction = onSigfpe;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, nullptr);
    setFloatingPointEnvironment(WANTED_WATCH);
}

bool isCharacterDevice(StdStream stream) { return streamIsDevice[static_cast<int>(stream)]; }

long readInput(char* buffer, std::size_t room) {
    if (streamMissing[0]) return -1;
    ssize_t got = retried([&] { return read(STDIN_FILENO, buffer, room); }, STDIN_FILENO, POLLIN);
    if (got <= 0 && terminalHasGoneAway()) {
        // The console has gone away: the run ends at once as the hang-up
        // ends it, with no report, whether the signal or the failed read
        // comes first. Where the hang-up is ignored (nohup), the read fails.
        raise(SIGHUP);
        return -1;
    }
    return got >= 0 ? static_cast<long>(got) : -1;
}

void discardTypedInput() {
    if (streamIsDevice[0] && !streamMissing[0]) tcflush(STDIN_FILENO, TCIFLUSH);
}

WriteFailure writeStream(StdStream stream, const char* bytes, std::size_t count) {
    if (streamMissing[static_cast<int>(stream)]) return WriteFailure::OTHER;
    return writeAll(fdOf(stream), bytes, count);
}

// The system refuses a name part that is too long itself (ENAMETOOLONG).
bool namePartTooLong(const char*) { return false; }

void exitProcess(int status) { _exit(status); }

}  // namespace textio::platform
