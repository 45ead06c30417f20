// The process runner's bound: a dialogue that breaks (the program waits
// for a line that is never typed) ends the test within seconds, with what
// the program had shown, instead of at the test runner's timeout.
#include <gtest/gtest.h>

#include <sys/stat.h>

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
            EXPECT_NE(said.find("had not ended after 3 s"), std::string::npos) << said;
            EXPECT_NE(said.find("showed \"ask\\r\\nagain\\r\\n\""), std::string::npos) << said;
        }
    }
}

}  // namespace
