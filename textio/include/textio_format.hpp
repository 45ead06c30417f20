// The format language of formatted output statements, written once: its
// faults with their run-time error numbers, the compiler of a format text
// into entries, and the walk of those entries against a statement's items.
// Everything here is a constant expression with fixed state, so that the
// run-time statement (format/formatted_output.cpp) and the check of a
// constant format text while a program compiles (textio_format_check.hpp)
// are the same walk, each with a sink of its own.
//
// The text is compiled an entry at a time, where the walk stands: a fault
// of the text is met only when the walk reaches its place, as a statement
// raises it. Entries before it work, and a walk that stops earlier (the
// items ran out at an earlier descriptor) never meets it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace textio::detail {

// ---- The faults ----

// Every fault of a format text and of an item's descriptor: its name
// here, the run-time error number the statement raises, the cause the
// check's compile error names (after the number), and the message of the
// run-time report. The one list: the enum, the table, the check's error
// functions and its report are all made from it.
#define TEXTIO_FORMAT_FAULTS(ROW)                                                                                    \
    ROW(NUMBER_EXPECTED, 6980, number_expected_in_format, "number expected in format")                               \
    ROW(PARENTHESIS_EXPECTED, 6981, format_must_begin_with_a_parenthesis, "format must begin with (")                \
    ROW(COUNT_NOT_ALLOWED, 6983, repeat_count_not_allowed_here_in_format, "repeat count not allowed here in format") \
    ROW(NESTED_TOO_DEEP, 6986, groups_nested_too_deeply_in_format, "groups nested too deeply in format")             \
    ROW(POINT_EXPECTED, 6987, decimal_point_expected_in_format, "decimal point expected in format")                  \
    ROW(ENDS_EARLY, 6988, unexpected_end_of_format, "unexpected end of format")                                      \
    ROW(INVALID_CHARACTER, 6989, invalid_character_in_format, "invalid character in format")                         \
    ROW(NUMBER_TOO_LARGE, 6991, number_too_large_in_format, "number too large in format")                            \
    ROW(DIGITS_EXCEED_WIDTH, 6984, minimum_digits_exceed_the_width_in_format,                                        \
        "minimum digits exceed the field width in format")                                                           \
    ROW(TEXT_MEETS_F, 6205, F_descriptor_meets_a_text_item, "A edit descriptor expected for a character item")       \
    ROW(TEXT_LEFT_OVER, 6205, text_item_left_over_where_the_format_takes_no_item,                                    \
        "A edit descriptor expected for a character item")                                                           \
    ROW(REAL_LEFT_OVER, 6206, real_item_left_over_where_the_format_takes_no_item,                                    \
        "F edit descriptor expected for a real item")                                                                \
    ROW(INTEGER_MEETS_F, 6207, F_descriptor_meets_an_integer_item, "edit descriptor expected for an integer item")   \
    ROW(INTEGER_LEFT_OVER, 6207, integer_item_left_over_where_the_format_takes_no_item,                              \
        "edit descriptor expected for an integer item")                                                              \
    ROW(REAL_MEETS_INTEGER_EDITING, 6208, I_B_O_or_Z_descriptor_meets_a_real_item,                                   \
        "I, B, O or Z edit descriptor met a real item")                                                              \
    ROW(TEXT_MEETS_INTEGER_EDITING, 6209, I_B_O_or_Z_descriptor_meets_a_text_item,                                   \
        "I, B, O or Z edit descriptor met a character item")

#define TEXTIO_FAULT_ENUMERATOR(name, number, cause, message) name,
enum class FormatFault : unsigned char { NONE, TEXTIO_FORMAT_FAULTS(TEXTIO_FAULT_ENUMERATOR) };
#undef TEXTIO_FAULT_ENUMERATOR

struct FaultRow {
    FormatFault fault;
    int number;
    std::string_view cause;    // the compile error names error_<number>_<cause>
    std::string_view message;  // what the run-time report says
};

#define TEXTIO_FAULT_ROW(name, number, cause, message) {FormatFault::name, number, #cause, message},
inline constexpr FaultRow FORMAT_FAULTS[] = {TEXTIO_FORMAT_FAULTS(TEXTIO_FAULT_ROW)};
#undef TEXTIO_FAULT_ROW

