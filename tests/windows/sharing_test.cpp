// A Windows failure without a Linux counterpart: the data file held open
// by another process that shares it with nobody. Runs with the Windows
// build under the runner; HOLD_FILE names the helper that holds the file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/messages.h"
#include "support/programs.h"

using namespace support;

namespace {

TEST(Sharing, FileHeldWithoutSharingCannotBeOpened) {
    const char* helper = std::getenv("HOLD_FILE");
    const char* runner = std::getenv("VARNELO_RUNNER");
    ASSERT_TRUE(helper && runner) << "needs HOLD_FILE and VARNELO_RUNNER";
    TempDir dir;
    int toHelper[2], fromHelper[2];
    ASSERT_EQ(pipe(toHelper), 0);
    ASSERT_EQ(pipe(fromHelper), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(toHelper[0], 0);
        dup2(fromHelper[1], 1);
        close(toHelper[1]);
        close(fromHelper[0]);
        if (chdir(dir.path().c_str()) != 0) _exit(97);
        execlp(runner, runner, helper, "delioci.dat", static_cast<char*>(nullptr));
        _exit(98);
    }
    close(toHelper[0]);
    close(fromHelper[1]);
    // The helper says when it holds the file; one that never does fails
    // the test within the runner's bound.
    struct pollfd said = {fromHelper[0], POLLIN, 0};
    if (poll(&said, 1, RUNNER_RUN_SECONDS * 1000) != 1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the helper did not say within " << RUNNER_RUN_SECONDS << " s that it holds the file";
    }
    char held[5] = {};
    ASSERT_EQ(read(fromHelper[0], held, 5), 5);
    ASSERT_EQ(std::string(held, 5), "held\n");

    Result result = run(programRun(VARNELO_2, dir, Input::PIPE, "27\n"));
    close(toHelper[1]);  // lets the helper go
    int status = 0;
    waitpid(pid, &status, 0);
    close(fromHelper[0]);

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(visible(result.err), visible(fReport(6414, "OPEN", "delioci.dat")));
}

}  // namespace
