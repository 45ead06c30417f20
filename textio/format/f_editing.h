// F w.d editing of a single-precision value.
#pragma once

#include <cstdint>
#include <string>

namespace textio {

// A field: blanks owed in front of it, then its characters.
struct EditedField {
    std::int64_t blanks = 0;
    std::string characters;
};

EditedField editF(float value, std::int32_t width, std::int32_t decimals);

}  // namespace textio
