// The sum comparison program end to end: every byte of standard output,
// standard error and "izlaz.dat", and the exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/messages.h"
#include "support/programs.h"
#include "support/rows.h"

using namespace support;

namespace {

// Longer than the 35 bytes an equal-sums run writes, so a rewrite that did not cut the file would
// leave a tail and fail the exact comparison.
const std::string OLD = "an earlier run's verdict\r\nand its result line, longer than any new one\r\n";

struct SumCase : NamedCase {
    std::string input;
    // The file has a control blank before this text, the console does not.
    std::string verdict;
    std::string record;   // the result line in the file
    // The first character of the record is line control and is not printed. A blank or a minus
    // sign is simply dropped, so " -12.5" shows as "-12.5" but "-999.9" as "999.9"; a leading 1
    // becomes a page advance.
    std::string console;  // the same line on the console, after its line control
};

Invocation sumsRun(const SumCase& c, const TempDir& dir, Input kind) {
    return programRun(VARNELO_1, dir, kind, c.input);
}

// Only the TEST_P cases use this fixture, and they register as Cases/Sums; the plain TEST(Sums,
// ...) cases below are a separate suite without it.
class Sums : public ::testing::TestWithParam<std::tuple<SumCase, Input>> {};

TEST_P(Sums, Run) {
    const auto& [c, kind] = GetParam();
    TempDir dir;
    Result result = run(sumsRun(c, dir, kind));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(visible(result.out), visible(FIRST_PROMPT + "\r\n" + SECOND_PROMPT + "\r\n" + c.verdict + "\r\n" +
                                           c.console + "\r\n" + SUMS_CLOSING + "\r\n"));
    EXPECT_EQ(visible(dir.read("izlaz.dat")), visible(" " + c.verdict + "\r\n" + c.record + "\r\n"));
}

const SumCase SUMS[] = {
    SumCase{{"Equal"}, "1 2 3\n3 2 1\n", SUMS_EQUAL, "   6.0 =    6.0", "  6.0 =    6.0"},
    SumCase{{"EqualOnceStored"}, "0.1 0.2 0.3\n0.3 0.2 0.1\n", SUMS_EQUAL, "    .6 =     .6", "   .6 =     .6"},
    SumCase{{"Less"}, "1 1 1\n1 1 2\n", FIRST_LESS, "   3.0 <    4.0", "  3.0 <    4.0"},
    SumCase{{"Greater"}, "5 5 5\n1 1 1\n", FIRST_GREATER, "  15.0 >    3.0", " 15.0 >    3.0"},
    SumCase{{"BelowOne"}, "0.6 0 0\n0.7 0 0\n", FIRST_LESS, "    .6 <     .7", "   .6 <     .7"},
    SumCase{{"Negative"}, "-12.5 0 0\n3 0 0\n", FIRST_LESS, " -12.5 <    3.0", "-12.5 <    3.0"},
    SumCase{{"MinusSignConsumed"}, "-999.9 0 0\n0 0 0\n", FIRST_LESS, "-999.9 <     .0", "999.9 <     .0"},
    SumCase{
        {"LeadingOneAdvancesAPage"}, "1500 0 0\n2 0 0\n", FIRST_GREATER, "1500.0 >    2.0", "\f\r \r500.0 >    2.0"},
    SumCase{{"TooLargeForTheField"}, "12345 0 0\n1 0 0\n", FIRST_GREATER, "****** >    1.0", "***** >    1.0"},
    SumCase{{"NegativeTooLarge"}, "-1000 0 0\n0 0 0\n", FIRST_LESS, "****** <     .0", "***** <     .0"},
    SumCase{{"AllSixOnEachLine"}, "1 2 3 9 9 9\n3 2 1 9 9 9\n", SUMS_EQUAL, "   6.0 =    6.0", "  6.0 =    6.0"},
    // Underflow never ends a run: the tiny value still compares greater.
    SumCase{{"TinyValueUnderflows"}, "1e-40 0 0\n0 0 0\n", FIRST_GREATER, "    .0 >     .0", "   .0 >     .0"},
    SumCase{{"OneValuePerLine"}, "1\n2\n3\n3\n2\n1\n", SUMS_EQUAL, "   6.0 =    6.0", "  6.0 =    6.0"},
    SumCase{{"SlashLeavesZeros"}, "/\n1 2 3\n", FIRST_LESS, "    .0 <    6.0", "   .0 <    6.0"},
    SumCase{{"NullValues"}, "1,,2\n,,3\n", SUMS_EQUAL, "   3.0 =    3.0", "  3.0 =    3.0"},
    SumCase{{"NullAfterBlankAndComma"}, "1 ,,3\n3 0 1\n", SUMS_EQUAL, "   4.0 =    4.0", "  4.0 =    4.0"},
    // (b3 + b2) + b1 keeps 1e-30; (b1 + b2) + b3 would lose it.
    SumCase{{"AddedInTheProgramsOrder"}, "0 0 0\n1e-30 1 -1\n", FIRST_LESS, "    .0 <     .0", "   .0 <     .0"},
    // 16777217 is no single: a single-precision intermediate would lose the 1.
    SumCase{
        {"RoundedOnceFromDouble"}, "1 -16777216 16777216\n1 0 0\n", SUMS_EQUAL, "   1.0 =    1.0", "  1.0 =    1.0"},
    // A value below the double range is 0, and leaves nothing behind
    // for the conversion of the next: the 0 after it is 0.
    SumCase{{"BelowTheDoubleRangeThenZero"}, "1e-400 0 0\n3 2 1\n", FIRST_LESS, "    .0 <    6.0", "   .0 <    6.0"}};

INSTANTIATE_TEST_SUITE_P(Cases, Sums,
                         ::testing::Combine(::testing::ValuesIn(SUMS),
                                            ::testing::Values(Input::PIPE, Input::FILE, Input::TERMINAL)),
                         caseAndInputName);
// Listed as run at a terminal, as the page runs it.
[[maybe_unused]] const bool SUMS_LISTED =
    listTable("Sums", SUMS, [](const SumCase& c, const TempDir& dir) { return sumsRun(c, dir, Input::TERMINAL); });

// Run builds its expectations from the shared message constants; these literal sizes also catch a
// change of length made to the program and the constants together. The file's 35 bytes are a
// blank, the 15 characters of SUMS_EQUAL, a 15-character record and two line ends.
TEST(Sums, OneTwoThreeGives129And35Bytes) {
    for (Input kind : {Input::PIPE, Input::TERMINAL}) {
        TempDir dir;
        Result result = run(programRun(VARNELO_1, dir, kind, "1 2 3\n3 2 1\n"));
        EXPECT_EQ(result.out.size(), 129u);
        EXPECT_EQ(dir.read("izlaz.dat").size(), 35u);
    }
}

TEST(Sums, ExistingFileReplaced) {
    TempDir dir;
    dir.write("izlaz.dat", OLD);
    Result result = run(programRun(VARNELO_1, dir, Input::PIPE, "1 2 3\n3 2 1\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(dir.read("izlaz.dat"), " " + SUMS_EQUAL + "\r\n   6.0 =    6.0\r\n");
}

// A sum beyond the single range ends the run at its store, whichever of
// the two it is, before any verdict.
struct OverflowCase : NamedCase {
    std::string input;
};

Invocation overflowRun(const OverflowCase& c, const TempDir& dir, Input kind) {
    dir.write("izlaz.dat", OLD);
    return programRun(VARNELO_1, dir, kind, c.input);
}

class OverflowingSum : public ::testing::TestWithParam<std::tuple<OverflowCase, Input>> {};

TEST_P(OverflowingSum, TrapsBeforeAnyVerdict) {
    const auto& [c, kind] = GetParam();
    TempDir dir;
    Result result = run(overflowRun(c, dir, kind));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(visible(result.err), visible(mReport(6104)));
    // Redirected, the second prompt's line is still open and the end of
    // the run ends it; at a terminal the input statement ended it.
    EXPECT_EQ(visible(result.out), visible(FIRST_PROMPT + "\r\n" + SECOND_PROMPT + "\r\n"));
    EXPECT_EQ(dir.read("izlaz.dat"), OLD);
}

const OverflowCase OVERFLOWS[] = {OverflowCase{{"First"}, "3e38 3e38 3e38\n1 2 3\n"},
                                  OverflowCase{{"Second"}, "1 2 3\n3e38 3e38 3e38\n"}};

INSTANTIATE_TEST_SUITE_P(Cases, OverflowingSum,
                         ::testing::Combine(::testing::ValuesIn(OVERFLOWS),
                                            ::testing::Values(Input::PIPE, Input::TERMINAL)),
                         caseAndInputName);
[[maybe_unused]] const bool OVERFLOWS_LISTED =
    listTable("OverflowingSum", OVERFLOWS,
              [](const OverflowCase& c, const TempDir& dir) { return overflowRun(c, dir, Input::TERMINAL); });

// Input the reader refuses ends the run at that statement, and the file is
// left as it was: empty when it was created, untouched when it existed.
struct BadInputCase : NamedCase {
    std::string input;
    bool existing;  // the file held OLD before the run
    int error;
    // The number of prompts tells which read failed: one for the first, two for the second.
    std::string console;
};

Invocation badInputRun(const BadInputCase& c, const TempDir& dir) {
    if (c.existing) dir.write("izlaz.dat", OLD);
    return programRun(VARNELO_1, dir, Input::PIPE, c.input);
}

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, LeavesTheFileAsItWas) {
    const BadInputCase& c = GetParam();
    TempDir dir;
    Result result = run(badInputRun(c, dir));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, readReport(c.error));
    EXPECT_EQ(visible(result.out), visible(c.console));
    EXPECT_EQ(dir.read("izlaz.dat"), c.existing ? OLD : "");
}

const BadInputCase BAD_INPUTS[] = {
    BadInputCase{{"InvalidReal"}, "1 x 3\n", false, 6103, FIRST_PROMPT + "\r\n"},
    BadInputCase{
        {"EndOfInputOverAnExistingFile"}, "1 2 3\n", true, 6501, FIRST_PROMPT + "\r\n" + SECOND_PROMPT + "\r\n"},
    BadInputCase{{"ValueBeyondSinglePrecision"}, "1e39 0 0\n", false, 6104, FIRST_PROMPT + "\r\n"}};

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(BAD_INPUTS), caseName);
[[maybe_unused]] const bool BAD_INPUTS_LISTED = listTable("BadInput", BAD_INPUTS, badInputRun);

