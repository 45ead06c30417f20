// List-directed reading, fed through standard input from a pipe, a file
// and a terminal. The driver logs each variable after its transfer:
// "i <value>" or "r <bits>"; a null value leaves the sentinel -777.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>

#include "support/messages.h"
#include "support/programs.h"

using namespace support;

namespace {

std::string r(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "r %08x\n", std::bit_cast<std::uint32_t>(value));
    return text;
}
std::string rbits(std::uint32_t bits) { return r(std::bit_cast<float>(bits)); }
std::string i(long value) { return "i " + std::to_string(value) + "\n"; }
const std::string NUL_R = r(-777.0f);
const std::string NUL_I = i(-777);

struct ReadCase : NamedCase {
    std::string variables;  // one letter per variable: i or r
    std::string input;
    std::string logged;
    int error = 0;
};

std::string scriptFor(const std::string& variables) {
    std::string script = "read -33000\n";
    for (char v : variables) script += v == 'i' ? "getint\n" : "getreal\n";
    return script + "endread\n";
}

void check(const ReadCase& c, Input kind) {
    TempDir dir;
    Invocation request = driverRun(dir, scriptFor(c.variables));
    request.inputKind = kind;
    request.input = c.input;
    Result result = run(request);
    EXPECT_EQ(result.status, c.error ? 1 : 0);
    EXPECT_EQ(visible(result.err), visible(c.error ? readReport(c.error) : ""));
    EXPECT_EQ(dir.read("got.txt"), c.logged);
}

class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reading, FromAPipe) { check(GetParam(), Input::PIPE); }
TEST_P(Reading, FromAFile) { check(GetParam(), Input::FILE); }

const std::string R123 = r(1) + r(2) + r(3);