// The run-time error the statement raises for the fault; 0 for none.
constexpr int errorNumberOf(FormatFault fault) {
    for (const FaultRow& row : FORMAT_FAULTS)
        if (row.fault == fault) return row.number;
    return 0;
}

// One error number has one message, whichever fault raises it.
constexpr bool oneMessageANumber() {
    for (const FaultRow& a : FORMAT_FAULTS)
        for (const FaultRow& b : FORMAT_FAULTS)
            if (a.number == b.number && a.message != b.message) return false;
    return true;
}
static_assert(oneMessageANumber(), "two messages for one error number of a format fault");

// ---- The items, by kind ----

enum class ItemKind : unsigned char { TEXT, INTEGER, REAL };

// An item that finds no descriptor left for it at the format's end.
constexpr FormatFault leftOverFault(ItemKind kind) {
    switch (kind) {
    case ItemKind::TEXT: return FormatFault::TEXT_LEFT_OVER;
    case ItemKind::INTEGER: return FormatFault::INTEGER_LEFT_OVER;
    case ItemKind::REAL: return FormatFault::REAL_LEFT_OVER;
    }
    return FormatFault::REAL_LEFT_OVER;
}

// Fw.d takes a real alone.
constexpr FormatFault fFault(ItemKind kind) {
    if (kind == ItemKind::REAL) return FormatFault::NONE;
    return kind == ItemKind::TEXT ? FormatFault::TEXT_MEETS_F : FormatFault::INTEGER_MEETS_F;
}

// Iw, Bw, Ow and Zw take an integer alone.
constexpr FormatFault integerEditingFault(ItemKind kind) {
    if (kind == ItemKind::INTEGER) return FormatFault::NONE;
    return kind == ItemKind::TEXT ? FormatFault::TEXT_MEETS_INTEGER_EDITING : FormatFault::REAL_MEETS_INTEGER_EDITING;
}

// ---- The compiler ----

inline constexpr int MAX_GROUP_DEPTH = 16;
inline constexpr std::int64_t MAX_NUMBER = 2147483647;
inline constexpr std::int64_t MAX_MOVE = std::int64_t{1} << 40;  // beyond any record that can be written

enum class EntryKind : unsigned char { LITERAL, MOVE, F, A, INTEGER, GROUP, CLOSE, FAULT };

// The data descriptors, those that take an item.
constexpr bool takesAnItem(EntryKind kind) {
    return kind == EntryKind::F || kind == EntryKind::A || kind == EntryKind::INTEGER;
}

// Whether the data descriptor takes an item of the kind: F a real, I, B,
// O and Z an integer, A any item.
constexpr FormatFault descriptorFault(EntryKind descriptor, ItemKind kind) {
    if (descriptor == EntryKind::F) return fFault(kind);
    if (descriptor == EntryKind::INTEGER) return integerEditingFault(kind);
    return FormatFault::NONE;
}

// One entry of a format: a literal, nX, Fw.d, A or Aw, Iw[.m], Bw[.m],
// Ow[.m] or Zw[.m], a group's opening
// with its repeat count, a closing parenthesis (a group's or, outside
// every group, the format's), or the fault that stops the compilation
// here. `next` is where the entry after it begins.
struct Entry {
    EntryKind kind = EntryKind::FAULT;
    FormatFault fault = FormatFault::NONE;
    std::int32_t repeat = 1;    // F, A, INTEGER, GROUP: a count of 0 serves as 1
    std::int32_t width = 0;     // F; A (0: the item's own length); INTEGER (0: the value's own length)
    std::int32_t decimals = 0;  // F
    std::int32_t digits = -1;   // INTEGER: the least digits written, -1 without .m
    std::int32_t radix = 10;    // INTEGER: 10, 2, 8 or 16
    std::int64_t count = 0;     // MOVE: the blanks owed
    std::size_t start = 0;      // LITERAL: its first byte after the delimiter
    std::size_t end = 0;        // LITERAL: its closing delimiter
    std::size_t length = 0;     // LITERAL: its characters, a doubled delimiter one
    std::size_t next = 0;
};

