// The programs written with the typed interface (textio.hpp) end to end,
// each against its twin written with the statement calls of textio.h
// (tests/typed/): run on the same input, the typed program must give
// every byte of standard output, standard error and its data file, and
// the exit status, of its twin; and where a row gives them, the bytes it
// gives. The examples' rows are first the cases of their folders in
// tests/packaging, which the examples built outside the tree must pass
// too. The suite runs again against every build of the programs, as the
// other end-to-end suites do, so that each floating-point condition is
// found by the trap, by the status flags and by the checked arithmetic,
// and on each target; the typed programs must report each of them as
// their twins do, at the same point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <vector>

#include "support/messages.h"
#include "support/programs.h"

using namespace support;

namespace {

// A program of typed/, or the build of it the environment names (another
// target's, or one that cannot trap).
std::string typedProgram(const char* variable, const char* built) {
    const char* given = std::getenv(variable);
    return given && *given ? given : built;
}

// A program written with the typed interface, its twin, and the data file
// both write.
struct Pair {
    std::string typed;
    std::string twin;
    std::string file;
};

const Pair TOTAL{typedProgram("EXAMPLE_TOTAL", EXAMPLE_TOTAL_PATH), typedProgram("TWIN_TOTAL", TWIN_TOTAL_PATH),
                 "total.dat"};
const Pair RECEIPT{typedProgram("EXAMPLE_RECEIPT", EXAMPLE_RECEIPT_PATH),
                   typedProgram("TWIN_RECEIPT", TWIN_RECEIPT_PATH), "receipt.dat"};
const Pair ITEMS{typedProgram("TYPED_ITEMS", TYPED_ITEMS_PATH), typedProgram("TWIN_ITEMS", TWIN_ITEMS_PATH),
                 "items.dat"};

// What a run gives with its standard input redirected.
struct Expected {
    std::string out;
    std::string err;
    std::string file;  // the data file, empty when the run left none
    int status;
};

struct TypedCase : NamedCase {
    const Pair* pair;
    std::string input;
    std::optional<Expected> expected;
};

// At a terminal Ctrl+D is typed after the input, as the end of a pipe or
// a file: a run that asks for more than the row gives meets the end of
// input there too, and is not left waiting.
Invocation typedRun(const std::string& program, const TypedCase& c, const TempDir& dir, Input kind) {
    return programRun(program, dir, kind, kind == Input::TERMINAL ? c.input + "\x04" : c.input);
}

std::string fileOf(const TempDir& dir, const std::string& name) { return dir.exists(name) ? dir.read(name) : ""; }

// The names of the files a run left in its directory.
std::vector<std::string> namesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the typed program and its twin on the row's input and compares
// them, and the typed program with the row's bytes where it gives them
// (with its standard input redirected).
void expectTheTwinsBytes(const TypedCase& c, Input kind) {
    TempDir typedDir, twinDir;
    const Result typed = run(typedRun(c.pair->typed, c, typedDir, kind));
    const Result twin = run(typedRun(c.pair->twin, c, twinDir, kind));
    EXPECT_EQ(typed.status, twin.status);
    EXPECT_EQ(visible(typed.out), visible(twin.out));
    EXPECT_EQ(visible(typed.err), visible(twin.err));
    EXPECT_EQ(namesIn(typedDir), namesIn(twinDir));
    EXPECT_EQ(visible(fileOf(typedDir, c.pair->file)), visible(fileOf(twinDir, c.pair->file)));
    if (!c.expected || kind == Input::TERMINAL) return;
    EXPECT_EQ(typed.status, c.expected->status);
    EXPECT_EQ(visible(typed.out), visible(c.expected->out));
    EXPECT_EQ(visible(typed.err), visible(c.expected->err));
    EXPECT_EQ(visible(fileOf(typedDir, c.pair->file)), visible(c.expected->file));
}

class TypedAndTwin : public ::testing::TestWithParam<std::tuple<TypedCase, Input>> {};

TEST_P(TypedAndTwin, SameBytes) {
    const auto& [c, kind] = GetParam();
    expectTheTwinsBytes(c, kind);
}

// A folder's name as a row's: bad_count is FolderBadCount.
const char* caseNameOf(const std::string& folder) {
    static std::deque<std::string> names;
    std::string name;
    bool upper = true;
    for (char ch : folder) {
        if (ch == '_') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
    }
    return names.emplace_back("Folder" + name).c_str();
}

// The cases of an example's folder (tests/packaging/<example>_cases), a
// folder each: input, stdout, stderr, status and the data file.
std::vector<TypedCase> folderCases(const Pair& pair, const char* example) {
    std::vector<std::filesystem::path> folders;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(PACKAGING_CASES) + "/" + example + "_cases"))
        if (entry.is_directory()) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    std::vector<TypedCase> cases;
    for (const auto& folder : folders) {
        const std::string input = bytesOf(folder / "input");
        Expected expected{bytesOf(folder / "stdout"), bytesOf(folder / "stderr"), bytesOf(folder / pair.file),
                          std::stoi(bytesOf(folder / "status"))};
        cases.push_back(TypedCase{{caseNameOf(folder.filename().string())}, &pair, input, expected});
    }
    return cases;
}

