// A test program that drives the statement interface the way the programs
// do, from a script in the environment variable TEXTIO_SCRIPT (or, when it
// reads @name, in the file of that name): one statement call per line. Values read are logged to "got.txt" as soon as
// each transfer returns.
#include <bit>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "textio.h"

namespace {

// Decodes \n, \r, \t, \\ and \xNN.
std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        if (c == 'n') out += '\n';
        else if (c == 'r') out += '\r';
        else if (c == 't') out += '\t';
        else if (c == 'x' && i + 2 < text.size() + 1) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else out += c;
    }
    return out;
}

void logValue(const std::string& line) {
    int fd = open("got.txt", O_WRONLY | O_CREAT | O_APPEND, 0666);
    std::string text = line + "\n";
    if (fd >= 0 && write(fd, text.data(), text.size()) >= 0) close(fd);
}

std::int32_t number(const std::string& text) { return static_cast<std::int32_t>(std::strtoll(text.c_str(), nullptr, 10)); }

// Parses a real with the traps held, as a program's constant would be.
float real(const std::string& text) {
    fenv_t saved;
    feholdexcept(&saved);
    float value = std::strtof(text.c_str(), nullptr);
    fesetenv(&saved);
    return value;
}

std::string keep;  // character values stay alive until the statement ends

void perform(const std::string& line) {
    std::size_t space = line.find(' ');
    std::string verb = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    std::size_t second = rest.find(' ');
    std::string first = rest.substr(0, second);
    std::string tail = second == std::string::npos ? "" : rest.substr(second + 1);

    if (verb == "open") {
        // open UNIT LENGTH NAME; LENGTH * is the name's own length
        std::size_t third = tail.find(' ');
        std::string lengthText = tail.substr(0, third);
        std::string name = unescape(third == std::string::npos ? "" : tail.substr(third + 1));
        std::int32_t length = lengthText == "*" ? static_cast<std::int32_t>(name.size()) : number(lengthText);
        keep = name;
        openUnit(number(first), keep.c_str(), length);
    } else if (verb == "write") {
        beginWrite(number(first));
    } else if (verb == "format") {
        keep = unescape(tail);
        beginWrite(number(first), keep.c_str(), -1);
    } else if (verb == "char") {
        std::string text = unescape(rest);
        putCharacter(text.data(), static_cast<std::int32_t>(text.size()));
    } else if (verb == "charn") {  // charn LENGTH TEXT
        std::string text = unescape(tail);
        putCharacter(text.data(), number(first));
    } else if (verb == "fill") {  // fill COUNT CHARACTER
        std::string text(static_cast<std::size_t>(number(first)), tail.empty() ? 'x' : tail[0]);
        putCharacter(text.data(), static_cast<std::int32_t>(text.size()));
    } else if (verb == "int") {
        putInteger(number(rest));
    } else if (verb == "real") {
        putReal(real(rest));
    } else if (verb == "realbits") {
        putReal(std::bit_cast<float>(static_cast<std::uint32_t>(std::strtoul(rest.c_str(), nullptr, 16))));
    } else if (verb == "end") {
        endWrite();
    } else if (verb == "read") {
        beginRead(number(rest));
    } else if (verb == "getint") {
        std::int32_t value = -777;
        getInteger(value);
        logValue("i " + std::to_string(value));
    } else if (verb == "getreal") {
        float value = -777.0f;
        getReal(value);
        char text[32];
        std::snprintf(text, sizeof text, "r %08x", std::bit_cast<std::uint32_t>(value));
        logValue(text);
    } else if (verb == "endread") {
        endRead();
    } else if (verb == "overflow") {
        // A single-precision store of a double beyond its range.
        volatile double big = 1e39;
        volatile float stored = static_cast<float>(big);
        (void)stored;
    } else if (verb == "limitfiles") {
        // No descriptor left: the next open fails for lack of one.
        int lowest = dup(0);
        close(lowest);
        struct rlimit limit = {static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
        setrlimit(RLIMIT_NOFILE, &limit);
    } else if (verb == "wait") {
        // Stays in the statement, for tests that interrupt the run.
        pause();
    }
}

}  // namespace

int programMain() {
    const char* script = std::getenv("TEXTIO_SCRIPT");
    std::string text = script ? script : "";
    if (text.starts_with("@")) {  // a script too long for the environment, in a file
        int fd = open(text.c_str() + 1, O_RDONLY);
        text.clear();
        char block[65536];
        for (ssize_t n; fd >= 0 && (n = read(fd, block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(n));
        if (fd >= 0) close(fd);
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty()) perform(line);
        start = end + 1;
    }
    return 0;
}
