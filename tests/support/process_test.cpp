// The process runner's bound: a dialogue that breaks (the program waits
// for a line that is never typed) ends the test within seconds, with what
// the program had shown, instead of at the test runner's timeout; a run
// that is slow but still getting somewhere runs on past the bound.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "support/process.h"

using namespace support;

namespace {

// A program that shows a prompt, takes one line and waits for another.
std::string waitingProgram(const TempDir& dir) {
    dir.write("waits", "#!/bin/sh\nprintf 'ask\\r\\n'\nread first\nprintf 'again\\r\\n'\nread second\n");
    chmod(dir.file("waits").c_str(), 0755);
    return dir.file("waits");
}

TEST(RunBound, HungDialogueFailsAndShowsWhatItSaw) {
    for (Input kind : {Input::TERMINAL, Input::PIPE}) {
        TempDir dir;
        Invocation request;
        request.program = waitingProgram(dir);
        request.directory = dir.path();
        request.inputKind = kind;
        request.input = "one\n";
        request.holdInput = true;
        request.boundSeconds = 3;
        try {
            run(request);
            ADD_FAILURE() << "a run that waits forever ended";
        } catch (const std::runtime_error& e) {
            std::string said = e.what();
            EXPECT_NE(said.find("had made no progress for 3 s"), std::string::npos) << said;
            EXPECT_NE(said.find("showed \"ask\\r\\nagain\\r\\n\""), std::string::npos) << said;
        }
    }
}

// Each program takes about 4 s in all and never stands still for more
// than a fraction of a second: one shows a character now and then, one
// shows nothing and only reads and writes a file, one only reads a file
// that is in the cache (nothing is taken from the disk). The one that
// shows runs again on a disk of its own, where it is a process started
// by the runner's shell, whose reads and writes the runner cannot see:
// there what it shows alone is its progress.
TEST(RunBound, RunThatKeepsMakingProgressRunsPastTheBound) {
    const char* shows = "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8; do sleep 0.5; printf 'x'; done\n";
    const char* writes =
        "#!/bin/sh\nhead -c 65536 /dev/zero > data\n"
        "for i in 1 2 3 4 5 6 7 8; do sleep 0.5; cat data > copy; done\n";
    const char* reads =
        "#!/bin/sh\nhead -c 65536 /dev/zero > data\n"
        "for i in 1 2 3 4 5 6 7 8; do sleep 0.5; cmp data data; done\n";
    const struct {
        const char* program;
        bool ownDisk;
    } cases[] = {{shows, false}, {writes, false}, {reads, false}, {shows, true}};
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("slow", c.program);
        chmod(dir.file("slow").c_str(), 0755);
        Invocation request;
        request.program = dir.file("slow");
        request.directory = dir.path();
        request.readOnlyDisk = c.ownDisk;
        request.boundSeconds = 3;
        Result r = run(request);
        EXPECT_EQ(r.status, 0) << c.program << (c.ownDisk ? " on a disk of its own" : "");
        EXPECT_EQ(r.out, std::string(c.program == shows ? 8 : 0, 'x'));
    }
}

// A run that writes or shows without end makes progress all the while; it
// is ended once it has written or shown 1 GiB, far more than any case
// does, before it fills the disk or the memory of the test. One writes
// to /dev/null; the other shows 1.3 GiB from a disk of its own, where its
// writes are not in the I/O count the runner sees: what it shows alone
// tells, and it is ended before it ends by itself.
TEST(RunBound, RunThatWritesWithoutEndIsEnded) {
    constexpr double GIB = 1 << 30;
    const struct {
        const char* program;
        bool ownDisk;
    } cases[] = {{"#!/bin/sh\nexec yes > /dev/null\n", false}, {"#!/bin/sh\nyes | head -c 1400000000\n", true}};
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("writes", c.program);
        chmod(dir.file("writes").c_str(), 0755);
        Invocation request;
        request.program = dir.file("writes");
        request.directory = dir.path();
        request.readOnlyDisk = c.ownDisk;
        try {
            run(request);
            ADD_FAILURE() << c.program << " ended by itself";
        } catch (const std::runtime_error& e) {
            const std::string said = e.what();
            const std::string counts = "had written or shown more than 1 GiB (";
            const std::size_t at = said.find(counts);
            ASSERT_NE(at, std::string::npos) << said;
            char* end = nullptr;
            const double written = std::strtod(said.c_str() + at + counts.size(), &end);
            const double shown = std::strtod(end + std::strlen(" bytes written, "), nullptr);
            if (c.ownDisk) {
                // What it shows is counted at every read: it is ended right past the limit.
                EXPECT_GT(shown, GIB) << said;
                EXPECT_LT(shown, 1.25 * GIB) << said;
            } else {
                EXPECT_GT(written, GIB) << said;
            }
        }
    }
}

