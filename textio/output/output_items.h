// The items of an output statement, copied when they are transferred.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace textio {

// A character item: its bytes in the list's text store.
struct CharacterItem {
    std::size_t start = 0;
    std::size_t length = 0;
};
struct IntegerItem {
    std::int32_t value = 0;
};
struct RealItem {
    float value = 0;
};

using OutputItem = std::variant<CharacterItem, IntegerItem, RealItem>;

struct OutputItems {
    std::vector<OutputItem> items;
    std::string text;  // copies of every character item, one after the other

    void addCharacter(const char* bytes, std::size_t length) {
        items.push_back(CharacterItem{text.size(), length});
        text.append(bytes, length);
    }
    void addInteger(std::int32_t value) { items.push_back(IntegerItem{value}); }
    void addReal(float value) { items.push_back(RealItem{value}); }
    std::string_view textOf(const CharacterItem& item) const { return {text.data() + item.start, item.length}; }
};

}  // namespace textio
