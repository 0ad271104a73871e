// The natives of String: the loops over characters that are too long to interpret. The Java side checks all ranges
// against the String's fields, and these check them against the arrays.
#include <algorithm>
#include <numeric>

#include "common/natives.h"

using Chars = CriticalArray<const jchar>;

NATIVE(jstring, java_lang_String, intern)(JNIEnv* env, jstring self) { return JVM_InternString(env, self); }

NATIVE(jint, java_lang_String, compareChars)
(JNIEnv* env, jclass, jcharArray aArray, jint aStart, jcharArray bArray, jint bStart, jint length) {
    if (!withinArray(env, aArray, aStart, length) || !withinArray(env, bArray, bStart, length)) return 0;
    Chars a(env, aArray), b(env, bArray);
    if (!a || !b) return 0;
    const jchar* end = a.get() + aStart + length;
    auto [inA, inB] = std::mismatch(a.get() + aStart, end, b.get() + bStart);
    return inA == end ? 0 : *inA - *inB;
}

NATIVE(jint, java_lang_String, hashChars)(JNIEnv* env, jclass, jcharArray array, jint start, jint length) {
    if (!withinArray(env, array, start, length)) return 0;
    Chars chars(env, array);
    auto step = [](uint32_t hash, jchar next) { return hash * 31 + next; };
    return chars ? std::accumulate(chars.get() + start, chars.get() + start + length, 0u, step) : 0;
}

NATIVE(jint, java_lang_String, findChar)(JNIEnv* env, jclass, jcharArray array, jint start, jint end, jint wanted) {
    if (!withinArray(env, array, start, end - start)) return end;
    Chars chars(env, array);
    return chars ? std::find(chars.get() + start, chars.get() + end, wanted) - chars.get() : end;
}

NATIVE(jint, java_lang_String, findChars)
(JNIEnv* env, jclass, jcharArray array, jint start, jint end, jcharArray wantedArray, jint wantedStart, jint length) {
    if (!withinArray(env, array, start, end - start) || !withinArray(env, wantedArray, wantedStart, length)) return end;
    Chars chars(env, array), wanted(env, wantedArray);
    if (!chars || !wanted) return end;
    const jchar* first = wanted.get() + wantedStart;
    return std::search(chars.get() + start, chars.get() + end, first, first + length) - chars.get();
}