std::vector<TypedCase> withFolderCases(const Pair& pair, const char* example, std::initializer_list<TypedCase> rows) {
    std::vector<TypedCase> cases = folderCases(pair, example);
    cases.insert(cases.end(), rows);
    return cases;
}

// What a run that failed at its first statement of console input shows:
// the prompt, its line ended at the end of the run.
Expected failedAfterPrompt(const std::string& prompt, const std::string& report) {
    return {prompt + "\r\n", report, "", 1};
}

const std::string TOTAL_PROMPT = "number of pieces and price of one?";
const std::string RECEIPT_PROMPT = "three prices?";

// The total's records in its file, and on the console after their line
// control: the count list-directed, the total in F10.2.
Expected totalOf(std::int32_t count, const std::string& total) {
    const std::string digits = std::to_string(count);
    const std::string pieces = std::string(11 - digits.size(), ' ') + digits;
    const std::string records = " pieces:" + pieces + "\r\n total:" + total + "\r\n";
    return {TOTAL_PROMPT + "\r\npieces:" + pieces + "\r\ntotal:" + total + "\r\n", "", records, 0};
}

const std::vector<TypedCase> TOTALS = withFolderCases(
    TOTAL, "total",
    {
        TypedCase{{"OverflowNegative"}, &TOTAL, "2 -3e38\n", failedAfterPrompt(TOTAL_PROMPT, mReport(6104))},
        // The largest count, 2^31 once a single, by 2e29 is beyond the range.
        TypedCase{
            {"OverflowOfTheLargestCount"}, &TOTAL, "2147483647 2e29\n", failedAfterPrompt(TOTAL_PROMPT, mReport(6104))},
        TypedCase{{"LargestCountInRange"}, &TOTAL, "2147483647 1e-8\n", totalOf(2147483647, "     21.47")},
        TypedCase{{"TotalTooWideForItsField"}, &TOTAL, "2 3e37\n", totalOf(2, "**********")},
        TypedCase{{"NullValuesLeaveZeros"}, &TOTAL, ",,\n", totalOf(0, "       .00")},
        TypedCase{{"ZeroCountOfTheLargestPrice"}, &TOTAL, "0 3.4e38\n", totalOf(0, "       .00")},
        TypedCase{{"NegativeCount"}, &TOTAL, "-4 0.125\n", totalOf(-4, "      -.50")},
        TypedCase{{"BadPrice"}, &TOTAL, "3 x\n", failedAfterPrompt(TOTAL_PROMPT, readReport(6103))},
        TypedCase{{"CountOutOfRange"}, &TOTAL, "2147483648 1\n", failedAfterPrompt(TOTAL_PROMPT, readReport(6100))},
        TypedCase{{"PriceOutOfRange"}, &TOTAL, "1 1e39\n", failedAfterPrompt(TOTAL_PROMPT, readReport(6104))},
        TypedCase{{"EmptyInput"}, &TOTAL, "", failedAfterPrompt(TOTAL_PROMPT, readReport(6501))},
        TypedCase{{"EndOfInputAfterTheCount"}, &TOTAL, "3\n", failedAfterPrompt(TOTAL_PROMPT, readReport(6501))},
    });

