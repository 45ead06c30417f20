// The rows of the programs' end-to-end tables, listed for the page's
// browser tests, which type each row at the page's terminal: a table
// registers its rows with the set-up of a row's run, the one its test
// makes, and the suite's `--list-rows` prints each row's run as that
// set-up leaves it instead of running the tests (rows_main.cpp).
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "support/cases.h"
#include "support/process.h"

namespace support {

// The run of one row: its request, set up in `dir` as the row's test sets
// it up (the files it gives are written there).
using RowSetUp = std::function<Invocation(std::size_t row, const TempDir& dir)>;

void addTable(const char* table, std::vector<const char*> names, RowSetUp setUp);

// Registers the rows of a table, named as gtest names its suite
// ("Sums" for Cases/Sums); `setUp` makes a row's run as its test does.
// Returns true, for a namespace-scope registration.
template <typename Case, std::size_t N>
requires std::derived_from<Case, NamedCase>
bool listTable(const char* table, const Case (&rows)[N],
               std::type_identity_t<std::function<Invocation(const Case& c, const TempDir& dir)>> setUp) {
    std::vector<const char*> names;
    for (const Case& c : rows) names.push_back(c.name);
    addTable(table, std::move(names),
             [&rows, setUp](std::size_t row, const TempDir& dir) { return setUp(rows[row], dir); });
    return true;
}

// Every registered row as JSON, one row a line:
//   {"rows": [{"table": T, "name": N, "program": P, "inputKind": K,
//              "input": BYTES, "files": {NAME: BYTES}, "settings": [S]}]}
// BYTES is a string of the bytes as code points 0 to 255; "settings" names
// each field of the request beyond its program, directory, input and its
// kind that the row sets (outputKind, fullDiskBytes, ...), and each file
// given read-only as "readOnly NAME". Fails, naming it, when a
// parameterised suite of the running test program has no table
// registered or a test of it no row.
bool printRows(std::ostream& out, std::ostream& errors);

}  // namespace support
