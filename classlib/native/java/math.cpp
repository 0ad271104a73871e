// The natives of Math.
#include <cmath>

#include "common/natives.h"

#define UNARY_FUNCTION(method, function) \
    NATIVE(jdouble, java_lang_Math, method)(JNIEnv*, jclass, jdouble value) { return function(value); }

UNARY_FUNCTION(sin, std::sin)
UNARY_FUNCTION(cos, std::cos)
UNARY_FUNCTION(tan, std::tan)
UNARY_FUNCTION(asin, std::asin)
UNARY_FUNCTION(acos, std::acos)
UNARY_FUNCTION(atan, std::atan)
UNARY_FUNCTION(exp, std::exp)
UNARY_FUNCTION(log, std::log)
UNARY_FUNCTION(sqrt, std::sqrt)
UNARY_FUNCTION(rint, std::rint)
UNARY_FUNCTION(roundDown, std::floor)

NATIVE(jdouble, java_lang_Math, atan2)(JNIEnv*, jclass, jdouble y, jdouble x) { return std::atan2(y, x); }

NATIVE(jdouble, java_lang_Math, IEEEremainder)(JNIEnv*, jclass, jdouble dividend, jdouble divisor) {
    return std::remainder(dividend, divisor);
}

NATIVE(jdouble, java_lang_Math, pow)(JNIEnv*, jclass, jdouble base, jdouble exponent) {
    // C has these as 1.
    if (std::fabs(base) == 1 && !std::isfinite(exponent)) return NAN;
    return std::pow(base, exponent);
}