// The receipt's records in its file, and on the console after their line
// control.
Expected receiptOf(std::initializer_list<std::string> prices, const std::string& sum) {
    std::string records;
    std::string console = RECEIPT_PROMPT + "\r\n";
    bool first = true;
    for (const std::string& price : prices) {
        const std::string record = (first ? " prices:" : "") + price;
        records += record + "\r\n";
        console += record.substr(1) + "\r\n";
        first = false;
    }
    records += " sum   " + sum + "\r\n";
    console += "sum   " + sum + "\r\n";
    return {console, "", records, 0};
}

const std::vector<TypedCase> RECEIPTS = withFolderCases(
    RECEIPT, "receipt",
    {
        TypedCase{
            {"SumOverflowsNegative"}, &RECEIPT, "-3e38 -3e38 0\n", failedAfterPrompt(RECEIPT_PROMPT, mReport(6104))},
        // Only the last addition leaves the single range.
        TypedCase{
            {"LastAdditionOverflows"}, &RECEIPT, "3e38 0 1e38\n", failedAfterPrompt(RECEIPT_PROMPT, mReport(6104))},
        TypedCase{{"SumTooWideForItsField"},
                  &RECEIPT,
                  "3e38 0 0\n",
                  receiptOf({"**********", "       .00", "       .00"}, "**********")},
        // 16777217 is no single: a sum rounded after the first addition
        // would lose the 1.
        TypedCase{{"SumRoundedOnceFromDouble"},
                  &RECEIPT,
                  "16777216 1 -16777216\n",
                  receiptOf({"**********", "      1.00", "**********"}, "      1.00")},
        TypedCase{{"SlashLeavesZeros"},
                  &RECEIPT,
                  "1 /\n",
                  receiptOf({"      1.00", "       .00", "       .00"}, "      1.00")},
        TypedCase{{"OneValueALine"},
                  &RECEIPT,
                  "1\n2\n3\n",
                  receiptOf({"      1.00", "      2.00", "      3.00"}, "      6.00")},
        TypedCase{{"PriceOutOfRange"}, &RECEIPT, "1 -1e39 0\n", failedAfterPrompt(RECEIPT_PROMPT, readReport(6104))},
        TypedCase{{"EndOfInputAfterTwoPrices"}, &RECEIPT, "1 2\n", failedAfterPrompt(RECEIPT_PROMPT, readReport(6501))},
    });

// The items program: its console shows "code?" before each code it reads;
// each group writes the same records to the console, after their line
// control, and to "items.dat".
const std::string CODE = "code?\r\n";

// A run of groups: each given by its records as in the file, a blank
// first, or by console bytes alone (a prompt) with no records.
struct Step {
    std::string console;
    std::vector<std::string> records;
};

Step prompt() { return {CODE, {}}; }
Step records(const std::vector<std::string>& lines) { return {"", lines}; }

Expected itemsRun(std::initializer_list<Step> steps, const std::string& err = "", int status = 0) {
    Expected expected{"", err, "", status};
    for (const Step& step : steps) {
        expected.out += step.console;
        for (const std::string& record : step.records) {
            expected.out += record.substr(1) + "\r\n";
            expected.file += record + "\r\n";
        }
    }
    return expected;
}

// Each group's records, as in the file.
const std::vector<std::string> TEXTS = {" literalpointerwritablecutfull", std::string(" in\0sideviewtemporary", 21)};
const std::vector<std::string> INTEGERS = {"        -128         127           0         255      -32768       32767",
                                           "           0       65535 -2147483648  2147483647           7"};
const std::vector<std::string> REALS = {"   2.500    .100   -.100    .250",
                                        "        1.000  2097153.000         .750         .750", "    .0    .0"};
const std::vector<std::string> FORMATTED = {" net:   12.50 tax:   1.000 gross:    13.50",
                                            std::string(" count \xf9\xff\xff\xff label  \xc8\0\0\0", 23),
                                            " values:   1.25",
                                            "  12.50",
                                            " -12.50",
                                            "   3.13",
                                            " no items   at all"};
const std::vector<std::string> COMPOUND = {
    " 16777220.000        1.000        3.000         .750        2.250        1.125", " equalbelowat leastdiffer"};