INSTANTIATE_TEST_SUITE_P(
    Values, Reading,
    ::testing::Values(
        ReadCase{{"OneLine"}, "rrr", "1 2 3\n", R123}, ReadCase{{"OneValuePerLine"}, "rrr", "1\n2\n3\n", R123},
        ReadCase{{"WaitsForTheNextLine"}, "rrr", "1 2\n3\n", R123},
        ReadCase{{"EmptyAndBlankLinesPassedOver"}, "rrr", "\n \t \n1\n\n2 3\n", R123},
        ReadCase{{"CrLfLines"}, "rrr", "1\r\n2\r\n3\r\n", R123},
        ReadCase{{"NullBetweenCommas"}, "rrr", "1,,3\n", r(1) + NUL_R + r(3)},
        ReadCase{{"LeadingComma"}, "rrr", ",2,3\n", NUL_R + r(2) + r(3)},
        ReadCase{{"BlanksAroundCommas"}, "rrr", "1 , 2 ,3\n", R123}, ReadCase{{"Tabs"}, "rrr", "1\t2\t3\n", R123},
        ReadCase{{"CommaAtLineEndAddsNoNull"}, "rrr", "1,\n2 3\n", R123},
        ReadCase{{"CommaAfterCommaAtLineEnd"}, "rrr", "1,\n,3\n", r(1) + NUL_R + r(3)},
        ReadCase{{"RepeatAll"}, "rrr", "3*7\n", r(7) + r(7) + r(7)},
        ReadCase{{"RepeatThenValue"}, "rrr", "2*7 1\n", r(7) + r(7) + r(1)},
        ReadCase{{"RepeatedNulls"}, "rrr", "2* 1\n", NUL_R + NUL_R + r(1)},
        ReadCase{{"OneNull"}, "rrr", "1* 5 6\n", NUL_R + r(5) + r(6)},
        ReadCase{{"RepeatThenSlash"}, "rrr", "2*5/\n", r(5) + r(5) + NUL_R},
        ReadCase{{"SlashEndsStatement"}, "rrr", "1/ 8 9\n", r(1) + NUL_R + NUL_R},
        ReadCase{{"SlashAlone"}, "rrr", "/\n", NUL_R + NUL_R + NUL_R},
        ReadCase{{"CountAtLineEnd"}, "rrr", "3*\n", NUL_R + NUL_R + NUL_R},
        ReadCase{{"EmptyParentheses"}, "rrr", "() '' 3\n", NUL_R + NUL_R + r(3)},
        ReadCase{{"CountZero"}, "rrr", "0*5\n", "", 6502}, ReadCase{{"CountNegative"}, "rrr", "-1*5\n", "", 6502},
        ReadCase{{"CountEmpty"}, "rrr", "*5\n", "", 6502}, ReadCase{{"SecondCount"}, "rrr", "2*3*4\n", "", 6503},
        ReadCase{{"CountNotInteger"}, "rrr", "x*5\n", "", 6101},
        ReadCase{{"CountOutOfRange"}, "rrr", "2147483648*5\n", "", 6100},
        ReadCase{{"RealForms"}, "rrr", "1. +1.0 1e0\n", r(1) + r(1) + r(1)},
        ReadCase{{"RealPoints"}, "rrr", ".5 -.5e1 1,5\n", r(0.5f) + r(-5) + r(1)},
        ReadCase{{"Exponents"}, "rrr", "2.5D2 2.5d2 2.5+2\n", r(250) + r(250) + r(250)},
        ReadCase{{"ExponentWithoutLetter"}, "r", "2.5-2\n", r(0.025f)},
        ReadCase{{"NearestSingle"}, "r", "0.1\n", rbits(0x3dcccccd)}, ReadCase{{"BadExponent"}, "r", "1e\n", "", 6103},
        ReadCase{{"SecondPoint"}, "r", "1.2.3\n", "", 6103}, ReadCase{{"LonePoint"}, "r", ".\n", "", 6103},
        ReadCase{{"LoneSign"}, "r", "+\n", "", 6103}, ReadCase{{"Infinity"}, "r", "INF\n", "", 6103},
        ReadCase{{"NotANumber"}, "r", "NaN\n", "", 6103}, ReadCase{{"BasedReal"}, "r", "16#FF\n", "", 6103},
        ReadCase{{"TrailingCharacters"}, "r", "1.5x\n", "", 6103},
        ReadCase{{"DoubleRangeBeforeSyntax"}, "r", "1e999x\n", "", 6102},
        ReadCase{{"SyntaxBeforeSingleRange"}, "r", "1e39x\n", "", 6103},
        ReadCase{{"BeyondSingle"}, "r", "3.4028235e38\n", "", 6104},
        ReadCase{{"FarBeyondSingle"}, "r", "-1e39\n", "", 6104}, ReadCase{{"BeyondDouble"}, "r", "1e400\n", "", 6102},
        ReadCase{
            {"JustBelowTheLimit"}, "rr", "3.402823466385289e38 3.40282346e38\n", rbits(0x7f7fffff) + rbits(0x7f7fffff)},
        ReadCase{{"TinyGivesZero"}, "rrr", "1e-50 -1e-50 -0\n", r(0) + rbits(0x80000000) + rbits(0x80000000)},
        ReadCase{{"Subnormals"}, "rrr", "1e-45 7e-46 1e-400\n", rbits(1) + r(0) + r(0)},
        ReadCase{{"NegativeUnderflowKeepsItsSign"}, "r", "-1e-400\n", rbits(0x80000000)},
        ReadCase{{"Parenthesised"}, "r", "(1.5)\n", "", 6504}, ReadCase{{"Complex"}, "r", "(1,\n 2)\n", "", 6504},
        ReadCase{{"Quoted"}, "r", "'5'\n", "", 6504}, ReadCase{{"LaterValueFails"}, "rrr", "1 x 3\n", r(1), 6103},
        ReadCase{{"TooLongReal"}, "r", std::string(600, '1') + "\n", "", 6103},
        ReadCase{{"TooLongInteger"}, "i", std::string(600, '0') + "1\n", "", 6101},
        ReadCase{{"LongestValueText"}, "i", std::string(518, '0') + "7\n", i(7)},
        ReadCase{{"ValueTextOneTooLong"}, "i", std::string(519, '0') + "7\n", "", 6101},
        ReadCase{{"TooLongParenthesised"}, "r", "(" + std::string(600, '1') + ")\n", "", 6504},
        ReadCase{{"LineLongerThanABlock"}, "r", std::string(1000, ' ') + "5\n", r(5)},
        ReadCase{{"Smallest"}, "i", "-2147483648\n", i(-2147483648L)},
        ReadCase{{"Largest"}, "i", "2147483647\n", i(2147483647)},
        ReadCase{{"AboveLargest"}, "i", "2147483648\n", "", 6100},
        ReadCase{{"BelowSmallest"}, "i", "-2147483649\n", "", 6100},
        ReadCase{{"SignAndZeros"}, "ii", "+7 007\n", i(7) + i(7)},
        ReadCase{{"IntegerWithPoint"}, "i", "12.0\n", "", 6101},
        ReadCase{{"IntegerWithExponent"}, "i", "1e3\n", "", 6101},
        ReadCase{{"IntegerWithLetter"}, "i", "12a\n", "", 6101}, ReadCase{{"LoneSigns"}, "ii", "+ -\n", i(0) + i(0)},
        ReadCase{{"Based16"}, "iii", "16#FF #ff 0#FF\n", i(255) + i(255) + i(255)},
        ReadCase{{"BasedOthers"}, "iii", "2#101 -16#FF 16#FFFFFFFF\n", i(5) + i(-255) + i(-1)},
        ReadCase{{"BasedTooLarge"}, "i", "16#100000000\n", "", 6100},
        ReadCase{{"Base10KeepsItsLimit"}, "i", "10#2147483648\n", "", 6100},
        ReadCase{{"BaseOne"}, "i", "1#1\n", "", 6303}, ReadCase{{"Base37"}, "i", "37#1\n", "", 6303},
        ReadCase{{"LastDigitsOfBase36"}, "ii", "36#z 36#Z\n", i(35) + i(35)},
        ReadCase{{"SecondNumberSign"}, "i", "16#F#\n", "", 6302}, ReadCase{{"DigitBeyondBase"}, "i", "8#9\n", "", 6101},
        ReadCase{{"CtrlZEndsTheText"},
                 "i",
                 "12\x1a"
                 "34\n",
                 i(12)},
        ReadCase{{"LoneCrEndsARecord"}, "ii", "1\r2\n3\n", i(1) + i(3)},
        ReadCase{{"LastLineWithoutLineFeed"}, "i", "5", i(5)}, ReadCase{{"EmptyInput"}, "i", "", "", 6501},
        ReadCase{{"InputEndsBeforeTheValues"}, "rrr", "1 2\n", r(1) + r(2), 6501},
        ReadCase{{"CtrlZLine"}, "i", "\x1a\r\n", "", 6501},
        ReadCase{{"QuoteGoesOnReadingLines"}, "r", "'abc\n", "", 6501}),
    caseName);

