// The format compiler: parentheses and groups, 'literals' and "literals",
// Fw.d, nX, A and Aw, separated by optional commas. Blanks and tabs
// outside literals are ignored everywhere, also inside numbers.
#include "format/compiled_format.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/overloaded.h"

namespace textio {
namespace {

// What a step of the compilation found wrong, if anything.
using Failure = std::optional<ErrorNumber>;

constexpr int MAX_GROUP_DEPTH = 16;
constexpr std::int64_t MAX_NUMBER = 2147483647;
constexpr std::int64_t MAX_MOVE = std::int64_t{1} << 40;  // beyond any record that can be written

class Compiler {
public:
    explicit Compiler(std::string_view text) : text_(text) {}

    CompiledFormat run() {
        if (Failure error = compileAll()) add(CompileErrorEntry{*error});
        return std::move(entries_);
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    CompiledFormat entries_;
    std::vector<std::int32_t> openGroups_;
    std::int32_t reversionPoint_ = 0;
    bool dataSinceReversionPoint_ = false;

    template <class Entry>
    void add(Entry entry) {
        entries_.emplace_back(std::in_place_type<Entry>, std::move(entry));
    }

    GroupOpenEntry& groupAt(std::int32_t index) {
        return std::get<GroupOpenEntry>(entries_[static_cast<std::size_t>(index)]);
    }

    bool atEnd() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
        return at_ == text_.size();
    }

    // The next character that counts, folded to upper case; 0 at the end.
    char peek() {
        if (atEnd()) return 0;
        char c = text_[at_];
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }

    bool digitNext() {
        char c = peek();
        return c >= '0' && c <= '9';
    }

    // A run of digits, blanks allowed between them.
    Failure number(std::int32_t& value) {
        std::int64_t n = 0;
        while (digitNext()) {
            n = n * 10 + (text_[at_++] - '0');
            if (n > MAX_NUMBER) return ErrorNumber::FORMAT_NUMBER_TOO_LARGE;
        }
        value = static_cast<std::int32_t>(n);
        return std::nullopt;
    }

    Failure requiredNumber(std::int32_t& value) {
        if (atEnd()) return ErrorNumber::FORMAT_ENDS_EARLY;
        if (!digitNext()) return ErrorNumber::FORMAT_NUMBER_EXPECTED;
        return number(value);
    }

