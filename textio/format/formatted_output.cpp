// The walk of a compiled format against the items of a statement.
#include <algorithm>
#include <string>

#include "common/conversions.h"
#include "common/overloaded.h"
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
    return std::visit(Overloaded{[](const CharacterItem&) { return ErrorNumber::CHARACTER_ITEM_NEEDS_A; },
                                 [](const RealItem&) { return ErrorNumber::REAL_ITEM_NEEDS_F; },
                                 [](const IntegerItem&) { return ErrorNumber::INTEGER_ITEM_NEEDS_DESCRIPTOR; }},
                      item);
}

// Where the walk stops for an item: a data descriptor, or the end of the
// format (monostate) when no descriptor is left for it.
using Descriptor = std::variant<std::monostate, const FEntry*, const AEntry*>;

class Walk {
public:
    Walk(const Connection& connection, const CompiledFormat& format, const OutputItems& items)
        : connection_(connection), format_(format), items_(items) {}

    void run() {
        for (const OutputItem& item : items_.items) {
            std::visit(Overloaded{[&](std::monostate) { raiseRunTimeError(descriptorErrorOf(item)); },
                                  [&](const FEntry* f) {
                                      ++servedHere_;
                                      writeFField(item, *f);
                                  },
                                  [&](const AEntry* a) {
                                      ++servedHere_;
                                      writeAField(item, a->width);
                                  }},
                       advance(true));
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

    // What the walk does after an entry: goes on to the next one, goes on
    // from where the entry has taken it, or stops there.
    enum class Step { NEXT, JUMPED, STOP };

    // Walks on to the data descriptor for the next item, writing literals
    // and owing blanks on the way. With no item waiting it stops at the
    // end entry instead of reverting.
    Descriptor advance(bool itemWaiting) {
        Descriptor stop;
        for (;;) {
            const Step step =
                std::visit(Overloaded{[&](const LiteralEntry& literal) {
                                          write(literal.text);
                                          return Step::NEXT;
                                      },
                                      [&](const MoveEntry& move) {
                                          owe(move.count);
                                          return Step::NEXT;
                                      },
                                      [&](const FEntry& f) { return serve(f.repeat, &f, stop); },
                                      [&](const AEntry& a) { return serve(a.repeat, &a, stop); },
                                      [&](const GroupOpenEntry& group) {
                                          enterGroup(group);
                                          return Step::NEXT;
                                      },
                                      [&](const GroupCloseEntry&) { return closeGroupPass(); },
                                      [&](const EndEntry& end) { return reachEnd(end, itemWaiting); },
                                      [](const CompileErrorEntry& error) -> Step { raiseRunTimeError(error.error); }},
                           format_[at_]);
            if (step == Step::STOP) return stop;
            if (step == Step::NEXT) ++at_;
        }
    }

    void owe(std::int64_t blanks) { pending_ = std::min(pending_ + blanks, MAX_RECORD_LENGTH + 1); }

    // A descriptor serves `repeat` items, then the walk goes on past it.
    template <class Entry>
    Step serve(std::int32_t repeat, const Entry* descriptor, Descriptor& stop) {
        if (servedHere_ < repeat) {
            stop = descriptor;
            return Step::STOP;
        }
        servedHere_ = 0;
        return Step::NEXT;
    }

    // A group that takes no item is written whole, here, and the walk goes
    // on past its close; when what it writes cannot be held, the record
    // fails now, before it is built. Any other group is opened for its
    // passes.
    void enterGroup(const GroupOpenEntry& group) {
        if (group.literals < 0) return groups_.push_back({at_, group.repeat});
        makeRoomFor(group.leastWritten);
        writeGroupWithoutItems(at_);
        at_ = static_cast<std::size_t>(group.partner);
    }

    Step closeGroupPass() {
        if (--groups_.back().remaining > 0) {
            at_ = groups_.back().open + 1;
            return Step::JUMPED;
        }
        groups_.pop_back();
        return Step::NEXT;
    }

    // At the format's end an item still waiting starts a new record at the
    // reversion point; without one, or without an item, the walk ends.
    Step reachEnd(const EndEntry& end, bool itemWaiting) {
        if (end.reversionPoint < 0 || !itemWaiting) return Step::STOP;
        connection_.writeRecord(record_);
        record_.clear();
        pending_ = 0;
        groups_.clear();
        at_ = static_cast<std::size_t>(end.reversionPoint);
        return Step::JUMPED;
    }

    // Every pass of a group that takes no item writes the same: the blanks
    // owed before it (the moves of the pass before, after the first), the
    // same characters, and owes the same blanks after. So one pass is
    // walked, and the others are copies of it, made by doubling.
    void writeGroupWithoutItems(std::size_t open) {
        const GroupOpenEntry& group = std::get<GroupOpenEntry>(format_[open]);
        const std::size_t close = static_cast<std::size_t>(group.partner);
        const std::size_t start = record_.size() + static_cast<std::size_t>(pending_);
        // Such a group holds only literals, moves and groups like it.
        for (std::size_t i = open + 1; i < close; ++i) {
            std::visit(Overloaded{[&](const LiteralEntry& literal) { write(literal.text); },
                                  [&](const MoveEntry& move) { owe(move.count); },
                                  [&](const GroupOpenEntry& inner) {
                                      writeGroupWithoutItems(i);
                                      i = static_cast<std::size_t>(inner.partner);
                                  },
                                  [](const FEntry&) {}, [](const AEntry&) {}, [](const GroupCloseEntry&) {},
                                  [](const EndEntry&) {}, [](const CompileErrorEntry&) {}},
                       format_[i]);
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

    // Fw.d takes a real alone.
    void writeFField(const OutputItem& item, const FEntry& f) {
        const RealItem* real = std::get_if<RealItem>(&item);
        if (!real) raiseRunTimeError(descriptorErrorOf(item));
        makeRoomFor(f.width);
        EditedField field = editF(real->value, f.width, f.decimals);
        pending_ += field.blanks;
        write(field.characters);
    }

    // A or Aw takes a character value as it is, and a real or an integer
    // as its four bytes, least significant first.
    void writeAField(const OutputItem& item, std::int32_t width) {
        const auto bytesOf = [&](std::uint32_t bits) {
            char bytes[4];
            for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
            writeAField(std::string_view(bytes, 4), width);
        };
        std::visit(Overloaded{[&](const CharacterItem& character) { writeAField(items_.textOf(character), width); },
                              [&](const RealItem& real) { bytesOf(bitCast<std::uint32_t>(real.value)); },
                              [&](const IntegerItem& integer) { bytesOf(static_cast<std::uint32_t>(integer.value)); }},
                   item);
    }

    void writeAField(std::string_view characters, std::int32_t width) {
        makeRoomFor(width == 0 ? static_cast<std::int64_t>(characters.size()) : width);
        if (width == 0 || characters.size() == static_cast<std::size_t>(width)) return write(characters);
        if (characters.size() > static_cast<std::size_t>(width))
            return write(characters.substr(0, static_cast<std::size_t>(width)));
        pending_ += width - static_cast<std::int64_t>(characters.size());
        write(characters);
    }
};

}  // namespace

void writeFormatted(const Connection& connection, const CompiledFormat& format, const OutputItems& items) {
    Walk(connection, format, items).run();
}

}  // namespace textio
