// docs/library.md tells the faults of a format text as the library has
// them: its table of the compile errors names, for each fault, the
// function the check calls and the run-time error the statement ends
// with, and its table of run-time errors gives each of those numbers the
// message the report shows. Both are held against the fault table of
// textio_format.hpp, in both directions.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "textio_format.hpp"

namespace {

using textio::detail::FORMAT_FAULTS;

// The cells of each row of the table whose header row begins with
// `header`, up to the first line that is no row.
std::vector<std::vector<std::string>> tableAfter(const std::string& header) {
    std::ifstream page(LIBRARY_PAGE);
    EXPECT_TRUE(page) << "cannot read " << LIBRARY_PAGE;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(page, line)) {
        if (!inTable) {
            inTable = line.rfind(header, 0) == 0;
            continue;
        }
        if (line.empty() || line[0] != '|') break;
        if (line.rfind("|---", 0) == 0) continue;
        std::vector<std::string> cells;
        std::stringstream cellsOf(line.substr(1));
        for (std::string cell; std::getline(cellsOf, cell, '|');) {
            const auto first = cell.find_first_not_of(' ');
            const auto last = cell.find_last_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        rows.push_back(cells);
    }
    EXPECT_FALSE(rows.empty()) << "no table headed \"" << header << "\" in " << LIBRARY_PAGE;
    return rows;
}

std::string functionOf(const textio::detail::FaultRow& row) {
    return "error_" + std::to_string(row.number) + "_" + std::string(row.cause);
}

TEST(FormatFaults, TheCompileErrorsTableNamesEveryFaultAndItsNumber) {
    std::set<std::pair<std::string, std::string>> documented, table;
    for (const auto& cells : tableAfter("| The error names |")) {
        ASSERT_GE(cells.size(), 2u);
        std::string name = cells[0];
        if (name.size() > 2 && name.front() == '`' && name.back() == '`') name = name.substr(1, name.size() - 2);
        documented.insert({name, cells[1]});
    }
    for (const auto& row : FORMAT_FAULTS) table.insert({functionOf(row), "F" + std::to_string(row.number)});
    EXPECT_EQ(documented, table);
}

TEST(FormatFaults, TheRunTimeErrorsTableGivesEachFaultsNumberItsMessage) {
    std::map<std::string, std::string> documented;
    for (const auto& cells : tableAfter("| Number | Message |")) {
        ASSERT_GE(cells.size(), 2u);
        documented[cells[0]] = cells[1];
    }
    std::map<std::string, std::string> table;
    for (const auto& row : FORMAT_FAULTS) {
        std::string number = "F";
        number += std::to_string(row.number);
        table[number] = std::string(row.message);
    }
    for (const auto& [number, message] : table) {
        ASSERT_TRUE(documented.count(number)) << number << " is not in the table of run-time errors";
        EXPECT_EQ(documented[number], message) << number;
    }
    // Every error of a format text the page lists is a fault of the table.
    for (const auto& [number, message] : documented) {
        if (message.find("in format") != std::string::npos || message.find("format must") != std::string::npos) {
            EXPECT_TRUE(table.count(number)) << number << " (" << message << ") is no fault of the table";
        }
    }
}

}  // namespace
