// Connecting units to files: creation, the cut of an existing file by the
// first output statement, the name rules, every way opening and writing a
// file can fail, a unit connected anew and a file that a unit holds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The longest part of a path that a POSIX file system takes (NAME_MAX).
const std::string LONGEST_PART(255, 'n');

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
                                           NameCase{{"TabsStay"}, "* \\tout", "\tout"},
                                           // A part of the name may be as long as a file system takes.
                                           NameCase{{"LongestNamePart"}, "* " + LONGEST_PART, LONGEST_PART}),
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
        // Nothing is created through a link to a missing file: the link
        // is the name that exists when the file is to be made.
        OpenFailureCase{{"SymbolicLinkToAMissingFile"},
                        "open 10 * link.dat\n",
                        fReport(6415, "OPEN", "link.dat"),
                        [](const TempDir& dir, Invocation&) {
                            std::filesystem::create_symlink("missing.dat", dir.file("link.dat"));
                        },
                        "missing.dat"},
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
                        }},
        // One byte more is not found, as no file of that name can be.
        OpenFailureCase{{"NamePartOneBeyondTheLongest"},
                        "open 10 * " + LONGEST_PART + "n\n",
                        fReport(6416, "OPEN", LONGEST_PART + "n")}),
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
                         [](const TempDir&, Invocation& request) { request.fileSizeLimit = 1024; }},
        // A limit within a block: its write is cut short there, and the
        // rest of it, tried again, finds the file full.
        WriteFailureCase{{"FileSizeLimitWithinABlock"},
                         hundredRecords() + "write -34000\nchar never\nend\n",
                         "",
                         fReport(6422, "WRITE", "out.txt"),
                         recordsOf3(74).substr(0, 1000),
                         [](const TempDir&, Invocation& request) { request.fileSizeLimit = 1000; }}),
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

// Every file of the run's directory with its bytes; a file with two names
// shows under each.
std::map<std::string, std::string> filesIn(const TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        files[name] = dir.read(name);
    }
    return files;
}

// Opening a unit that is connected closes it first, as the end of the run
// would: what it wrote reaches its file as whole records, and a failure
// there is that file's CLOSE. The unit is then connected anew, in the
// place it had in the table, and its file is like any other opened: an
// existing one is kept until the unit's first output statement.
struct ReopenCase : NamedCase {
    std::string script;
    int status;
    std::string report;
    std::map<std::string, std::string> files;  // the whole directory after the run
};

class Reopen : public ::testing::TestWithParam<ReopenCase> {};

TEST_P(Reopen, ClosesTheUnitFirst) {
    const ReopenCase& c = GetParam();
    TempDir dir;
    Result r = run(driverRun(dir, c.script));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(visible(r.err), visible(c.report));
    EXPECT_EQ(filesIn(dir), c.files);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reopen,
    ::testing::Values(
        // A whole block of a.txt is written by the statements, the rest by
        // the reopen; unit 11 stays connected to a file of its own.
        ReopenCase{{"ToAnotherFile"},
                   "open 10 * a.txt\nopen 11 * c.txt\n" + hundredRecords() +
                       "open 10 * b.txt\nwrite 10\nint 4\nend\nwrite 11\nint 5\nend\n",
                   0,
                   "",
                   {{"a.txt", recordsOf3(100)}, {"b.txt", listIntegerRecord(4)}, {"c.txt", listIntegerRecord(5)}}},
        ReopenCase{{"ToTheSameFileKeepsItsRecords"},
                   "open 10 * a.txt\nwrite 10\nint 3\nend\nopen 10 * ./a.txt\n",
                   0,
                   "",
                   {{"a.txt", RECORD_3}}},
        ReopenCase{{"ToTheSameFileIsCutByItsNextRecord"},
                   "open 10 * a.txt\nwrite 10\nint 3\nend\nwrite 10\nint 3\nend\nopen 10 * a.txt\nwrite "
                   "10\nint 4\nend\n",
                   0,
                   "",
                   {{"a.txt", listIntegerRecord(4)}}},
        // Unit 10's own file is closed first; the file unit 11 holds is not
        // to be had.
        ReopenCase{{"ToTheFileOfAnotherUnit"},
                   "open 10 * a.txt\nwrite 10\nint 3\nend\nopen 11 * b.txt\nwrite 11\nint 4\nend\nopen 10 * "
                   "b.txt\nwrite -34000\nchar never\nend\n",
                   1,
                   fReport(6414, "OPEN", "b.txt"),
                   {{"a.txt", RECORD_3}, {"b.txt", listIntegerRecord(4)}}},
        // Nothing is opened after the failed close.
        ReopenCase{{"WhoseCloseFails"},
                   "open 10 * /dev/full\nwrite 10\nchar x\nend\nopen 10 * b.txt\nwrite -34000\nchar never\nend\n",
                   1,
                   fReport(6422, "CLOSE", "/dev/full"),
                   {}},
        // Unit 10 takes its entry again, before unit 11's: b.txt is closed,
        // and written, before /dev/full fails.
        ReopenCase{{"KeepsItsPlaceInTheClosingOrder"},
                   "open 10 * a.txt\nopen 11 * /dev/full\nwrite 11\nchar x\nend\nopen 10 * b.txt\nwrite "
                   "10\nint 3\nend\n",
                   1,
                   fReport(6422, "CLOSE", "/dev/full"),
                   {{"a.txt", ""}, {"b.txt", RECORD_3}}}),
    caseName);

