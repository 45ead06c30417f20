// The text of one input value, as the scanner collects it.
#pragma once

#include <cstddef>
#include <string_view>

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
        if (length_ < MAX_VALUE_TEXT) bytes_[length_++] = c;
        else tooLong_ = true;
    }
    bool empty() const { return length_ == 0 && !tooLong_; }
    bool tooLong() const { return tooLong_; }
    std::string_view view() const { return {bytes_, length_}; }

private:
    char bytes_[MAX_VALUE_TEXT];
    std::size_t length_ = 0;
    bool tooLong_ = false;
};

}  // namespace textio
