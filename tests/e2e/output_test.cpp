// List-directed layout, console line control and file framing, seen as
// the bytes a run leaves on standard output and in the file.
#include <gtest/gtest.h>

#include "support/messages.h"
#include "support/programs.h"

using namespace support;

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

struct LayoutCase : NamedCase {
    std::string items;    // driver lines between "write 10" and "end"
    std::string records;  // what the file holds afterwards
};

class ListLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ListLayout, FileHoldsTheRecords) {
    TempDir dir;
    Result r = run(driverRun(dir, "open 10 * out.txt\nwrite 10\n" + GetParam().items + "end\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(visible(dir.read("out.txt")), visible(GetParam().records));
}

const std::string x75(75, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, ListLayout,
    ::testing::Values(
        LayoutCase{{"Three"}, "int 3\n", blanks(11) + "3\r\n"},
        LayoutCase{{"TwentySeven"}, "int 27\n", blanks(10) + "27\r\n"},
        LayoutCase{{"MinusSix"}, "int -6\n", blanks(10) + "-6\r\n"},
        LayoutCase{{"Zero"}, "int 0\n", blanks(11) + "0\r\n"},
        LayoutCase{{"Largest"}, "int 2147483647\n", blanks(2) + "2147483647\r\n"},
        LayoutCase{{"Smallest"}, "int -2147483648\n", " -2147483648\r\n"},
        LayoutCase{{"IntegersShareARecord"},
                   "int 3\nint 27\nint -6\n",
                   blanks(11) + "3" + blanks(10) + "27" + blanks(10) + "-6\r\n"},
        LayoutCase{{"NoSeparatorAfterCharacter"}, "char ab\nint 5\n", " ab" + blanks(10) + "5\r\n"},
        LayoutCase{{"CharacterClearsSeparator"}, "int 5\nchar ab\nint 7\n", blanks(11) + "5ab" + blanks(10) + "7\r\n"},
        LayoutCase{{"SeventhIntegerStartsARecord"},
                   "int 1\nint 1\nint 1\nint 1\nint 1\nint 1\nint 1\n",
                   blanks(11) + "1" + (blanks(11) + "1") + (blanks(11) + "1") + (blanks(11) + "1") +
                       (blanks(11) + "1") + (blanks(11) + "1") + "\r\n" + blanks(11) + "1\r\n"},
        LayoutCase{{"Character78"}, "fill 78 a\n", " " + std::string(78, 'a') + "\r\n"},
        LayoutCase{{"Character79"}, "fill 79 a\n", " " + std::string(79, 'a') + "\r\n \r\n"},
        LayoutCase{{"Character80"}, "fill 80 a\n", " " + std::string(79, 'a') + "\r\n a\r\n"},
        LayoutCase{
            {"Character150"}, "fill 150 a\n", " " + std::string(79, 'a') + "\r\n " + std::string(71, 'a') + "\r\n"},
        LayoutCase{{"IntegerAfterLongCharacter"}, "fill 75 x\nint -2147483648\n", " " + x75 + "\r\n-2147483648\r\n"},
        // An integer stays on the record only when fewer columns than what is left.
        LayoutCase{
            {"IntegerWithAColumnToSpare"}, "fill 67 x\nint 5\n", " " + std::string(67, 'x') + blanks(10) + "5\r\n"},
        LayoutCase{{"IntegerAsWideAsWhatIsLeft"},
                   "fill 68 x\nint 5\n",
                   " " + std::string(68, 'x') + "\r\n" + blanks(10) + "5\r\n"},
        LayoutCase{{"EmptyCharacter"}, "char \n", " \r\n"}, LayoutCase{{"NegativeLength"}, "charn -5 abc\n", " \r\n"},
        LayoutCase{{"NoItems"}, "", " \r\n"},
        // A statement begun again drops the items of the one abandoned.
        LayoutCase{{"BegunAgainDropsTheItemsBefore"}, "char a\nint 1\nwrite 10\nchar b\n", " b\r\n"},
        LayoutCase{{"BytesUnchanged"}, "char a\\nb\\rc\\x00\\xff\n", std::string(" a\nb\rc\0\xff\r\n", 10)}),
    caseName);

// The first character of a console record selects the advance written in
// front of the rest; the advance ending a line waits for the next event.
struct AdvanceCase : NamedCase {
    std::string records;  // one "char" line per record, each its own statement
    std::string console;
};

class ConsoleAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(ConsoleAdvance, StandardOutputReceives) {
    TempDir dir;
    std::string script;
    const std::string& records = GetParam().records;
    for (std::size_t start = 0;;) {
        std::size_t end = records.find('|', start);
        script += "format -34000 ('" + records.substr(start, end - start) + "')\nend\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    Result r = run(driverRun(dir, script));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(visible(r.out), visible(GetParam().console));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleAdvance,
                         ::testing::Values(AdvanceCase{{"BlankFirst"}, " a", "a\r\n"},
                                           AdvanceCase{{"BlankAfterRecord"}, " a| b", "a\r\nb\r\n"},
                                           AdvanceCase{{"ZeroFirst"}, "0a", "\r\na\r\n"},
                                           AdvanceCase{{"ZeroAfterRecord"}, " a|0b", "a\r\n\r\nb\r\n"},
                                           AdvanceCase{{"OneFirst"}, "1a", "\r\n\f\r \ra\r\n"},
                                           AdvanceCase{{"OneAfterRecord"}, " a|1b", "a\r\n\f\r \rb\r\n"},
                                           AdvanceCase{{"PlusFirst"}, "+a", "\ra\r\n"},
                                           AdvanceCase{{"PlusAfterRecord"}, " a|+b", "a\rb\r\n"},
                                           AdvanceCase{{"OtherCharacter"}, "xa|-b", "a\r\nb\r\n"},
                                           AdvanceCase{{"EmptyRecord"}, " a|", "a\r\n\r\n"}),
                         caseName);

TEST(ConsoleOutput, ListDirectedRecordShowsItsTextOnALineOfItsOwn) {
    TempDir dir;
    Result r = run(driverRun(dir, "write -34000\nchar sume su jednake\nend\nwrite -34000\nint 5\nend\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(visible(r.out), visible("sume su jednake\r\n" + blanks(10) + "5\r\n"));
}

// A record far longer than the pipe is written on where each short write
// stopped, however the full pipe takes it.
TEST(ConsoleOutput, LongRecordToAFullNonBlockingPipe) {
    TempDir dir;
    Invocation request = driverRun(dir, "format -34000 (2A)\nfill 70000 a\nfill 70000 b\nend\n");
    request.outputKind = Output::FULL_NON_BLOCKING;
    Result r = run(request);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out == std::string(69999, 'a') + std::string(70000, 'b') + "\r\n", true)
        << r.out.size() << " bytes: " << visible(r.out.substr(0, 200));
}

TEST(FileOutput, RecordsStraddleBlocksUnchanged) {
    TempDir dir;
    std::string script = "open 10 * out.txt\n";
    std::string expected;
    for (int i = 1; i <= 500; ++i) {
        script += "write 10\nint " + std::to_string(i) + "\nend\n";
        expected += listIntegerRecord(i);
    }
    Result r = run(driverRun(dir, script));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("out.txt"), expected);
}

// A record of 16 MiB can be held, however it is built: here "b" and a
// group of 8388608 passes, each "a" and a blank, whose last blank is
// dropped. Only the characters of the record count against the bound.
TEST(FileOutput, LongestRecordOfARepeatedGroup) {
    TempDir dir;
    Result r = run(driverRun(dir, "open 10 * a.dat\nformat 10 (A,8388608('a',1X))\nchar b\nend\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string expected = "b";
    expected.reserve(16777218);
    for (int pass = 0; pass < 8388608; ++pass) expected += "a ";
    expected.back() = '\r';
    expected += '\n';
    std::string written = dir.read("a.dat");
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << visible(written.substr(0, 40)) << " ... "
                                     << visible(written.substr(written.size() - 40));
}

TEST(OutputStatement, InvalidUnitIsReportedWithoutHeading) {
    TempDir dir;
    for (const char* unit : {"32768", "-32768", "-33000", "40000"}) {
        Result r = run(driverRun(dir, std::string("write ") + unit + "\nchar never\nend\n"));
        EXPECT_EQ(r.status, 1) << unit;
        EXPECT_EQ(visible(r.err), visible(fReport(6314))) << unit;
        EXPECT_EQ(r.out, "") << unit;
    }
}

TEST(OutputStatement, RealItemHasNoListDirectedForm) {
    TempDir dir;
    Result r = run(driverRun(dir, "open 10 * out.txt\nwrite 10\nint 3\nreal 1\nend\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(fReport(6206, "WRITE", "out.txt")));
    EXPECT_EQ(dir.read("out.txt"), "");
}

TEST(OutputStatement, UnitsAtTheEndsOfTheRange) {
    for (const char* unit : {"32767", "-32767"}) {
        TempDir dir;
        Result r = run(driverRun(dir, std::string("open ") + unit + " * out.txt\nwrite " + unit + "\nint 3\nend\n"));
        EXPECT_EQ(r.status, 0) << unit;
        EXPECT_EQ(r.err, "") << unit;
        EXPECT_EQ(dir.read("out.txt"), RECORD_3) << unit;
    }
}

// An item or an end with no output statement under way, never begun or
// already ended, is an error: the record is not written a second time,
// not even to unit 0, which a statement's unit starts as.
TEST(OutputStatement, ItemOrEndWithoutAStatementIsAnError) {
    struct {
        const char* script;
        const char* out;
        std::string file;
    } cases[] = {
        {"open 10 * out.txt\nwrite -34000\nchar x\nend\nend\n", "x\r\n", ""},
        {"open 10 * out.txt\nend\n", "", ""},
        {"open 10 * out.txt\nwrite 10\nint 3\nend\nend\n", "", RECORD_3},
        {"open 10 * out.txt\nwrite 10\nint 3\nend\nint 4\n", "", RECORD_3},
        {"open 0 * out.txt\nwrite 0\nint 3\nend\nend\n", "", RECORD_3},
        {"open 0 * out.txt\nend\n", "", ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Result r = run(driverRun(dir, c.script));
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(visible(r.err), visible(fReport(6314))) << c.script;
        EXPECT_EQ(visible(r.out), visible(c.out)) << c.script;
        EXPECT_EQ(visible(dir.read("out.txt")), visible(c.file)) << c.script;
    }
}

}  // namespace
