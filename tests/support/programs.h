// The programs under test and shortcuts for running them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/cases.h"
#include "support/dialogue.h"
#include "support/process.h"

namespace support {

extern const std::string DRIVER;
extern const std::string VARNELO_1;
extern const std::string VARNELO_2;

// A run of the statement driver with the given script in `directory`.
Invocation driverRun(const TempDir& directory, const std::string& script);

// A run of a program with the given standard input.
Invocation programRun(const std::string& program, const TempDir& directory, Input kind, const std::string& input);

// Every byte of a file; empty when there is none.
std::string bytesOf(const std::string& path);

// The way the suite's build finds a floating-point condition, as
// VARNELO_CONDITION_WATCH names it: TRAPS when it is not set.
std::string suiteWatch();

// The programs give the same bytes in every build, by design; a program
// the suite runs that is one of this tree's builds of it (`built`, by
// watch: TRAPS, STATUS_FLAGS, OPERATION_CHECKS) is told by its own bytes,
// and must be the one built for the suite's watch. (Another platform's
// programs, or installed ones, are none of them.)
void expectTheBuildOfTheSuitesWatch(const std::string& run, const std::array<std::string, 3>& built);

}  // namespace support
