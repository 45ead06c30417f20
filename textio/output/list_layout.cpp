// The list-directed layout: a leading blank, integers right-aligned in 11
// columns, character values as they are, at most 79 columns a record.
#include <charconv>
#include <string>

#include "common/overloaded.h"
#include "errors/run_time_error.h"
#include "output/list_layout.h"

namespace textio {

constexpr std::size_t LIST_LINE_WIDTH = 79;
constexpr std::size_t LIST_INTEGER_WIDTH = 11;

void writeListDirected(const Connection& connection, const OutputItems& items) {
    std::string record(1, ' ');
    std::size_t remaining = LIST_LINE_WIDTH;
    bool separator = false;  // an integer item before this one asks for a separator blank

    // Character values fill what is left of the record and go on in the
    // next; an integer takes its columns whole, in a new record when they
    // do not fit.
    const auto writeCharacters = [&](std::string_view value) {
        while (!value.empty()) {
            if (value.size() < remaining) {
                record += value;
                remaining -= value.size();
                break;
            }
            record += value.substr(0, remaining);
            value.remove_prefix(remaining);
            connection.writeRecord(record);
            record.assign(1, ' ');
            remaining = LIST_LINE_WIDTH;
        }
        separator = false;
    };
    const auto writeInteger = [&](std::int32_t value) {
        char digits[12];
        char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        std::size_t textLength = static_cast<std::size_t>(end - digits);
        std::size_t columns = LIST_INTEGER_WIDTH + (separator ? 1 : 0);
        separator = true;
        if (columns >= remaining) {
            connection.writeRecord(record);
            record.clear();
            remaining = LIST_LINE_WIDTH;
        }
        record.append(columns - textLength, ' ');
        record.append(digits, textLength);
        remaining -= columns;
    };

    for (const OutputItem& item : items.items)
        std::visit(Overloaded{[&](const CharacterItem& character) { writeCharacters(items.textOf(character)); },
                              [&](const IntegerItem& integer) { writeInteger(integer.value); },
                              // Reals have no list-directed form here; they are written under F.
                              [](const RealItem&) { raiseRunTimeError(ErrorNumber::REAL_ITEM_NEEDS_F); }},
                   item);
    connection.writeRecord(record);
}

}  // namespace textio
