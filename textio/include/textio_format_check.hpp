// What a formatted output statement will make of its format text and the
// kinds of its items, found without running it: the format language of
// the library walked over the text itself, item by item, as the statement
// walks its compiled format. A constant expression, so that textio.hpp
// refuses at compile time what the statement would refuse at run time,
// and nothing it carries out.
//
// The statement compiles the whole text first but raises a fault of the
// text only when its walk reaches the place: entries before it work, and
// a walk that stops earlier (the items ran out at an earlier descriptor)
// never meets it. So this walk parses as it goes, and finds a fault
// where the statement's walk would meet it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace textio {

enum class ItemKind : unsigned char { TEXT, INTEGER, REAL };

// What the statement would raise, with its run-time error number.
enum class FormatFault : unsigned char {
    NONE,
    NUMBER_EXPECTED,       // 6980: a width, decimal count or other number missing
    PARENTHESIS_EXPECTED,  // 6981: the first character that counts is not (
    COUNT_NOT_ALLOWED,     // 6983: a number before an item that takes none
    NESTED_TOO_DEEP,       // 6986: groups nested more than 16 deep
    POINT_EXPECTED,        // 6987: an F width not followed by .
    ENDS_EARLY,            // 6988: the text ends in a literal or before the final )
    INVALID_CHARACTER,     // 6989: a character that starts no item, a misplaced comma
    NUMBER_TOO_LARGE,      // 6991: a number above 2147483647
    TEXT_MEETS_F,          // 6205: Fw.d takes a real alone
    TEXT_LEFT_OVER,        // 6205: the format has no descriptor left for a text
    REAL_LEFT_OVER,        // 6206: ... for a real
    INTEGER_MEETS_F,       // 6207: Fw.d takes a real alone
    INTEGER_LEFT_OVER,     // 6207: the format has no descriptor left for an integer
};

constexpr int errorNumberOf(FormatFault fault) {
    switch (fault) {
    case FormatFault::NONE: return 0;
    case FormatFault::NUMBER_EXPECTED: return 6980;
    case FormatFault::PARENTHESIS_EXPECTED: return 6981;
    case FormatFault::COUNT_NOT_ALLOWED: return 6983;
    case FormatFault::NESTED_TOO_DEEP: return 6986;
    case FormatFault::POINT_EXPECTED: return 6987;
    case FormatFault::ENDS_EARLY: return 6988;
    case FormatFault::INVALID_CHARACTER: return 6989;
    case FormatFault::NUMBER_TOO_LARGE: return 6991;
    case FormatFault::TEXT_MEETS_F:
    case FormatFault::TEXT_LEFT_OVER: return 6205;
    case FormatFault::REAL_LEFT_OVER: return 6206;
    case FormatFault::INTEGER_MEETS_F:
    case FormatFault::INTEGER_LEFT_OVER: return 6207;
    }
    return 0;
}

struct FormatVerdict {
    FormatFault fault = FormatFault::NONE;
    std::size_t item = 0;      // the item being placed (from 0), or the count of items once all are placed
    std::size_t position = 0;  // the byte of the text the walk had reached

    constexpr bool accepted() const { return fault == FormatFault::NONE; }
};

namespace format_walk {

constexpr int MAX_GROUP_DEPTH = 16;
constexpr std::int64_t MAX_NUMBER = 2147483647;

class Walk {
public:
    constexpr Walk(std::string_view text, const ItemKind* kinds, std::size_t count)
        : text_(text), kinds_(kinds), count_(count) {}

    constexpr FormatVerdict run() {
        if (peek() != '(') return fault(FormatFault::PARENTHESIS_EXPECTED);
        ++at_;
        firstEntry_ = at_;
        for (; item_ < count_; ++item_) {
            const ItemKind kind = kinds_[item_];
            const Stop stop = advance(true);
            if (stop == Stop::FAULT) return verdict_;
            if (stop == Stop::END) return fault(leftOver(kind));
            if (stop == Stop::F && kind != ItemKind::REAL)
                return fault(kind == ItemKind::TEXT ? FormatFault::TEXT_MEETS_F : FormatFault::INTEGER_MEETS_F);
            --serves_;
        }
        // With no item waiting the walk goes on to the next descriptor or
        // the end, and meets whatever lies before them.
        if (advance(false) == Stop::FAULT) return verdict_;
        return {FormatFault::NONE, item_, at_};
    }

private:
    // Where the walk stops: at a data descriptor (Fw.d, or A or Aw), at
    // the format's end, or at a fault of the text.
    enum class Stop { F, A, END, FAULT };