    Failure literal(char delimiter) {
        std::string content;
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] != delimiter) {
                content += text_[at_];
                continue;
            }
            if (at_ + 1 < text_.size() && text_[at_ + 1] == delimiter) {
                content += delimiter;
                ++at_;
                continue;
            }
            // Nothing can close the format after it.
            if (at_ + 1 == text_.size()) return ErrorNumber::FORMAT_ENDS_EARLY;
            ++at_;
            add(LiteralEntry{std::move(content)});
            return std::nullopt;
        }
        return ErrorNumber::FORMAT_ENDS_EARLY;
    }

    Failure compileF(std::int32_t repeat) {
        FEntry entry;
        entry.repeat = repeat;
        if (Failure error = requiredNumber(entry.width)) return error;
        if (atEnd()) return ErrorNumber::FORMAT_ENDS_EARLY;
        if (peek() != '.') return ErrorNumber::FORMAT_POINT_EXPECTED;
        ++at_;
        if (Failure error = requiredNumber(entry.decimals)) return error;
        add(entry);
        dataSinceReversionPoint_ = true;
        return std::nullopt;
    }

    Failure compileA(std::int32_t repeat) {
        AEntry entry;
        entry.repeat = repeat;
        if (digitNext())
            if (Failure error = number(entry.width)) return error;
        add(entry);
        dataSinceReversionPoint_ = true;
        return std::nullopt;
    }

    Failure openGroup(std::int32_t repeat) {
        if (static_cast<int>(openGroups_.size()) == MAX_GROUP_DEPTH) return ErrorNumber::FORMAT_NESTED_TOO_DEEP;
        std::int32_t index = static_cast<std::int32_t>(entries_.size());
        if (openGroups_.empty()) {
            reversionPoint_ = index;
            dataSinceReversionPoint_ = false;
        }
        openGroups_.push_back(index);
        GroupOpenEntry group;
        group.repeat = repeat;
        add(group);
        return std::nullopt;
    }

    // A group that writes nothing and takes no item (only moves right, or
    // only empty literals) becomes a single entry with the same effect, so
    // that large repeat counts cost no time.
    void closeGroup() {
        std::int32_t open = openGroups_.back();
        openGroups_.pop_back();
        std::int64_t moved = 0;
        bool idle = true, emptyLiteral = false;
        for (std::size_t i = static_cast<std::size_t>(open) + 1; i < entries_.size() && idle; ++i) {
            std::visit(
                Overloaded{[&](const MoveEntry& move) { moved = std::min(moved + move.count, MAX_MOVE); },
                           [&](const LiteralEntry& literal) {
                               if (literal.text.empty()) emptyLiteral = true;
                               else idle = false;
                           },
                           [&](const FEntry&) { idle = false; }, [&](const AEntry&) { idle = false; },
                           [&](const GroupOpenEntry&) { idle = false; }, [&](const GroupCloseEntry&) { idle = false; },
                           [&](const EndEntry&) { idle = false; }, [&](const CompileErrorEntry&) { idle = false; }},
                entries_[i]);
        }
        if (idle && (moved == 0 || !emptyLiteral)) {
            std::int64_t repeat = groupAt(open).repeat;
            entries_.resize(static_cast<std::size_t>(open));
            if (emptyLiteral) add(LiteralEntry{});  // writes the blanks owed, once
            else add(MoveEntry{moved > MAX_MOVE / repeat ? MAX_MOVE : moved * repeat});
            return;
        }
        measurePass(open);
        groupAt(open).partner = static_cast<std::int32_t>(entries_.size());
        add(GroupCloseEntry{open});
    }

    // What one pass of a group that takes no item writes, nested groups
    // with their repeat counts included, so that the walk can tell by
    // arithmetic, before it builds anything, that a record cannot be held.
    void measurePass(std::int32_t open) {
        std::int64_t literals = 0, moves = 0;
        bool takesItems = false;
        for (std::size_t i = static_cast<std::size_t>(open) + 1; i < entries_.size() && !takesItems; ++i) {
            std::visit(
                Overloaded{[&](const LiteralEntry& literal) {
                               literals = saturated(literals + static_cast<std::int64_t>(literal.text.size()));
                           },
                           [&](const MoveEntry& move) { moves = saturated(moves + move.count); },
                           [&](const GroupOpenEntry& inner) {
                               if (inner.literals < 0) {
                                   takesItems = true;
                                   return;
                               }
                               literals = saturated(literals + times(inner.repeat, inner.literals));
                               moves = saturated(moves + times(inner.repeat, inner.moves));
                               i = static_cast<std::size_t>(inner.partner);
                           },
                           [&](const FEntry&) { takesItems = true; }, [&](const AEntry&) { takesItems = true; },
                           // An inner group's close is passed over with it; the end is not added yet.
                           [](const GroupCloseEntry&) {}, [](const EndEntry&) {}, [](const CompileErrorEntry&) {}},
                entries_[i]);
        }
        if (takesItems) return;
        // Every pass writes its literals, and the blanks of its moves are
        // written by a later literal, but perhaps not those of the last pass.
        GroupOpenEntry& group = groupAt(open);
        group.literals = literals;
        group.moves = moves;
        group.leastWritten = saturated(times(group.repeat, literals) + times(group.repeat - 1, moves));
    }

    static std::int64_t saturated(std::int64_t n) { return std::min(n, MAX_MOVE); }
    static std::int64_t times(std::int64_t repeat, std::int64_t n) {
        return repeat > 0 && n > MAX_MOVE / repeat ? MAX_MOVE : n * repeat;
    }

    Failure compileAll() {
        if (peek() != '(') return ErrorNumber::FORMAT_PARENTHESIS_EXPECTED;
        ++at_;
        bool afterItem = false;
        for (;;) {
            char c = peek();
            if (c == 0) return ErrorNumber::FORMAT_ENDS_EARLY;
            if (c == ',') {
                if (!afterItem) return ErrorNumber::FORMAT_INVALID_CHARACTER;
                ++at_;
                afterItem = false;
                continue;
            }
            bool counted = digitNext();
            std::int32_t count = 1;
            if (counted) {
                if (Failure error = number(count)) return error;
                c = peek();
                if (c == 0) return ErrorNumber::FORMAT_ENDS_EARLY;
            }
            // A repeat count of 0 serves one item, so that every pass of
            // the format moves on through the items.
            std::int32_t repeat = count > 0 ? count : 1;
            Failure error;
            switch (c) {
            case 'F':
                ++at_;
                error = compileF(repeat);
                break;
            case 'A':
                ++at_;
                error = compileA(repeat);
                break;
            case 'X':
                ++at_;
                add(MoveEntry{count});
                break;
            case '(':
                ++at_;
                error = openGroup(repeat);
                break;
            case ')':
                if (counted) return ErrorNumber::FORMAT_COUNT_NOT_ALLOWED;
                ++at_;
                if (openGroups_.empty()) {
                    add(EndEntry{dataSinceReversionPoint_ ? reversionPoint_ : -1});
                    return std::nullopt;
                }
                closeGroup();
                break;
            case '\'':
            case '"':
                if (counted) return ErrorNumber::FORMAT_COUNT_NOT_ALLOWED;
                error = literal(text_[at_]);
                break;
            default: return ErrorNumber::FORMAT_INVALID_CHARACTER;
            }
            if (error) return error;
            afterItem = true;
        }
    }
};

}  // namespace

CompiledFormat compileFormat(const char* text, std::int32_t length) {
    std::size_t size = length == -1 ? std::strlen(text) : static_cast<std::size_t>(length > 0 ? length : 0);
    return Compiler({text, size}).run();
}

}  // namespace textio
