// A format text translated into a list of entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "errors/error_numbers.h"

namespace textio {

struct FormatEntry {
    enum class Kind {
        LITERAL,        // text
        MOVE_RIGHT,     // count blanks owed before the next character
        F_EDIT,         // width, decimals, repeat
        A_EDIT,         // width (0: the item's own length), repeat
        GROUP_OPEN,     // repeat; partner is the matching GROUP_CLOSE
        GROUP_CLOSE,    // partner is the matching GROUP_OPEN
        END,            // partner is the reversion point, or -1 for none
        COMPILE_ERROR,  // error: the run-time error raised when the walk gets here
    } kind;
    std::int64_t count = 0;  // MOVE_RIGHT
    // GROUP_OPEN of a group that takes no item: the characters one pass
    // of it writes in literals, the blanks its moves owe, and the least
    // the whole group writes (at most 2^40); -1 in `literals` for a group
    // that takes items.
    std::int64_t literals = -1;
    std::int64_t moves = 0;
    std::int64_t leastWritten = 0;
    std::int32_t width = 0;
    std::int32_t decimals = 0;
    std::int32_t repeat = 1;
    std::int32_t partner = -1;
    ErrorNumber error{};  // COMPILE_ERROR
    std::string text{};   // LITERAL

    bool isData() const { return kind == Kind::F_EDIT || kind == Kind::A_EDIT; }
};

using CompiledFormat = std::vector<FormatEntry>;

// Compiles the whole text (`length` -1: up to its first NUL); the first
// error found ends the list with a COMPILE_ERROR entry instead of being
// raised.
CompiledFormat compileFormat(const char* text, std::int32_t length);

}  // namespace textio