// A read-only file still opens, so the run gets through both reads and prints the verdict and
// result line before the file refuses a record. SUMS_CLOSING is never reached.
TEST(Sums, ReadOnlyFileFailsAtTheFirstRecordAfterTheConsoleVerdict) {
    TempDir dir;
    dir.write("izlaz.dat", OLD);
    dir.makeReadOnly("izlaz.dat");
    Invocation request = programRun(VARNELO_1, dir, Input::PIPE, "1 2 3\n3 2 1\n");
    // Permission bits do not stop a privileged user, for whom the write would succeed.
    request.unprivileged = true;
    Result result = run(request);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(visible(result.out),
              visible(FIRST_PROMPT + "\r\n" + SECOND_PROMPT + "\r\n" + SUMS_EQUAL + "\r\n  6.0 =    6.0\r\n"));
    EXPECT_EQ(visible(result.err), visible(fReport(6421, "WRITE", "izlaz.dat")));
    EXPECT_EQ(dir.read("izlaz.dat"), OLD);
}

// The empty output shows that the file is opened before the first prompt is written.
TEST(Sums, DirectoryNamedLikeTheFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("izlaz.dat"));
    Result result = run(programRun(VARNELO_1, dir, Input::PIPE, "1 2 3\n3 2 1\n"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(visible(result.err), visible(fReport(6414, "OPEN", "izlaz.dat")));
}

}  // namespace
