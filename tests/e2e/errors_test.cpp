// How a run ends: normally, on a run-time error, on a floating-point trap,
// and with standard streams that are closed or gone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/dialogue.h"
#include "support/messages.h"
#include "support/programs.h"

using namespace support;

namespace {

const std::string WRITE_3 = "write 10\nint 3\nend\n";

TEST(Lifetime, NormalRunWritesNothingAtStartOrEnd) {
    TempDir dir;
    Result r = run(driverRun(dir, ""));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(dir.exists("got.txt"));
}

TEST(Lifetime, RunTimeErrorStillWritesTheRecordsOfEarlierStatements) {
    TempDir dir;
    Result r = run(driverRun(dir, "open 10 * out.txt\n" + WRITE_3 + "write -34000\nchar line\nend\nwrite 77777\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "line\r\n");  // the end of the run finishes the console line after the report
    EXPECT_EQ(visible(r.err), visible(fReport(6314)));
    EXPECT_EQ(dir.read("out.txt"), RECORD_3);
}

TEST(Lifetime, SinglePrecisionOverflowTraps) {
    TempDir dir;
    Result r = run(driverRun(dir, "open 10 * out.txt\n" + WRITE_3 + "overflow\n" + WRITE_3));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(mReport(6104)));
    EXPECT_EQ(dir.read("out.txt"), RECORD_3);
}

// Each floating-point condition ends the run where the program's
// arithmetic raised it: nothing of the statement under way, or of any
// later one, is written; the records of earlier statements are. The
// suite also runs against a build that cannot trap, where the library
// finds the condition in the status flags at its next call: the bytes
// must be the same.
struct FloatingPointCase : NamedCase {
    std::string script;
    std::string input;
    int error;  // the M error
    std::string out;
    std::string file;
    std::string got;                // the values read
    std::string neverCreated = "";  // a file the run does not get to make
};

class FloatingPointCondition : public ::testing::TestWithParam<FloatingPointCase> {};

TEST_P(FloatingPointCondition, EndsTheRunThere) {
    const FloatingPointCase& c = GetParam();
    TempDir dir;
    Invocation request = driverRun(dir, "open 10 * out.txt\n" + c.script);
    request.input = c.input;
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(mReport(c.error)));
    EXPECT_EQ(visible(r.out), visible(c.out));
    EXPECT_EQ(dir.read("out.txt"), c.file);
    EXPECT_EQ(dir.exists("got.txt") ? dir.read("got.txt") : "", c.got);
    if (!c.neverCreated.empty()) {
        EXPECT_FALSE(dir.exists(c.neverCreated));
    }
}

const std::string SHOWN = "write -34000\nchar shown\nend\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatingPointCondition,
    ::testing::Values(
        FloatingPointCase{
            {"DivisionByZeroBetweenStatements"}, WRITE_3 + "divide\n" + WRITE_3, "", 6103, "", RECORD_3, ""},
        FloatingPointCase{{"InvalidBetweenStatements"}, WRITE_3 + "invalid\n" + WRITE_3, "", 6101, "", RECORD_3, ""},
        FloatingPointCase{{"OverflowBeforeTheEndOfAStatement"},
                          SHOWN + "write -34000\nchar lost\noverflow\nend\n",
                          "",
                          6104,
                          "shown\r\n",
                          "",
                          ""},
        FloatingPointCase{{"OverflowBetweenItems"}, "write 10\nint 3\noverflow\nint 4\nend\n", "", 6104, "", "", ""},
        FloatingPointCase{{"OverflowBetweenValuesRead"},
                          "read -33000\ngetint\noverflow\ngetint\nendread\n",
                          "1 2\n",
                          6104,
                          "",
                          "",
                          "i 1\n"},
        FloatingPointCase{{"OverflowBeforeAnInputStatement"},
                          SHOWN + "overflow\nread -33000\ngetint\nendread\n",
                          "1\n",
                          6104,
                          "shown\r\n",
                          "",
                          ""},
        FloatingPointCase{{"OverflowAfterTheLastStatement"}, WRITE_3 + "overflow\n", "", 6104, "", RECORD_3, ""},
        FloatingPointCase{
            {"OverflowThenInvalidReportsTheOverflow"}, WRITE_3 + "overflow\ninvalid\n", "", 6104, "", RECORD_3, ""},
        // Without traps, conditions raised since the last look are
        // reported in one order: overflow, then division by zero, then
        // invalid; with traps only the first is ever raised.
        FloatingPointCase{
            {"OverflowThenDivisionReportsTheOverflow"}, "overflow\ndivide\n" + SHOWN, "", 6104, "", "", ""},
        FloatingPointCase{{"DivisionThenInvalidReportsTheDivision"}, "divide\ninvalid\n" + SHOWN, "", 6103, "", "", ""},
        // The value read is taken after the condition: it is never stored.
        FloatingPointCase{{"OverflowBeforeARealValueIsTaken"},
                          "read -33000\noverflow\ngetreal\nendread\n",
                          "1.5\n",
                          6104,
                          "",
                          "",
                          ""},
        FloatingPointCase{
            {"OverflowBeforeAUnitIsOpened"}, "overflow\nopen 11 * x.dat\n", "", 6104, "", "", "", "x.dat"}),
    caseName);