const TypedCase ITEM_CASES[] = {
    TypedCase{{"Texts"}, &ITEMS, "1\n0\n", itemsRun({prompt(), records(TEXTS), prompt()})},
    TypedCase{{"Integers"}, &ITEMS, "2\n0\n", itemsRun({prompt(), records(INTEGERS), prompt()})},
    TypedCase{{"Reals"}, &ITEMS, "3\n0\n", itemsRun({prompt(), records(REALS), prompt()})},
    TypedCase{{"Formatted"}, &ITEMS, "4\n0\n", itemsRun({prompt(), records(FORMATTED), prompt()})},
    TypedCase{{"RunTimeFormat"},
              &ITEMS,
              "5\n0\n0\n",
              itemsRun({prompt(), records({" run time:  1.500    .1    .2"}), prompt()})},
    TypedCase{{"RunTimeFormatReverts"},
              &ITEMS,
              "5\n1\n0\n",
              itemsRun({prompt(), records({" pairs:  1.50   .13", "   .19"}), prompt()})},
    // Reals under A: their four bytes, least significant first.
    TypedCase{{"RunTimeFormatOfRealsUnderA"},
              &ITEMS,
              "5\n3\n0\n",
              itemsRun({prompt(),
                        records({std::string(" text?\0\0\xc0\x3f", 10), std::string(" text?\0\0\0\x3e", 10),
                                 std::string(" text?\0\0\x40\x3e", 10)}),
                        prompt()})},
    TypedCase{{"RunTimeFormatRefused"}, &ITEMS, "5\n2\n", itemsRun({prompt()}, fReport(6987, "WRITE", "CON"), 1)},
    // The format is its view's bytes, which end before its last parenthesis.
    TypedCase{
        {"RunTimeFormatIsItsViewAlone"}, &ITEMS, "5\n4\n", itemsRun({prompt()}, fReport(6988, "WRITE", "CON"), 1)},
    TypedCase{{"Reading"},
              &ITEMS,
              "6\n12 2.5 0.125\n0\n",
              itemsRun({prompt(), records({" read:         12", "   2.5000    .1250"}), prompt()})},
    TypedCase{{"ReadingNullValues"},
              &ITEMS,
              "6\n12 2.5 0.125\n6\n,,,\n6\n7,,0.5\n0\n",
              itemsRun({prompt(), records({" read:         12", "   2.5000    .1250"}), prompt(),
                        records({" read:         12", "   2.5000    .1250"}), prompt(),
                        records({" read:          7", "   2.5000    .5000"}), prompt()})},
    TypedCase{{"ReadingSlashKeepsAll"},
              &ITEMS,
              "6\n/\n0\n",
              itemsRun({prompt(), records({" read:         -1", "  -1.5000  -2.2500"}), prompt()})},
    TypedCase{{"ReadingBadInteger"}, &ITEMS, "6\nx\n", itemsRun({prompt()}, readReport(6101), 1)},
    TypedCase{{"ReadingBadReal"}, &ITEMS, "6\n1 2 x\n", itemsRun({prompt()}, readReport(6103), 1)},
    TypedCase{{"ReadingRealOutOfRange"}, &ITEMS, "6\n1 2 3e39\n", itemsRun({prompt()}, readReport(6104), 1)},
    TypedCase{{"CompoundAssignments"}, &ITEMS, "7\n0\n", itemsRun({prompt(), records(COMPOUND), prompt()})},
    TypedCase{{"Quotient"}, &ITEMS, "8\n1 8\n0\n", itemsRun({prompt(), records({" quotient:     .125"}), prompt()})},
    TypedCase{{"DivisionByZero"}, &ITEMS, "8\n1 0\n", itemsRun({prompt()}, mReport(6103), 1)},
    TypedCase{{"DivisionByZeroAfterRecords"},
              &ITEMS,
              "2\n8\n-1 0\n",
              itemsRun({prompt(), records(INTEGERS), prompt()}, mReport(6103), 1)},
    TypedCase{{"ZeroByZero"}, &ITEMS, "8\n0 0\n", itemsRun({prompt()}, mReport(6101), 1)},
    TypedCase{{"QuotientOverflows"}, &ITEMS, "8\n3e38 1e-38\n", itemsRun({prompt()}, mReport(6104), 1)},
    TypedCase{{"Product"}, &ITEMS, "9\n1.5 -2\n0\n", itemsRun({prompt(), records({" product:   -3.000"}), prompt()})},
    // Stored as it is transferred: the statement under way ends there.
    TypedCase{{"ProductOverflowsInTheStatement"},
              &ITEMS,
              "3\n9\n3e38 2\n",
              itemsRun({prompt(), records(REALS), prompt()}, mReport(6104), 1)},
    TypedCase{{"Power"}, &ITEMS, "10\n2\n0\n", itemsRun({prompt(), records({" power:       512.0"}), prompt()})},
    // The eighth product, 1e315, is beyond the double range itself.
    TypedCase{{"PowerOverflowsBeforeItIsStored"}, &ITEMS, "10\n1e35\n", itemsRun({prompt()}, mReport(6104), 1)},
    TypedCase{{"PowerOverflowsAsItIsStored"}, &ITEMS, "10\n1e5\n", itemsRun({prompt()}, mReport(6104), 1)},
    TypedCase{{"Square"}, &ITEMS, "11\n1.5\n0\n", itemsRun({prompt(), records({" square:    2.250"}), prompt()})},
    TypedCase{{"SquareOverflows"}, &ITEMS, "11\n-3e38\n", itemsRun({prompt()}, mReport(6104), 1)},
    TypedCase{{"SumOfPowers"}, &ITEMS, "13\n2 3\n0\n", itemsRun({prompt(), records({" sum:      6817.0"}), prompt()})},
    // Each eighth power is below the largest double, their sum beyond it.
    TypedCase{{"SumOfPowersOverflows"}, &ITEMS, "13\n3.4e38 3.4e38\n", itemsRun({prompt()}, mReport(6104), 1)},
    TypedCase{{"DifferenceOfPowers"},
              &ITEMS,
              "14\n2 3\n0\n",
              itemsRun({prompt(), records({" difference:     -6817.0"}), prompt()})},
    TypedCase{{"DifferenceOfPowersOverflows"}, &ITEMS, "14\n3.4e38 -3.4e38\n", itemsRun({prompt()}, mReport(6104), 1)},
    TypedCase{{"Quotients"},
              &ITEMS,
              "15\n1 4 1 8\n0\n",
              itemsRun({prompt(), records({" quotients:    .250    .125"}), prompt()})},
    TypedCase{{"SecondQuotientByZero"}, &ITEMS, "15\n1 4 1 0\n", itemsRun({prompt()}, mReport(6103), 1)},
    TypedCase{
        {"SumOfQuotients"}, &ITEMS, "16\n1 4 1 8\n0\n", itemsRun({prompt(), records({" sum:    .375"}), prompt()})},
    TypedCase{{"SumOfQuotientsBothRaise"}, &ITEMS, "16\n1 0 0 0\n", itemsRun({prompt()}, mReport(6103), 1)},
    TypedCase{{"FirstQuotientZeroByZero"}, &ITEMS, "15\n0 0 1 1\n", itemsRun({prompt()}, mReport(6101), 1)},
    TypedCase{
        {"QuotientsCompared"}, &ITEMS, "12\n1 8 1 2\n0\n", itemsRun({prompt(), records({" quotientbelow"}), prompt()})},
    TypedCase{{"QuotientsComparedBothRaise"}, &ITEMS, "12\n1 0 0 0\n", itemsRun({prompt()}, mReport(6103), 1)},
    TypedCase{{"NoSuchCode"}, &ITEMS, "99\n0\n", itemsRun({prompt(), {"no such code:         99\r\n", {}}, prompt()})},
    TypedCase{{"NullCodeEnds"}, &ITEMS, ",\n", itemsRun({prompt()})},
    TypedCase{{"BadCode"}, &ITEMS, "1x\n", itemsRun({prompt()}, readReport(6101), 1)},
    TypedCase{{"EndOfInput"}, &ITEMS, "1\n", itemsRun({prompt(), records(TEXTS), prompt()}, readReport(6501), 1)},
    TypedCase{{"EveryGroup"},
              &ITEMS,
              "1\n2\n3\n4\n5\n1\n6\n12 2.5 0.125\n7\n8\n1 8\n9\n1.5 -2\n10\n2\n11\n1.5\n0\n",
              itemsRun({prompt(), records(TEXTS),
                        prompt(), records(INTEGERS),
                        prompt(), records(REALS),
                        prompt(), records(FORMATTED),
                        prompt(), records({" pairs:  1.50   .13", "   .19"}),
                        prompt(), records({" read:         12", "   2.5000    .1250"}),
                        prompt(), records(COMPOUND),
                        prompt(), records({" quotient:     .125"}),
                        prompt(), records({" product:   -3.000"}),
                        prompt(), records({" power:       512.0"}),
                        prompt(), records({" square:    2.250"}),
                        prompt()})},
};

