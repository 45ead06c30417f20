// Connecting units to files: creation, the cut of an existing file by the
// first output statement, the name rules and every way opening and
// writing a file can fail.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/messages.h"
#include "support/programs.h"

using namespace support;

namespace {

const std::string OLD = "an older and much longer content\r\nof two lines\r\n";

TEST(OpenUnit, CreatesTheFileEmptyEvenWhenTheRunThenFails) {
    TempDir dir;
    Result r = run(driverRun(dir, "open 10 * out.txt\nwrite 40000\nend\n"));
    EXPECT_EQ(r.status, 1);
    ASSERT_TRUE(dir.exists("out.txt"));
    EXPECT_EQ(dir.read("out.txt"), "");
}

TEST(OpenUnit, FirstOutputStatementCutsALongerExistingFile) {
    TempDir dir;
    dir.write("out.txt", OLD);
    Result r = run(driverRun(dir, "open 10 * out.txt\nwrite 10\nint 3\nend\nwrite 10\nint 3\nend\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("out.txt"), RECORD_3 + RECORD_3);
}

TEST(OpenUnit, ExistingFileIsUntouchedWhenNoStatementReachesItsUnit) {
    TempDir dir;
    dir.write("out.txt", OLD);
    Result r = run(driverRun(dir, "open 10 * out.txt\nwrite -34000\nchar only the console\nend\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "only the console\r\n");
    EXPECT_EQ(dir.read("out.txt"), OLD);
}

TEST(OpenUnit, ExistingFileIsUntouchedWhenTheRunFailsBeforeItsFirstRecord) {
    TempDir dir;
    dir.write("out.txt", OLD);
    Result r = run(driverRun(dir, "open 10 * out.txt\nwrite 99999\nend\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("out.txt"), OLD);
}

struct NameCase : NamedCase {
    std::string lengthAndName;  // as the driver's open line takes them
    std::string file;           // the file that receives the record
};

class FileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileName, ConnectsTheNamedFile) {
    TempDir dir;
    Result r = run(driverRun(dir, "open 10 " + GetParam().lengthAndName + "\nwrite 10\nint 3\nend\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read(GetParam().file), RECORD_3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileName,
                         ::testing::Values(NameCase{{"TrailingBlank"}, "12 delioci.dat ", "delioci.dat"},
                                           NameCase{{"BlanksAround"}, "* \\x20 out.txt  ", "out.txt"},
                                           NameCase{{"EndsAtNul"}, "* out.txt\\x00rest", "out.txt"},
                                           NameCase{{"LengthShorterThanText"}, "3 out.txt", "out"},
                                           NameCase{{"TabsStay"}, "* \\tout", "\tout"}),
                         caseName);

// Failures of opening: the report is the only output of the run, and the
// console record after the open is never written.
struct OpenFailureCase : NamedCase {
    std::string opens;  // the open lines of the script
    std::string report;
    void (*prepare)(const TempDir& dir, Invocation& request) = nullptr;
    std::string neverCreated = "";  // a file the failed open leaves absent
};

class OpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailure, IsTheOnlyOutput) {
    const OpenFailureCase& c = GetParam();
    TempDir dir;
    Invocation request = driverRun(dir, c.opens + "write -34000\nchar never\nend\n");
    if (c.prepare) c.prepare(dir, request);
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(visible(r.err), visible(c.report));
    if (!c.neverCreated.empty()) {
        EXPECT_FALSE(dir.exists(c.neverCreated));
    }
}

const std::string LONG_NAME(300, 'n');

std::string sixtyTwoOpens() {
    std::string script;
    for (int unit = 1; unit <= 62; ++unit)
        script += "open " + std::to_string(unit) + " * f" + std::to_string(unit) + "\n";
    return script;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailure,
    ::testing::Values(
        // No file system takes a 259-byte file name component.
        OpenFailureCase{
            {"NameIsCutAt259Bytes"}, "open 10 * " + LONG_NAME + "\n", fReport(6416, "OPEN", LONG_NAME.substr(0, 259))},
        // A unit number outside the range is refused before any file is made.
        OpenFailureCase{
            {"UnitBelowTheRange"}, "open -32768 * a.dat\nwrite -32768\nint 1\nend\n", fReport(6314), nullptr, "a.dat"},
        OpenFailureCase{
            {"UnitAboveTheRange"}, "open 32768 * a.dat\nwrite 32768\nint 1\nend\n", fReport(6314), nullptr, "a.dat"},
        OpenFailureCase{{"SixtyOneUnitsAtMost"}, sixtyTwoOpens(), fReport(6418, "OPEN", "f62")},
        OpenFailureCase{
            {"DirectoryOfThatName"},
            "open 10 * out.txt\n",
            fReport(6414, "OPEN", "out.txt"),
            [](const TempDir& dir, Invocation&) { std::filesystem::create_directory(dir.file("out.txt")); }},
        // The report names the file as the unit would have taken it.
        OpenFailureCase{{"ReportNamesTheFileWithoutItsBlanks"},
                        "open 10 *   d  \n",
                        fReport(6414, "OPEN", "d"),
                        [](const TempDir& dir, Invocation&) { std::filesystem::create_directory(dir.file("d")); }},
        OpenFailureCase{{"DeletedCurrentDirectory"},
                        "open 10 * out.txt\n",
                        fReport(6416, "OPEN", "out.txt"),
                        [](const TempDir& dir, Invocation& request) {
                            request.directory = dir.file("gone");
                            std::filesystem::create_directory(request.directory);
                            request.removeDirectory = true;
                        }},
        OpenFailureCase{{"ReadOnlyMedium"},
                        "open 10 * out.txt\n",
                        fReport(6414, "OPEN", "out.txt"),
                        [](const TempDir&, Invocation& request) { request.readOnlyDisk = true; }},
        OpenFailureCase{{"PathThroughAFile"},
                        "open 10 * plain/out.txt\n",
                        fReport(6416, "OPEN", "plain/out.txt"),
                        [](const TempDir& dir, Invocation&) { dir.write("plain", "a file\n"); }},
        OpenFailureCase{
            {"LoopOfSymbolicLinks"},
            "open 10 * loop/out.txt\n",
            fReport(6416, "OPEN", "loop/out.txt"),
            [](const TempDir& dir, Invocation&) { std::filesystem::create_symlink("loop", dir.file("loop")); }},
        OpenFailureCase{{"TooManyOpenFiles"}, "limitfiles\nopen 10 * out.txt\n", fReport(6417, "OPEN", "out.txt")},
        OpenFailureCase{{"UnwritableDirectory"},
                        "open 10 * out.txt\n",
                        fReport(6414, "OPEN", "out.txt"),
                        [](const TempDir& dir, Invocation& request) {
                            namespace fs = std::filesystem;
                            fs::create_directory(dir.file("locked"));
                            fs::permissions(dir.file("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                                                    fs::perms::others_read | fs::perms::others_exec);
                            request.directory = dir.file("locked");
                            request.unprivileged = true;
                        }}),
    caseName);

// Failures of writing the file: a read-only file connects for reading and
// its first change fails; a full disk fails the block being written.
struct WriteFailureCase : NamedCase {
    std::string script;  // after "open 10 * out.txt"
    std::string out;
    std::string report;
    std::string fileAfter;
    void (*prepare)(const TempDir& dir, Invocation& request);
};

class WriteFailure : public ::testing::TestWithParam<WriteFailureCase> {};

TEST_P(WriteFailure, IsReportedAndLeavesTheFile) {
    const WriteFailureCase& c = GetParam();
    TempDir dir;
    Invocation request = driverRun(dir, "open 10 * out.txt\n" + c.script);
    c.prepare(dir, request);
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(visible(r.err), visible(c.report));
    EXPECT_EQ(dir.read("out.txt"), c.fileAfter);
}

void readOnlyWith(const TempDir& dir, Invocation& request, const std::string& content) {
    dir.write("out.txt", content);
    dir.makeReadOnly("out.txt");
    request.unprivileged = true;
}

std::string recordsOf3(int count) {
    std::string records;
    for (int i = 0; i < count; ++i) records += RECORD_3;
    return records;
}

std::string hundredRecords() {
    std::string script;
    for (int i = 0; i < 100; ++i) script += "write 10\nint 3\nend\n";  // 1400 bytes: one whole block
    return script;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFailure,
    ::testing::Values(
        WriteFailureCase{{"ReadOnlyNonEmptyFileFailsAtTheCut"},
                         "write -34000\nchar shown\nend\nwrite 10\nint 3\nend\nwrite -34000\nchar never\nend\n",
                         "shown\r\n",
                         fReport(6421, "WRITE", "out.txt"),
                         OLD,
                         [](const TempDir& dir, Invocation& request) { readOnlyWith(dir, request, OLD); }},
        // The console line is not finished after the failed close.
        WriteFailureCase{{"ReadOnlyEmptyFileFailsAtClose"},
                         "write 10\nint 3\nend\nwrite -34000\nchar done\nend\n",
                         "done",
                         fReport(6421, "CLOSE", "out.txt"),
                         "",
                         [](const TempDir& dir, Invocation& request) { readOnlyWith(dir, request, ""); }},
        WriteFailureCase{{"FullDiskAtClose"},
                         "write 10\nint 3\nend\nwrite -34000\nchar done\nend\n",
                         "done",
                         fReport(6422, "CLOSE", "out.txt"),
                         "",
                         [](const TempDir&, Invocation& request) { request.fullDiskBytes = 16384; }},
        // The failed block is not written a second time when the unit closes.
        WriteFailureCase{{"FullDiskWhileAStatementWritesABlock"},
                         hundredRecords() + "write -34000\nchar never\nend\n",
                         "",
                         fReport(6422, "WRITE", "out.txt"),
                         "",
                         [](const TempDir&, Invocation& request) { request.fullDiskBytes = 16384; }},
        // A file that reaches the file-size limit is full: its whole blocks stay.
        WriteFailureCase{{"FileSizeLimitWhileAStatementWritesABlock"},
                         hundredRecords() + hundredRecords() + "write -34000\nchar never\nend\n",
                         "",
                         fReport(6422, "WRITE", "out.txt"),
                         recordsOf3(74).substr(0, 1024),
                         [](const TempDir&, Invocation& request) { request.fileSizeLimit = 1024; }}),
    caseName);

// The end of the run closes the units in the order they were connected. A
// close that fails ends the run there: a unit connected after it is never
// closed, and what waited in its block never reaches its file.
TEST(CloseAtTheEnd, UnitsCloseInTheOrderTheyWereConnected) {
    TempDir dir;
    Result r =
        run(driverRun(dir, "open 10 * /dev/full\nopen 11 * b.dat\nwrite 10\nchar x\nend\nwrite 11\nchar y\nend\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(visible(r.err), visible(fReport(6422, "CLOSE", "/dev/full")));
    ASSERT_TRUE(dir.exists("b.dat"));
    EXPECT_EQ(visible(dir.read("b.dat")), "");
}

}  // namespace
