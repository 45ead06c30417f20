// The programs under test and shortcuts for running them.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace support
