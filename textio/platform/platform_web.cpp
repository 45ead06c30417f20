// WebAssembly implementation of the platform services, built by
// emscripten. The standard streams are the host's: the JavaScript object
// Module.textio, which the page gives the module (the browser's terminal)
// or which platform_web_node.js makes from node's own descriptors (the
// command line). Files are emscripten's: its file system in memory in the
// browser, the real one under node (NODERAWFS), reached by the C library's
// calls (posix_files.cpp, as on a POSIX system). WebAssembly neither
// traps a floating-point condition nor keeps status flags: the checked
// arithmetic of textio.h finds each one.
//
// Module.textio's members and what they answer are written once, in
// web/textio_host.js, with which every host makes it; the calls below and
// writeFailureOfHost, the twin of its WRITE codes, are held to it by
// tests/web/host_contract_test.js.
// The exit status reaches Module.onExit (and, under node, the process's).
#include "platform/platform.h"

#include <climits>
#include <cstring>
#include <emscripten.h>
#include <unistd.h>

#include "platform/posix_files.h"

// The host's side. readInput may answer later: its call is the one import
// that Asyncify lets the program wait in (ASYNCIFY_IMPORTS).
// clang-format off
EM_JS(int, textio_is_character_device, (int stream), {
    return Module["textio"]["isCharacterDevice"](stream) ? 1 : 0;
});

EM_JS(int, textio_read_input, (char* buffer, int room), {
    function deliver(bytes) {
        if (bytes === null) return -1;
        var count = Math.min(bytes.length, room);
        HEAPU8.set(bytes.subarray(0, count), buffer);
        return count;
    }
    // The run goes on from the answer: when it ends there, its exit
    // (ExitStatus, thrown once Module.onExit has been told) is no error.
    function wakeUpQuietly(wakeUp, count) {
        try {
            wakeUp(count);
        } catch (e) {
            if (!(e && e.name === "ExitStatus")) throw e;
        }
    }
    // Once the answer has come, Asyncify calls this again on the way back
    // to the read: handleSleep then gives the count, and the host is not
    // asked a second time.
    var got;
    if (Asyncify.state === Asyncify.State.Normal) {
        got = Module["textio"]["readInput"](room);
        if (!(got && typeof got.then === "function")) return deliver(got);
    }
    return Asyncify.handleSleep(function(wakeUp) {
        got.then(function(bytes) { wakeUpQuietly(wakeUp, deliver(bytes)); },
                 function() { wakeUpQuietly(wakeUp, -1); });
    });
});

EM_JS(int, textio_write_stream, (int stream, const char* bytes, int count), {
    return Module["textio"]["write"](stream, HEAPU8.subarray(bytes, bytes + count));
});

EM_JS(void, textio_discard_typed_input, (), {
    Module["textio"]["discardTypedInput"]();
});
// clang-format on

namespace textio::platform {
namespace {

bool streamIsDevice[3];

// The twin of TextioHost.WRITE and WRITE_FAILURE (web/textio_host.js).
WriteFailure writeFailureOfHost(int code) {
    switch (code) {
    case 0: return WriteFailure::NONE;
    case 1: return WriteFailure::DISK_FULL;
    case 2: return WriteFailure::ACCESS_DENIED;
    default: return WriteFailure::OTHER;
    }
}

}  // namespace

// Nothing to set: WebAssembly rounds to nearest in double precision, and
// has neither traps nor flags, so the handler is never called. The host
// turns a reader that has gone and a file-size limit into failed writes.
void startProcess(TrapHandler) {
    for (int stream = 0; stream < 3; ++stream) streamIsDevice[stream] = textio_is_character_device(stream) != 0;
}

ConditionWatch conditionWatch() { return ConditionWatch::OPERATION_CHECKS; }

RaisedConditions takeRaisedConditions() { return {}; }

bool isCharacterDevice(StdStream stream) { return streamIsDevice[static_cast<int>(stream)]; }

long readInput(char* buffer, std::size_t room) {
    int got = textio_read_input(buffer, static_cast<int>(room));
    return got >= 0 ? static_cast<long>(got) : -1;
}

void discardTypedInput() {
    if (streamIsDevice[0]) textio_discard_typed_input();
}

WriteFailure writeStream(StdStream stream, const char* bytes, std::size_t count) {
    return writeFailureOfHost(textio_write_stream(static_cast<int>(stream), bytes, static_cast<int>(count)));
}

// A name part longer than NAME_MAX, which a POSIX system refuses
// (ENAMETOOLONG): emscripten's file system under node would cut the part
// short and reach another file.
bool namePartTooLong(const char* name) {
    for (const char* part = name;;) {
        const char* end = std::strchr(part, '/');
        std::size_t length = end ? static_cast<std::size_t>(end - part) : std::strlen(part);
        if (length > NAME_MAX) return true;
        if (!end) return false;
        part = end + 1;
    }
}

// Module.onExit is told the status; under node the process ends with it.
void exitProcess(int status) { _exit(status); }

// No traps to hold: nothing the library's conversions raise reaches the program.
void holdTraps() {}
void releaseTraps() {}

}  // namespace textio::platform
