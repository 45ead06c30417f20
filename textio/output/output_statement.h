// The items of the output statement being collected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "units/units.h"

namespace textio {

struct OutputItem {
    enum Kind { CHARACTER, INTEGER, REAL } kind;
    std::int32_t integer = 0;
    float real = 0;
    std::size_t textStart = 0;  // character items: their bytes in the statement's text store
    std::size_t textLength = 0;
};

struct OutputStatement {
    std::int32_t unit = 0;
    std::vector<OutputItem> items;
    std::string text;  // copies of every character item, one after the other

    std::string_view textOf(const OutputItem& item) const { return {text.data() + item.textStart, item.textLength}; }
};

// Lays the items out as list-directed records, each handed to writeRecord.
void writeListDirected(Connection& connection, const OutputStatement& statement);

}  // namespace textio
