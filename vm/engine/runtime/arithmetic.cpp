#include "engine/arithmetic.h"

#include <cmath>
#include <limits>

namespace {

// C++ leaves the cast undefined for NaN and for values out of range.
template <typename Integer>
Integer truncateSaturating(double value) {
    using Limits = std::numeric_limits<Integer>;
    constexpr auto kLowest = static_cast<double>(Limits::min());  // a power of two, so exact
    if (std::isnan(value)) return 0;
    if (value >= -kLowest) return Limits::max();
    return value <= kLowest ? Limits::min() : static_cast<Integer>(value);
}

}  // namespace

double xeDrem(double dividend, double divisor) {
    if (std::isnan(divisor)) return divisor;
    if (std::isinf(divisor) && std::isfinite(dividend)) return dividend;
    const double remainder = std::fmod(dividend, divisor);
    return remainder == 0 ? std::copysign(0.0, dividend) : remainder;
}

int32_t xeF2I(float value) { return truncateSaturating<int32_t>(value); }
int32_t xeD2I(double value) { return truncateSaturating<int32_t>(value); }
int64_t xeF2L(float value) { return truncateSaturating<int64_t>(value); }
int64_t xeD2L(double value) { return truncateSaturating<int64_t>(value); }

uint64_t xeLongShl(uint32_t low, uint32_t high, uint32_t count) {
    return count < 64 ? (uint64_t{high} << 32 | low) << count : 0;
}