    struct Group {
        std::size_t start;         // the first byte after its (
        std::int64_t passesLeft;   // this pass included
        std::size_t itemsAtStart;  // items placed when this pass began
    };

    std::string_view text_;
    const ItemKind* kinds_;
    std::size_t count_;
    std::size_t item_ = 0;
    std::size_t at_ = 0;
    FormatVerdict verdict_{};

    Group groups_[MAX_GROUP_DEPTH] = {};
    int depth_ = 0;
    bool afterItem_ = false;       // a comma may come next
    Stop descriptor_ = Stop::END;  // the descriptor the walk stands on
    std::int64_t serves_ = 0;      // items it takes yet

    // The reversion point: the last group opened directly inside the outer
    // parentheses, with its repeat count, or else the first entry.
    std::size_t firstEntry_ = 0;
    bool revertsToGroup_ = false;
    std::size_t revertStart_ = 0;
    std::int64_t revertRepeat_ = 1;
    bool dataSinceReversionPoint_ = false;
    // Fixed when the walk first reaches the end, all of the text seen.
    bool endSeen_ = false;
    bool reverts_ = false;

    constexpr FormatVerdict fault(FormatFault what) {
        verdict_ = {what, item_, at_};
        return verdict_;
    }

    constexpr Stop stopAt(FormatFault what) {
        fault(what);
        return Stop::FAULT;
    }

    static constexpr FormatFault leftOver(ItemKind kind) {
        switch (kind) {
        case ItemKind::TEXT: return FormatFault::TEXT_LEFT_OVER;
        case ItemKind::INTEGER: return FormatFault::INTEGER_LEFT_OVER;
        case ItemKind::REAL: return FormatFault::REAL_LEFT_OVER;
        }
        return FormatFault::REAL_LEFT_OVER;
    }

    // Outside literals blanks and tabs count for nothing, inside numbers too.
    constexpr bool atEnd() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
        return at_ == text_.size();
    }

    // The next character that counts, folded to upper case; 0 at the end.
    constexpr char peek() {
        if (atEnd()) return 0;
        const char c = text_[at_];
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }

    constexpr bool digitNext() {
        const char c = peek();
        return c >= '0' && c <= '9';
    }

    constexpr bool number(std::int64_t& value) {
        value = 0;
        while (digitNext()) {
            value = value * 10 + (text_[at_++] - '0');
            if (value > MAX_NUMBER) return false;
        }
        return true;
    }

    // A number that must be there: a fault, or Stop::A standing for none.
    constexpr Stop requiredNumber() {
        if (atEnd()) return stopAt(FormatFault::ENDS_EARLY);
        if (!digitNext()) return stopAt(FormatFault::NUMBER_EXPECTED);
        std::int64_t value = 0;
        if (!number(value)) return stopAt(FormatFault::NUMBER_TOO_LARGE);
        return Stop::A;
    }

    // Fw.d: the F is behind the walk.
    constexpr Stop fDescriptor() {
        if (requiredNumber() == Stop::FAULT) return Stop::FAULT;
        if (atEnd()) return stopAt(FormatFault::ENDS_EARLY);
        if (peek() != '.') return stopAt(FormatFault::POINT_EXPECTED);
        ++at_;
        if (requiredNumber() == Stop::FAULT) return Stop::FAULT;
        return Stop::F;
    }

