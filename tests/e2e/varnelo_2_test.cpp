// The divisor program end to end: every byte of standard output, standard
// error and "delioci.dat", and the exit status, with standard input from a
// pipe, a file and a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/messages.h"
#include "support/programs.h"
#include "support/rows.h"

using namespace support;

namespace {

const std::string OLD = "an earlier run's content, longer than any new one\r\n";

std::string records(std::initializer_list<int> divisors) {
    std::string text;
    for (int d : divisors) text += listIntegerRecord(d);
    return text;
}

struct DivisorCase : NamedCase {
    std::string input;
    std::string console;  // standard output, whatever the input is
    std::string file;     // "delioci.dat" after the run, when none existed
    int error = 0;
};

Invocation divisorsRun(const DivisorCase& c, const TempDir& dir, Input kind) {
    return programRun(VARNELO_2, dir, kind, c.input);
}

class Divisors : public ::testing::TestWithParam<std::tuple<DivisorCase, Input>> {};

TEST_P(Divisors, Run) {
    const auto& [c, kind] = GetParam();
    TempDir dir;
    Result result = run(divisorsRun(c, dir, kind));
    EXPECT_EQ(result.status, c.error ? 1 : 0);
    EXPECT_EQ(visible(result.out), visible(c.console));
    EXPECT_EQ(visible(result.err), visible(c.error ? readReport(c.error) : ""));
    EXPECT_EQ(visible(dir.read("delioci.dat")), visible(c.file));
}

const std::string FOUND_CONSOLE = DIVISOR_PROMPT + "\r\n" + DIVISORS_FOUND + "\r\n";
const std::string NONE_CONSOLE = DIVISOR_PROMPT + "\r\n" + NO_DIVISORS + "\r\n";
const std::string FAILED_CONSOLE = DIVISOR_PROMPT + "\r\n";

const DivisorCase DIVISORS[] = {
    DivisorCase{{"TwentySeven"}, "27\n", FOUND_CONSOLE, records({3, 9, 27})},
    DivisorCase{{"Three"}, "3\n", FOUND_CONSOLE, records({3})},
    DivisorCase{{"Six"}, "6\n", FOUND_CONSOLE, records({3, 6})},
    DivisorCase{{"Ten"}, "10\n", NONE_CONSOLE, ""},
    DivisorCase{{"One"}, "1\n", NONE_CONSOLE, ""},
    DivisorCase{{"Zero"}, "0\n", NONE_CONSOLE, ""},
    DivisorCase{{"Negative"}, "-27\n", NONE_CONSOLE, ""},
    DivisorCase{{"SmallestInteger"}, "-2147483648\n", NONE_CONSOLE, ""},
    DivisorCase{{"SmallestIntegerBased"}, "16#80000000\n", NONE_CONSOLE, ""},
    DivisorCase{{"LargestBase"}, "36#R\n", FOUND_CONSOLE, records({3, 9, 27})},
    DivisorCase{{"NulEndsTheInteger"}, std::string("27\0\n", 4), FOUND_CONSOLE, records({3, 9, 27})},
    DivisorCase{{"SecondValueIgnored"}, "27 5\n", FOUND_CONSOLE, records({3, 9, 27})},
    DivisorCase{{"NullValue"}, ",\n", NONE_CONSOLE, ""},
    DivisorCase{{"Slash"}, "/\n", NONE_CONSOLE, ""},
    DivisorCase{
        {"ManyDivisors"}, "5040\n", FOUND_CONSOLE, records({3,   6,   9,   12,  15,  18,   21,   24,   30,   36,
                                                            42,  45,  48,  60,  63,  72,   84,   90,   105,  120,
                                                            126, 144, 168, 180, 210, 240,  252,  315,  336,  360,
                                                            420, 504, 630, 720, 840, 1008, 1260, 1680, 2520, 5040})},
    DivisorCase{{"OutOfRange"}, "2147483648\n", FAILED_CONSOLE, "", 6100},
    DivisorCase{{"Real"}, "12.5\n", FAILED_CONSOLE, "", 6101},
    DivisorCase{{"Word"}, "abc\n", FAILED_CONSOLE, "", 6101},
    DivisorCase{{"DigitEqualToItsBase"}, "3#3\n", FAILED_CONSOLE, "", 6101}};

INSTANTIATE_TEST_SUITE_P(Cases, Divisors,
                         ::testing::Combine(::testing::ValuesIn(DIVISORS),
                                            ::testing::Values(Input::PIPE, Input::FILE, Input::TERMINAL)),
                         caseAndInputName);
// Listed as run at a terminal, as the page runs it.
[[maybe_unused]] const bool DIVISORS_LISTED =
    listTable("Divisors", DIVISORS,
              [](const DivisorCase& c, const TempDir& dir) { return divisorsRun(c, dir, Input::TERMINAL); });

TEST(Divisors, TwentySevenGivesExactly115And42Bytes) {
    for (Input kind : {Input::PIPE, Input::TERMINAL}) {
        TempDir dir;
        Result result = run(programRun(VARNELO_2, dir, kind, "27\n"));
        EXPECT_EQ(result.out.size(), 115u);
        EXPECT_EQ(dir.read("delioci.dat").size(), 42u);
    }
}

// Streams that are slow or come in pieces lose nothing: a full non-blocking
// standard output is waited for, so is a non-blocking standard input that
// has nothing yet, and a line that reaches a pipe in two writes is read
// whole.
struct StreamCase : NamedCase {
    void (*set)(Invocation& request);
};

Invocation streamRun(const StreamCase& c, const TempDir& dir) {
    Invocation request = programRun(VARNELO_2, dir, Input::PIPE, "27\n");
    c.set(request);
    return request;
}

class SlowStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(SlowStreams, LoseNothing) {
    TempDir dir;
    Result result = run(streamRun(GetParam(), dir));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(visible(result.out), visible(FOUND_CONSOLE));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(visible(dir.read("delioci.dat")), visible(records({3, 9, 27})));
}

const StreamCase STREAMS[] = {
    StreamCase{{"FullNonBlockingStandardOutputDrainedLater"},
               [](Invocation& request) { request.outputKind = Output::FULL_NON_BLOCKING; }},
    StreamCase{{"NonBlockingStandardInputFedLater"}, [](Invocation& request) { request.inputNonBlockingLate = true; }},
    StreamCase{{"PipeInputInTwoWrites"}, [](Invocation& request) { request.inputSplitAt = 1; }}};

INSTANTIATE_TEST_SUITE_P(Cases, SlowStreams, ::testing::ValuesIn(STREAMS), caseName);
[[maybe_unused]] const bool STREAMS_LISTED = listTable("SlowStreams", STREAMS, streamRun);

TEST(Divisors, EmptyInput) {
    // Redirected, the open prompt line is ended at the end of the run; at
    // a terminal the statement's start ended it, and the failed statement
    // met no record end, so the end of the run adds one more.
    TempDir dir;
    Result piped = run(programRun(VARNELO_2, dir, Input::PIPE, ""));
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(visible(piped.out), visible(DIVISOR_PROMPT + "\r\n"));
    EXPECT_EQ(piped.err, readReport(6501));
    Result typed = run(programRun(VARNELO_2, dir, Input::TERMINAL, "\x04"));
    EXPECT_EQ(typed.status, 1);
    EXPECT_EQ(visible(typed.out), visible(DIVISOR_PROMPT + "\r\n\r\n"));
    EXPECT_EQ(typed.err, readReport(6501));
}

TEST(Divisors, ExistingFileKeptWhenNoDivisorIsWritten) {
    for (const char* input : {"10\n", "0\n", "abc\n"}) {
        TempDir dir;
        dir.write("delioci.dat", OLD);
        run(programRun(VARNELO_2, dir, Input::PIPE, input));
        EXPECT_EQ(dir.read("delioci.dat"), OLD) << input;
    }
}

TEST(Divisors, ExistingFileReplacedWhenADivisorIsWritten) {
    TempDir dir;
    run(programRun(VARNELO_2, dir, Input::PIPE, "54\n"));
    EXPECT_EQ(dir.read("delioci.dat"), records({3, 6, 9, 18, 27, 54}));
    Result result = run(programRun(VARNELO_2, dir, Input::PIPE, "27\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read("delioci.dat"), records({3, 9, 27}));
}

TEST(Divisors, FileThatCannotBeOpenedIsTheOnlyOutput) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("delioci.dat"));
    Result result = run(programRun(VARNELO_2, dir, Input::PIPE, "27\n"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(visible(result.err), visible(fReport(6414, "OPEN", "delioci.dat")));
}

// The records are written when the file is closed at the end, and that
// fails: they are lost, so the run does not end as a success.
struct CloseFailureCase : NamedCase {
    void (*prepare)(const TempDir& dir, Invocation& request);
    int error;
};

class FailureAtTheClose : public ::testing::TestWithParam<CloseFailureCase> {};

Invocation closeFailureRun(const CloseFailureCase& c, const TempDir& dir) {
    Invocation request = programRun(VARNELO_2, dir, Input::PIPE, "27\n");
    c.prepare(dir, request);
    return request;
}

TEST_P(FailureAtTheClose, LosesTheRecords) {
    const CloseFailureCase& c = GetParam();
    TempDir dir;
    Result result = run(closeFailureRun(c, dir));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(visible(result.out), visible(DIVISOR_PROMPT + "\r\n" + DIVISORS_FOUND));
    EXPECT_EQ(visible(result.err), visible(fReport(c.error, "CLOSE", "delioci.dat")));
    EXPECT_EQ(dir.read("delioci.dat"), "");
}

const CloseFailureCase CLOSE_FAILURES[] = {
    CloseFailureCase{{"FullDisk"}, [](const TempDir&, Invocation& request) { request.fullDiskBytes = 16384; }, 6422},
    CloseFailureCase{{"ReadOnlyEmptyFile"},
                     [](const TempDir& dir, Invocation& request) {
                         dir.write("delioci.dat", "");
                         dir.makeReadOnly("delioci.dat");
                         request.unprivileged = true;
                     },
                     6421}};

INSTANTIATE_TEST_SUITE_P(Cases, FailureAtTheClose, ::testing::ValuesIn(CLOSE_FAILURES), caseName);
[[maybe_unused]] const bool CLOSE_FAILURES_LISTED = listTable("FailureAtTheClose", CLOSE_FAILURES, closeFailureRun);

// An existing file that can be written but not read connects for writing only.
TEST(Divisors, WriteOnlyExistingFile) {
    TempDir dir;
    dir.write("delioci.dat", OLD);
    std::filesystem::permissions(dir.file("delioci.dat"), std::filesystem::perms::owner_write |
                                                              std::filesystem::perms::group_write |
                                                              std::filesystem::perms::others_write);
    Invocation request = programRun(VARNELO_2, dir, Input::PIPE, "27\n");
    request.unprivileged = true;
    Result result = run(request);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(visible(result.out), visible(FOUND_CONSOLE));
    EXPECT_EQ(result.err, "");
    std::filesystem::permissions(dir.file("delioci.dat"), std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(visible(dir.read("delioci.dat")), visible(records({3, 9, 27})));
}

// Divisors of n divisible by three, in ascending order, from its factor pairs.
std::vector<int> divisorsByThree(int n) {
    std::vector<int> found;
    for (int i = 1; i <= n / i; ++i) {
        if (n % i != 0) continue;
        found.push_back(i);
        if (i != n / i) found.push_back(n / i);
    }
    std::erase_if(found, [](int d) { return d % 3 != 0; });
    std::sort(found.begin(), found.end());
    return found;
}

// A file grown to the process's file-size limit fails like a full disk:
// the report, exit status 1, and the whole blocks written before.
TEST(Divisors, FileSizeLimitDuringALongSearch) {
    std::string all;
    for (int d : divisorsByThree(2095133040)) {
        std::string digits = std::to_string(d);
        all += std::string(12 - digits.size(), ' ') + digits + "\r\n";
    }
    ASSERT_EQ(all.size(), 1280u * 14u);
    TempDir dir;
    Invocation request = programRun(VARNELO_2, dir, Input::PIPE, "2095133040\n");
    request.fileSizeLimit = 8 * 1024;
    Result result = run(request);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(visible(result.out), visible(FAILED_CONSOLE));
    EXPECT_EQ(visible(result.err), visible(fReport(6422, "WRITE", "delioci.dat")));
    EXPECT_EQ(dir.read("delioci.dat"), all.substr(0, 8 * 1024));
}

// Whether a failed read discards what was typed ahead depends on standard
// input being a terminal, not on where standard output goes: with the
// prompt to a pipe, the line typed after the bad one is still not left for
// the shell, and after a good one it is.
struct TypedAheadCase : NamedCase {
    std::string typed;
    std::string console;
    int error;
    std::string left;
};

class TypedAheadWithOutputToAPipe : public ::testing::TestWithParam<TypedAheadCase> {};

Invocation typedAheadRun(const TypedAheadCase& c, const TempDir& dir) {
    Invocation request = programRun(VARNELO_2, dir, Input::TERMINAL_FOR_INPUT, c.typed);
    request.takeWhatIsLeft = true;
    return request;
}

TEST_P(TypedAheadWithOutputToAPipe, Run) {
    const TypedAheadCase& c = GetParam();
    TempDir dir;
    Result result = run(typedAheadRun(c, dir));
    EXPECT_EQ(result.status, c.error ? 1 : 0);
    EXPECT_EQ(visible(result.out), visible(c.console));
    EXPECT_EQ(visible(result.err), visible(c.error ? readReport(c.error) : ""));
    EXPECT_EQ(visible(result.leftOnTerminal), visible(c.left));
}

const TypedAheadCase TYPED_AHEAD[] = {
    TypedAheadCase{{"DiscardedAfterABadValue"}, "abc\necho typed\n", FAILED_CONSOLE, 6101, ""},
    TypedAheadCase{{"KeptAfterAGoodValue"}, "27\necho typed\n", FOUND_CONSOLE, 0, "echo typed\n"}};

INSTANTIATE_TEST_SUITE_P(Cases, TypedAheadWithOutputToAPipe, ::testing::ValuesIn(TYPED_AHEAD), caseName);
[[maybe_unused]] const bool TYPED_AHEAD_LISTED = listTable("TypedAheadWithOutputToAPipe", TYPED_AHEAD, typedAheadRun);

}  // namespace