// An open statement between the calls of another statement ends its own
// heading; an error of the statement around it is still reported under
// that statement's heading, whichever call raises it. A statement that
// cannot begin ends the run there, before the open makes its file.
struct OpenWithinCase : NamedCase {
    std::string script;
    std::string input;
    std::string err;
    bool fileMade;         // whether a.dat, the open's file, is there (and empty)
    std::string got = "";  // the values read
};

class OpenWithinAStatement : public ::testing::TestWithParam<OpenWithinCase> {};

TEST_P(OpenWithinAStatement, ReportsTheStatementAroundIt) {
    const OpenWithinCase& c = GetParam();
    TempDir dir;
    Invocation request = driverRun(dir, c.script);
    request.input = c.input;
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(c.err));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.exists("a.dat"), c.fileMade);
    if (c.fileMade) {
        EXPECT_EQ(dir.read("a.dat"), "");
    }
    EXPECT_EQ(dir.exists("got.txt") ? dir.read("got.txt") : "", c.got);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenWithinAStatement,
    ::testing::Values(
        // The console input unit takes no output statement.
        OpenWithinCase{{"OutputToTheInputUnit"}, "write -33000\nopen 10 * a.dat\nend\n", "", fReport(6314), false},
        OpenWithinCase{{"ValueRead"}, "read -33000\nopen 10 * a.dat\ngetint\nendread\n", "x", readReport(6101), true},
        // A full block without a line end: the end of the statement looks
        // for the line end past it and finds the end of input.
        OpenWithinCase{{"EndOfRead"},
                       "read -33000\ngetint\nopen 10 * a.dat\nendread\n",
                       "5 " + std::string(130, 'x'),
                       readReport(6501),
                       true,
                       "i 5\n"},
        OpenWithinCase{{"EndOfWrite"},
                       "format -34000 (Q)\nchar x\nopen 10 * a.dat\nend\n",
                       "",
                       fReport(6989, "WRITE", "CON"),
                       true}),
    caseName);

// A statement begun between the calls of another: each call's errors are
// those of its own statement, whichever is begun around it, and a unit no
// statement can take is named by none.
struct WithinCase : NamedCase {
    std::string script;
    std::string input;
    std::string err;
};

class StatementWithinAStatement : public ::testing::TestWithParam<WithinCase> {};

TEST_P(StatementWithinAStatement, ReportsTheStatementOfTheCall) {
    const WithinCase& c = GetParam();
    TempDir dir;
    Invocation request = driverRun(dir, c.script);
    request.input = c.input;
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(c.err));
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatementWithinAStatement,
    ::testing::Values(
        WithinCase{{"WriteWithinARead"},
                   "read -33000\nformat -34000 (Q)\nchar x\nend\n",
                   "5\n",
                   fReport(6989, "WRITE", "CON")},
        WithinCase{{"ReadWithinAWrite"}, "format -34000 (A)\nchar x\nread -33000\ngetint\n", "x\n", readReport(6101)},
        WithinCase{{"InputUnitWithinAWrite"}, "write -34000\nwrite -33000\n", "", fReport(6314)},
        WithinCase{{"NumberedUnitWithinARead"}, "read -33000\nread 10\n", "", fReport(6314)}),
    caseName);

// Each operation of the checked arithmetic raises what IEEE arithmetic
// raises, and only that, whichever way the run finds it: the trap, the
// flag at the next statement, or the check of the operation itself.
struct ArithmeticCase : NamedCase {
    std::string operation;  // a driver line: arith OP LEFT RIGHT, or store VALUE
    int error;              // the M error, 0 for none
};

class CheckedArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(CheckedArithmetic, RaisesWhatTheOperationRaises) {
    const ArithmeticCase& c = GetParam();
    TempDir dir;
    Result r = run(driverRun(dir, c.operation + "\n" + SHOWN));
    EXPECT_EQ(r.status, c.error ? 1 : 0);
    EXPECT_EQ(visible(r.err), visible(c.error ? mReport(c.error) : ""));
    EXPECT_EQ(r.out, c.error ? "" : "shown\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedArithmetic,
    ::testing::Values(ArithmeticCase{{"SumBeyondTheRange"}, "arith add 1e308 1e308", 6104},
                      ArithmeticCase{{"DifferenceBeyondTheRange"}, "arith sub -1e308 1e308", 6104},
                      ArithmeticCase{{"ProductBeyondTheRange"}, "arith mul 1e200 -1e200", 6104},
                      ArithmeticCase{{"QuotientBeyondTheRange"}, "arith div 1e300 1e-300", 6104},
                      ArithmeticCase{{"FiniteByZero"}, "arith div -2 0", 6103},
                      ArithmeticCase{{"ZeroByZero"}, "arith div 0 0", 6101},
                      ArithmeticCase{{"InfinityByInfinity"}, "arith div inf inf", 6101},
                      ArithmeticCase{{"InfinityLessInfinity"}, "arith sub inf inf", 6101},
                      ArithmeticCase{{"InfinityPlusMinusInfinity"}, "arith add inf -inf", 6101},
                      ArithmeticCase{{"ZeroTimesInfinity"}, "arith mul 0 inf", 6101},
                      ArithmeticCase{{"InfinityByZeroIsExact"}, "arith div inf 0", 0},
                      ArithmeticCase{{"InfinityPlusFiniteIsExact"}, "arith add inf 1", 0},
                      ArithmeticCase{{"QuietNaNGoesThrough"}, "arith mul nan 2", 0},
                      // On either side: an operand that is already NaN or
                      // infinite raises nothing.
                      ArithmeticCase{{"QuietNaNOnTheRightGoesThrough"}, "arith mul 2 nan", 0},
                      ArithmeticCase{{"FiniteByQuietNaNGoesThrough"}, "arith div 2 nan", 0},
                      ArithmeticCase{{"FinitePlusInfinityIsExact"}, "arith add 1 inf", 0},
                      ArithmeticCase{{"FiniteLessMinusInfinityIsExact"}, "arith sub 1 -inf", 0},
                      ArithmeticCase{{"FiniteTimesInfinityIsExact"}, "arith mul -2 inf", 0},
                      ArithmeticCase{
                          {"LargestSumInRange"}, "arith add 0x1.fffffffffffffp+1022 0x1.fffffffffffffp+1022", 0},
                      ArithmeticCase{{"UnderflowIsNoCondition"}, "arith mul 1e-200 1e-200", 0},
                      ArithmeticCase{{"StoreBeyondTheSingleRange"}, "store -3.5e38", 6104},
                      ArithmeticCase{{"StoreRoundedUpToInfinity"}, "store 3.4028235677973366e38", 6104},
                      ArithmeticCase{{"StoreRoundedDownToTheLargest"}, "store 3.4028235677973362e38", 0},
                      ArithmeticCase{{"StoreOfAnInfinity"}, "store -inf", 0},
                      ArithmeticCase{{"StoreTooSmallIsNoCondition"}, "store 1e-50", 0}),
    caseName);

// Where the processor traps, and where the checked arithmetic looks at
// each operation, the first condition raised ends the run at once,
// whatever is raised after it; a build that finds them in the status flags
// (VARNELO_CONDITION_WATCH=STATUS_FLAGS) finds both at the next statement
// and reports by their order.
TEST(FloatingPointTraps, FirstConditionRaisedIsReportedWhereTheProcessorTraps) {
    const bool trapping = suiteWatch() != "STATUS_FLAGS";
    TempDir dir;
    Result r = run(driverRun(dir, "divide\noverflow\n" + SHOWN));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(mReport(trapping ? 6103 : 6104)));
    EXPECT_EQ(r.out, "");
}