// An unprivileged run of a program kept where that user may not go (a
// build in root's home, say) runs a copy of it, together with the files
// beside it that belong to it, each as executable as it was: the node
// form of a program is a launcher that loads NAME.js from its own
// directory.
TEST(Unprivileged, ProgramKeptWhereTheUserCannotGo) {
    TempDir dir, kept;
    const std::string folder = kept.file("private");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    kept.write("private/launcher", "#!/bin/sh\nexec \"$(dirname \"$0\")/launcher.sh\" beside\n");
    kept.write("private/launcher.sh", "#!/bin/sh\nprintf '%s %s\\n' \"$1\" \"$(id -u)\"\n");
    chmod(kept.file("private/launcher").c_str(), 0755);
    chmod(kept.file("private/launcher.sh").c_str(), 0755);
    Invocation request;
    request.program = kept.file("private/launcher");
    request.directory = dir.path();
    request.unprivileged = true;
    Result r = run(request);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "beside " + std::to_string(geteuid() == 0 ? 65534 : geteuid()) + "\n");
}

// The runs' directories go where TMPDIR says, as any program's do.
TEST(TemporaryDirectory, GoesWhereTmpdirSays) {
    TempDir root;
    const char* was = std::getenv("TMPDIR");
    const std::string saved = was ? was : "";
    setenv("TMPDIR", root.path().c_str(), 1);
    std::string made;
    {
        TempDir inside;
        made = inside.path();
    }
    if (was) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_EQ(std::filesystem::path(made).parent_path(), root.path());
}

// Rules type the next line once the run waits for one at its terminal,
// having taken the line before, or once it has shown a text after the
// one the rule before matched: each line is read where it was typed, and
// the record of what was typed says where that was. At a console's
// terminal Enter stays CR; standard error can show there too.
TEST(Rules, EachLineTypedOnceTheRunAsksForIt) {
    TempDir dir;
    dir.write("asks",
              "#!/bin/sh\nprintf 'a?'\nread x\nprintf '[%s]' \"$x\"\nprintf 'b?' >&2\nread y\n"
              "printf '[%s]c?' \"$y\"\nread z\nprintf 'not interrupted'\n");
    chmod(dir.file("asks").c_str(), 0755);
    for (const Trigger& when : {waitsForLine(), shown("?")}) {
        Invocation request;
        request.program = dir.file("asks");
        request.directory = dir.path();
        request.inputKind = Input::CONSOLE;
        request.errorsKind = Errors::AT_TERMINAL;
        request.rules = {{when, Action::TYPE, "1\r\n"}, {when, Action::TYPE, "2\r\n"}, {when, Action::INTERRUPT}};
        const std::string kind = when.kind == Trigger::SHOWN ? "once shown" : "once waiting";
        Result r = run(request);
        EXPECT_EQ(r.status, 128 + SIGINT) << kind;
        EXPECT_EQ(visible(r.out), visible("a?[1\r]b?[2\r]c?")) << kind;
        EXPECT_EQ(r.err, "") << kind;
        std::string typed;
        for (const Typed& t : r.typed) typed += std::to_string(t.at) + " " + visible(t.text) + ";";
        EXPECT_EQ(typed, "2 1\\r\\n;8 2\\r\\n;14 \\x03;") << kind;
    }
}

}  // namespace
