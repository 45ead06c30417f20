// A format text translated into a list of entries, each holding only what
// its kind needs.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "errors/error_numbers.h"

namespace textio {

struct LiteralEntry {
    std::string text;
};

// nX: blanks owed before the next character.
struct MoveEntry {
    std::int64_t count = 0;
};

// Fw.d, serving `repeat` items.
struct FEntry {
    std::int32_t width = 0;
    std::int32_t decimals = 0;
    std::int32_t repeat = 1;
};

// A or Aw (width 0: the item's own length), serving `repeat` items.
struct AEntry {
    std::int32_t width = 0;
    std::int32_t repeat = 1;
};

struct GroupOpenEntry {
    std::int32_t repeat = 1;
    std::int32_t partner = -1;  // the matching GroupCloseEntry
    // A group that takes no item: the characters one pass of it writes in
    // literals, the blanks its moves owe, and the least the whole group
    // writes (at most 2^40); -1 in `literals` for a group that takes items.
    std::int64_t literals = -1;
    std::int64_t moves = 0;
    std::int64_t leastWritten = 0;
};

struct GroupCloseEntry {
    std::int32_t partner = -1;  // the matching GroupOpenEntry
};

// The format's closing parenthesis.
struct EndEntry {
    std::int32_t reversionPoint = -1;  // where the walk goes on for more items; -1 for nowhere
};

// The run-time error raised when the walk gets here.
struct CompileErrorEntry {
    ErrorNumber error{};
};

using FormatEntry =
    std::variant<LiteralEntry, MoveEntry, FEntry, AEntry, GroupOpenEntry, GroupCloseEntry, EndEntry, CompileErrorEntry>;

using CompiledFormat = std::vector<FormatEntry>;

// Compiles the whole text (`length` -1: up to its first NUL); the first
// error found ends the list with a CompileErrorEntry instead of being
// raised.
CompiledFormat compileFormat(const char* text, std::int32_t length);

}  // namespace textio
