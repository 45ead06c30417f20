// What the C++20 sources take from the standard library and the libc++ of
// Debian's emscripten (3.1.6, libc++ 13) does not have yet: std::bit_cast,
// and std::to_chars and std::from_chars of a double. cmake/web.cmake puts
// this in front of every source of the WebAssembly build (-include); with
// a libc++ that has them, it adds nothing.
//
// The conversions are musl's, which are exact: printf's %.*e gives the
// correctly rounded digits that to_chars gives in scientific form, strtod
// the correctly rounded value of a decimal text. Only the forms the
// library calls are given: to_chars in scientific form with a precision,
// from_chars of a plain decimal text (sign, digits, point, exponent).
#pragma once

#ifdef __cplusplus
#include <version>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// libc++ has to_chars of a double from 14 on, from_chars from 17; either
// way __cpp_lib_to_chars says both are there.
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars) && _LIBCPP_VERSION < 17000
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
namespace std {

#if _LIBCPP_VERSION < 14000
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    if (format != chars_format::scientific) return {last, errc::invalid_argument};
    // The longest: sign, digit, point, the digits, "e-308".
    string text(static_cast<size_t>(precision) + 16, '\0');
    int length = snprintf(text.data(), text.size(), "%.*e", precision, value);
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    memcpy(first, text.data(), static_cast<size_t>(length));
    return {first + length, errc{}};
}
#endif

// As from_chars: the value is left as it was when the text's value is
// beyond the range (an infinity), or so small that it becomes zero.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    string text(first, last);
    char* end = nullptr;
    errno = 0;
    double converted = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE && (isinf(converted) || converted == 0)) return {ptr, errc::result_out_of_range};
    value = converted;
    return {ptr, errc{}};
}

}  // namespace std
#endif
#endif
