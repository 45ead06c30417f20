// Named cases for table-driven tests: a case struct derives from
// NamedCase (its first initialiser is the name), so that gtest prints it
// by its name and the parameterised tests are named after it.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <tuple>

#include "support/process.h"

namespace support {

struct NamedCase {
    const char* name;
};

template <typename Case>
requires std::derived_from<Case, NamedCase>
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The test name of a case.
inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

// The test name of a case combined with a kind of standard input.
inline constexpr auto caseAndInputName = [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + inputName(std::get<1>(info.param));
};

}  // namespace support
