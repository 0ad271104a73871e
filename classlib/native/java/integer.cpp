// The natives of Integer: decimal printing.
#include <array>
#include <iterator>

#include "common/natives.h"

namespace {

// The two digits of each number below a hundred.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; i++) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the digits so that they end just before `end`, and answers the first.
jchar* putDigits(uint32_t number, jchar* end) {
    while (number >= 100) {
        const uint32_t pair = 2 * (number % 100);
        number /= 100;
        *--end = kDigitPairs[pair + 1];
        *--end = kDigitPairs[pair];
    }
    if (number >= 10) {
        *--end = kDigitPairs[2 * number + 1];
        *--end = kDigitPairs[2 * number];
    } else {
        *--end = static_cast<jchar>('0' + number);
    }
    return end;
}

}  // namespace

NATIVE(jint, java_lang_Integer, putDecimal)(JNIEnv* env, jclass, jcharArray chars, jint at, jint value) {
    if (!chars) {
        raiseException(env, "java/lang/NullPointerException");
        return at;
    }
    jchar text[11];
    // The least int has a magnitude too, as an unsigned number.
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    jchar* first = putDigits(magnitude, std::end(text));
    if (value < 0) *--first = '-';
    const jint length = static_cast<jint>(std::end(text) - first);
    env->SetCharArrayRegion(chars, at, length, first);
    return at + length;
}
