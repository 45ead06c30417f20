// What the POSIX platform (platform_posix.cpp) and the WebAssembly one
// (platform_web.cpp, on emscripten's files) share: the files of a POSIX C
// library. posix_files.cpp defines the file operations of platform.h
// (writeFile, nameExists, openFile, identityOf, cutFile, closeFile) for
// both; the standard streams and the floating point are each platform's.
#pragma once

#include <cerrno>
#include <cstddef>
#include <poll.h>

#include "platform/platform.h"

namespace textio::platform {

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

// Writes every byte to the descriptor, a short write continued and one
// that would block waited for.
WriteFailure writeAll(int fd, const char* bytes, std::size_t count);

// Whether a part of the path is longer than a name may be, so that the
// name is taken as too long (ENAMETOOLONG) before any call is made with
// it: where the file system reached would not refuse it itself. Each
// platform's own.
bool namePartTooLong(const char* name);

}  // namespace textio::platform