// A file that another unit holds, however the name reaches it, is refused
// as a file held by another process without sharing is: two connections
// would write their blocks over each other. The units that hold files
// keep what they wrote. Unit 9 comes first in the table, so that the
// holder is not the first unit looked at.
struct HeldFileCase : NamedCase {
    std::string spelling;                            // how unit 11 names a.txt
    void (*makeName)(const TempDir& dir) = nullptr;  // a name of its own for a.txt, made before the run
};

class HeldFile : public ::testing::TestWithParam<HeldFileCase> {};

TEST_P(HeldFile, IsRefusedAndLosesNothing) {
    const HeldFileCase& c = GetParam();
    TempDir dir;
    std::map<std::string, std::string> files = {{"z.txt", listIntegerRecord(9)}, {"a.txt", RECORD_3}};
    if (c.makeName) {
        dir.write("a.txt", OLD);
        c.makeName(dir);
        files[c.spelling] = RECORD_3;
    }
    Result r =
        run(driverRun(dir, "open 9 * z.txt\nwrite 9\nint 9\nend\nopen 10 * a.txt\nwrite 10\nint 3\nend\nopen 11 * " +
                               c.spelling + "\nwrite -34000\nchar never\nend\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(visible(r.err), visible(fReport(6414, "OPEN", c.spelling)));
    EXPECT_EQ(filesIn(dir), files);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldFile,
                         ::testing::Values(HeldFileCase{{"SameName"}, "a.txt"},
                                           HeldFileCase{{"ThroughTheCurrentDirectory"}, "./a.txt"},
                                           HeldFileCase{{"HardLink"},
                                                        "b.txt",
                                                        [](const TempDir& dir) {
                                                            std::filesystem::create_hard_link(dir.file("a.txt"),
                                                                                              dir.file("b.txt"));
                                                        }},
                                           HeldFileCase{{"SymbolicLink"},
                                                        "s.txt",
                                                        [](const TempDir& dir) {
                                                            std::filesystem::create_symlink("a.txt", dir.file("s.txt"));
                                                        }}),
                         caseName);

// Runs the request from this child of the test in a mount namespace of
// its own, as `unshare -rm` gives one, with a fresh small tmpfs on a/ and
// on b/ of the run's directory, each holding x.dat; never returns. What it
// saw goes to files in `seen`: "refused" when the namespace or the disks
// cannot be had, else the index of each x.dat, and the run's status,
// output, report and both files afterwards, or "failed" with what the
// runner threw.
[[noreturn]] void runOnTwoFreshDisks(const TempDir& dir, const Invocation& request, const TempDir& seen) {
    const auto refused = [&](const std::string& what) {
        seen.write("refused", what + ": " + std::strerror(errno));
        _exit(1);
    };
    const auto put = [](const char* file, const std::string& text) {
        int fd = open(file, O_WRONLY);
        bool done = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) close(fd);
        return done;
    };
    const std::string uid = std::to_string(getuid()), gid = std::to_string(getgid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) refused("unshare");
    if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + uid + " 1") ||
        !put("/proc/self/gid_map", "0 " + gid + " 1"))
        refused("the user map");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) refused("a private /");
    std::string indexes;
    for (const char* disk : {"a", "b"}) {
        if (mount("tmpfs", dir.file(disk).c_str(), "tmpfs", 0, "size=65536") != 0) refused("mount " + dir.file(disk));
        std::string file = std::string(disk) + "/x.dat";
        dir.write(file, OLD);
        struct stat st;
        if (stat(dir.file(file).c_str(), &st) != 0) refused("stat " + dir.file(file));
        indexes += std::to_string(st.st_ino) + " ";
    }
    seen.write("indexes", indexes);
    try {
        Result r = run(request);
        seen.write("status", std::to_string(r.status));
        seen.write("out", r.out);
        seen.write("err", r.err);
        seen.write("a", dir.read("a/x.dat"));
        seen.write("b", dir.read("b/x.dat"));
    } catch (const std::exception& e) {
        seen.write("failed", e.what());
    }
    _exit(0);
}

// Two files are one only when both their device and their index agree: a
// fresh tmpfs numbers its files from the same start as any other, so x.dat
// on one has the index of x.dat on the other, and both are connected and
// written.
TEST(FileIdentity, SameIndexOnAnotherDeviceIsAnotherFile) {
    TempDir dir, seen;
    for (const char* disk : {"a", "b"}) std::filesystem::create_directory(dir.file(disk));
    Invocation request = driverRun(dir,
                                   "open 10 * a/x.dat\nwrite 10\nint 3\nend\nopen 11 * b/x.dat\nwrite 11\nint "
                                   "4\nend\nwrite -34000\nchar both\nend\n");
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) runOnTwoFreshDisks(dir, request, seen);
    int childStatus = 0;
    ASSERT_EQ(waitpid(child, &childStatus, 0), child);
    ASSERT_FALSE(seen.exists("refused"))
        << "this test needs a user namespace with a mount namespace of its own, to mount two small tmpfs "
           "(as unshare -rm, then mount -t tmpfs), and got: "
        << seen.read("refused");
    ASSERT_FALSE(seen.exists("failed")) << seen.read("failed");
    ASSERT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0)
        << "the test's child ended with " << childStatus;
    std::istringstream indexes(seen.read("indexes"));
    std::string a, b;
    indexes >> a >> b;
    ASSERT_EQ(a, b) << "the two tmpfs do not number their files alike";
    EXPECT_EQ(seen.read("status"), "0");
    EXPECT_EQ(visible(seen.read("err")), "");
    EXPECT_EQ(visible(seen.read("out")), visible("both\r\n"));
    EXPECT_EQ(seen.read("a"), RECORD_3);
    EXPECT_EQ(seen.read("b"), listIntegerRecord(4));
}

}  // namespace
