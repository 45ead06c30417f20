// Formatted writing: F editing against a table and against an exact
// decimal computation of its own, I, B, O and Z editing against a table,
// A editing, the walk through the format,
// and the compilation errors, raised only where the walk reaches them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <random>

#include "format_cases.h"
#include "support/exact_decimal.h"
#include "support/messages.h"
#include "support/programs.h"

using namespace support;
using namespace format_cases;

namespace {

// Runs the statements with standard output and unit 10 and returns the
// records that reached "out.txt".
Result runToFile(const TempDir& dir, const std::string& statements) {
    std::ofstream(dir.file("script.txt")) << "open 10 * out.txt\n" << statements;
    std::string script = "@";  // appended: GCC 12 at -O3 takes "@" + ... for an overlap
    script += dir.file("script.txt");
    return run(driverRun(dir, script));
}

// Each case's descriptor given its value by the driver's `transfer` verb,
// one statement a case, against its field, one record a case.
void expectFields(const std::vector<FieldCase>& cases, const std::string& transfer) {
    TempDir dir;
    std::string statements, expected;
    for (const FieldCase& c : cases) {
        statements += "format 10 (" + c.descriptor + ")\n" + transfer + " " + c.value + "\nend\n";
        expected += c.field + "\r\n";
    }
    Result r = runToFile(dir, statements);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(visible(dir.read("out.txt")), visible(expected));
}

TEST(FEditing, Table) { expectFields(fieldCases(), "real"); }

TEST(IntegerEditing, Table) { expectFields(integerFieldCases(), "int"); }

TEST(FEditing, InfinitiesAndNans) {
    TempDir dir;
    const std::string infinities = "realbits 7f800000\nrealbits ff800000\nrealbits 7f800000\n";
    const std::string nans = "realbits 7fc00000\nrealbits 7f800001\nrealbits ffc00000\n";
    Result r = runToFile(dir, std::string("format 10 ") + INFINITIES_FORMAT + "\n" + infinities + "end\n" +
                                  "format 10 " + NANS_FORMAT + "\n" + nans + "end\n");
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
        float boundary = static_cast<float>((tenth + 0.5) / 10.0);
        std::uint32_t bits = std::bit_cast<std::uint32_t>(boundary);
        for (std::uint32_t b : {bits - 1, bits, bits + 1}) {
            values.push_back(b);
            values.push_back(b | 0x80000000u);
        }
    }
    // Random bit patterns over the whole finite range.
    std::mt19937 random(2026);
    const std::size_t total = runsAreSlow() ? values.size() + 20000 : 800000;
    while (values.size() < total) {
        std::uint32_t bits = static_cast<std::uint32_t>(random());
        if ((bits & 0x7f800000) != 0x7f800000) values.push_back(bits);
    }

    struct Descriptor {
        int w, d;
    };
    const Descriptor descriptors[] = {{6, 1}, {12, 3}, {9, 0}, {20, 7}};
    TempDir dir;
    std::string statements = "format 10 " + std::string(SWEEP_FORMAT) + "\n";
    std::string expected;
    char hex[16];
    for (std::uint32_t bits : values) {
        std::snprintf(hex, sizeof hex, "%08x", bits);
        statements +=
            std::string("realbits ") + hex + "\nrealbits " + hex + "\nrealbits " + hex + "\nrealbits " + hex + "\n";
        float value = std::bit_cast<float>(bits);
        for (const Descriptor& f : descriptors) expected += exactField(value, f.w, f.d) + (f.w == 20 ? "\r\n" : " ");
    }
    statements += "end\n";
    Result r = runToFile(dir, statements);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string got = dir.read("out.txt");
    ASSERT_EQ(got.size(), expected.size());
    std::size_t records = 0;
    for (std::size_t at = 0; at < got.size(); at = got.find('\n', at) + 1, ++records) {
        std::size_t end = got.find('\n', at) + 1;
        ASSERT_EQ(got.substr(at, end - at), expected.substr(at, end - at))
            << "value bits " << std::hex << values[records];
    }
}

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

INSTANTIATE_TEST_SUITE_P(Cases, FormatWalk, ::testing::ValuesIn(walkCases()), caseName);

// The format text is as long as beginWrite is told: a length cuts it, and
// a negative one other than -1 makes it empty.
TEST(FormatWalk, TextIsAsLongAsItsLength) {
    TempDir cut;
    Result r = runToFile(cut, "formatn 10 4 (A,A)\nchar a\nchar b\nend\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(fReport(6988, "WRITE", "out.txt")));

    TempDir empty;
    r = runToFile(empty, "formatn 10 -2 (A)\nchar a\nend\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(fReport(6981, "WRITE", "out.txt")));
    EXPECT_EQ(empty.read("out.txt"), "");
}

// A record of 16 MiB can be held; one more character cannot.
TEST(FormatWalk, LongestRecordThatCanBeHeld) {
    TempDir dir;
    Result r = runToFile(dir, "format 10 " + std::string(LONGEST_RECORD_FORMAT) + "\nchar a\nend\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string written = dir.read("out.txt");
    EXPECT_EQ(written.size(), 16777216u + 2u);
    EXPECT_EQ(written.find_first_not_of(' '), 16777215u);
    EXPECT_EQ(visible(written.substr(16777215)), "a\\r\\n");

    TempDir other;
    r = runToFile(other, "format 10 " + std::string(RECORD_ONE_TOO_LONG_FORMAT) + "\nchar a\nend\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(fReport(6700, "WRITE", "out.txt")));
}

}  // namespace
