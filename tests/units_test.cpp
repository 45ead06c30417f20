// Connecting units to files: creation, the cut of an existing file by the
// first output statement, the name rules and every way opening and
// writing a file can fail.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/programs.h"

using namespace testing_support;

namespace {

// Runs short driver scripts in a temporary directory and judges the exit status, the console
// output, the error report and what is left on disk. Each script is a list of lines: `open`
// connects a unit to a file name, and `write` to `end` brackets one output statement. Unit 10
// stands for the file, while text sent to unit -34000 comes out on standard output, which shows
// how far a run got before it failed. Later tests change the Invocation before the run to provoke
// failures of the directory, the permissions or the disk.
const std::string RECORD_3 = std::string(11, ' ') + "3\r\n";
// At 48 bytes this is longer than two RECORD_3 of 14 bytes each, so a file that was overwritten
// but not cut would still show 20 old bytes at its end.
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
    // Two statements tell one cut from repeated ones: the expected 28 bytes hold both records,
    // whereas a cut at every statement would leave only the last 14.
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

struct NameCase {
    const char* name;
    std::string lengthAndName;  // as the driver's open line takes them
    std::string file;           // the file that receives the record
};
// GoogleTest finds this overload through the argument's type and prints the case by name; its
// fallback for a plain struct would be a dump of raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }


class FileName : public ::testing::TestWithParam<NameCase> {};

// The record shows up under the expected name, and the count of one directory entry rules out a
// second file created under the uncut or untrimmed name.
TEST_P(FileName, ConnectsTheNamedFile) {
    TempDir dir;
    Result r = run(driverRun(dir, "open 10 " + GetParam().lengthAndName + "\nwrite 10\nint 3\nend\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read(GetParam().file), RECORD_3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The number before the name is the length taken from the text: 12 covers the 11 characters of
// delioci.dat and its trailing blank, and 3 keeps only "out" of "out.txt". The case names become
// part of the test names, so they must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, FileName,
                         ::testing::Values(NameCase{"TrailingBlank", "12 delioci.dat ", "delioci.dat"},
                                           NameCase{"BlanksAround", "* \\x20 out.txt  ", "out.txt"},
                                           NameCase{"EndsAtNul", "* out.txt\\x00rest", "out.txt"},
                                           NameCase{"LengthShorterThanText", "3 out.txt", "out"},
                                           NameCase{"TabsStay", "* \\tout", "\tout"}),
                         [](const auto& info) { return info.param.name; });

TEST(OpenUnit, NameIsCutAt259Bytes) {
    TempDir dir;
    std::string name(300, 'n');
    Result r = run(driverRun(dir, "open 10 * " + name + "\n"));
    // No file system takes a 259-byte file name component.
    EXPECT_EQ(r.status, 1);
    // The open fails either way, so the cut is visible only in the report, which must repeat 259
    // of the 300 letters.
    EXPECT_EQ(r.err, report("F6416: OPEN(" + name.substr(0, 259) + ")", "file not found"));
}

// Units 1 to 61 must connect without a report, since the only one expected names f62, the 62nd
// file.
TEST(OpenUnit, SixtyOneUnitsAtMost) {
    TempDir dir;
    std::string script;
    for (int unit = 1; unit <= 62; ++unit) script += "open " + std::to_string(unit) + " * f" + std::to_string(unit) + "\n";
    Result r = run(driverRun(dir, script));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, report("F6418: OPEN(f62)", "too many units connected"));
}

// Failures of opening: the report is the only output of the run.
TEST(OpenUnit, DirectoryOfThatName) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("out.txt"));
    // The console statement after the open would print "never", so empty output proves that the
    // run stopped at the open.
    Result r = run(driverRun(dir, "open 10 * out.txt\nwrite -34000\nchar never\nend\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(visible(r.err), visible(report("F6414: OPEN(out.txt)", "access denied")));
}

TEST(OpenUnit, DeletedCurrentDirectory) {
    TempDir dir;
    Invocation request = driverRun(dir, "open 10 * out.txt\n");
    // The run gets a subdirectory of its own to lose, so the TempDir around it stays in place.
    request.directory = dir.file("gone");
    std::filesystem::create_directory(request.directory);
    request.removeDirectory = true;
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(report("F6416: OPEN(out.txt)", "file not found")));
}

TEST(OpenUnit, TooManyOpenFiles) {
    TempDir dir;
    Result r = run(driverRun(dir, "limitfiles\nopen 10 * out.txt\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(report("F6417: OPEN(out.txt)", "too many open files")));
}

TEST(OpenUnit, UnwritableDirectory) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("locked"));
    // The permissions are replaced as a whole, leaving no write bit for anyone. Others keep read
    // and execute because, when the tests run as root, the unprivileged user is not the owner and
    // still has to enter the directory.
    std::filesystem::permissions(dir.file("locked"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec |
                                                         std::filesystem::perms::others_read |
                                                         std::filesystem::perms::others_exec);
    Invocation request = driverRun(dir, "open 10 * out.txt\n");
    request.directory = dir.file("locked");
    request.unprivileged = true;
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(visible(r.err), visible(report("F6414: OPEN(out.txt)", "access denied")));
}

// A read-only file connects for reading; the first change fails.
TEST(WriteFailure, ReadOnlyNonEmptyFileFailsAtTheCut) {
    TempDir dir;
    dir.write("out.txt", OLD);
    dir.makeReadOnly("out.txt");
    // The first console statement proves that the open succeeded, and the last one, which must not
    // appear, that the run ended at the write to unit 10.
    Invocation request = driverRun(dir, "open 10 * out.txt\nwrite -34000\nchar shown\nend\nwrite 10\nint 3\nend\n"
                                 "write -34000\nchar never\nend\n");
    // Root is not bound by the file's permission bits, so as root the write would succeed and the
    // test would prove nothing.
    request.unprivileged = true;
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "shown\r\n");
    EXPECT_EQ(visible(r.err), visible(report("F6421: WRITE(out.txt)", "write not allowed")));
    EXPECT_EQ(dir.read("out.txt"), OLD);
}

// An empty file has nothing to cut, so the write statement passes and the console statement still
// runs; the failure surfaces only when the unit closes, and the report therefore names CLOSE
// instead of WRITE.
TEST(WriteFailure, ReadOnlyEmptyFileFailsAtClose) {
    TempDir dir;
    dir.write("out.txt", "");
    dir.makeReadOnly("out.txt");
    Invocation request = driverRun(dir, "open 10 * out.txt\nwrite 10\nint 3\nend\nwrite -34000\nchar done\nend\n");
    request.unprivileged = true;
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "done");  // the console line is not finished after the failed close
    EXPECT_EQ(visible(r.err), visible(report("F6421: CLOSE(out.txt)", "write not allowed")));
    EXPECT_EQ(dir.read("out.txt"), "");
}

