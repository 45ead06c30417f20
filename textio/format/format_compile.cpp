// The format compiler: parentheses and groups, 'literals' and "literals",
// Fw.d, nX, A and Aw, separated by optional commas. Blanks and tabs
// outside literals are ignored everywhere, also inside numbers.
#include <algorithm>
#include <string_view>

#include "format/compiled_format.h"

namespace textio {
namespace {

// Turns a format text into a flat list of entries in one left-to-right pass. `compileAll` looks at
// the next significant character and hands each item to its own method, which moves `at_` past
// what it read and appends to `entries_`. Steps return 0 or an error number, and the first nonzero
// one stops the pass and becomes the list's last entry. Groups are linked by index into
// `entries_`, with the open ones stacked in `openGroups_` until their parenthesis closes.
constexpr int MAX_GROUP_DEPTH = 16;
constexpr std::int64_t MAX_NUMBER = 2147483647;
constexpr std::int64_t MAX_MOVE = std::int64_t{1} << 40;  // beyond any record that can be written

class Compiler {
public:
    explicit Compiler(std::string_view text) : text_(text) {}

    CompiledFormat run() {
        // The entries compiled before the error stay in front of it.
        if (int error = compileAll()) add({FormatEntry::ERROR}).error = error;
        // Moving the list out leaves the compiler spent, so `run` serves one call per object.
        return std::move(entries_);
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    CompiledFormat entries_;
    // Indices rather than pointers, because `entries_` may reallocate as it grows. The format's
    // own outer parenthesis is not stacked.
    std::vector<std::int32_t> openGroups_;
    // Index of the latest group opened directly inside the outer parentheses, or 0, the start of
    // the list, when there is none.
    std::int32_t reversionPoint_ = 0;
    bool dataSinceReversionPoint_ = false;

    // The returned reference holds only until the next `add`, which may reallocate the list.
    FormatEntry& add(FormatEntry entry) {
        entries_.push_back(std::move(entry));
        return entries_.back();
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
    int number(std::int32_t& value) {
        std::int64_t n = 0;
        while (digitNext()) {
            n = n * 10 + (text_[at_++] - '0');
            // Tested after each digit, so `n` is at most 2147483647 before the next multiplication
            // and cannot overflow 64 bits, however long the run.
            if (n > MAX_NUMBER) return 6991;
        }
        value = static_cast<std::int32_t>(n);
        return 0;
    }

    int requiredNumber(std::int32_t& value) {
        if (atEnd()) return 6988;
        if (!digitNext()) return 6980;
        return number(value);
    }

    // Enters with `at_` on the opening delimiter and leaves it just past the closing one. It reads
    // `text_` directly instead of through `peek`, which keeps blanks and lower case. A doubled
    // delimiter stands for one: 'it''s' gives it's.
    int literal(char delimiter) {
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
            if (at_ + 1 == text_.size()) return 6988;  // nothing can close the format after it
            ++at_;
            add({FormatEntry::LITERAL}).text = std::move(content);
            return 0;
        }
        return 6988;
    }

    int fEdit(std::int32_t repeat) {
        FormatEntry entry{FormatEntry::F_EDIT};
        entry.repeat = repeat;
        if (int error = requiredNumber(entry.width)) return error;
        if (atEnd()) return 6988;
        if (peek() != '.') return 6987;
        ++at_;
        if (int error = requiredNumber(entry.decimals)) return error;
        add(entry);
        dataSinceReversionPoint_ = true;
        return 0;
    }

    int aEdit(std::int32_t repeat) {
        FormatEntry entry{FormatEntry::A_EDIT};
        entry.repeat = repeat;
        // The width is optional here, unlike in `fEdit`; without digits `entry.width` keeps its
        // initial value.
        if (digitNext())
            if (int error = number(entry.width)) return error;
        add(entry);
        dataSinceReversionPoint_ = true;
        return 0;
    }

    int openGroup(std::int32_t repeat) {
        if (static_cast<int>(openGroups_.size()) == MAX_GROUP_DEPTH) return 6986;
        std::int32_t index = static_cast<std::int32_t>(entries_.size());
        if (openGroups_.empty()) {
            reversionPoint_ = index;
            // Only data items from this group onwards count for the reversion point, so a trailing
            // group without any gives -1 in the END entry.
            dataSinceReversionPoint_ = false;
        }
        openGroups_.push_back(index);
        add({FormatEntry::GROUP_OPEN}).repeat = repeat;
        return 0;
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
            const FormatEntry& entry = entries_[i];
            if (entry.kind == FormatEntry::MOVE_RIGHT)
                moved = std::min(moved + entry.count, MAX_MOVE);
            else if (entry.kind == FormatEntry::LITERAL && entry.text.empty())
                emptyLiteral = true;
            else
                idle = false;
        }
        // Moves mixed with an empty literal stay a group, since the literal writes the owed blanks
        // in each pass. Otherwise 3(2X) becomes one move of 6, and as inner groups close first,
        // 1000(1000X) inside another group folds again. An empty group becomes a move of 0.
        if (idle && (moved == 0 || !emptyLiteral)) {
            // At least 1, because `compileAll` turns a count of 0 into 1; the division below
            // relies on it.
            std::int64_t repeat = entries_[open].repeat;
            entries_.resize(static_cast<std::size_t>(open));
            if (emptyLiteral)
                add({FormatEntry::LITERAL});  // writes the blanks owed, once
            else
                add({FormatEntry::MOVE_RIGHT}).count = moved > MAX_MOVE / repeat ? MAX_MOVE : moved * repeat;
            return;
        }
        entries_[open].partner = static_cast<std::int32_t>(entries_.size());
        add({FormatEntry::GROUP_CLOSE}).partner = open;
    }

    int compileAll() {
        if (peek() != '(') return 6981;
        ++at_;
        bool afterItem = false;
        for (;;) {
            char c = peek();
            if (c == 0) return 6988;
            if (c == ',') {
                // A comma needs an item since the last one: (,A) and (A,,A) fail, while (A,)
                // passes because the closing parenthesis does not look at `afterItem`.
                if (!afterItem) return 6989;
                ++at_;
                afterItem = false;
                continue;
            }
            bool counted = digitNext();
            std::int32_t count = 1;
            if (counted) {
                if (int error = number(count)) return error;
                c = peek();
                if (c == 0) return 6988;
            }
            // A repeat count of 0 serves one item, so that every pass of
            // the format moves on through the items.
            std::int32_t repeat = count > 0 ? count : 1;
            int error = 0;
            switch (c) {
            case 'F': ++at_; error = fEdit(repeat); break;
            case 'A': ++at_; error = aEdit(repeat); break;
            case 'X':
                ++at_;
                // Takes `count`, not `repeat`, so 0X moves by nothing while a bare X moves by 1.
                add({FormatEntry::MOVE_RIGHT}).count = count;
                break;
            case '(': ++at_; error = openGroup(repeat); break;
            case ')':
                if (counted) return 6983;
                ++at_;
                if (openGroups_.empty()) {
                    // In (A,(F5.1),X) the group opens at index 1 and holds data, so `partner` is
                    // 1. Text after this parenthesis is never looked at.
                    add({FormatEntry::END}).partner = dataSinceReversionPoint_ ? reversionPoint_ : -1;
                    return 0;
                }
                closeGroup();
                break;
            case '\'':
            case '"':
                if (counted) return 6983;
                error = literal(text_[at_]);
                break;
            default:
                return 6989;
            }
            if (error) return error;
            afterItem = true;
        }
    }
};

}  // namespace

CompiledFormat compile(const char* text, std::size_t length) { return Compiler({text, length}).run(); }

}  // namespace textio