// The text, compiled where it is asked: the entry at a place, and the
// shape of a group.
class FormatText {
public:
    constexpr explicit FormatText(std::string_view text) : text_(text) {}

    constexpr std::string_view text() const { return text_; }

    // Where the first entry begins, or the fault of a text that does not
    // begin with its parenthesis.
    constexpr Entry opening() const {
        std::size_t at = 0;
        if (peek(at) != '(') return fault(FormatFault::PARENTHESIS_EXPECTED, at);
        Entry entry;
        entry.kind = EntryKind::GROUP;
        entry.next = at + 1;
        return entry;
    }

    // The entry that begins at `at`, inside `depth` groups. A comma may
    // lead it unless it is the first entry of the format.
    constexpr Entry entryAt(std::size_t at, bool first, int depth) const {
        char c = peek(at);
        if (c == 0) return fault(FormatFault::ENDS_EARLY, at);
        if (c == ',') {
            if (first) return fault(FormatFault::INVALID_CHARACTER, at);
            ++at;
            c = peek(at);
            if (c == 0) return fault(FormatFault::ENDS_EARLY, at);
            if (c == ',') return fault(FormatFault::INVALID_CHARACTER, at);
        }
        const bool counted = digitAt(at);
        std::int64_t count = 1;
        if (counted) {
            if (!number(at, count)) return fault(FormatFault::NUMBER_TOO_LARGE, at);
            c = peek(at);
            if (c == 0) return fault(FormatFault::ENDS_EARLY, at);
        }
        Entry entry;
        // A repeat count of 0 serves one item, so that every pass of the
        // format moves on through the items.
        entry.repeat = static_cast<std::int32_t>(count > 0 ? count : 1);
        switch (c) {
        case 'F': return fDescriptor(at + 1, entry);
        case 'I': entry.radix = 10; return integerDescriptor(at + 1, entry);
        case 'B': entry.radix = 2; return integerDescriptor(at + 1, entry);
        case 'O': entry.radix = 8; return integerDescriptor(at + 1, entry);
        case 'Z': entry.radix = 16; return integerDescriptor(at + 1, entry);
        case 'A':
            ++at;
            if (digitAt(at)) {
                std::int64_t width = 0;
                if (!number(at, width)) return fault(FormatFault::NUMBER_TOO_LARGE, at);
                entry.width = static_cast<std::int32_t>(width);
            }
            entry.kind = EntryKind::A;
            entry.next = at;
            return entry;
        case 'X':
            entry.kind = EntryKind::MOVE;
            entry.count = count;
            entry.next = at + 1;
            return entry;
        case '(':
            if (depth == MAX_GROUP_DEPTH) return fault(FormatFault::NESTED_TOO_DEEP, at + 1);
            entry.kind = EntryKind::GROUP;
            entry.next = at + 1;
            return entry;
        case ')':
            if (counted) return fault(FormatFault::COUNT_NOT_ALLOWED, at);
            entry.kind = EntryKind::CLOSE;
            entry.next = at + 1;
            return entry;
        case '\'':
        case '"':
            if (counted) return fault(FormatFault::COUNT_NOT_ALLOWED, at);
            return literal(at, entry);
        default: return fault(FormatFault::INVALID_CHARACTER, at);
        }
    }

    // What a group that takes no item comes to. A group of moves and
    // empty literals alone is one move, or one empty literal (which
    // writes the blanks owed, once); any other such group is written
    // whole, pass by pass, and is measured first, so that the walk can
    // tell by arithmetic, before it builds anything, that a record cannot
    // be held. A group that takes items, or that is not closed before a
    // fault, is walked into.
    enum class Shape : unsigned char { WALKED, MOVE, EMPTY_LITERAL, WRITTEN };

    struct Group {
        Shape shape = Shape::WALKED;
        std::int64_t moved = 0;         // MOVE: the blanks
        std::int64_t literals = 0;      // WRITTEN: the characters one pass writes in literals
        std::int64_t moves = 0;         // WRITTEN: the blanks one pass owes
        std::int64_t leastWritten = 0;  // WRITTEN: the least the whole group writes (at most 2^40)
        std::size_t after = 0;          // where the entry after its close begins
    };

