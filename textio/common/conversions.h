// The conversions the library takes from the standard library: a value's
// bits as another type of the same size, the scientific text of a double
// with a precision, and the double of a plain decimal text (sign, digits,
// point, exponent). Each is the standard library's where it has it; the
// libc++ of Debian's emscripten (3.1.6, libc++ 13) has none of the three,
// and there the bits come from the compiler's builtin behind
// std::bit_cast, the texts from musl, which is exact: printf's %.*e gives
// the correctly rounded digits that to_chars gives in scientific form,
// strtod the correctly rounded value of a decimal text.
#pragma once

#include <charconv>
#include <version>

#ifdef __cpp_lib_bit_cast
#include <bit>
#endif

// libc++ has to_chars of a double from 14 on, from_chars from 17; either
// way __cpp_lib_to_chars says both are there.
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
#define TEXTIO_MUSL_FROM_CHARS (_LIBCPP_VERSION < 17000)
#define TEXTIO_MUSL_TO_CHARS (_LIBCPP_VERSION < 14000)
#else
#define TEXTIO_MUSL_FROM_CHARS 0
#define TEXTIO_MUSL_TO_CHARS 0
#endif

#if TEXTIO_MUSL_FROM_CHARS || TEXTIO_MUSL_TO_CHARS
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#endif

namespace textio {

template <class To, class From>
requires(sizeof(To) == sizeof(From)) constexpr To bitCast(const From& from) noexcept {
#ifdef __cpp_lib_bit_cast
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

// std::to_chars(first, last, value, std::chars_format::scientific, precision).
inline std::to_chars_result toScientificChars(char* first, char* last, double value, int precision) {
#if TEXTIO_MUSL_TO_CHARS
    // The longest: sign, digit, point, the digits, "e-308".
    std::string text(static_cast<std::size_t>(precision) + 16, '\0');
    int length = std::snprintf(text.data(), text.size(), "%.*e", precision, value);
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), static_cast<std::size_t>(length));
    return {first + length, std::errc{}};
#else
    return std::to_chars(first, last, value, std::chars_format::scientific, precision);
#endif
}

// std::from_chars(first, last, value): the value is left as it was when
// the text's value is beyond the range (an infinity), or so small that it
// becomes zero.
inline std::from_chars_result fromDecimalChars(const char* first, const char* last, double& value) {
#if TEXTIO_MUSL_FROM_CHARS
    std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    double converted = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(converted) || converted == 0)) return {ptr, std::errc::result_out_of_range};
    value = converted;
    return {ptr, std::errc{}};
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace textio

#undef TEXTIO_MUSL_FROM_CHARS
#undef TEXTIO_MUSL_TO_CHARS