// One 14-byte record does not reach the disk during its statement, so "done" is shown first and
// the lack of space is reported at the close.
TEST(WriteFailure, FullDiskAtClose) {
    TempDir dir;
    Invocation request = driverRun(dir, "open 10 * out.txt\nwrite 10\nint 3\nend\nwrite -34000\nchar done\nend\n");
    request.fullDiskBytes = 16384;
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "done");
    EXPECT_EQ(visible(r.err), visible(report("F6422: CLOSE(out.txt)", "no space left on device")));
    EXPECT_EQ(dir.read("out.txt"), "");
}

TEST(WriteFailure, FullDiskWhileAStatementWritesABlock) {
    TempDir dir;
    std::string script = "open 10 * out.txt\n";
    for (int i = 0; i < 100; ++i) script += "write 10\nint 3\nend\n";  // 1400 bytes: one whole block
    script += "write -34000\nchar never\nend\n";
    Invocation request = driverRun(dir, script);
    request.fullDiskBytes = 16384;
    Result r = run(request);
    EXPECT_EQ(r.status, 1);
    // With this much output the failure comes during a write statement, before the console
    // statement is reached, unlike the single record above that fails only at the close.
    EXPECT_EQ(r.out, "");
    // The failed block is not written a second time when the unit closes.
    EXPECT_EQ(visible(r.err), visible(report("F6422: WRITE(out.txt)", "no space left on device")));
}

}  // namespace