    // The group whose opening entry is `open`, inside `depth` groups.
    constexpr Group groupOf(const Entry& open, int depth) const {
        Group group;
        std::int64_t moved = 0, literals = 0, moves = 0;
        bool collapses = true, emptyLiteral = false;
        for (std::size_t at = open.next;;) {
            const Entry entry = entryAt(at, false, depth + 1);
            at = entry.next;
            switch (entry.kind) {
            case EntryKind::FAULT:
            case EntryKind::F:
            case EntryKind::A:
            case EntryKind::INTEGER: return group;
            case EntryKind::LITERAL:
                if (entry.length > 0) collapses = false;
                else emptyLiteral = true;
                literals = saturated(literals + static_cast<std::int64_t>(entry.length));
                break;
            case EntryKind::MOVE:
                moved = saturated(moved + entry.count);
                moves = saturated(moves + entry.count);
                break;
            case EntryKind::GROUP: {
                const Group inner = groupOf(entry, depth + 1);
                if (inner.shape == Shape::WALKED) return group;
                at = inner.after;
                if (inner.shape == Shape::MOVE) {
                    moved = saturated(moved + inner.moved);
                    moves = saturated(moves + inner.moved);
                } else if (inner.shape == Shape::EMPTY_LITERAL) {
                    emptyLiteral = true;
                } else {
                    collapses = false;
                    literals = saturated(literals + times(entry.repeat, inner.literals));
                    moves = saturated(moves + times(entry.repeat, inner.moves));
                }
                break;
            }
            case EntryKind::CLOSE:
                group.after = at;
                if (collapses && (moved == 0 || !emptyLiteral)) {
                    group.shape = emptyLiteral ? Shape::EMPTY_LITERAL : Shape::MOVE;
                    group.moved = moved > MAX_MOVE / open.repeat ? MAX_MOVE : moved * open.repeat;
                    return group;
                }
                // Every pass writes its literals, and the blanks of its
                // moves are written by a later literal, but perhaps not
                // those of the last pass.
                group.shape = Shape::WRITTEN;
                group.literals = literals;
                group.moves = moves;
                group.leastWritten = saturated(times(open.repeat, literals) + times(open.repeat - 1, moves));
                return group;
            }
        }
    }

    // Calls `piece` with each run of a literal's characters, a doubled
    // delimiter standing for one.
    template <class Piece>
    constexpr void forEachPiece(const Entry& literal, Piece&& piece) const {
        if (literal.length == 0) return piece(std::string_view());
        const char delimiter = text_[literal.start - 1];
        std::size_t from = literal.start;
        for (std::size_t at = literal.start; at < literal.end; ++at) {
            if (text_[at] != delimiter) continue;
            piece(text_.substr(from, at + 1 - from));
            from = at + 2;
            ++at;
        }
        piece(text_.substr(from, literal.end - from));
    }

private:
    std::string_view text_;

    static constexpr Entry fault(FormatFault what, std::size_t at) {
        Entry entry;
        entry.kind = EntryKind::FAULT;
        entry.fault = what;
        entry.next = at;
        return entry;
    }

    static constexpr std::int64_t saturated(std::int64_t n) { return n < MAX_MOVE ? n : MAX_MOVE; }
    static constexpr std::int64_t times(std::int64_t repeat, std::int64_t n) {
        return repeat > 0 && n > MAX_MOVE / repeat ? MAX_MOVE : n * repeat;
    }

    // Outside literals blanks and tabs count for nothing, inside numbers
    // too: `at` is moved past them.
    constexpr bool atEnd(std::size_t& at) const {
        while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t')) ++at;
        return at == text_.size();
    }

    // The next character that counts, folded to upper case; 0 at the end.
    constexpr char peek(std::size_t& at) const {
        if (atEnd(at)) return 0;
        const char c = text_[at];
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }

    constexpr bool digitAt(std::size_t& at) const {
        const char c = peek(at);
        return c >= '0' && c <= '9';
    }

    // A run of digits, blanks allowed between them; false for one above
    // the largest number.
    constexpr bool number(std::size_t& at, std::int64_t& value) const {
        value = 0;
        while (digitAt(at)) {
            value = value * 10 + (text_[at++] - '0');
            if (value > MAX_NUMBER) return false;
        }
        return true;
    }

