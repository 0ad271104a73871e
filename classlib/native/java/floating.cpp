// The natives of Float and Double: exact conversions to and from text and bits.
#include <locale.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <string_view>

#include "common/text.h"

namespace {

// Magnitudes from 10^-3 up to but excluding 10^7 are written without an exponent.
constexpr int kLowestPlainExponent = -3;
constexpr int kHighestPlainExponent = 6;

// The value d.ddd times ten to the `exponent`.
struct Decimal {
    char digits[20];
    int count = 0;
    int exponent = 0;

    char digitAt(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

// Reads the form "d.ddde+xx".
Decimal parseScientific(std::string_view text) {
    Decimal decimal;
    size_t mark = text.find('e');
    for (size_t i = 0; i < mark; i++) {
        if (text[i] != '.') decimal.digits[decimal.count++] = text[i];
    }
    std::from_chars(text.begin() + mark + (text[mark + 1] == '+' ? 2 : 1), text.end(), decimal.exponent);
    return decimal;
}

template <typename Real>
Decimal shortestDecimal(Real magnitude) {
    char text[32];
    auto format = [&](auto... precision) {
        char* end = std::to_chars(text, std::end(text), magnitude, std::chars_format::scientific, precision...).ptr;
        return parseScientific({text, end});
    };
    Decimal decimal = format();
    // Two digits are always printed, and among the sparse subnormal numbers the nearest second one need not be 0.
    return decimal.count == 1 && std::fpclassify(magnitude) == FP_SUBNORMAL ? format(1) : decimal;
}

// Writes the digits with the point after the one at `units`, and at least one digit on either side.
char* putPositional(char* out, const Decimal& decimal, int units) {
    for (int i = units < 0 ? units : 0; i <= units + 1 || i < decimal.count; i++) {
        *out++ = decimal.digitAt(i);
        if (i == units) *out++ = '.';
    }
    return out;
}

template <typename Real>
jstring toJavaText(JNIEnv* env, Real value) {
    if (std::isnan(value)) return env->NewStringUTF("NaN");
    if (std::isinf(value)) return env->NewStringUTF(value < 0 ? "-Infinity" : "Infinity");
    char text[40];
    char* out = text;
    if (std::signbit(value)) *out++ = '-';
    Decimal decimal = shortestDecimal(std::fabs(value));
    bool plain = decimal.exponent >= kLowestPlainExponent && decimal.exponent <= kHighestPlainExponent;
    out = putPositional(out, decimal, plain ? decimal.exponent : 0);
    if (!plain) {
        *out++ = 'E';
        out = std::to_chars(out, std::end(text) - 1, decimal.exponent).ptr;
    }
    *out = '\0';
    return env->NewStringUTF(text);
}

// Unlike from_chars, strtod rounds what is out of range to zero or infinity. An embedder may have set any locale.
#ifdef _WIN32
_locale_t plainLocale() {
    static const _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}

// The runtime's strtod knows no "Infinity" and parses no float of its own, and a float through a double could be
// rounded twice. So from_chars reads the number, and strtod only what is out of range.
template <typename T>
T parseNumber(const char* text) {
    const char* end = text + strlen(text);
    const char* start = text;
    while (start < end && (static_cast<unsigned char>(*start) <= ' ' || *start == '+')) start++;
    T value = 0;
    if (std::from_chars(start, end, value).ec == std::errc()) return value;
    return static_cast<T>(_strtod_l(text, nullptr, plainLocale()));
}

double parseDouble(const char* text) { return parseNumber<double>(text); }

float parseFloat(const char* text) { return parseNumber<float>(text); }
#else
locale_t plainLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

double parseDouble(const char* text) { return strtod_l(text, nullptr, plainLocale()); }

float parseFloat(const char* text) { return strtof_l(text, nullptr, plainLocale()); }
#endif

}  // namespace

NATIVE(jstring, java_lang_Double, toString)(JNIEnv* env, jclass, jdouble value) { return toJavaText(env, value); }

NATIVE(jstring, java_lang_Float, toString)(JNIEnv* env, jclass, jfloat value) { return toJavaText(env, value); }

NATIVE(jdouble, java_lang_Double, parseChecked)(JNIEnv* env, jclass, jstring string) {
    PlatformText text(env, string);
    return text ? parseDouble(text.get()) : 0;
}

NATIVE(jfloat, java_lang_Float, parseChecked)(JNIEnv* env, jclass, jstring string) {
    PlatformText text(env, string);
    return text ? parseFloat(text.get()) : 0;
}

NATIVE(jlong, java_lang_Double, doubleToRawLongBits)(JNIEnv*, jclass, jdouble value) {
    return std::bit_cast<jlong>(value);
}

NATIVE(jdouble, java_lang_Double, longBitsToDouble)(JNIEnv*, jclass, jlong bits) {
    return std::bit_cast<jdouble>(bits);
}

NATIVE(jint, java_lang_Float, floatToRawIntBits)(JNIEnv*, jclass, jfloat value) { return std::bit_cast<jint>(value); }

NATIVE(jfloat, java_lang_Float, intBitsToFloat)(JNIEnv*, jclass, jint bits) { return std::bit_cast<jfloat>(bits); }
