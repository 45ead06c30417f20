// The records of a formatted statement: the walk of its format against
// its items, with the sink that builds each record and hands it on.
#include "format/formatted_output.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/conversions.h"
#include "common/overloaded.h"
#include "errors/run_time_error.h"
#include "format/f_editing.h"
#include "textio_format.hpp"

namespace textio {
namespace {

using detail::Entry;
using detail::EntryKind;
using detail::FormatFault;
using detail::FormatText;
using detail::ItemKind;

// The longest record a formatted statement builds; a longer one could not
// be held, as when memory runs out.
constexpr std::int64_t MAX_RECORD_LENGTH = std::int64_t{1} << 24;

[[noreturn]] void raiseFault(FormatFault fault) {
    raiseRunTimeError(static_cast<ErrorNumber>(detail::errorNumberOf(fault)));
}

ItemKind kindOf(const OutputItem& item) {
    return std::visit(Overloaded{[](const CharacterItem&) { return ItemKind::TEXT; },
                                 [](const IntegerItem&) { return ItemKind::INTEGER; },
                                 [](const RealItem&) { return ItemKind::REAL; }},
                      item);
}

// The sink of the walk that writes: builds the record under way, owes the
// blanks of moves until a character follows them, and raises what the
// walk meets wrong.
class Records {
public:
    Records(const Connection& connection, const OutputItems& items) : connection_(connection), items_(items) {}

    void literal(const FormatText& text, const Entry& literal) {
        makeRoomFor(static_cast<std::int64_t>(literal.length));
        write({});
        text.forEachPiece(literal, [&](std::string_view piece) { record_.append(piece); });
    }

    void move(std::int64_t blanks) { pending_ = std::min(pending_ + blanks, MAX_RECORD_LENGTH + 1); }

    // A group that takes no item is written whole, here; when what it
    // writes cannot be held, the record fails now, before it is built.
    void groupWithoutItems(const FormatText& text, const Entry& open, const FormatText::Group& group, int depth) {
        makeRoomFor(group.leastWritten);
        writeGroupWithoutItems(text, open, depth);
    }

    bool descriptor(std::size_t item, const Entry& descriptor) {
        const OutputItem& value = items_.items[item];
        if (FormatFault fault = detail::descriptorFault(descriptor.kind, kindOf(value)); fault != FormatFault::NONE)
            raiseFault(fault);
        if (descriptor.kind == EntryKind::F) writeFField(value, descriptor);
        else if (descriptor.kind == EntryKind::INTEGER) writeIntegerField(std::get<IntegerItem>(value), descriptor);
        else writeAField(value, descriptor.width);
        return true;
    }

    // The record ends; the format goes on in a new one.
    void newRecord() {
        connection_.writeRecord(record_);
        record_.clear();
        pending_ = 0;
    }

    [[noreturn]] void leftOver(std::size_t item) { raiseFault(detail::leftOverFault(kindOf(items_.items[item]))); }
    [[noreturn]] void fault(std::size_t, FormatFault fault, std::size_t) { raiseFault(fault); }

    void finish() { connection_.writeRecord(record_); }  // blanks still owed are dropped

private:
    const Connection& connection_;
    const OutputItems& items_;
    std::string record_;
    std::int64_t pending_ = 0;  // blanks owed before the next character

    void write(std::string_view characters) {
        makeRoomFor(static_cast<std::int64_t>(characters.size()));
        record_.append(static_cast<std::size_t>(pending_), ' ');
        pending_ = 0;
        record_.append(characters);
    }

    // A field of `width` characters fails before it is built when the
    // record could not hold it.
    void makeRoomFor(std::int64_t width) {
        if (static_cast<std::int64_t>(record_.size()) + pending_ + width > MAX_RECORD_LENGTH)
            raiseRunTimeError(ErrorNumber::OUT_OF_MEMORY);
    }