    // A number that must be there.
    constexpr FormatFault requiredNumber(std::size_t& at, std::int32_t& value) const {
        if (atEnd(at)) return FormatFault::ENDS_EARLY;
        if (!digitAt(at)) return FormatFault::NUMBER_EXPECTED;
        std::int64_t n = 0;
        if (!number(at, n)) return FormatFault::NUMBER_TOO_LARGE;
        value = static_cast<std::int32_t>(n);
        return FormatFault::NONE;
    }

    // Fw.d, from the byte after the F.
    constexpr Entry fDescriptor(std::size_t at, Entry entry) const {
        if (FormatFault f = requiredNumber(at, entry.width); f != FormatFault::NONE) return fault(f, at);
        if (atEnd(at)) return fault(FormatFault::ENDS_EARLY, at);
        if (peek(at) != '.') return fault(FormatFault::POINT_EXPECTED, at);
        ++at;
        if (FormatFault f = requiredNumber(at, entry.decimals); f != FormatFault::NONE) return fault(f, at);
        entry.kind = EntryKind::F;
        entry.next = at;
        return entry;
    }

    // Iw or Iw.m, and B, O and Z alike, from the byte after the letter.
    // At least m digits cannot go in a field of w characters, unless w is
    // 0, which makes the field as long as it must be.
    constexpr Entry integerDescriptor(std::size_t at, Entry entry) const {
        if (FormatFault f = requiredNumber(at, entry.width); f != FormatFault::NONE) return fault(f, at);
        if (peek(at) == '.') {
            ++at;
            if (FormatFault f = requiredNumber(at, entry.digits); f != FormatFault::NONE) return fault(f, at);
            if (entry.width > 0 && entry.digits > entry.width) return fault(FormatFault::DIGITS_EXCEED_WIDTH, at);
        }
        entry.kind = EntryKind::INTEGER;
        entry.next = at;
        return entry;
    }

    // A literal runs to the next single delimiter, a doubled one standing
    // for itself; one that closes on the text's last byte leaves nothing
    // to close the format.
    constexpr Entry literal(std::size_t at, Entry entry) const {
        const char delimiter = text_[at];
        entry.start = at + 1;
        for (++at; at < text_.size(); ++at) {
            if (text_[at] != delimiter) {
                ++entry.length;
                continue;
            }
            if (at + 1 < text_.size() && text_[at + 1] == delimiter) {
                ++entry.length;
                ++at;
                continue;
            }
            if (at + 1 == text_.size()) return fault(FormatFault::ENDS_EARLY, at);
            entry.kind = EntryKind::LITERAL;
            entry.end = at;
            entry.next = at + 1;
            return entry;
        }
        return fault(FormatFault::ENDS_EARLY, at);
    }
};

// ---- The walk ----

// The walk of a format against a statement's items, an item at a time.
// What it meets it hands to the sink:
//   literal(text, entry)          a literal to write
//   move(blanks)                  blanks owed before the next character
//   groupWithoutItems(text, open, group, depth)
//                                 a group that takes no item, written whole
//   descriptor(item, entry)       the data descriptor that takes the item;
//                                 false when it cannot (the sink has said
//                                 why), which ends the walk
//   newRecord()                   the record ends and the format goes on
//                                 from its reversion point
//   leftOver(item)                no descriptor is left for the item
//   fault(item, fault, position)  the walk met a fault of the text while
//                                 it placed the item (the count of items
//                                 once all are placed)
// leftOver and fault end the walk.
template <class Sink>
class FormatWalk {
public:
    constexpr FormatWalk(std::string_view text, Sink& sink) : text_(text), sink_(sink) {}

    // Walks the items, `count` of them, and then on to the next data
    // descriptor or the end, meeting whatever lies before them. False
    // when the walk was ended.
    constexpr bool run(std::size_t count) {
        const Entry opening = text_.opening();
        if (opening.kind == EntryKind::FAULT) return stop(opening);
        first_ = at_ = opening.next;
        for (std::size_t item = 0; item < count; item_ = ++item) {
            const Entry* descriptor = advance(true);
            if (!descriptor) return false;
            if (descriptor->kind == EntryKind::CLOSE) {
                sink_.leftOver(item);
                return false;
            }
            if (!sink_.descriptor(item, *descriptor)) return false;
            ++servedHere_;
        }
        return advance(false) != nullptr;
    }

private:
    struct OpenGroup {
        std::size_t start;  // where its first entry begins
        std::int32_t remaining;
    };