// Each suite runs the build it names. The driver shows it by what only
// that build does with arithmetic outside the checked operations: a
// division by zero, then an overflow. The trap stops at the first; the
// flags find both at the next statement and report the overflow; where
// only the checked operations look, neither is reported and the run goes
// on.
TEST(ConditionWatch, DriverIsOfTheBuildTheSuiteNames) {
    const std::string watch = suiteWatch();
    TempDir dir;
    Result r = run(driverRun(dir, "plain div 1 0\nplain mul 1e300 1e300\n" + SHOWN));
    if (watch == "OPERATION_CHECKS") {
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(visible(r.err), "");
        EXPECT_EQ(r.out, "shown\r\n");
    } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(visible(r.err), visible(mReport(watch == "STATUS_FLAGS" ? 6104 : 6103)));
        EXPECT_EQ(r.out, "");
    }
}

// The programs the suite runs are the build it names (a build's own
// bytes tell it).
TEST(ConditionWatch, ProgramsAreOfTheBuildTheSuiteNames) {
    expectTheBuildOfTheSuitesWatch(VARNELO_1, {TRAPS_VARNELO_1, STATUS_FLAGS_VARNELO_1, OPERATION_CHECKS_VARNELO_1});
    expectTheBuildOfTheSuitesWatch(VARNELO_2, {TRAPS_VARNELO_2, STATUS_FLAGS_VARNELO_2, OPERATION_CHECKS_VARNELO_2});
}

// With every standard stream closed, the console output and the report
// go nowhere, and the file still receives its records.
struct ClosedStreamsCase : NamedCase {
    std::string script;  // after the open and one record to unit 10
    int status;
};

class ClosedStandardStreams : public ::testing::TestWithParam<ClosedStreamsCase> {};

TEST_P(ClosedStandardStreams, FileStillWritten) {
    TempDir dir;
    Invocation request = driverRun(dir, "open 10 * out.txt\n" + WRITE_3 + GetParam().script);
    request.inputKind = Input::CLOSED;
    request.outputKind = Output::CLOSED;
    request.errorsKind = Errors::CLOSED;
    Result r = run(request);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(dir.read("out.txt"), RECORD_3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedStandardStreams,
                         ::testing::Values(ClosedStreamsCase{{"NormalRun"}, "write -34000\nchar lost\nend\n", 0},
                                           ClosedStreamsCase{{"AnError"}, "write 77777\n", 1}),
                         caseName);

TEST(Lifetime, StandardOutputWhoseReaderHasGone) {
    TempDir dir;
    std::string script = "open 10 * out.txt\n";
    for (int i = 0; i < 3; ++i) script += "write -34000\nchar gone\nend\n" + WRITE_3;
    Invocation request = driverRun(dir, script);
    request.outputKind = Output::READER_GONE;
    Result r = run(request);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("out.txt"), RECORD_3 + RECORD_3 + RECORD_3);
}

// A standard output that refuses the bytes, or has no room for them,
// ends the run at the first console record, before any divisor.
struct RefusingOutputCase : NamedCase {
    void (*set)(Invocation& request);
    int error;
    std::string shown = "";  // what reached standard output
};

class StandardOutputThatFails : public ::testing::TestWithParam<RefusingOutputCase> {};

TEST_P(StandardOutputThatFails, EndsTheRunAtTheFirstRecord) {
    TempDir dir;
    Invocation request = programRun(VARNELO_2, dir, Input::PIPE, "27\n");
    GetParam().set(request);
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(fReport(GetParam().error, "WRITE", "CON")));
    EXPECT_EQ(visible(r.out), visible(GetParam().shown));
    EXPECT_EQ(dir.read("delioci.dat"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Lifetime, StandardOutputThatFails,
    ::testing::Values(RefusingOutputCase{{"OpenedOnlyForReading"},
                                         [](Invocation& request) { request.outputKind = Output::READ_ONLY; },
                                         6421},
                      RefusingOutputCase{{"OnAFullDevice"},
                                         [](Invocation& request) { request.outputKind = Output::FULL_DEVICE; },
                                         6422},
                      // The limit is met within the first record, which
                      // the process's file-size limit cuts short there;
                      // the rest of it finds the file full.
                      RefusingOutputCase{{"ToAFileAtTheFileSizeLimit"},
                                         [](Invocation& request) {
                                             request.outputKind = Output::FILE;
                                             request.fileSizeLimit = 1;
                                         },
                                         6422,
                                         DIVISOR_PROMPT.substr(0, 1)}),
    caseName);

}  // namespace
