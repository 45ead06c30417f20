// The process runner's bound: a dialogue that breaks (the program waits
// for a line that is never typed) ends the test within seconds, with what
// the program had shown, instead of at the test runner's timeout; a run
// that is slow but still getting somewhere runs on past the bound.
#include <gtest/gtest.h>

#include <cstdlib>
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
// than a fraction of a second: one shows a character now and then, the
// other shows nothing and only reads and writes a file. The one that
// shows runs again on a disk of its own, where it is a process started
// by the runner's shell, whose reads and writes the runner cannot see:
// there what it shows alone is its progress.
TEST(RunBound, RunThatKeepsMakingProgressRunsPastTheBound) {
    const char* shows = "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8; do sleep 0.5; printf 'x'; done\n";
    const char* writes =
        "#!/bin/sh\nhead -c 65536 /dev/zero > data\n"
        "for i in 1 2 3 4 5 6 7 8; do sleep 0.5; cat data > copy; done\n";
    const struct {
        const char* program;
        bool ownDisk;
    } cases[] = {{shows, false}, {writes, false}, {shows, true}};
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

// A run that writes without end makes progress all the while; it is ended
// once it has written far more than any case writes, before it fills the
// disk or the memory of the test.
TEST(RunBound, RunThatWritesWithoutEndIsEnded) {
    TempDir dir;
    dir.write("writes", "#!/bin/sh\nexec yes > /dev/null\n");
    chmod(dir.file("writes").c_str(), 0755);
    Invocation request;
    request.program = dir.file("writes");
    request.directory = dir.path();
    try {
        run(request);
        ADD_FAILURE() << "a run that writes without end ended";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("had written more than 1 GiB"), std::string::npos) << e.what();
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

}  // namespace
