// The natives of Math.
#include <cmath>
#include <cstdint>

#include "common/natives.h"

namespace {

constexpr uint16_t kExtendedPrecision = 0x0300;  // the x87 precision field at 64 bits

uint16_t x87ControlWord() {
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setX87ControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

// Java code runs with the x87 rounding to 53 bits, but the C library's functions owe their last digits to all 64.
template <typename... Arguments>
double withExtendedPrecision(double (*function)(Arguments...), Arguments... values) {
    const uint16_t javaMode = x87ControlWord();
    setX87ControlWord(javaMode | kExtendedPrecision);
    // The compiler does not know that the mode matters; volatile keeps the call between the two changes.
    auto* volatile target = function;
    volatile double result = target(values...);
    setX87ControlWord(javaMode);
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
