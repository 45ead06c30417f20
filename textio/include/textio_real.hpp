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
#include <type_traits>

#include "textio.h"

namespace textio {

namespace detail {

// An integer type whose every value is a std::int32_t: not bool, and not
// the character types, which hold characters.
template <class T>
concept Int32Integer =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
    std::numeric_limits<T>::min() >= std::numeric_limits<std::int32_t>::min() &&
    std::numeric_limits<T>::max() <= std::numeric_limits<std::int32_t>::max();

}  // namespace detail

class Real;

namespace detail {
float& realStorage(Real& real);
}

// An expression of Reals, not yet formed: its operation and its two
// operands, each a value (a Real, a float or an integer, as a double) or
// an expression of its own. It is formed when it is stored in a Real,
// written, compared or converted, and every time it is: left operand
// first, then the right, then the operation, so that the first condition
// raised is the same whatever order the compiler gives the arguments of a
// call. A Real's value is copied in when the expression is made.
template <class Operation, class Left, class Right>
class RealExpression {
public:
    constexpr RealExpression(Left left, Right right) : left_(left), right_(right) {}

    double wide() const;

private:
    Left left_;
    Right right_;
};

namespace detail {

template <class T>
struct IsExpression : std::false_type {};
template <class Operation, class Left, class Right>
struct IsExpression<RealExpression<Operation, Left, Right>> : std::true_type {};

template <class T>
concept Expression = IsExpression<T>::value;

// What a Real is not made from: a double above all.
template <class T>
concept NotMadeIntoReal = !std::same_as<T, float> && !Int32Integer<T> && !std::same_as<T, Real> && !Expression<T>;

}  // namespace detail

class Real {
public:
    constexpr Real() = default;
    constexpr Real(float value) : value_(value) {}
    // An integer becomes the nearest single-precision value, as it does
    // where a program converts it.
    template <detail::Int32Integer I>
    constexpr Real(I value) : value_(static_cast<float>(value)) {}
    // An expression is formed, and rounded once, through storeReal.
    template <detail::Expression E>
    Real(const E& expression) : value_(storeReal(expression.wide())) {}
    // A double (a constant without f, say) is rounded nowhere silently:
    // write 2.5f, or an expression of Reals.
    template <detail::NotMadeIntoReal T>
    Real(T) = delete;

    constexpr float value() const { return value_; }

private:
    float value_ = 0;
    friend float& detail::realStorage(Real& real);
};

// Where read stores a value read into a Real.
inline float& detail::realStorage(Real& real) { return real.value_; }

namespace detail {

template <class T>
concept Term = std::same_as<T, Real> || Expression<T>;

template <class T>
concept Operand = Term<T> || std::same_as<T, float> || Int32Integer<T>;

// The right operand of an expression of Reals with the left one: a Real
// or an expression on one side.
template <class L, class R>
concept EitherIsATerm = Term<L> || Term<R>;

template <class R, class L>
concept OperandWith = Operand<L> && Operand<R> && EitherIsATerm<L, R>;

// What an expression holds of an operand: an expression as it is, any
// other as its value.
template <class T>
using Held = std::conditional_t<Expression<T>, T, double>;

template <class T>
constexpr Held<T> held(const T& operand) {
    if constexpr (Expression<T>) return operand;
    else if constexpr (std::same_as<T, Real>) return operand.value();
    else if constexpr (std::same_as<T, float>) return operand;
    else return Real(operand).value();
}

constexpr double wide(double value) { return value; }
template <Expression E>
double wide(const E& expression) {
    return expression.wide();
}

struct Add {
    static double apply(double left, double right) { return addReals(left, right); }
};
struct Subtract {
    static double apply(double left, double right) { return subtractReals(left, right); }
};
struct Multiply {
    static double apply(double left, double right) { return multiplyReals(left, right); }
};
struct Divide {
    static double apply(double left, double right) { return divideReals(left, right); }
};
// A sign changes exactly and raises nothing; its right operand is none.
struct Negate {
    static double apply(double operand, double) { return -operand; }
};

template <class Operation, class L, class R>
constexpr RealExpression<Operation, Held<L>, Held<R>> make(const L& left, const R& right) {
    return {held(left), held(right)};
}

}  // namespace detail

template <class Operation, class Left, class Right>
double RealExpression<Operation, Left, Right>::wide() const {
    const double left = detail::wide(left_);
    const double right = detail::wide(right_);
    return Operation::apply(left, right);
}

template <class L, detail::OperandWith<L> R>
constexpr auto operator+(const L& left, const R& right) {
    return detail::make<detail::Add>(left, right);
}

template <class L, detail::OperandWith<L> R>
constexpr auto operator-(const L& left, const R& right) {
    return detail::make<detail::Subtract>(left, right);
}

template <class L, detail::OperandWith<L> R>
constexpr auto operator*(const L& left, const R& right) {
    return detail::make<detail::Multiply>(left, right);
}

template <class L, detail::OperandWith<L> R>
constexpr auto operator/(const L& left, const R& right) {
    return detail::make<detail::Divide>(left, right);
}

template <detail::Term T>
constexpr auto operator-(const T& operand) {
    return detail::make<detail::Negate>(operand, 0.0f);
}

template <detail::Term T>
constexpr T operator+(const T& operand) {
    return operand;
}

template <detail::Operand R>
Real& operator+=(Real& left, const R& right) {
    return left = left + right;
}

template <detail::Operand R>
Real& operator-=(Real& left, const R& right) {
    return left = left - right;
}

template <detail::Operand R>
Real& operator*=(Real& left, const R& right) {
    return left = left * right;
}

template <detail::Operand R>
Real& operator/=(Real& left, const R& right) {
    return left = left / right;
}

// Compared in double precision, which holds every Real exactly; an
// expression is formed first, the left side before the right.
template <class L, detail::OperandWith<L> R>
bool operator==(const L& left, const R& right) {
    const double l = detail::wide(detail::held(left));
    const double r = detail::wide(detail::held(right));
    return l == r;
}

template <class L, detail::OperandWith<L> R>
std::partial_ordering operator<=>(const L& left, const R& right) {
    const double l = detail::wide(detail::held(left));
    const double r = detail::wide(detail::held(right));
    return l <=> r;
}

}  // namespace textio
