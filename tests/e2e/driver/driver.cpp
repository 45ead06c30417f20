// A test program that drives the statement interface the way the programs
// do, from a script in the environment variable TEXTIO_SCRIPT (or, when it
// reads @name, in the file of that name): one statement call per line. Values read are logged to "got.txt" as soon as
// each transfer returns.
#include <cfenv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "textio.h"

namespace {

// A float's bits and the float of bits; the driver is built for
// WebAssembly too, whose libc++ has no std::bit_cast.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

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

std::int32_t number(const std::string& text) {
    return static_cast<std::int32_t>(std::strtoll(text.c_str(), nullptr, 10));
}

// Parses a value with the traps held, as a program's constant would be:
// a real (strtof), or a double (strtod; "inf" and "nan" give their values).
template <typename T>
T parsedHeld(const std::string& text, T (*parse)(const char*, char**)) {
    fenv_t saved;
    feholdexcept(&saved);
    T value = parse(text.c_str(), nullptr);
    fesetenv(&saved);
    return value;
}

float real(const std::string& text) { return parsedHeld(text, std::strtof); }
double wideReal(const std::string& text) { return parsedHeld(text, std::strtod); }

std::string keep;  // character values stay alive until the statement ends

// One script line: the verb, then its words.
struct Line {
    std::string rest;   // everything after the verb
    std::string first;  // the first word of it
    std::string tail;   // everything after the first word
};

void openLine(const Line& line) {
    // open UNIT LENGTH NAME; LENGTH * is the name's own length
    std::size_t third = line.tail.find(' ');
    std::string lengthText = line.tail.substr(0, third);
    std::string name = unescape(third == std::string::npos ? "" : line.tail.substr(third + 1));
    std::int32_t length = lengthText == "*" ? static_cast<std::int32_t>(name.size()) : number(lengthText);
    keep = name;
    openUnit(number(line.first), keep.c_str(), length);
}

void characterItem(const std::string& text, std::int32_t length) { putCharacter(text.data(), length); }

void getIntegerLine(const Line&) {
    std::int32_t value = -777;
    getInteger(value);
    logValue("i " + std::to_string(value));
}

void getRealLine(const Line&) {
    float value = -777.0f;
    getReal(value);
    char text[32];
    std::snprintf(text, sizeof text, "r %08x", bitsOf(value));
    logValue(text);
}

// A single-precision store of a double beyond its range, a division of
// a finite value by zero, and an operation without a defined result,
// through the checked arithmetic a program uses for them.
void overflowLine(const Line&) { storeReal(1e39); }

void divideLine(const Line&) { divideReals(1, 0); }

void invalidLine(const Line&) { divideReals(0, 0); }

// The two operands of an arith or plain line: LEFT RIGHT after the operation.
void operandsOf(const Line& line, double& left, double& right) {
    std::size_t space = line.tail.find(' ');
    left = wideReal(line.tail.substr(0, space));
    right = space == std::string::npos ? 0 : wideReal(line.tail.substr(space + 1));
}

// arith add|sub|mul|div LEFT RIGHT, and store VALUE: one operation of the
// checked arithmetic on the values given.
void arithmeticLine(const Line& line) {
    double left, right;
    operandsOf(line, left, right);
    if (line.first == "add") addReals(left, right);
    else if (line.first == "sub") subtractReals(left, right);
    else if (line.first == "mul") multiplyReals(left, right);
    else if (line.first == "div") divideReals(left, right);
}

// plain add|sub|mul|div LEFT RIGHT: the same operation in the program's
// own arithmetic, outside the checked operations, as a program that does
// not use them would make it. The trap or the status flags still find
// what it raises; the checked arithmetic never sees it.
void plainArithmeticLine(const Line& line) {
    double left, right;
    operandsOf(line, left, right);
    volatile double result = 0;  // made, though nothing uses it
    if (line.first == "add") result = left + right;
    else if (line.first == "sub") result = left - right;
    else if (line.first == "mul") result = left * right;
    else if (line.first == "div") result = left / right;
    (void)result;
}

// No descriptor left: the next open fails for lack of one.
void limitFilesLine(const Line&) {
    int lowest = dup(0);
    close(lowest);
    struct rlimit limit = {static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
    setrlimit(RLIMIT_NOFILE, &limit);
}

// The alarm signal is caught SECONDS from now by a handler that shows
// "alarm" on standard output and returns. It is installed without
// SA_RESTART, so that a read it interrupts fails with EINTR.
void onAlarm(int) {
    ssize_t shown = write(STDOUT_FILENO, "alarm", 5);
    (void)shown;
}

void alarmLine(const Line& line) {
    struct sigaction action = {};
    action.sa_handler = onAlarm;
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(static_cast<unsigned>(number(line.rest)));
}

struct Verb {
    const char* name;
    void (*perform)(const Line&);
};

const Verb VERBS[] = {
    {"open", openLine},
    {"write", [](const Line& l) { beginWrite(number(l.first)); }},
    {"format",
     [](const Line& l) {
         keep = unescape(l.tail);
         beginWrite(number(l.first), keep.c_str(), -1);
     }},
    {"formatn",
     [](const Line& l) {  // formatn UNIT LENGTH TEXT
         const std::size_t third = l.tail.find(' ');
         keep = unescape(third == std::string::npos ? "" : l.tail.substr(third + 1));
         beginWrite(number(l.first), keep.c_str(), number(l.tail.substr(0, third)));
     }},
    {"char",
     [](const Line& l) {
         std::string t = unescape(l.rest);
         characterItem(t, static_cast<std::int32_t>(t.size()));
     }},
    {"charn", [](const Line& l) { characterItem(unescape(l.tail), number(l.first)); }},  // charn LENGTH TEXT
    {"fill",
     [](const Line& l) {  // fill COUNT CHARACTER
         std::string t(static_cast<std::size_t>(number(l.first)), l.tail.empty() ? 'x' : l.tail[0]);
         characterItem(t, static_cast<std::int32_t>(t.size()));
     }},
    {"int", [](const Line& l) { putInteger(number(l.rest)); }},
    {"real", [](const Line& l) { putReal(real(l.rest)); }},
    {"realbits",
     [](const Line& l) { putReal(floatOf(static_cast<std::uint32_t>(std::strtoul(l.rest.c_str(), nullptr, 16)))); }},
    {"end", [](const Line&) { endWrite(); }},
    {"read", [](const Line& l) { beginRead(number(l.rest)); }},
    {"getint", getIntegerLine},
    {"getreal", getRealLine},
    {"endread", [](const Line&) { endRead(); }},
    {"overflow", overflowLine},
    {"divide", divideLine},
    {"invalid", invalidLine},
    {"arith", arithmeticLine},
    {"plain", plainArithmeticLine},
    {"store", [](const Line& l) { storeReal(wideReal(l.rest)); }},
    {"limitfiles", limitFilesLine},
    {"wait", [](const Line&) { pause(); }},  // stays in the statement, for tests that interrupt the run
    {"alarm", alarmLine},
};

void perform(const std::string& text) {
    std::size_t space = text.find(' ');
    std::string verb = text.substr(0, space);
    Line line;
    line.rest = space == std::string::npos ? "" : text.substr(space + 1);
    std::size_t second = line.rest.find(' ');
    line.first = line.rest.substr(0, second);
    line.tail = second == std::string::npos ? "" : line.rest.substr(second + 1);
    for (const Verb& known : VERBS)
        if (verb == known.name) return known.perform(line);
}

}  // namespace

int programMain() {
    const char* script = std::getenv("TEXTIO_SCRIPT");
    std::string text = script ? script : "";
    if (text.starts_with("@")) {  // a script too long for the environment, in a file
        int fd = open(text.c_str() + 1, O_RDONLY);
        text.clear();
        char block[65536];
        for (ssize_t n; fd >= 0 && (n = read(fd, block, sizeof block)) > 0;)
            text.append(block, static_cast<std::size_t>(n));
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
