// Interrupts and lost consoles: Ctrl+C or SIGINT ends a run at once with
// no report and no closing; a terminal that goes away ends it the same
// way; standard input that cannot be read is a run-time error.
#include <gtest/gtest.h>

#include <csignal>

#include "support/messages.h"
#include "support/programs.h"

using namespace support;

namespace {

TEST(Interrupt, CtrlCWhileWaitingAtATerminal) {
    TempDir dir;
    Invocation request = programRun(VARNELO_2, dir, Input::TERMINAL, "");
    request.rules = {{shown(DIVISOR_PROMPT + "\r\n"), Action::INTERRUPT}};
    Result result = run(request);
    EXPECT_EQ(result.status, 128 + SIGINT);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(visible(result.out), visible(DIVISOR_PROMPT + "\r\n"));  // the open line is not finished
    EXPECT_EQ(dir.read("delioci.dat"), "");
}

TEST(Interrupt, SigintWhileWaitingOnAPipe) {
    TempDir dir;
    Invocation request = programRun(VARNELO_2, dir, Input::PIPE, "");
    request.holdInput = true;
    request.rules = {{shown(DIVISOR_PROMPT), Action::INTERRUPT}};
    Result result = run(request);
    EXPECT_EQ(result.status, 128 + SIGINT);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, DIVISOR_PROMPT);
}

// The run is held before it ends: once the prompt is shown, standard
// output is filled up and no longer read, so the closing line waits;
// the interrupt comes once every whole block of the search is in the
// file and the last part still waits in its buffer.
TEST(Interrupt, BeforeTheEndOnlyWholeBlocksReachTheFile) {
    TempDir complete;
    ASSERT_EQ(run(programRun(VARNELO_2, complete, Input::PIPE, "2095133040\n")).status, 0);
    std::string all = complete.read("delioci.dat");
    ASSERT_EQ(all.size(), 1280u * 14u);
    const std::size_t wholeBlocks = all.size() / 1024 * 1024;

    TempDir dir;
    Invocation request = programRun(VARNELO_2, dir, Input::PIPE, "2095133040\n");
    request.rules = {{shown(DIVISOR_PROMPT), Action::HOLD_OUTPUT_THEN_FEED_INPUT},
                     {fileReached("delioci.dat", wholeBlocks), Action::INTERRUPT}};
    Result result = run(request);
    EXPECT_EQ(result.status, 128 + SIGINT);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, DIVISOR_PROMPT);
    std::string written = dir.read("delioci.dat");
    EXPECT_EQ(written.size(), wholeBlocks);
    EXPECT_EQ(written, all.substr(0, written.size()));
}

// A terminal that goes away while the program waits ends the run as the
// hang-up does, with no report, whether the signal or the failed read
// reaches the program first; where the hang-up is ignored, the read fails.
// A terminal that is not the run's controlling one sends no signal when
// it goes away: the read alone shows that it has gone.
struct HangUpCase : NamedCase {
    Input kind;
    bool ignored;
    int status;
    std::string err;
};

class TerminalThatGoesAway : public ::testing::TestWithParam<HangUpCase> {};

TEST_P(TerminalThatGoesAway, WhileWaiting) {
    const HangUpCase& c = GetParam();
    TempDir dir;
    const bool atTerminal = c.kind == Input::TERMINAL;
    Invocation request = programRun(VARNELO_1, dir, c.kind, atTerminal ? "1 2 3\n" : "");
    // At the run's controlling terminal, once the second prompt is shown;
    // at one that is not, once the read is under way, which the going
    // away must then end too.
    if (atTerminal) request.rules = {{shown(SECOND_PROMPT + "\r\n"), Action::HANG_UP}};
    else request.rules = {{waitsForLine(), Action::HANG_UP}};
    request.hangUpIgnored = c.ignored;
    Result result = run(request);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(visible(result.err), visible(c.err));
    EXPECT_EQ(dir.read("izlaz.dat"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalThatGoesAway,
    ::testing::Values(
        HangUpCase{{"EndsTheRunAsTheHangUpDoes"}, Input::TERMINAL, false, 128 + SIGHUP, ""},
        HangUpCase{{"WithTheHangUpIgnoredIsAReadError"}, Input::TERMINAL, true, 1, readReport(6500)},
        HangUpCase{{"NotControllingEndsTheRunAsTheHangUpDoes"}, Input::DETACHED_TERMINAL, false, 128 + SIGHUP, ""},
        HangUpCase{
            {"NotControllingWithTheHangUpIgnoredIsAReadError"}, Input::DETACHED_TERMINAL, true, 1, readReport(6500)}),
    caseName);

// A terminal that is not the run's controlling one and has gone away
// before the first read starts: the program has started with it (it is
// held in its first write, the prompt, into a full pipe), the terminal is
// hung up, and only then does the run go on to its read, which meets a
// terminal that has gone and returns nothing. That is the hang-up, not
// the end of the input.
struct GoneBeforeTheReadCase : NamedCase {
    bool ignored;
    int status;
    std::string err;
    std::string out;
};

class TerminalGoneBeforeTheRead : public ::testing::TestWithParam<GoneBeforeTheReadCase> {};

TEST_P(TerminalGoneBeforeTheRead, IsNotTheEndOfTheInput) {
    const GoneBeforeTheReadCase& c = GetParam();
    TempDir dir;
    Invocation request = programRun(VARNELO_1, dir, Input::DETACHED_TERMINAL, "");
    request.rules = {{writeHeld(), Action::HANG_UP}};
    request.hangUpIgnored = c.ignored;
    Result result = run(request);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(visible(result.err), visible(c.err));
    EXPECT_EQ(visible(result.out), visible(c.out));
    EXPECT_EQ(dir.read("izlaz.dat"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalGoneBeforeTheRead,
    ::testing::Values(
        // Ended at once: the prompt's line stays open.
        GoneBeforeTheReadCase{{"EndsTheRunAsTheHangUpDoes"}, false, 128 + SIGHUP, "", FIRST_PROMPT},
        GoneBeforeTheReadCase{{"WithTheHangUpIgnoredIsAReadError"}, true, 1, readReport(6500), FIRST_PROMPT + "\r\n"}),
    caseName);

// Standard input that cannot be read ends the first input statement with
// 6500. A missing standard input counts as a device: with a terminal for
// output the console is shared, and the read's start ends the prompt's
// line; otherwise the end of the run ends it.
struct LostInputCase : NamedCase {
    const std::string* program;
    Input kind;
    std::string out;
};

class LostInput : public ::testing::TestWithParam<LostInputCase> {};

TEST_P(LostInput, IsAReadError) {
    const LostInputCase& c = GetParam();
    TempDir dir;
    Result result = run(programRun(*c.program, dir, c.kind, ""));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, readReport(6500));
    EXPECT_EQ(visible(result.out), visible(c.out));
}

INSTANTIATE_TEST_SUITE_P(Cases, LostInput,
                         ::testing::Values(
                             LostInputCase{
                                 {"UnreadableStandardInput"}, &VARNELO_2, Input::UNREADABLE, DIVISOR_PROMPT + "\r\n"},
                             LostInputCase{{"ClosedStandardInputWithATerminalForOutput"},
                                           &VARNELO_2,
                                           Input::CLOSED_AT_TERMINAL,
                                           DIVISOR_PROMPT + "\r\n\r\n"},
                             LostInputCase{{"ClosedStandardInput"}, &VARNELO_1, Input::CLOSED, FIRST_PROMPT + "\r\n"}),
                         caseName);

}  // namespace