    // A literal runs to the next single delimiter, a doubled one standing
    // for itself; one that closes on the text's last byte leaves nothing
    // to close the format.
    constexpr Stop literal() {
        const char delimiter = text_[at_];
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] != delimiter) continue;
            if (at_ + 1 < text_.size() && text_[at_ + 1] == delimiter) {
                ++at_;
                continue;
            }
            if (at_ + 1 == text_.size()) return stopAt(FormatFault::ENDS_EARLY);
            ++at_;
            return Stop::A;
        }
        return stopAt(FormatFault::ENDS_EARLY);
    }

    constexpr void enterGroup(std::size_t start, std::int64_t repeat) { groups_[depth_++] = {start, repeat, item_}; }

    // The end of a pass of a group. A pass that placed no item holds no
    // data descriptor (the walk would have stopped at it), so every pass
    // after it only writes: the walk goes on after the group.
    constexpr void closePass() {
        Group& group = groups_[depth_ - 1];
        if (group.itemsAtStart != item_ && --group.passesLeft > 0) {
            group.itemsAtStart = item_;
            at_ = group.start;
            return;
        }
        --depth_;
    }

    // At the format's end an item still waiting starts a new record at
    // the reversion point, when a data descriptor lies after it.
    constexpr bool revert() {
        if (!endSeen_) {
            endSeen_ = true;
            reverts_ = dataSinceReversionPoint_;
        }
        if (!reverts_) return false;
        depth_ = 0;
        if (revertsToGroup_) {
            at_ = revertStart_;
            enterGroup(revertStart_, revertRepeat_);
        } else {
            at_ = firstEntry_;
        }
        return true;
    }

    // Walks on to the data descriptor for the next item; with no item
    // waiting it stops at the end instead of reverting.
    constexpr Stop advance(bool itemWaiting) {
        for (;;) {
            if (serves_ > 0) return descriptor_;
            char c = peek();
            if (c == 0) return stopAt(FormatFault::ENDS_EARLY);
            if (c == ',') {
                if (!afterItem_) return stopAt(FormatFault::INVALID_CHARACTER);
                ++at_;
                afterItem_ = false;
                continue;
            }
            const bool counted = digitNext();
            std::int64_t count = 1;
            if (counted) {
                if (!number(count)) return stopAt(FormatFault::NUMBER_TOO_LARGE);
                c = peek();
                if (c == 0) return stopAt(FormatFault::ENDS_EARLY);
            }
            // A repeat count of 0 serves one item, as 1 does.
            const std::int64_t repeat = count > 0 ? count : 1;
            switch (c) {
            case 'F':
            case 'A': {
                ++at_;
                if (c == 'F' && fDescriptor() == Stop::FAULT) return Stop::FAULT;
                std::int64_t width = 0;
                if (c == 'A' && digitNext() && !number(width)) return stopAt(FormatFault::NUMBER_TOO_LARGE);
                afterItem_ = true;
                dataSinceReversionPoint_ = true;
                descriptor_ = c == 'F' ? Stop::F : Stop::A;
                serves_ = repeat;
                continue;
            }
            case 'X': ++at_; break;
            case '(':
                ++at_;
                if (depth_ == MAX_GROUP_DEPTH) return stopAt(FormatFault::NESTED_TOO_DEEP);
                if (depth_ == 0 && !endSeen_) {
                    revertsToGroup_ = true;
                    revertStart_ = at_;
                    revertRepeat_ = repeat;
                    dataSinceReversionPoint_ = false;
                }
                enterGroup(at_, repeat);
                break;
            case ')':
                if (counted) return stopAt(FormatFault::COUNT_NOT_ALLOWED);
                ++at_;
                if (depth_ > 0) {
                    closePass();
                    break;
                }
                if (!itemWaiting || !revert()) return Stop::END;
                break;
            case '\'':
            case '"':
                if (counted) return stopAt(FormatFault::COUNT_NOT_ALLOWED);
                if (literal() == Stop::FAULT) return Stop::FAULT;
                break;
            default: return stopAt(FormatFault::INVALID_CHARACTER);
            }
            afterItem_ = true;
        }
    }
};

}  // namespace format_walk

// The verdict on a formatted output statement with this format text and
// items of these kinds, in order.
constexpr FormatVerdict checkFormat(std::string_view text, const ItemKind* kinds, std::size_t count) {
    return format_walk::Walk(text, kinds, count).run();
}

}  // namespace textio
