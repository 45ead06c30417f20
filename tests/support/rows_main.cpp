// The main of the programs' end-to-end suites: their tests, or with
// --list-rows the rows of their tables (rows.h) in place of the tests.
#include <gtest/gtest.h>

#include <iostream>
#include <string_view>

#include "support/rows.h"

int main(int argc, char** argv) {
    // Registers the parameterised tests too, whose tables the listing checks.
    ::testing::InitGoogleTest(&argc, argv);
    if (argc == 2 && std::string_view(argv[1]) == "--list-rows")
        return support::printRows(std::cout, std::cerr) ? 0 : 1;
    return RUN_ALL_TESTS();
}
