#pragma once
// The project's checked arithmetic and conversions for figures that come from files or the
// network.  A plain cast of an out-of-range double, or an int sum past the limits, is
// undefined behaviour; these answer the nearest bound instead (and 0 for NaN), so a lying
// figure shows as a bound rather than stopping the program.
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

// ---- Floating point to integer: truncate toward zero, saturate at the limits, NaN reads 0 ----

int truncToInt(double value);
int64_t truncToInt64(double value);
// Whether truncToInt64 gives the value's own integer part (false for NaN, the infinities and
// anything at or beyond 2^63 in size, except -2^63 itself): for a caller that shows such a
// figure as a blank or 0 rather than as a bound.
bool truncatesToInt64(double value);

// ---- Integer narrowing: the nearest value of the int range ----

int clampToInt(int64_t value);

// ---- Floats: the value when finite, the fallback for NaN and both infinities ----

double finiteOr(double value, double fallback);
float finiteOr(float value, float fallback);

// ---- Saturating integer arithmetic, in the operands' own type ----
//
// Both operands have the same type (mixed types do not compile, so no operand is silently
// narrowed); the result is the exact one when it fits and the nearer limit otherwise.

template <typename T>
T saturatingAdd(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>, "signed integers only");
    T out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <typename T>
T saturatingSub(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>, "signed integers only");
    T out;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <typename T>
T saturatingMul(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>, "signed integers only");
    T out;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) == (b < 0) ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace engine