const auto KINDS = ::testing::Values(Input::PIPE, Input::FILE, Input::TERMINAL);

INSTANTIATE_TEST_SUITE_P(Total, TypedAndTwin, ::testing::Combine(::testing::ValuesIn(TOTALS), KINDS), caseAndInputName);
INSTANTIATE_TEST_SUITE_P(Receipt, TypedAndTwin, ::testing::Combine(::testing::ValuesIn(RECEIPTS), KINDS),
                         caseAndInputName);
INSTANTIATE_TEST_SUITE_P(Items, TypedAndTwin, ::testing::Combine(::testing::ValuesIn(ITEM_CASES), KINDS),
                         caseAndInputName);

// Two items of one statement that each raise a condition. The twin forms
// them from the left, as they are written: the trap and the checks report
// the first, the division by zero, and so do the flags, which cannot tell
// the order and report a division by zero before an invalid operation.
// The items of a typed statement are the arguments of one call, which
// the compiler may form in any order (GCC the last first, clang the
// first): an expression of Reals is formed only as its item is
// transferred, so the first that raises is the first of the statement,
// with every compiler, as in the twin.
TEST(TypedPrograms, ItemsThatRaiseAreFormedFromTheLeft) {
    const TypedCase c{{"TwoQuotientsThatRaise"}, &ITEMS, "15\n1 0 0 0\n", itemsRun({prompt()}, mReport(6103), 1)};
    for (Input kind : {Input::PIPE, Input::TERMINAL}) expectTheTwinsBytes(c, kind);
}

