// The text of one input value and its conversion to a variable's type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors/error_numbers.h"

namespace textio {

// Holds up to MAX_VALUE_TEXT characters; a longer value is remembered as
// too long, without growing.
class ValueText {
public:
    static constexpr std::size_t MAX_VALUE_TEXT = 519;

    void clear() {
        length_ = 0;
        tooLong_ = false;
    }
    void add(char c) {
        if (length_ < MAX_VALUE_TEXT)
            bytes_[length_++] = c;
        else
            tooLong_ = true;
    }
    bool empty() const { return length_ == 0 && !tooLong_; }
    bool tooLong() const { return tooLong_; }
    std::string_view view() const { return {bytes_, length_}; }

private:
    char bytes_[MAX_VALUE_TEXT];
    std::size_t length_ = 0;
    bool tooLong_ = false;
};

// Each stores the value and returns NO_RUN_TIME_ERROR, or returns the
// error number and leaves `value` as it was.
ErrorNumber convertInteger(std::string_view text, std::int32_t& value);
ErrorNumber convertReal(std::string_view text, float& value);

}  // namespace textio
