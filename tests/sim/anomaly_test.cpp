// Every platform call failing in turn: the program's whole dialogue runs
// in-process on the simulated platform, once as it is, then once for each
// k with the k-th call of each kind failing (alone, or with every later
// call of its kind) for each reason that kind of call can give, and with
// the k-th allocation failing, until a run completes without reaching k.
// Each run must end with the one report the failure calls for at that
// point (or none, where a console failure is ignored), the exit status
// the rules give, and a file that is as it was before the run or holds
// the records of the statements before the failure: a prefix of the
// right content made of whole 1024-byte blocks when writing the file
// itself failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/sim.h"
#include "support/cases.h"
#include "support/messages.h"
#include "support/programs.h"

using namespace support;

namespace {

#if VARNELO_PROGRAM == 1
const std::string FILE_NAME = "izlaz.dat";
#else
const std::string FILE_NAME = "delioci.dat";
#endif

struct Scenario : NamedCase {
    std::string input;
    bool console;
    std::optional<std::string> existing;  // the file's content before the run, if it exists
    bool trapsUnavailable = false;        // the library looks at the status flags instead
    std::string report = "";              // what the run without a fault reports
};

sim::World worldOf(const Scenario& s) {
    sim::World world;
    world.input = s.input;
    world.console = s.console;
    world.trapsUnavailable = s.trapsUnavailable;
    if (s.existing) world.files[FILE_NAME] = {*s.existing, false};
    return world;
}

std::string fileBefore(const Scenario& s) { return s.existing.value_or(""); }

std::string fileAfter(const sim::Outcome& outcome) {
    auto found = outcome.files.find(FILE_NAME);
    return found == outcome.files.end() ? "" : found->second.content;
}

// What a faulted run must end with: its report (empty for none) and status.
struct Expected {
    std::string report;
    int status;
    std::optional<std::string> out;   // the console exactly, where it is known
    std::optional<std::string> file;  // the file exactly, where it is known
};

int writeErrorOf(sim::Reason reason) { return reason == sim::Reason::DISK_FULL ? 6422 : 6421; }

bool isLineAdvance(const std::string& bytes) {
    return bytes == "\r\n" || bytes == "\r\n\r\n" || bytes == "\r\n\f\r \r" || bytes == "\r";
}

Expected expectedOf(const Scenario& s, const sim::Outcome& base, const sim::Fault& f) {
    Expected same{base.err, base.status, base.out, fileAfter(base)};
    Expected failed{"", 1, std::nullopt, std::nullopt};
    auto failedWith = [&](std::string report, std::optional<std::string> file = std::nullopt) {
        failed.report = std::move(report);
        failed.file = std::move(file);
        return failed;
    };
    const int fileWrites = base.calls[static_cast<std::size_t>(sim::Call::WRITE_FILE)];
    switch (f.call) {
    case sim::Call::EXISTS:
        // Told that the file is not there, the library creates it and
        // finds it there: it never replaces a file.
        if (!s.existing) return same;
        return failedWith(fReport(6415, "OPEN", FILE_NAME), *s.existing);
    case sim::Call::OPEN: {
        if (f.persistent) {
            int number = f.reason == sim::Reason::NOT_FOUND        ? 6416
                         : f.reason == sim::Reason::OPEN_DENIED    ? 6414
                         : f.reason == sim::Reason::ALREADY_EXISTS ? 6415
                         : f.reason == sim::Reason::TOO_MANY       ? 6417
                                                                   : 6412;
            failed.out = "";
            return failedWith(fReport(number, "OPEN", FILE_NAME), s.existing);
        }
        // Reading and writing refused, reading allowed: the file is read
        // only, and the first change to it fails.
        if (fileWrites == 0) return same;
        bool cutFails = s.existing && !s.existing->empty();
        return failedWith(fReport(6421, cutFails || fileWrites > 1 ? "WRITE" : "CLOSE", FILE_NAME), fileBefore(s));
    }
    case sim::Call::READ:
        return failedWith(fReport(f.reason == sim::Reason::READ_FAILS ? 6500 : 6501, "READ", "CON"), fileBefore(s));
    case sim::Call::WRITE_OUT: {
        // Line advances are not checked, and a console that has gone
        // takes records away silently; a full disk or a refusal is reported.
        std::string out;
        for (std::size_t i = 0; i < base.consoleWrites.size(); ++i) {
            int k = static_cast<int>(i) + 1;
            bool fails = k == f.k || (f.persistent && k > f.k);
            const std::string& bytes = base.consoleWrites[i];
            if (fails && !isLineAdvance(bytes) && f.reason != sim::Reason::OTHER)
                return failedWith(fReport(writeErrorOf(f.reason), "WRITE", "CON"));
            if (!fails) out += bytes;
        }
        same.out = out;
        return same;
    }
    case sim::Call::WRITE_ERR:
        same.report = "";  // the report itself is lost; the run still failed
        return same;
    case sim::Call::WRITE_FILE:
        return failedWith(fReport(writeErrorOf(f.reason), f.k < fileWrites ? "WRITE" : "CLOSE", FILE_NAME),
                          fileAfter(base).substr(0, static_cast<std::size_t>(f.k - 1) * 1024));
    case sim::Call::CUT: return failedWith(fReport(writeErrorOf(f.reason), "WRITE", FILE_NAME), fileBefore(s));
    case sim::Call::ALLOCATE: {
        const sim::Statement& under = base.statementAtAllocation.at(static_cast<std::size_t>(f.k - 1));
        return failedWith(fReport(6700, under.heading, under.unit));
    }
    case sim::Call::CLOSE: break;
    }
    return same;
}

std::string describe(const sim::Fault& f) {
    return std::string(sim::nameOf(f.call)) + " #" + std::to_string(f.k) + " " + sim::nameOf(f.reason) +
           (f.persistent ? " and after" : "");
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

void check(const Scenario& s, const sim::Outcome& base, const sim::Fault& f, const sim::Outcome& got) {
    Expected want = expectedOf(s, base, f);
    SCOPED_TRACE(describe(f));
    EXPECT_LE(count(got.err, "run-time error "), 1u);
    EXPECT_EQ(visible(got.err), visible(want.report));
    EXPECT_EQ(got.status, want.status);
    if (want.out) {
        EXPECT_EQ(visible(got.out), visible(*want.out));
    }
    // Otherwise what the console shows is what the run showed up to the
    // failure, and perhaps the CR LF that ends its open line.
    std::string shown = got.out;
    if (!base.out.starts_with(shown) && shown.ends_with("\r\n")) shown.resize(shown.size() - 2);
    if (!want.out) {
        EXPECT_TRUE(base.out.starts_with(shown)) << visible(got.out);
    }

    // The file: as it was, or what earlier statements wrote to it, which
    // is a prefix of the right content made of whole records (of whole
    // blocks, when writing the file itself failed: the exact prefix is
    // expected then).
    std::string file = fileAfter(got), right = fileAfter(base);
    if (want.file) {
        EXPECT_EQ(visible(file), visible(*want.file));
    }
    bool prefix = right.starts_with(file);
    bool wholeRecords = file.empty() || file.ends_with("\r\n");
    bool wholeBlocks = file.size() % 1024 == 0;
    EXPECT_TRUE(file == fileBefore(s) || (prefix && (wholeRecords || wholeBlocks))) << file.size() << " bytes";
}

// Which k-th calls of a kind fail in turn: every one where runs are
// cheap. Where they are slow (the sanitizers, an emulator), the first
// eight, then one in five, and then, once a k is past the last call, the
// ones skipped before it: so the first and the last calls of each kind
// are always among them, and every block and line boundary near them.
class CallsInTurn {
public:
    CallsInTurn() : stride_(runsAreSlow() ? 5 : 1) {}
    int next() {
        if (!skipped_.empty()) {
            int k = skipped_.back();
            skipped_.pop_back();
            return k;
        }
        last_ = last_ < 8 ? last_ + 1 : last_ + stride_;
        return last_;
    }
    // The k-th call was not reached, nor is any after it: goes back to
    // those skipped before it; true when none is left to try.
    bool pastTheEnd(int k) {
        if (k != last_) {
            skipped_.clear();
            return true;
        }
        for (int skipped = k - 1; skipped > k - stride_ && skipped > 8; --skipped) skipped_.push_back(skipped);
        return skipped_.empty();
    }

private:
    int stride_, last_ = 0;
    std::vector<int> skipped_;
};

void runEveryFault(const Scenario& s) {
    const sim::World world = worldOf(s);
    const sim::Outcome base = sim::run(world);
    ASSERT_EQ(visible(base.err), visible(s.report));
    ASSERT_EQ(base.status, s.report.empty() ? 0 : 1);
    int runs = 0;
    for (sim::Call call : sim::FAILING_CALLS)
        for (sim::Reason reason : sim::reasonsFor(call))
            for (bool persistent : {false, true}) {
                CallsInTurn calls;
                for (int k = calls.next();; k = calls.next()) {
                    sim::Fault fault{call, k, reason, persistent};
                    sim::Outcome got = sim::run(world, fault);
                    if (!got.faultReached) {
                        if (calls.pastTheEnd(k)) break;
                        continue;
                    }
                    ++runs;
                    check(s, base, fault, got);
                    if (::testing::Test::HasFailure()) return;  // the first failure tells enough
                }
            }
    ::testing::Test::RecordProperty("runs", runs);
}

class EveryFault : public ::testing::TestWithParam<Scenario> {};

TEST_P(EveryFault, EndsAsTheRulesSay) { runEveryFault(GetParam()); }

const std::string OLD = "an earlier run's content, longer than one line of the new one\r\n";
const std::string OVERFLOW_REPORT = mReport(6104);

#if VARNELO_PROGRAM == 1
INSTANTIATE_TEST_SUITE_P(
    SumComparison, EveryFault,
    ::testing::Values(Scenario{{"EqualSumsPipe"}, "1 2 3\n3 2 1\n", false, std::nullopt},
                      Scenario{{"EqualSumsConsole"}, "1 2 3\n3 2 1\n", true, std::nullopt},
                      Scenario{{"ExistingFile"}, "5 5 5\n1 1 1\n", false, OLD},
                      Scenario{{"ExistingEmptyFile"}, "1 1 1\n1 1 2\n", false, ""},
                      Scenario{{"Overflow"}, "3e38 3e38 3e38\n1 1 1\n", false, std::nullopt, false, OVERFLOW_REPORT},
                      Scenario{{"OverflowWithoutTraps"}, "3e38 3e38 3e38\n1 1 1\n", true, OLD, true, OVERFLOW_REPORT},
                      Scenario{{"BadInputConsole"}, "1 x\n", true, OLD, false, readReport(6103)}),
    caseName);
#else
INSTANTIATE_TEST_SUITE_P(Divisors, EveryFault,
                         ::testing::Values(Scenario{{"TwentySevenPipe"}, "27\n", false, std::nullopt},
                                           Scenario{{"TwentySevenConsole"}, "27\n", true, std::nullopt},
                                           Scenario{{"ManyBlocksExistingFile"}, "2095133040\n", false, OLD},
                                           Scenario{{"NoDivisorExistingFile"}, "10\n", false, OLD},
                                           Scenario{
                                               {"BadInput"}, "abc\n", false, std::nullopt, false, readReport(6101)}),
                         caseName);
#endif

}  // namespace
