// textio::Real, a single-precision real for a program's arithmetic.
//
// An expression of Reals is formed in double precision, each operation
// through the library's checked operations, and rounded to single
// precision once, when it is stored in a Real, through storeReal. So a
// program written with it gets the same report at the same point where
// the processor traps, where it keeps status flags, and where it does
// neither: nothing else is asked of it.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

#include "textio.h"

namespace textio {

// An integer type whose every value is a std::int32_t: not bool, and not
// the character types, which hold characters.
template <class T>
concept Int32Integer =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
    std::numeric_limits<T>::min() >= std::numeric_limits<std::int32_t>::min() &&
    std::numeric_limits<T>::max() <= std::numeric_limits<std::int32_t>::max();

// The double-precision value of an expression of Reals, not yet stored.
class RealExpression {
public:
    constexpr explicit RealExpression(double wide) : wide_(wide) {}
    constexpr double wide() const { return wide_; }

private:
    double wide_;
};

class Real;

namespace real_detail {
float& storageOf(Real& real);
}  // namespace real_detail

class Real {
public:
    constexpr Real() = default;
    constexpr Real(float value) : value_(value) {}
    // An integer becomes the nearest single-precision value, as it does
    // where a program converts it.
    template <Int32Integer I>
    constexpr Real(I value) : value_(static_cast<float>(value)) {}
    Real(RealExpression expression) : value_(storeReal(expression.wide())) {}
    // A double (a constant without f, say) is rounded nowhere silently:
    // write 2.5f, or an expression of Reals.
    template <class T>
        requires(!std::same_as<T, float> && !Int32Integer<T> && !std::same_as<T, Real> &&
                 !std::same_as<T, RealExpression>)
    Real(T) = delete;

    constexpr float value() const { return value_; }

private:
    float value_ = 0;
    friend float& real_detail::storageOf(Real& real);
};

namespace real_detail {

inline float& storageOf(Real& real) { return real.value_; }

template <class T>
concept Term = std::same_as<T, Real> || std::same_as<T, RealExpression>;

template <class T>
concept Operand = Term<T> || std::same_as<T, float> || Int32Integer<T>;

// An expression of Reals: a Real or an expression on one side.
template <class L, class R>
concept Operands = Operand<L> && Operand<R> && (Term<L> || Term<R>);

constexpr double wide(const Real& real) { return real.value(); }
constexpr double wide(RealExpression expression) { return expression.wide(); }
constexpr double wide(float value) { return value; }
template <Int32Integer I>
constexpr double wide(I value) {
    return Real(value).value();
}

}  // namespace real_detail

template <class L, class R>
    requires real_detail::Operands<L, R>
RealExpression operator+(const L& left, const R& right) {
    return RealExpression(addReals(real_detail::wide(left), real_detail::wide(right)));
}

template <class L, class R>
    requires real_detail::Operands<L, R>
RealExpression operator-(const L& left, const R& right) {
    return RealExpression(subtractReals(real_detail::wide(left), real_detail::wide(right)));
}

template <class L, class R>
    requires real_detail::Operands<L, R>
RealExpression operator*(const L& left, const R& right) {
    return RealExpression(multiplyReals(real_detail::wide(left), real_detail::wide(right)));
}

template <class L, class R>
    requires real_detail::Operands<L, R>
RealExpression operator/(const L& left, const R& right) {
    return RealExpression(divideReals(real_detail::wide(left), real_detail::wide(right)));
}

// A sign changes exactly, and raises nothing.
template <real_detail::Term T>
constexpr RealExpression operator-(const T& operand) {
    return RealExpression(-real_detail::wide(operand));
}

template <real_detail::Term T>
constexpr RealExpression operator+(const T& operand) {
    return RealExpression(real_detail::wide(operand));
}

template <class R>
    requires real_detail::Operand<R>
Real& operator+=(Real& left, const R& right) {
    return left = left + right;
}

template <class R>
    requires real_detail::Operand<R>
Real& operator-=(Real& left, const R& right) {
    return left = left - right;
}

template <class R>
    requires real_detail::Operand<R>
Real& operator*=(Real& left, const R& right) {
    return left = left * right;
}

template <class R>
    requires real_detail::Operand<R>
Real& operator/=(Real& left, const R& right) {
    return left = left / right;
}

// Compared as they are, in double precision, which holds every Real
// exactly.
template <class L, class R>
    requires real_detail::Operands<L, R>
constexpr bool operator==(const L& left, const R& right) {
    return real_detail::wide(left) == real_detail::wide(right);
}

template <class L, class R>
    requires real_detail::Operands<L, R>
constexpr std::partial_ordering operator<=>(const L& left, const R& right) {
    return real_detail::wide(left) <=> real_detail::wide(right);
}

}  // namespace textio
