// Formatted output statements. Two ways in, chosen by the first byte:
// - any format text with any list of real, integer and character items:
//   the statement writes its records or ends with one of the errors of
//   formatted writing;
// - a format built from the bytes (literals, nX, Fw.d and A or Aw with
//   repeat counts, its data descriptors matched by items of their kind):
//   the record must be exactly the one the format's own arithmetic gives,
//   each F field the exact decimal reference, each field its width.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "findings.h"
#include "sim.h"
#include "spelling.h"
#include "statements/program.h"
#include "support/exact_decimal.h"
#include "textio.h"

namespace {

using fuzz::finding;
using fuzz::reportedError;

const std::set<int> FORMAT_ERRORS = {6205, 6206, 6207, 6208, 6209, 6700, 6980, 6981,
                                     6983, 6984, 6986, 6987, 6988, 6989, 6991};

struct Item {
    int kind;  // 0 real, 1 integer, 2 character
    std::uint32_t value = 0;
    std::string text;
};

// Runs the statement on unit 10; returns the outcome and the file.
sim::Outcome runFormatted(const std::string& format, bool terminated, const std::vector<Item>& items) {
    sim::World world;
    return sim::runStatements(world, [&] {
        openUnit(10, "f", 1);
        beginWrite(10, format.c_str(), terminated ? -1 : static_cast<std::int32_t>(format.size()));
        for (const Item& item : items) {
            if (item.kind == 0) putReal(std::bit_cast<float>(item.value));
            if (item.kind == 1) putInteger(static_cast<std::int32_t>(item.value));
            if (item.kind == 2) putCharacter(item.text.data(), static_cast<std::int32_t>(item.text.size()));
        }
        endWrite();
        textio::endProgram(0);
    });
}

void anyFormat(const std::uint8_t* data, std::size_t size) {
    fuzz::Choices c(data, size);
    const int count = c.below(8);
    const bool terminated = c.chance();
    std::vector<Item> items;
    for (int k = 0; k < count; ++k) {
        Item item{c.below(3), 0, {}};
        if (item.kind == 2) {
            for (int n = c.below(16); n > 0; --n) item.text += static_cast<char>(c.byte());
        } else {
            item.value = c.word();
        }
        items.push_back(item);
    }
    std::string format;
    while (!c.exhausted()) format += static_cast<char>(c.byte());
    sim::Outcome outcome = runFormatted(format, terminated, items);
    if (outcome.status == 0 && outcome.err.empty()) return;
    if (outcome.status != 1 || !FORMAT_ERRORS.count(reportedError(outcome.err)))
        finding("format " + format + " ended with status " + std::to_string(outcome.status) + ", report [" +
                outcome.err + "]");
}

struct Entry {
    char kind;  // '\'' literal, 'X' move, 'F', 'A'
    std::string text;
    int count = 1;  // X: blanks; F, A: repeat
    int width = 0;
    int decimals = 0;
};

}  // namespace

namespace {

using fuzz::Choices;

std::string formatText(Choices& c, const std::vector<Entry>& entries) {
    std::string text = "(";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // Always a comma between entries: two literals side by side would
        // read as one with a doubled delimiter inside, digits side by side
        // as one number (blanks between them are ignored), and digits
        // after a bare A as its width.
        if (i > 0) text += c.chance() ? "," : c.chance() ? " , " : ",\t";
        if (e.kind == '\'') {
            text += "'" + e.text + "'";
        } else if (e.kind == 'X') {
            text += (e.count == 1 && c.chance() ? "" : std::to_string(e.count)) + (c.chance() ? "X" : "x");
        } else {
            if (e.count > 1 || c.chance()) text += std::to_string(e.count);
            if (e.kind == 'F')
                text += (c.chance() ? "F" : "f") + std::to_string(e.width) + "." + std::to_string(e.decimals);
            else text += (c.chance() ? "A" : "a") + (e.width > 0 ? std::to_string(e.width) : "");
        }
    }
    return text + ")";
}

void builtFormat(const std::uint8_t* data, std::size_t size) {
    Choices c(data, size);
    std::vector<Entry> entries;
    int slots = 0;
    for (int n = 1 + c.below(8); n > 0; --n) {
        Entry e{"'XFA" [c.below(4)], {}};
        if (e.kind == '\'') {
            for (int k = c.below(6); k > 0; --k) e.text += static_cast<char>('a' + c.below(26));
        } else if (e.kind == 'X') {
            e.count = c.below(41);
        } else {
            e.count = 1 + c.below(3);
            slots += e.count;
            e.width = e.kind == 'F' ? 1 + c.below(38) : c.below(21);
            e.decimals = e.kind == 'F' ? c.below(std::min(e.width, 20) + 1) : 0;
        }
        entries.push_back(e);
    }
    // Items for the first data descriptors, each of the descriptor's kind.
    std::vector<Item> items;
    const int wanted = c.below(slots + 1);
    for (const Entry& e : entries) {
        for (int r = 0; e.kind != '\'' && e.kind != 'X' && r < e.count && static_cast<int>(items.size()) < wanted;
             ++r) {
            Item item{e.kind == 'F' ? 0 : 2, 0, {}};
            if (item.kind == 0) {
                float v = std::bit_cast<float>(c.word());
                if (!std::isfinite(v)) v = static_cast<float>(static_cast<int>(c.word() % 20001) - 10000) / 16;
                item.value = std::bit_cast<std::uint32_t>(v);
            } else {
                for (int k = c.below(12); k > 0; --k) item.text += static_cast<char>('A' + c.below(26));
            }
            items.push_back(item);
        }
    }

    // The record by the format's own arithmetic: blanks owed are written
    // before the next characters; the walk stops at the first data
    // descriptor left without an item; blanks still owed are dropped.
    std::string record;
    std::size_t pending = 0, next = 0;
    auto write = [&](const std::string& characters) {
        record += std::string(pending, ' ') + characters;
        pending = 0;
    };
    bool stopped = false;
    for (const Entry& e : entries) {
        if (stopped) break;
        if (e.kind == '\'') write(e.text);
        if (e.kind == 'X') pending += static_cast<std::size_t>(e.count);
        if (e.kind != 'F' && e.kind != 'A') continue;
        for (int r = 0; r < e.count; ++r) {
            if (next == items.size()) {
                stopped = true;
                break;
            }
            const Item& item = items[next++];
            std::string field;
            if (e.kind == 'F') {
                field = support::exactField(std::bit_cast<float>(item.value), e.width, e.decimals);
                if (static_cast<int>(field.size()) != e.width) finding("reference field of the wrong width");
            } else if (e.width == 0) {
                field = item.text;
            } else {
                std::size_t w = static_cast<std::size_t>(e.width);
                field =
                    item.text.size() >= w ? item.text.substr(0, w) : std::string(w - item.text.size(), ' ') + item.text;
            }
            write(field);
        }
    }

    std::string format = formatText(c, entries);
    sim::Outcome outcome = runFormatted(format, true, items);
    if (outcome.status != 0 || !outcome.err.empty()) finding("format " + format + " report [" + outcome.err + "]");
    if (outcome.files.at("f").content != record + "\r\n")
        finding("format " + format + " wrote [" + outcome.files.at("f").content + "], not [" + record + "]");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) builtFormat(data + 1, size - 1);
    else anyFormat(data + 1, size - 1);
    return 0;
}
