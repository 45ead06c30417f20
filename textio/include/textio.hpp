// The typed interface of the text I/O support library: one call per
// statement, its items' types checked, a constant format text checked
// while the program compiles.
//
//     textio::open(10, "total.dat");
//     textio::write(UNIT_CONSOLE_OUT, "pieces:", pieces);
//     textio::writef(10, "(' total:',F10.2)", total);
//     textio::read(UNIT_CONSOLE_IN, pieces, price);
//
// Each call is the statement of textio.h that it names, with the same
// bytes written and the same run-time errors.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "textio.h"
#include "textio_format_check.hpp"
#include "textio_real.hpp"

namespace textio {

// What the calls below are made of: the items and variables they take,
// and the check of a constant format text.
namespace detail {

// A text item: its bytes, their count taken from the text. A char array
// ends at its first NUL, or at its end when it holds none.
template <class T>
concept PlainChar = std::same_as<T, char>;

template <class T>
concept CharArray = std::is_array_v<T> && PlainChar<std::remove_extent_t<T>>;

template <class T>
concept Text = std::same_as<T, std::string> || std::same_as<T, std::string_view> || std::same_as<T, const char*> ||
    std::same_as<T, char*> || CharArray<T>;

template <class T>
concept RealArgument = std::same_as<T, float> || std::same_as<T, Real> || Expression<T>;

template <class T>
concept OutputArgument = Text<T> || Int32Integer<T> || RealArgument<T>;

template <class T>
concept InputVariable = std::same_as<T, std::int32_t> || std::same_as<T, float> || std::same_as<T, Real>;

// Instantiated for an item of any other type, which the error names.
template <class T>
struct NotAnOutputItem {
    static_assert(OutputArgument<T>,
                  "an output item is a text, an integer whose type fits std::int32_t, a float or a textio::Real; "
                  "the item's type is the argument of NotAnOutputItem");
};

// A list-directed statement has no form for a real: the statement would
// end with F6206 whatever its value.
template <class T>
struct RealNeedsAFormat {
    static_assert(!RealArgument<T>,
                  "a list-directed statement writes no real (it would end with F6206): write the real with "
                  "textio::writef and an F descriptor, as in textio::writef(unit, \"(F10.2)\", x)");
};

template <class T>
struct NotAnInputVariable {
    static_assert(InputVariable<T>,
                  "an input variable is a std::int32_t, a float or a textio::Real; "
                  "the variable's type is the argument of NotAnInputVariable");
};

template <class T>
constexpr ItemKind kindOf() {
    if constexpr (Text<T>) return ItemKind::TEXT;
    else if constexpr (Int32Integer<T>) return ItemKind::INTEGER;
    else return ItemKind::REAL;
}

// A count for the statement calls, which take 32 bits: a longer text
// could not be held as a record all the same.
constexpr std::int32_t lengthOf(std::size_t size) {
    constexpr std::size_t most = 2147483647;
    return static_cast<std::int32_t>(size < most ? size : most);
}

template <class T>
std::string_view textOf(const T& text) {
    if constexpr (std::is_array_v<T>) {
        std::size_t size = 0;
        while (size < std::extent_v<T> && text[size] != '\0') ++size;
        return {text, size};
    } else {
        return text;
    }
}

template <class T>
void put(const T& item) {
    if constexpr (!OutputArgument<T>) {
        static_cast<void>(NotAnOutputItem<T>{});
    } else if constexpr (Text<T>) {
        const std::string_view text = textOf(item);
        putCharacter(text.data(), lengthOf(text.size()));
    } else if constexpr (Int32Integer<T>) {
        putInteger(static_cast<std::int32_t>(item));
    } else {
        putReal(Real(item).value());
    }
}

template <class T>
void get(T& variable) {
    if constexpr (!InputVariable<T>) {
        static_cast<void>(NotAnInputVariable<T>{});
    } else if constexpr (std::same_as<T, std::int32_t>) {
        getInteger(variable);
    } else if constexpr (std::same_as<T, float>) {
        getReal(variable);
    } else {
        getReal(realStorage(variable));
    }
}

}  // namespace detail

namespace detail {

struct RuntimeFormat {
    std::string_view text;
};

// The format text of a formatted statement with items of these types. A
// constant text is checked against them while the program compiles: a
// text or item the statement would refuse is a compile error that calls
// the function of textio::detail named after the run-time error and its
// cause.
template <class... Items>
class checked_format_string {
public:
    template <class T>
    requires std::convertible_to<const T&, std::string_view>
    consteval checked_format_string(const T& text) : text_(text) {
        constexpr std::array<ItemKind, sizeof...(Items)> kinds = {kindOf<Items>()...};
        report(checkFormat(text_, kinds.data(), kinds.size()).fault);
    }
    constexpr checked_format_string(RuntimeFormat format) : text_(format.text) {}

    constexpr std::string_view get() const { return text_; }

private:
    std::string_view text_;
};

}  // namespace detail

// The format text of writef with items of these types.
template <class... Items>
using format_string = detail::checked_format_string<std::type_identity_t<Items>...>;

// A format text known only at run time, for writef: checked when the
// statement runs, as by beginWrite.
constexpr detail::RuntimeFormat runtimeFormat(std::string_view text) { return {text}; }

// Connects a numbered unit to the named file (openUnit).
inline void open(std::int32_t unit, std::string_view name) {
    openUnit(unit, name.data(), detail::lengthOf(name.size()));
}

// One list-directed output statement: texts and integers.
template <class... Items>
void write(std::int32_t unit, const Items&... items) {
    (static_cast<void>(detail::RealNeedsAFormat<Items>{}), ...);
    beginWrite(unit);
    (detail::put(items), ...);
    endWrite();
}

// One formatted output statement.
template <class... Items>
void writef(std::int32_t unit, format_string<Items...> format, const Items&... items) {
    const std::string_view text = format.get();
    beginWrite(unit, text.data(), detail::lengthOf(text.size()));
    (detail::put(items), ...);
    endWrite();
}

// One list-directed input statement.
template <class... Vars>
void read(std::int32_t unit, Vars&... variables) {
    beginRead(unit);
    (detail::get(variables), ...);
    endRead();
}

}  // namespace textio