TEST(ReadingStatements, LeftoverValuesAreDiscardedAndTheNextStatementTakesTheNextLine) {
    TempDir dir;
    Invocation request = driverRun(dir, scriptFor("r") + scriptFor("r") + scriptFor("i"));
    for (Input kind : {Input::PIPE, Input::FILE}) {
        std::filesystem::remove(dir.file("got.txt"));
        request.inputKind = kind;
        request.input = "1 2 3 4\n3*\n5 6\n";
        Result result = run(request);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(dir.read("got.txt"), r(1) + NUL_R + i(5));
    }
}

TEST(ReadingStatements, SixValuesOnOneLineLeaveTheSecondStatementWithoutInput) {
    TempDir dir;
    Invocation request = driverRun(dir, scriptFor("rrr") + scriptFor("rrr"));
    request.input = "1 2 3 4 5 6\n";
    Result result = run(request);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, readReport(6501));
    EXPECT_EQ(dir.read("got.txt"), R123);
}

TEST(ReadingStatements, ClosedStandardInput) {
    TempDir dir;
    Invocation request = driverRun(dir, scriptFor("i"));
    request.inputKind = Input::CLOSED;
    Result result = run(request);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, readReport(6500));
}

TEST(ReadingStatements, InputStatementOnAnOutputUnit) {
    TempDir dir;
    Result result = run(driverRun(dir, "read -34000\n"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, fReport(6314));
}

// A value taken or an end with no input statement under way is an error,
// and nothing more is read: the value stays as it was.
TEST(ReadingStatements, ValueOrEndWithoutAStatementIsAnError) {
    const std::pair<const char*, std::string> cases[] = {
        {"getint\n", ""},
        {"getreal\n", ""},
        {"endread\n", ""},
        {"read -33000\ngetint\nendread\nendread\n", i(5)},
        {"read -33000\ngetint\nendread\ngetint\n", i(5)},
    };
    for (const auto& [script, got] : cases) {
        TempDir dir;
        Invocation request = driverRun(dir, script);
        request.input = "5\n6\n";
        Result result = run(request);
        EXPECT_EQ(result.status, 1) << script;
        EXPECT_EQ(result.err, "\r\nrun-time error F6314\r\n- invalid unit number\r\n") << script;
        EXPECT_EQ(dir.exists("got.txt") ? dir.read("got.txt") : "", got) << script;
    }
}

// A read interrupted by a signal whose handler returns is made again, from
// a blocking and from a non-blocking pipe. The alarm comes while the read
// waits, and the value is written only once its handler has run; an alarm
// that came before the read began would leave nothing to retry, and the
// value is read all the same.
TEST(ReadingStatements, ReadInterruptedByASignalIsMadeAgain) {
    for (bool nonBlocking : {false, true}) {
        TempDir dir;
        Invocation request = driverRun(dir, "alarm 1\n" + scriptFor("i"));
        request.input = "5\n";
        request.rules = {{shown("alarm"), Action::FEED_INPUT}};
        request.inputNonBlockingLate = nonBlocking;
        const char* pipe = nonBlocking ? "non-blocking pipe" : "blocking pipe";
        Result result = run(request);
        EXPECT_EQ(result.status, 0) << pipe;
        EXPECT_EQ(visible(result.err), "") << pipe;
        EXPECT_EQ(result.out, "alarm") << pipe;
        EXPECT_EQ(dir.read("got.txt"), i(5)) << pipe;
    }
}

// On the shared console a read start ends the shown line only when one is
// open, and takes a newly typed line: what a statement left unread of the
// line before is not taken, even when that statement was not ended.
TEST(ReadingStatements, ReadStartAtTheSharedConsole) {
    const struct {
        const char* script;
        const char* typed;
        std::string logged;
        const char* shown;
    } cases[] = {
        {"read -33000\ngetint\nendread\n", "5\n", i(5), ""},
        {"read -33000\ngetint\nwrite -34000\nchar p\nend\nread -33000\ngetint\nendread\n", "1 2\n3\n", i(1) + i(3),
         "p\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Invocation request = driverRun(dir, c.script);
        request.inputKind = Input::TERMINAL;
        request.input = c.typed;
        Result result = run(request);
        EXPECT_EQ(result.status, 0) << c.script;
        EXPECT_EQ(visible(result.err), "") << c.script;
        EXPECT_EQ(visible(result.out), visible(c.shown)) << c.script;
        EXPECT_EQ(dir.read("got.txt"), c.logged) << c.script;
    }
}

// At a terminal a read gives one typed line, and the shared console ends
// the prompt's line when the input statement starts.
struct TerminalCase : NamedCase {
    std::string variables;
    std::string typed;
    std::string logged;
    int error;
    std::string console;    // after the prompt "ask"
    std::string left = "";  // typed and still pending on the terminal after the run
};

class AtATerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(AtATerminal, Reads) {
    const TerminalCase& c = GetParam();
    TempDir dir;
    Invocation request =
        driverRun(dir, "write -34000\nchar ask\nend\n" + scriptFor(c.variables) + "write -34000\nchar done\nend\n");
    request.inputKind = Input::TERMINAL;
    request.input = c.typed;
    request.takeWhatIsLeft = true;
    Result result = run(request);
    EXPECT_EQ(result.status, c.error ? 1 : 0);
    EXPECT_EQ(visible(result.err), visible(c.error ? readReport(c.error) : ""));
    EXPECT_EQ(dir.read("got.txt"), c.logged);
    EXPECT_EQ(visible(result.out), visible("ask" + c.console));
    EXPECT_EQ(visible(result.leftOnTerminal), visible(c.left));
}

const std::string LINE_130(130, ' ');

INSTANTIATE_TEST_SUITE_P(
    Cases, AtATerminal,
    ::testing::Values(
        TerminalCase{{"OneLine"}, "rrr", "1 2 3\n", R123, 0, "\r\ndone\r\n"},
        TerminalCase{{"SeveralLines"}, "rrr", "1\n\n2\n3\n", R123, 0, "\r\ndone\r\n"},
        TerminalCase{{"RestOfLineDiscarded"}, "r", "1 2 3\n", r(1), 0, "\r\ndone\r\n"},
        TerminalCase{{"SlashEndsWithoutMoreLines"}, "rrr", "1/\n", r(1) + NUL_R + NUL_R, 0, "\r\ndone\r\n"},
        TerminalCase{{"BadValueAfterTheLineEnded"}, "i", "abc\n", "", 6101, "\r\n"},
        TerminalCase{{"EndOfInputAtTheFirstRead"}, "i", "\x04", "", 6501, "\r\n\r\n"},
        // A line typed after Ctrl+D is input still there to read: the
        // terminal has not gone away, and the end is reported.
        TerminalCase{{"EndOfInputWithALineTypedAfterIt"},
                     "i",
                     "\x04"
                     "5\n",
                     "",
                     6501,
                     "\r\n\r\n"},
        TerminalCase{{"LongestLine"}, "i", LINE_130 + "1\n", i(1), 0, "\r\ndone\r\n"},
        TerminalCase{{"LineTooLong"}, "i", LINE_130 + "12\n", "", 6407, "\r\n\r\n"},
        // Only a read that fills the whole buffer without a line end is too long.
        TerminalCase{{"LineOf131EndedByCtrlD"}, "i", LINE_130 + "1\x04", i(1), 0, "\r\ndone\r\n"},
        // An error in a read discards what is typed and not yet read, so
        // that the shell does not take the rest of the line as a command.
        TerminalCase{
            {"LineTooLongLeavesNothingForTheShell"}, "i", std::string(132, 'a') + "touch x\n", "", 6407, "\r\n\r\n"},
        TerminalCase{{"LineTypedAheadDiscardedAfterAnError"}, "i", "abc\ntouch x\n", "", 6101, "\r\n"},
        TerminalCase{{"LineTypedAheadKeptAfterANormalEnd"}, "i", "1\ntouch x\n", i(1), 0, "\r\ndone\r\n", "touch x\n"}),
    caseName);

}  // namespace
