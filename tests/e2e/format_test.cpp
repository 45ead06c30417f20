// Formatted writing: F editing against a table and against an exact
// decimal computation of its own, A editing, the walk through the format,
// and the compilation errors, raised only where the walk reaches them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <random>

#include "support/exact_decimal.h"
#include "support/messages.h"
#include "support/programs.h"

using namespace support;

namespace {

// Runs the statements with standard output and unit 10 and returns the
// records that reached "out.txt".
Result runToFile(const TempDir& dir, const std::string& statements) {
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the driver is started to read it. The caller keeps the directory and reads "out.txt"
    // from it after the run.
    std::ofstream(dir.file("script.txt")) << "open 10 * out.txt\n" << statements;
    return run(driverRun(dir, "@" + dir.file("script.txt")));
}

// One row of the table: value and descriptor are pasted as text into the script, and field is the
// expected output without the record's line end.
struct FieldCase {
    std::string value;  // the nearest single-precision value is written
    std::string descriptor;
    std::string field;
};

// Each row becomes a statement with its own format, so the file holds one record per row, in the
// order of the table.
TEST(FEditing, Table) {
    // The rows expect one rounding of the stored float, ties away from zero, at the last decimal
    // or the seventh significant digit, whichever comes first. The float nearest 99.95 lies just
    // below it and gives 99.9; the one nearest 999.95 lies just above and gives 1000.0. The exact
    // tie 1.25 gives 1.3, and 1234567.875 gives 1234568.0. A negative value that rounds to zero
    // loses its sign. The zero before the point is dropped when decimals follow but kept under
    // F5.0. 9999.95 would need the seven characters of 10000.0, so F6.1 is filled with asterisks.
    const FieldCase cases[] = {
        {"0", "F6.1", "    .0"},
        {"-0", "F6.1", "    .0"},
        {"0.04", "F6.1", "    .0"},
        {"-0.04", "F6.1", "    .0"},
        {"0.001", "F6.1", "    .0"},
        {"-0.001", "F6.1", "    .0"},
        {"0.05", "F6.1", "    .1"},
        {"-0.05", "F6.1", "   -.1"},
        {"0.25", "F6.1", "    .3"},
        {"-0.25", "F6.1", "   -.3"},
        {"0.5", "F6.1", "    .5"},
        {"1.25", "F6.1", "   1.3"},
        {"2.5", "F6.1", "   2.5"},
        {"6", "F6.1", "   6.0"},
        {"12.34", "F6.1", "  12.3"},
        {"-12.34", "F6.1", " -12.3"},
        {"99.95", "F6.1", "  99.9"},
        {"999.94", "F6.1", " 999.9"},
        {"999.95", "F6.1", "1000.0"},
        {"1000", "F6.1", "1000.0"},
        {"9999.9", "F6.1", "9999.9"},
        {"9999.95", "F6.1", "******"},
        {"-999.9", "F6.1", "-999.9"},
        {"-999.95", "F6.1", "******"},
        {"-1000", "F6.1", "******"},
        {"123456.7", "F6.1", "******"},
        {"1e30", "F6.1", "******"},
        {"1e-40", "F6.1", "    .0"},
        {"1234567.875", "F12.1", "   1234568.0"},
        {"0.1", "F15.10", "    .1000000000"},
        {"0.3", "F5.0", "   0."},
        {"0.5", "F5.0", "   1."},
        {"0.7", "F5.0", "   1."},
        {"-0.05", "F6.3", " -.050"},
        {"0.001", "F5.0", "   0."},
        {"3.4028235e38", "F45.1", "    340282300000000000000000000000000000000.0"},
    };
    TempDir dir;
    std::string statements, expected;
    for (const FieldCase& c : cases) {
        statements += "format 10 (" + c.descriptor + ")\nreal " + c.value + "\nend\n";
        expected += c.field + "\r\n";
    }
    Result r = runToFile(dir, statements);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(visible(dir.read("out.txt")), visible(expected));
}

TEST(FEditing, InfinitiesAndNans) {
    TempDir dir;
    Result r =
        runToFile(dir,
                  "format 10 (F6.1,F3.1,F8.2)\nrealbits 7f800000\nrealbits ff800000\nrealbits 7f800000\nend\n"
                  "format 10 (F7.1,1X,F7.1,1X,F6.1)\nrealbits 7fc00000\nrealbits 7f800001\nrealbits ffc00000\nend\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("out.txt"), "1#INF.1#I1#INF...\r\n1#QNAN. 1#SNAN. 1#IND.\r\n");
}

// Whether the sweep takes the rounding boundary at (tenth + 0.5) / 10.
// Where runs are cheap it takes every one up to 10000; where they are
// slow, every one below 1100 (each carry into a new digit: 9.95, 99.95,
// 999.95; each power of two up to 1024, where the spacing of the floats
// changes), those near 2048, 4096 and 8192, those from 9980 up (F6.1
// running out of room at 9999.95), and one in 13 of the rest.
bool sweepTakes(int tenth) {
    // The argument counts tenths, so the limits here are ten times the values: 11000 stands for
    // 1100.05 and 99800 for 9980.05.
    if (!runsAreSlow() || tenth < 11000 || tenth >= 99800 || tenth % 13 == 0) return true;
    // Smaller powers of two need no entry, since the test above has already taken everything below
    // 11000. Around 20480 the window runs from 20451 to 20509, that is from 2045.15 to 2050.95.
    for (int powerOfTwo : {20480, 40960, 81920})
        if (tenth > powerOfTwo - 30 && tenth < powerOfTwo + 30) return true;
    return false;
}

TEST(FEditing, AgreesWithExactDecimalsOnManyValues) {
    std::vector<std::uint32_t> values;
    // Next to every one-decimal rounding boundary up to 10000, both signs.
    for (int tenth = 0; tenth <= 100000; ++tenth) {
        if (!sweepTakes(tenth)) continue;
        // Most of these boundaries have no exact float, so the nearest one may fall on either side
        // of the decimal tie.
        float boundary = static_cast<float>((tenth + 0.5) / 10.0);
        std::uint32_t bits = std::bit_cast<std::uint32_t>(boundary);
        // Neighbouring bit patterns of positive floats are neighbouring values, so the three
        // patterns straddle the boundary. The smallest boundary is 0.05, so subtracting one cannot
        // wrap below zero.
        for (std::uint32_t b : {bits - 1, bits, bits + 1}) {
            values.push_back(b);
            // Setting the top bit gives the same magnitude with a minus sign.
            values.push_back(b | 0x80000000u);
        }
    }
    // Random bit patterns over the whole finite range.
    std::mt19937 random(2026);
    // The full sweep yields 100001 boundaries times six patterns, 600006 values, which leaves
    // 199994 random ones to reach 800000. The seed is fixed, so each run tests the same values.
    const std::size_t total = runsAreSlow() ? values.size() + 20000 : 800000;
    while (values.size() < total) {
        std::uint32_t bits = static_cast<std::uint32_t>(random());
        // An exponent field of all ones means an infinity or a NaN; those are left out here and
        // checked as fixed text in the test above.
        if ((bits & 0x7f800000) != 0x7f800000) values.push_back(bits);
    }

    // The array below must list the same widths and decimals, in the same order, as the format
    // string, because the expected records are built from it.
    struct Descriptor {
        int w, d;
    };
    const Descriptor descriptors[] = {{6, 1}, {12, 3}, {9, 0}, {20, 7}};
    TempDir dir;
    std::string statements = "format 10 (F6.1,1X,F12.3,1X,F9.0,1X,F20.7)\n";
    std::string expected;
    char hex[16];
    for (std::uint32_t bits : values) {
        std::snprintf(hex, sizeof hex, "%08x", bits);
        // Each value is sent four times, once for each F descriptor. The fifth item finds the
        // format used up and starts it again on a new record, so a single statement writes one
        // record per value.
        statements +=
            std::string("realbits ") + hex + "\nrealbits " + hex + "\nrealbits " + hex + "\nrealbits " + hex + "\n";
        float value = std::bit_cast<float>(bits);
        // Width 20 marks the last field of a record, which gets the line end; the others are
        // followed by the blank that 1X leaves.
        for (const Descriptor& f : descriptors) expected += exactField(value, f.w, f.d) + (f.w == 20 ? "\r\n" : " ");
    }
    statements += "end\n";
    Result r = runToFile(dir, statements);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string got = dir.read("out.txt");
    // Equal sizes are required first, so that the same offsets can be used in both strings below.
    ASSERT_EQ(got.size(), expected.size());
    std::size_t records = 0;
    // Records are compared one at a time, and the counter moves in step with them, so a failure
    // can name the bit pattern that caused it.
    for (std::size_t at = 0; at < got.size(); at = got.find('\n', at) + 1, ++records) {
        std::size_t end = got.find('\n', at) + 1;
        ASSERT_EQ(got.substr(at, end - at), expected.substr(at, end - at))
            << "value bits " << std::hex << values[records];
    }
}

// The walk through a format and its items, and every error of a
// formatted statement: records in the file, or the report.
struct WalkCase : NamedCase {
    // Holds its own parentheses, so that a case can leave them out or put text after them.
    std::string format;
    std::string items;    // driver lines
    std::string records;  // what the file holds afterwards
    // Zero expects success; any other number is the one expected in the report, together with exit
    // status 1.
    int error = 0;
};

class FormatWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(FormatWalk, WritesOrFails) {
    const WalkCase& c = GetParam();
    TempDir dir;
    // The items of a case must end with a newline, or the closing "end" would join the last of
    // them.
    Result r = runToFile(dir, "format 10 " + c.format + "\n" + c.items + "end\n");
    EXPECT_EQ(r.status, c.error ? 1 : 0);
    // The file is checked in the failing cases too: with ('ab',A,Q) the error comes after text was
    // already produced, yet nothing of that record may reach the file.
    EXPECT_EQ(visible(dir.read("out.txt")), visible(c.records));
    std::string report_ = c.error ? fReport(c.error, "WRITE", "out.txt") : "";
    EXPECT_EQ(visible(r.err), visible(report_));
}

// When items remain at the end of the format, the walk goes back to the last outer group, repeat
// count included: ('h',(A,'-'),2(A)) writes "ha-bc", then "de" from 2(A) alone. Moves are written
// only once characters follow, so in (A,3(2X,'ab',1X),A) the closing 1X of a pass joins the next
// 2X as three blanks. Under A a number shows its bytes lowest first: 41424344 gives DCBA, and
// 1701209960, hexadecimal 65666768, gives "hg" under A2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatWalk,
    ::testing::Values(
        WalkCase{{"ProgramsResultLine"}, "('',F6.1,1X,A,1X,F6.1)", "real 6\nchar =\nreal 6\n", "   6.0 =    6.0\r\n"},
        WalkCase{{"BlanksTabsAndCase"}, "( F 6 . 1 ,\t1X , a)", "real 6\nchar =\n", "   6.0 =\r\n"},
        WalkCase{{"MoveRightAtEndLeavesNoTrace"}, "(F6.1,1X)", "real 6\n", "   6.0\r\n"},
        WalkCase{{"MoveRightFirst"}, "(1X,F6.1)", "real 6\n", "    6.0\r\n"},
        WalkCase{{"BareX"}, "(A,X,A)", "char a\nchar b\n", "a b\r\n"},
        WalkCase{{"StopsAtTheFirstDescriptorWithoutAnItem"}, "(F6.1,1X,A,1X,F6.1)", "real 6\n", "   6.0\r\n"},
        WalkCase{{"NoItemsWritesLiteralsUpToADescriptor"}, "('ab',\"cd\",F6.1,'ef')", "", "abcd\r\n"},
        WalkCase{{"NoItemsNoLiterals"}, "(F6.1)", "", "\r\n"},
        WalkCase{{"DoubledDelimiters"}, "('it''s',\"a \"\"b\"\"\")", "", "it'sa \"b\"\r\n"},
        WalkCase{{"AWidths"}, "(A3,'|',A5,'|',A)", "char abcdef\nchar ab\nchar xyz\n", "abc|   ab|xyz\r\n"},
        WalkCase{{"RealAndIntegerUnderA"}, "(A,A2)", "realbits 41424344\nint 1701209960\n", "DCBAhg\r\n"},
        WalkCase{{"RevertsToTheFirstEntry"}, "('<',F4.1)", "real 1\nreal 2\nreal 3\n", "< 1.0\r\n< 2.0\r\n< 3.0\r\n"},
        WalkCase{{"RevertsToTheLastOuterGroup"},
                 "('h',(A,'-'),2(A))",
                 "char a\nchar b\nchar c\nchar d\nchar e\n",
                 "ha-bc\r\nde\r\n"},
        WalkCase{{"GroupRepeats"}, "(2('[',A,']'))", "char a\nchar b\n", "[a][b]\r\n"},
        WalkCase{{"RepeatedDescriptor"}, "(3F4.1)", "real 1\nreal 2\nreal 3\nreal 4\n", " 1.0 2.0 3.0\r\n 4.0\r\n"},
        WalkCase{{"CharacterUnderF"}, "(F6.1)", "char x\n", "", 6205},
        WalkCase{{"CharacterWithoutDescriptor"}, "('a')", "char x\n", "", 6205},
        WalkCase{{"RealWithoutDescriptor"}, "('a')", "real 1\n", "", 6206},
        WalkCase{{"IntegerUnderF"}, "(F6.1)", "int 1\n", "", 6207},
        WalkCase{{"IntegerWithoutDescriptor"}, "()", "int 1\n", "", 6207},
        WalkCase{{"MissingDecimals"}, "(F6.)", "real 1\n", "", 6980},
        WalkCase{{"MissingWidth"}, "(F.1)", "real 1\n", "", 6980},
        WalkCase{{"NoParenthesis"}, "F6.1", "real 1\n", "", 6981},
        WalkCase{{"NumberBeforeLiteral"}, "(2'a')", "", "", 6983},
        WalkCase{{"NumberBeforeClosingParenthesis"}, "(A,2)", "char a\n", "", 6983},
        WalkCase{{"TooDeep"}, "(" + std::string(17, '(') + "A" + std::string(17, ')') + ")", "char a\n", "", 6986},
        WalkCase{{"SixteenDeep"}, "(" + std::string(16, '(') + "A" + std::string(16, ')') + ")", "char a\n", "a\r\n"},
        WalkCase{{"WidthWithoutPoint"}, "(F6)", "real 1\n", "", 6987},
        WalkCase{{"UnclosedLiteral"}, "('abc", "", "", 6988},
        WalkCase{{"LiteralClosingAtTheEnd"}, "('abc'", "", "", 6988},
        WalkCase{{"NoFinalParenthesis"}, "(F6.1", "real 1\n", "", 6988},
        WalkCase{{"SecondComma"}, "(F6.1,,A)", "real 1\n", "", 6989},
        WalkCase{{"CommaFirst"}, "(,A)", "char a\n", "", 6989},
        WalkCase{{"UnknownDescriptor"}, "(I5)", "int 1\n", "", 6989},
        WalkCase{{"NumberTooLarge"}, "(2147483648X,A)", "char a\n", "", 6991},
        WalkCase{{"ErrorAfterTheWrittenPart"}, "('ab',A,Q)", "char c\n", "", 6989},
        WalkCase{{"ErrorNeverReached"}, "(F6.1,F6.1,,A)", "real 1\n", "   1.0\r\n"},
        WalkCase{{"IdleGroupsCostNoTime"}, "(2147483647(2147483647(''),2147483647(0X)),A)", "char a\n", "a\r\n"},
        WalkCase{{"MovesAtTheEndCostNoTime"}, "(A,2147483647(2147483647X))", "char a\n", "a\r\n"},
        WalkCase{{"MovesInGroups"}, "(A,2(3X),A)", "char a\nchar b\n", "a      b\r\n"},
        // A group that takes no item writes the same in every pass: the
        // moves of one pass are owed to the next pass's first characters.
        WalkCase{{"PassesOwePassesTheirMoves"}, "(A,3(2X,'ab',1X),A)", "char a\nchar b\n", "a  ab   ab   ab b\r\n"},
        WalkCase{{"NestedGroupsWithoutItems"}, "(2('<',2('-'),'>'),1X)", "", "<--><-->\r\n"},
        WalkCase{{"EmptyLiteralWritesTheMovesOfEachPass"}, "(3(1X,''),A)", "char a\n", "   a\r\n"},
        WalkCase{{"RecordTooLongToHold"}, "(2147483647('ab'))", "", "", 6700},
        WalkCase{{"FieldTooWideToHold"}, "(F2147483647.1)", "real 1\n", "", 6700},
        WalkCase{{"BlanksTooManyToHold"}, "(2147483647X,A)", "char a\n", "", 6700},
        WalkCase{{"TextAfterTheFormatIgnored"}, "(A) junk (", "char a\n", "a\r\n"}),
    caseName);

// A record of 16 MiB can be held; one more character cannot.
TEST(FormatWalk, LongestRecordThatCanBeHeld) {
    // The 16777215 blanks and the "a" make 16777216 characters, exactly the bound. The two bytes
    // of the line end do not count against it.
    TempDir dir;
    Result r = runToFile(dir, "format 10 (16777215X,A)\nchar a\nend\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string written = dir.read("out.txt");
    EXPECT_EQ(written.size(), 16777216u + 2u);
    // The first character that is not a blank sits at the last place of the record, which proves
    // that everything before it is blank.
    EXPECT_EQ(written.find_first_not_of(' '), 16777215u);
    EXPECT_EQ(visible(written.substr(16777215)), "a\\r\\n");

    TempDir other;
    r = runToFile(other, "format 10 (16777216X,A)\nchar a\nend\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(fReport(6700, "WRITE", "out.txt")));
}

}  // namespace
