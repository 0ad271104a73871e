// The natives of Math.
#include <fpu_control.h>

#include <cmath>

#include "common/natives.h"

namespace {

// Java code runs with the x87 rounding to 53 bits, but the C library's functions owe their last digits to all 64.
template <typename... Arguments>
double withExtendedPrecision(double (*function)(Arguments...), Arguments... values) {
    fpu_control_t javaMode;
    _FPU_GETCW(javaMode);
    fpu_control_t extendedMode = javaMode | _FPU_EXTENDED;
    _FPU_SETCW(extendedMode);
    // The compiler does not know that the mode matters; volatile keeps the call between the two changes.
    auto* volatile target = function;
    volatile double result = target(values...);
    _FPU_SETCW(javaMode);
    return result;
}

}  // namespace

#define TRANSCENDENTAL(function)                                                \
    NATIVE(jdouble, java_lang_Math, function)(JNIEnv*, jclass, jdouble value) { \
        return withExtendedPrecision(function, value);                          \
    }

TRANSCENDENTAL(sin)
TRANSCENDENTAL(cos)
TRANSCENDENTAL(tan)
TRANSCENDENTAL(asin)
TRANSCENDENTAL(acos)
TRANSCENDENTAL(atan)
TRANSCENDENTAL(exp)
TRANSCENDENTAL(log)

NATIVE(jdouble, java_lang_Math, atan2)(JNIEnv*, jclass, jdouble y, jdouble x) {
    return withExtendedPrecision(atan2, y, x);
}

NATIVE(jdouble, java_lang_Math, pow)(JNIEnv*, jclass, jdouble base, jdouble exponent) {
    // C has these as 1.
    if (std::fabs(base) == 1 && !std::isfinite(exponent)) return NAN;
    return withExtendedPrecision(pow, base, exponent);
}

NATIVE(jdouble, java_lang_Math, sqrt)(JNIEnv*, jclass, jdouble value) { return std::sqrt(value); }

NATIVE(jdouble, java_lang_Math, rint)(JNIEnv*, jclass, jdouble value) { return std::nearbyint(value); }

NATIVE(jdouble, java_lang_Math, roundDown)(JNIEnv*, jclass, jdouble value) { return std::floor(value); }

NATIVE(jdouble, java_lang_Math, IEEEremainder)(JNIEnv*, jclass, jdouble dividend, jdouble divisor) {
    return std::remainder(dividend, divisor);
}
