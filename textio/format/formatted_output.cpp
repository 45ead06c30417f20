// The walk of a compiled format against the items of a statement.
#include <algorithm>
#include <bit>
#include <string>

#include "errors/run_time_error.h"
#include "format/f_editing.h"
#include "format/formatted_output.h"

namespace textio {
namespace {

// The longest record a formatted statement builds; a longer one could not
// be held, as when memory runs out.
constexpr std::int64_t MAX_RECORD_LENGTH = std::int64_t{1} << 24;

// The error of an item that meets no descriptor, or one it cannot take.
ErrorNumber descriptorErrorOf(const OutputItem& item) {
    if (std::holds_alternative<CharacterItem>(item)) return ErrorNumber::CHARACTER_ITEM_NEEDS_A;
    if (std::holds_alternative<RealItem>(item)) return ErrorNumber::REAL_ITEM_NEEDS_F;
    return ErrorNumber::INTEGER_ITEM_NEEDS_DESCRIPTOR;
}

class Walk {
public:
    Walk(const Connection& connection, const CompiledFormat& format, const OutputItems& items)
        : connection_(connection), format_(format), items_(items) {}

    void run() {
        for (const OutputItem& item : items_.items) {
            const FormatEntry* descriptor = advance(true);
            if (!descriptor) raiseRunTimeError(descriptorErrorOf(item));
            edit(item, *descriptor);
        }
        advance(false);
        connection_.writeRecord(record_);  // blanks still owed are dropped
    }

private:
    struct OpenGroup {
        std::size_t open;
        std::int32_t remaining;
    };

    const Connection& connection_;
    const CompiledFormat& format_;
    const OutputItems& items_;
    std::string record_;
    std::int64_t pending_ = 0;     // blanks owed before the next character
    std::size_t at_ = 0;           // the entry the walk stands on
    std::int32_t servedHere_ = 0;  // items the current descriptor has served
    std::vector<OpenGroup> groups_;

    void write(std::string_view characters) {
        if (static_cast<std::int64_t>(record_.size()) + pending_ + static_cast<std::int64_t>(characters.size()) >
            MAX_RECORD_LENGTH)
            raiseRunTimeError(ErrorNumber::OUT_OF_MEMORY);
        record_.append(static_cast<std::size_t>(pending_), ' ');
        pending_ = 0;
        record_.append(characters);
    }

    // Walks on to the data descriptor for the next item, writing literals
    // and owing blanks on the way. With no item waiting it stops at the
    // end entry instead of reverting. Null: the end, without a descriptor.
    const FormatEntry* advance(bool itemWaiting) {
        for (;;) {
            const FormatEntry& entry = format_[at_];
            if (const LiteralEntry* literal = std::get_if<LiteralEntry>(&entry)) {
                write(literal->text);
            } else if (const MoveEntry* move = std::get_if<MoveEntry>(&entry)) {
                pending_ = std::min(pending_ + move->count, MAX_RECORD_LENGTH + 1);
            } else if (const FEntry* f = std::get_if<FEntry>(&entry)) {
                if (servedHere_ < f->repeat) return &entry;
                servedHere_ = 0;
            } else if (const AEntry* a = std::get_if<AEntry>(&entry)) {
                if (servedHere_ < a->repeat) return &entry;
                servedHere_ = 0;
            } else if (const GroupOpenEntry* group = std::get_if<GroupOpenEntry>(&entry)) {
                if (group->literals >= 0) {
                    // A group that takes no item: when what it writes
                    // cannot be held, the record fails now, before it is
                    // built; else it is written whole, here.
                    makeRoomFor(group->leastWritten);
                    writeGroupWithoutItems(at_);
                    at_ = static_cast<std::size_t>(group->partner);  // on past its close
                } else {
                    groups_.push_back({at_, group->repeat});
                }
            } else if (std::holds_alternative<GroupCloseEntry>(entry)) {
                if (--groups_.back().remaining > 0) {
                    at_ = groups_.back().open + 1;
                    continue;
                }
                groups_.pop_back();
            } else if (const EndEntry* end = std::get_if<EndEntry>(&entry)) {
                if (end->reversionPoint < 0 || !itemWaiting) return nullptr;
                connection_.writeRecord(record_);
                record_.clear();
                pending_ = 0;
                groups_.clear();
                at_ = static_cast<std::size_t>(end->reversionPoint);
                continue;
            } else {
                raiseRunTimeError(std::get_if<CompileErrorEntry>(&entry)->error);
            }
            ++at_;
        }
    }

