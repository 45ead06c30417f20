// Runs one after another in the same process, as the in-process tests and
// the fuzzers make them: each starts from a state of its own, whatever the
// run before it left under way.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <pthread.h>

#include "sim.h"
#include "statements/program.h"
#include "support/messages.h"
#include "support/process.h"
#include "textio.h"

using support::visible;

namespace {

// Each run before is left with a statement of each kind under way, and
// with a unit connected; a run that then starts with the calls of a
// statement it never began fails as a fresh run does.
TEST(RunAfterRun, StartsWithNothingUnderWay) {
    sim::World world;
    world.input = "5 6\n";
    std::int32_t value = 0;
    const auto leaveStatementsUnderWay = [&] {
        openUnit(10, "a.dat", 5);
        beginWrite(10);
        putInteger(1);
        beginRead(UNIT_CONSOLE_IN);
        getInteger(value);
        textio::endProgram(0);
    };
    const struct {
        const char* name;
        void (*statements)(std::int32_t& value);
        std::string err;
    } laterRuns[] = {
        {"a value read", [](std::int32_t& v) { getInteger(v); }, support::fReport(6314)},
        {"the end of a read", [](std::int32_t&) { endRead(); }, support::fReport(6314)},
        {"an item written", [](std::int32_t&) { putInteger(2); }, support::fReport(6314)},
        {"the end of a write", [](std::int32_t&) { endWrite(); }, support::fReport(6314)},
    };
    for (const auto& later : laterRuns) {
        sim::Outcome before = sim::runStatements(world, leaveStatementsUnderWay);
        ASSERT_EQ(before.status, 0) << visible(before.err);
        sim::Outcome fresh = sim::runStatements(world, [&] {
            later.statements(value);
            textio::endProgram(0);
        });
        EXPECT_EQ(visible(fresh.err), visible(later.err)) << later.name;
        EXPECT_EQ(fresh.status, 1) << later.name;
        EXPECT_EQ(fresh.out, "") << later.name;
    }
}

// A run whose first close fails ends there and leaves its units
// connected, the one that failed and the one after it with its record
// still waiting; the next run has no unit of its own, and so nothing to
// write or close at its end.
TEST(RunAfterRun, StartsWithNoUnitConnected) {
    sim::World world;
    sim::Outcome before = sim::runStatements(
        world,
        [] {
            openUnit(10, "a.dat", 5);
            openUnit(11, "b.dat", 5);
            for (std::int32_t unit : {10, 11}) {
                beginWrite(unit);
                putInteger(unit);
                endWrite();
            }
            textio::endProgram(0);
        },
        sim::Fault{sim::Call::WRITE_FILE, 1, sim::Reason::DISK_FULL});
    ASSERT_EQ(visible(before.err), visible(support::fReport(6422, "CLOSE", "a.dat")));
    ASSERT_EQ(before.status, 1);
    sim::Outcome next = sim::runStatements(world, [] { textio::endProgram(0); });
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(visible(next.err), "");
    EXPECT_EQ(next.out, "");
    EXPECT_EQ(next.calls[static_cast<std::size_t>(sim::Call::WRITE_FILE)], 0);
    EXPECT_EQ(next.calls[static_cast<std::size_t>(sim::Call::CLOSE)], 0);
}

// A run starts, writes and ends on a stack of 64 KiB, what newer
// emscripten releases give a WebAssembly program: the run's state, larger
// than that, is never a temporary on the stack. A run that needs more
// overflows the thread's stack, and the test crashes.
TEST(RunAfterRun, FitsInASmallStack) {
    sim::World world;
    sim::Outcome outcome;
    std::function<void()> run = [&] {
        outcome = sim::runStatements(world, [] {
            beginWrite(UNIT_CONSOLE_OUT);
            putInteger(7);
            endWrite();
            textio::endProgram(0);
        });
    };
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // Where a thread's stack may not be that small (64 KiB pages), the
    // smallest it may be.
    const std::size_t stackSize = std::max<std::size_t>(64 * 1024, PTHREAD_STACK_MIN);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackSize), 0);
    pthread_t thread;
    auto start = [](void* body) -> void* {
        (*static_cast<std::function<void()>*>(body))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, start, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(visible(outcome.err), "");
    EXPECT_EQ(outcome.out, "          7\r\n");
}

}  // namespace
