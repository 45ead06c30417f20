// The items of an output statement, copied when they are transferred.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace textio {

struct OutputItem {
    enum class Kind { CHARACTER, INTEGER, REAL } kind;
    std::int32_t integer = 0;
    float real = 0;
    std::size_t textStart = 0;  // character items: their bytes in the list's text store
    std::size_t textLength = 0;
};

struct OutputItems {
    std::vector<OutputItem> items;
    std::string text;  // copies of every character item, one after the other

    void addCharacter(const char* bytes, std::size_t length) {
        OutputItem item{OutputItem::Kind::CHARACTER};
        item.textStart = text.size();
        item.textLength = length;
        text.append(bytes, length);
        items.push_back(item);
    }
    void addInteger(std::int32_t value) {
        OutputItem item{OutputItem::Kind::INTEGER};
        item.integer = value;
        items.push_back(item);
    }
    void addReal(float value) {
        OutputItem item{OutputItem::Kind::REAL};
        item.real = value;
        items.push_back(item);
    }
    std::string_view textOf(const OutputItem& item) const { return {text.data() + item.textStart, item.textLength}; }
};

}  // namespace textio
