// POSIX implementation of the platform services.
#include "platform/platform.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/floating_point_posix.h"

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

// Makes the call until it is not interrupted by a signal (EINTR). When
// `fd` is non-blocking and the call would block (EAGAIN), waits with poll
// until the descriptor is ready for `events` and makes it again: a slow
// reader, a paused terminal or input not typed yet is no failure. Events
// 0: a call that cannot block. The result is the call's last; on -1,
// errno tells why.
template <class Call>
auto retried(Call call, int fd = -1, short events = 0) -> decltype(call()) {
    for (;;) {
        auto result = call();
        if (result != -1) return result;
        if (errno == EINTR) continue;
        if (events == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return result;
        struct pollfd waitFor = {fd, events, 0};
        if (poll(&waitFor, 1, -1) == -1 && errno != EINTR) return result;
    }
}

WriteFailure writeFailureOf(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG:  // beyond the file-size limit
#ifdef EDQUOT
    case EDQUOT:
#endif
        return WriteFailure::DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBADF:  // the descriptor was not opened for writing
        return WriteFailure::ACCESS_DENIED;
    default: return WriteFailure::OTHER;
    }
}

WriteFailure writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = retried([&] { return write(fd, bytes, count); }, fd, POLLOUT);
        if (written < 0) return writeFailureOf(errno);
        if (written == 0) return WriteFailure::OTHER;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return WriteFailure::NONE;
}

OpenFailure openFailureOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return OpenFailure::NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return OpenFailure::ACCESS_DENIED;
    case EEXIST: return OpenFailure::ALREADY_EXISTS;
    case EMFILE:
    case ENFILE: return OpenFailure::TOO_MANY_OPEN;
    default: return OpenFailure::INVALID;
    }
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

WriteFailure writeFile(FileHandle file, const char* bytes, std::size_t count) {
    return writeAll(static_cast<int>(file), bytes, count);
}

bool nameExists(const char* name) {
    struct stat st;
    return stat(name, &st) == 0;
}

OpenFailure openFile(const char* name, bool createNew, Access access, FileHandle& file) {
    int flags = access == Access::READ_WRITE ? O_RDWR : access == Access::READ_ONLY ? O_RDONLY : O_WRONLY;
    if (createNew) flags |= O_CREAT | O_EXCL;
    int fd = retried([&] { return open(name, flags, 0666); });
    if (fd == -1) return openFailureOf(errno);

    // A directory opens for reading here, but is no file to write records to.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        return OpenFailure::ACCESS_DENIED;
    }
    file = fd;
    return OpenFailure::NONE;
}

std::optional<FileIdentity> identityOf(FileHandle file) {
    struct stat st;
    if (fstat(static_cast<int>(file), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

WriteFailure cutFile(FileHandle file, std::uint64_t position) {
    int fd = static_cast<int>(file);
    // Cutting at the current end changes nothing and succeeds whatever the
    // access; otherwise a file opened for reading only refuses the cut.
    struct stat st;
    if (fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == position) return WriteFailure::NONE;
    int result = retried([&] { return ftruncate(fd, static_cast<off_t>(position)); });
    if (result == 0) return WriteFailure::NONE;
    return errno == EINVAL ? WriteFailure::ACCESS_DENIED : writeFailureOf(errno);
}

void closeFile(FileHandle file) { close(static_cast<int>(file)); }

void exitProcess(int status) { _exit(status); }

}  // namespace textio::platform