    FormatText text_;
    Sink& sink_;
    std::size_t item_ = 0;
    std::size_t first_ = 0;
    std::size_t at_ = 0;           // where the entry the walk stands on begins
    std::int32_t servedHere_ = 0;  // items the current descriptor has served
    Entry current_{};
    OpenGroup groups_[MAX_GROUP_DEPTH] = {};
    int depth_ = 0;
    // Where the format goes on for more items, found when the walk first
    // reaches its end: the last group opened directly inside the outer
    // parentheses, or the first entry, if a data descriptor comes after
    // it.
    bool endSeen_ = false;
    bool reverts_ = false;
    std::size_t reversionPoint_ = 0;

    constexpr bool stop(const Entry& fault) {
        sink_.fault(item_, fault.fault, fault.next);
        return false;
    }

    // Walks on to the data descriptor for the next item, handing what it
    // passes to the sink, and returns it; with no item waiting it stops
    // at the end instead of reverting, and returns the closing entry.
    // Null when a fault ended the walk.
    constexpr const Entry* advance(bool itemWaiting) {
        for (;;) {
            current_ = text_.entryAt(at_, at_ == first_, depth_);
            const Entry& entry = current_;
            switch (entry.kind) {
            case EntryKind::FAULT: stop(entry); return nullptr;
            case EntryKind::LITERAL: sink_.literal(text_, entry); break;
            case EntryKind::MOVE: sink_.move(entry.count); break;
            case EntryKind::F:
            case EntryKind::A:
            case EntryKind::INTEGER:
                // A descriptor serves `repeat` items, then the walk goes
                // on past it.
                if (servedHere_ < entry.repeat) return &current_;
                servedHere_ = 0;
                break;
            case EntryKind::GROUP: {
                const FormatText::Group group = text_.groupOf(entry, depth_);
                switch (group.shape) {
                case FormatText::Shape::WALKED: groups_[depth_++] = {entry.next, entry.repeat}; break;
                case FormatText::Shape::MOVE: sink_.move(group.moved); break;
                case FormatText::Shape::EMPTY_LITERAL: sink_.literal(text_, Entry{EntryKind::LITERAL}); break;
                case FormatText::Shape::WRITTEN: sink_.groupWithoutItems(text_, entry, group, depth_); break;
                }
                at_ = group.shape == FormatText::Shape::WALKED ? entry.next : group.after;
                continue;
            }
            case EntryKind::CLOSE:
                if (depth_ > 0) {
                    OpenGroup& open = groups_[depth_ - 1];
                    if (--open.remaining > 0) {
                        at_ = open.start;
                        continue;
                    }
                    --depth_;
                    break;
                }
                // At the format's end an item still waiting starts a new
                // record at the reversion point; without one, or without
                // an item, the walk stops here.
                if (!itemWaiting || !reverts()) return &current_;
                sink_.newRecord();
                at_ = reversionPoint_;
                continue;
            }
            at_ = entry.next;
        }
    }

    // The whole text up to the end has been walked once, without a fault.
    constexpr bool reverts() {
        if (endSeen_) return reverts_;
        endSeen_ = true;
        reversionPoint_ = first_;
        bool data = false;
        for (std::size_t at = first_, depth = 0;;) {
            const Entry entry = text_.entryAt(at, at == first_, static_cast<int>(depth));
            if (entry.kind == EntryKind::GROUP && depth == 0) {
                reversionPoint_ = at;
                data = false;
            }
            if (takesAnItem(entry.kind)) data = true;
            if (entry.kind == EntryKind::GROUP) ++depth;
            if (entry.kind == EntryKind::CLOSE && depth-- == 0) break;
            if (entry.kind == EntryKind::FAULT) break;
            at = entry.next;
        }
        reverts_ = data;
        return reverts_;
    }
};

}  // namespace textio::detail
