// What a formatted output statement will make of its format text and the
// kinds of its items, found without running it: the walk of the format
// language (textio_format.hpp) with a sink that looks at the items' kinds
// alone. A constant expression, so that textio.hpp refuses at compile time
// what the statement would refuse at run time, and nothing it carries out.
#pragma once

#include <cstddef>
#include <string_view>

#include "textio_format.hpp"

namespace textio::detail {

struct FormatVerdict {
    FormatFault fault = FormatFault::NONE;
    std::size_t item = 0;      // the item being placed (from 0), or the count of items once all are placed
    std::size_t position = 0;  // the byte of the text the walk had reached

    constexpr bool accepted() const { return fault == FormatFault::NONE; }
};

// The sink of the check: what the walk writes is nothing to it, only
// where each item's kind meets a descriptor or none.
class KindCheck {
public:
    constexpr KindCheck(const ItemKind* kinds, std::size_t count) : kinds_(kinds), count_(count) {}

    constexpr void literal(const FormatText&, const Entry&) {}
    constexpr void move(std::int64_t) {}
    constexpr void groupWithoutItems(const FormatText&, const Entry&, const FormatText::Group&, int) {}
    constexpr void newRecord() {}

    constexpr bool descriptor(std::size_t item, const Entry& entry) {
        const FormatFault fault = descriptorFault(entry.kind, kinds_[item]);
        if (fault == FormatFault::NONE) return true;
        verdict_ = {fault, item, entry.next};
        return false;
    }
    constexpr void leftOver(std::size_t item) { verdict_ = {leftOverFault(kinds_[item]), item, 0}; }
    constexpr void fault(std::size_t item, FormatFault fault, std::size_t position) {
        verdict_ = {fault, item, position};
    }

    constexpr FormatVerdict verdict(std::string_view text, bool walked) {
        if (walked) return {FormatFault::NONE, count_, text.size()};
        return verdict_;
    }

private:
    const ItemKind* kinds_;
    std::size_t count_;
    FormatVerdict verdict_{};
};

// The verdict on a formatted output statement with this format text and
// items of these kinds, in order.
constexpr FormatVerdict checkFormat(std::string_view text, const ItemKind* kinds, std::size_t count) {
    KindCheck check(kinds, count);
    const bool walked = FormatWalk<KindCheck>(text, check).run(count);
    return check.verdict(text, walked);
}

// What a compile error in a formatted statement's format text names: the
// run-time error the statement would end with, and its cause. The check
// calls the one of its fault, which is what makes it no constant
// expression.
#define TEXTIO_FAULT_FUNCTION(name, number, cause, message) \
    inline void error_##number##_##cause() {}
TEXTIO_FORMAT_FAULTS(TEXTIO_FAULT_FUNCTION)
#undef TEXTIO_FAULT_FUNCTION

consteval void report(FormatFault fault) {
#define TEXTIO_FAULT_CASE(name, number, cause, message) \
    case FormatFault::name: return error_##number##_##cause();
    switch (fault) {
    case FormatFault::NONE: return; TEXTIO_FORMAT_FAULTS(TEXTIO_FAULT_CASE)
    }
#undef TEXTIO_FAULT_CASE
}

}  // namespace textio::detail