    // Every pass of a group that takes no item writes the same: the blanks
    // owed before it (the moves of the pass before, after the first), the
    // same characters, and owes the same blanks after. So one pass is
    // walked, and the others are copies of it, made by doubling.
    void writeGroupWithoutItems(const FormatText& text, const Entry& open, int depth) {
        const std::size_t start = record_.size() + static_cast<std::size_t>(pending_);
        // Such a group holds only literals, moves and groups like it.
        for (std::size_t at = open.next;;) {
            const Entry entry = text.entryAt(at, false, depth + 1);
            if (entry.kind == EntryKind::CLOSE) break;
            at = entry.next;
            if (entry.kind == EntryKind::LITERAL) literal(text, entry);
            if (entry.kind == EntryKind::MOVE) move(entry.count);
            if (entry.kind != EntryKind::GROUP) continue;
            const FormatText::Group inner = text.groupOf(entry, depth + 1);
            at = inner.after;
            if (inner.shape == FormatText::Shape::MOVE) move(inner.moved);
            if (inner.shape == FormatText::Shape::EMPTY_LITERAL) write({});
            if (inner.shape == FormatText::Shape::WRITTEN) writeGroupWithoutItems(text, entry, depth + 1);
        }
        // Each further pass writes the blanks owed and the pass again, and
        // owes the same blanks after it.
        const std::int64_t owed = pending_;
        std::string again(static_cast<std::size_t>(owed), ' ');
        again.append(record_, start);
        const std::int64_t copies = open.repeat - 1;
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

    // Fw.d takes a real alone.
    void writeFField(const OutputItem& item, const Entry& f) {
        const RealItem* real = std::get_if<RealItem>(&item);
        if (!real) raiseFault(detail::fFault(kindOf(item)));
        makeRoomFor(f.width);
        EditedField field = editF(real->value, f.width, f.decimals);
        pending_ += field.blanks;
        write(field.characters);
    }

    // Iw.m, Bw.m, Ow.m and Zw.m: the digits of the value, at least m of
    // them (at least one without .m; none for zero under .0), right in a
    // field of w characters, or w asterisks when they do not fit. I
    // writes the magnitude with a minus sign before a negative one; B, O
    // and Z write the value's 32 bits, without a sign. Width 0 makes the
    // field as long as its characters, and one blank where they are none.
    void writeIntegerField(const IntegerItem& integer, const Entry& descriptor) {
        const bool negative = descriptor.radix == 10 && integer.value < 0;
        std::uint32_t magnitude = static_cast<std::uint32_t>(integer.value);
        if (negative) magnitude = 0u - magnitude;
        char digits[32];
        std::size_t count = 0;
        for (; magnitude != 0; magnitude /= static_cast<std::uint32_t>(descriptor.radix))
            digits[count++] = "0123456789ABCDEF"[magnitude % static_cast<std::uint32_t>(descriptor.radix)];
        const std::int64_t least = descriptor.digits < 0 ? 1 : descriptor.digits;
        const std::int64_t zeros =
            least > static_cast<std::int64_t>(count) ? least - static_cast<std::int64_t>(count) : 0;
        const std::int64_t length = (negative ? 1 : 0) + zeros + static_cast<std::int64_t>(count);
        if (descriptor.width > 0 && length > descriptor.width) {
            makeRoomFor(descriptor.width);
            return write(std::string(static_cast<std::size_t>(descriptor.width), '*'));
        }
        const std::int64_t width = descriptor.width > 0 ? descriptor.width : length > 0 ? length : 1;
        makeRoomFor(width);
        pending_ += width - length;
        if (length == 0) return write({});
        std::string field(negative ? "-" : "");
        field.append(static_cast<std::size_t>(zeros), '0');
        while (count > 0) field += digits[--count];
        write(field);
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

std::string formatTextOf(const char* text, std::int32_t length) {
    const std::size_t size = length == -1 ? std::strlen(text) : static_cast<std::size_t>(length > 0 ? length : 0);
    return std::string(text, size);
}

void writeFormatted(const Connection& connection, std::string_view format, const OutputItems& items) {
    Records records(connection, items);
    if (detail::FormatWalk<Records>(format, records).run(items.items.size())) records.finish();
}

}  // namespace textio