    // Every pass of a group that takes no item writes the same: the blanks
    // owed before it (the moves of the pass before, after the first), the
    // same characters, and owes the same blanks after. So one pass is
    // walked, and the others are copies of it, made by doubling.
    void writeGroupWithoutItems(std::size_t open) {
        const GroupOpenEntry& group = *std::get_if<GroupOpenEntry>(&format_[open]);
        const std::size_t close = static_cast<std::size_t>(group.partner);
        const std::size_t start = record_.size() + static_cast<std::size_t>(pending_);
        for (std::size_t i = open + 1; i < close; ++i) {
            const FormatEntry& entry = format_[i];
            if (const LiteralEntry* literal = std::get_if<LiteralEntry>(&entry)) {
                write(literal->text);
            } else if (const MoveEntry* move = std::get_if<MoveEntry>(&entry)) {
                pending_ = std::min(pending_ + move->count, MAX_RECORD_LENGTH + 1);
            } else if (const GroupOpenEntry* inner = std::get_if<GroupOpenEntry>(&entry)) {
                writeGroupWithoutItems(i);
                i = static_cast<std::size_t>(inner->partner);
            }
        }
        // Each further pass writes the blanks owed and the pass again, and
        // owes the same blanks after it.
        const std::int64_t owed = pending_;
        std::string again(static_cast<std::size_t>(owed), ' ');
        again.append(record_, start);
        const std::int64_t copies = group.repeat - 1;
        if (copies == 0) return;
        if (static_cast<std::int64_t>(record_.size()) + copies * static_cast<std::int64_t>(again.size()) >
            MAX_RECORD_LENGTH)
            raiseRunTimeError(ErrorNumber::OUT_OF_MEMORY);
        const std::size_t base = record_.size();
        const std::size_t end = base + static_cast<std::size_t>(copies) * again.size();
        record_ += again;
        while (record_.size() < end)
            record_.append(record_, base, std::min(record_.size() - base, end - record_.size()));
        pending_ = owed;
    }

    // A field of `width` characters fails before it is built when the
    // record could not hold it.
    void makeRoomFor(std::int64_t width) {
        if (static_cast<std::int64_t>(record_.size()) + pending_ + width > MAX_RECORD_LENGTH)
            raiseRunTimeError(ErrorNumber::OUT_OF_MEMORY);
    }

    void editA(std::string_view characters, std::int32_t width) {
        makeRoomFor(width == 0 ? static_cast<std::int64_t>(characters.size()) : width);
        if (width == 0 || characters.size() == static_cast<std::size_t>(width)) return write(characters);
        if (characters.size() > static_cast<std::size_t>(width))
            return write(characters.substr(0, static_cast<std::size_t>(width)));
        pending_ += width - static_cast<std::int64_t>(characters.size());
        write(characters);
    }

    // The descriptor is an FEntry or an AEntry.
    void edit(const OutputItem& item, const FormatEntry& descriptor) {
        ++servedHere_;
        const RealItem* real = std::get_if<RealItem>(&item);
        if (const FEntry* f = std::get_if<FEntry>(&descriptor)) {
            if (!real) raiseRunTimeError(descriptorErrorOf(item));
            makeRoomFor(f->width);
            EditedField field = editF(real->value, f->width, f->decimals);
            pending_ += field.blanks;
            return write(field.characters);
        }
        const std::int32_t width = std::get_if<AEntry>(&descriptor)->width;
        if (const CharacterItem* character = std::get_if<CharacterItem>(&item))
            return editA(items_.textOf(*character), width);
        // A real or an integer under A: its four bytes, least significant first.
        std::uint32_t bits = real ? std::bit_cast<std::uint32_t>(real->value)
                                  : static_cast<std::uint32_t>(std::get_if<IntegerItem>(&item)->value);
        char bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
        editA({bytes, 4}, width);
    }
};

}  // namespace

void writeFormatted(const Connection& connection, const CompiledFormat& format, const OutputItems& items) {
    Walk(connection, format, items).run();
}

}  // namespace textio