// Every folder of cases is a row: none is lost to a path or a name.
TEST(TypedPrograms, EveryCaseFolderIsARow) {
    for (const auto& [example, rows] : {std::pair{"total", &TOTALS}, std::pair{"receipt", &RECEIPTS}}) {
        std::size_t folders = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(PACKAGING_CASES) + "/" + example + "_cases"))
            folders += entry.is_directory();
        std::size_t fromFolders = 0;
        for (const TypedCase& c : *rows) fromFolders += std::string(c.name).starts_with("Folder");
        EXPECT_GT(folders, 2u) << example;
        EXPECT_EQ(fromFolders, folders) << example;
    }
}

// The programs the suite runs are the build it names.
TEST(TypedPrograms, ProgramsAreOfTheBuildTheSuiteNames) {
    expectTheBuildOfTheSuitesWatch(
        TOTAL.typed, {EXAMPLE_TOTAL_PATH, EXAMPLE_TOTAL_PATH_WITHOUT_TRAPS, EXAMPLE_TOTAL_PATH_WITHOUT_FLAGS});
    expectTheBuildOfTheSuitesWatch(TOTAL.twin,
                                   {TWIN_TOTAL_PATH, TWIN_TOTAL_PATH_WITHOUT_TRAPS, TWIN_TOTAL_PATH_WITHOUT_FLAGS});
    expectTheBuildOfTheSuitesWatch(
        RECEIPT.typed, {EXAMPLE_RECEIPT_PATH, EXAMPLE_RECEIPT_PATH_WITHOUT_TRAPS, EXAMPLE_RECEIPT_PATH_WITHOUT_FLAGS});
    expectTheBuildOfTheSuitesWatch(
        RECEIPT.twin, {TWIN_RECEIPT_PATH, TWIN_RECEIPT_PATH_WITHOUT_TRAPS, TWIN_RECEIPT_PATH_WITHOUT_FLAGS});
    expectTheBuildOfTheSuitesWatch(ITEMS.typed,
                                   {TYPED_ITEMS_PATH, TYPED_ITEMS_PATH_WITHOUT_TRAPS, TYPED_ITEMS_PATH_WITHOUT_FLAGS});
    expectTheBuildOfTheSuitesWatch(ITEMS.twin,
                                   {TWIN_ITEMS_PATH, TWIN_ITEMS_PATH_WITHOUT_TRAPS, TWIN_ITEMS_PATH_WITHOUT_FLAGS});
}

}  // namespace
