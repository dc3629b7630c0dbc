#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {

/// Converts a number read from a file to an integer type, or gives fallback
/// when it is NaN, infinite or outside the type's range. A plain cast of
/// such a value is undefined behaviour, and files are outside input.
template <class Int>
Int toIntOr(double value, Int fallback) {
    static_assert(std::is_integral_v<Int>);
    if (!std::isfinite(value)) return fallback;
    double t = std::trunc(value);
    // The upper bound as a double may round up past the type's max (2^63 for
    // int64_t); compare with "<" against max + 1, computed exactly.
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    if (t < lo || t >= hi) return fallback;
    return static_cast<Int>(t);
}

/// The same, clamped into [lo, hi] instead of falling back (NaN gives lo).
template <class Int>
Int toIntClamped(double value, Int lo, Int hi) {
    if (std::isnan(value)) return lo;
    if (value <= static_cast<double>(lo)) return lo;
    if (value >= static_cast<double>(hi)) return hi;
    return static_cast<Int>(value);
}

}  // namespace engine
