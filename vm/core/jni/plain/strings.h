// Strings. Native code gets copies from host memory, except in a critical region, where it gets the pinned array.
#pragma once

#include <algorithm>

#include "shared_routines.h"
#include "string_contents.h"

namespace jni {

// Natives here create Java strings and hand their characters to native code. Reads go through
// `StringContents`, which holds the string's array in place only while it lives, so what a getter
// returns must not depend on it. The copying getters return host memory that the matching release
// frees, the region functions fill the caller's buffer after `checkRegion`, and the critical pair
// hands out the array itself between entering and leaving a critical region. A failed allocation
// raises OutOfMemoryError and gives no string or copy.
constexpr const char* kStringIndexException = "java/lang/StringIndexOutOfBoundsException";

// Allocates the array first and the string object second. If the second allocation fails, nothing
// refers to the array any more and it is left to the collector.
inline Object* newString(ExecEnv* ee, const jchar* chars, jsize length) {
    Object* array = jvm.st.stAllocArray(ee, ArrayType::Char, length);
    if (!array) {
        xeSignalOutOfMemory(ee, "JVMCI003:OutOfMemoryError, stAllocArray for jni_NewString failed");
        return nullptr;
    }
    // With null `chars` the array keeps the contents that the allocator gave it.
    if (chars) std::copy_n(chars, length, array->data<jchar>());
    JavaString* string = JavaString::from(jvm.st.stAllocObject(ee, jvm.cl.classes.string));
    if (!string) {
        xeSignalOutOfMemory(ee, "JVMCI004:OutOfMemoryError, stAllocObject for jni_NewString failed");
        return nullptr;
    }
    storeReference(ee, string, &string->value, array);
    string->count = length;
    return string;
}

template <bool Traced>
jstring JNICALL jni_NewString(JNIEnv* env, const jchar* chars, jsize length) {
    Call<Traced, tp::jni_NewString> call(env, length, Units<jchar>{chars, length});
    return call.returns(newLocalRef<jstring>(call.ee(), newString(call.ee(), chars, length)));
}

template <bool Traced>
jstring JNICALL jni_NewStringUTF(JNIEnv* env, const char* text) {
    Call<Traced, tp::jni_NewStringUTF> call(env, text);
    // Null text gives a null string without an exception; only a conversion that fails for real
    // text is reported as out of memory.
    Object* string = text ? jvm.dc.dcUTF2JavaString(call.ee(), text, true) : nullptr;
    if (text && !string) xeSignalOutOfMemory(call.ee(), "JVMCI005:OutOfMemoryError, dcUTF2JavaString failed");
    return call.returns(newLocalRef<jstring>(call.ee(), string));
}

template <bool Traced>
jsize JNICALL jni_GetStringLength(JNIEnv* env, jstring string) {
    Call<Traced, tp::jni_GetStringLength> call(env, string);
    return call.returns(StringContents(string).count());
}

template <bool Traced>
jsize JNICALL jni_GetStringUTFLength(JNIEnv* env, jstring string) {
    Call<Traced, tp::jni_GetStringUTFLength> call(env, string);
    const StringContents contents(string);
    const size_t size = jvm.dc.dcUnicode2UTFLength(call.ee(), contents.chars(), contents.count());
    // The measured size includes the terminating zero, which JNI leaves out of the length: "abc"
    // measures 4 and gives 3.
    return call.returns(static_cast<jsize>(size - 1));
}

template <bool Traced>
const jchar* JNICALL jni_GetStringChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    Call<Traced, tp::jni_GetStringChars> call(env, string);
    const StringContents contents(string);
    reportCopy(isCopy, JNI_TRUE);
    // One unit more than the string has, for the zero. An empty string therefore still asks for
    // two bytes, and a null result means failure, not emptiness.
    auto* copy = static_cast<jchar*>(sysMalloc((contents.count() + 1) * sizeof(jchar)));
    // `copy_n` returns the position after the last character it wrote, so for three characters the
    // zero goes to `copy[3]`.
    if (copy) {
        *std::copy_n(contents.chars(), contents.count(), copy) = 0;
    } else {
        xeSignalOutOfMemory(call.ee(), "JVMCI063:OutOfMemoryError, GetStringChars failed");
    }
    return call.returns(copy, contents.shownAs(copy), CopyFlag{isCopy});
}

// Nothing is copied back: strings are immutable, and others may share the array. The copy ends in a zero, so it can be
// traced as a text.
template <bool Traced>
void JNICALL jni_ReleaseStringChars(JNIEnv* env, jstring string, const jchar* chars) {
    Call<Traced, tp::jni_ReleaseStringChars> call(env, string, reinterpret_cast<const char*>(chars));
    // Pairs with the `sysMalloc` in `jni_GetStringChars`; the cast only drops the const under
    // which the copy was handed out.
    if (chars) sysFree(const_cast<jchar*>(chars));
}

template <bool Traced>
const char* JNICALL jni_GetStringUTFChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    Call<Traced, tp::jni_GetStringUTFChars> call(env, string);
    const StringContents contents(string);
    // Given no buffer, the conversion allocates the text itself, and `jni_ReleaseStringUTFChars`
    // frees it with `sysFree`.
    const char* text = jvm.dc.dcUnicode2UTF(call.ee(), contents.chars(), contents.count(), nullptr, 0);
    if (!text) xeSignalOutOfMemory(call.ee(), "JVMCI006:OutOfMemoryError, dcUnicode2UTF failed");
    reportCopy(isCopy, JNI_TRUE);
    return call.returns(text, text, CopyFlag{isCopy});
}

template <bool Traced>
void JNICALL jni_ReleaseStringUTFChars(JNIEnv*, jstring string, const char* text) {
    CallTrace<Traced, tp::jni_ReleaseStringUTFChars> call(string, text);
    if (text) sysFree(const_cast<char*>(text));
}

template <bool Traced>
void JNICALL jni_GetStringRegion(JNIEnv* env, jstring string, jsize start, jsize length, jchar* buffer) {
    Call<Traced, tp::jni_GetStringRegion> call(env, string, start, length);
    const StringContents contents(string);
    // With 5 characters, start 3 and length 2 pass, as does start 5 with length 0; start 3 with
    // length 3 raises the exception and leaves the buffer untouched.
    if (checkRegion(call.ee(), start, length, contents.count(), kStringIndexException)) {
        std::copy_n(contents.chars() + start, length, buffer);
    }
}

template <bool Traced>
void JNICALL jni_GetStringUTFRegion(JNIEnv* env, jstring string, jsize start, jsize length, char* buffer) {
    Call<Traced, tp::jni_GetStringUTFRegion> call(env, string, start, length);
    const StringContents contents(string);
    // Without a buffer the conversion would allocate one that nobody frees.
    const bool fills = checkRegion(call.ee(), start, length, contents.count(), kStringIndexException) && buffer;
    // `length` counts UTF-16 units, not bytes, and INT32_MAX sets no practical limit. The caller
    // must provide room for the encoded text, in which one unit can take three bytes, and its
    // terminating zero.
    if (fills) jvm.dc.dcUnicode2UTF(call.ee(), contents.chars() + start, length, buffer, INT32_MAX);
    // The buffer is traced as text only if it was filled, since otherwise it may hold no
    // terminated string.
    call.ends(fills ? buffer : nullptr);
}

template <bool Traced>
const jchar* JNICALL jni_GetStringCritical(JNIEnv* env, jstring string, jboolean* isCopy) {
    Call<Traced, tp::jni_GetStringCritical> call(env, string);
    const StringContents contents(string);
    reportCopy(isCopy, JNI_FALSE);
    // A string without an array has nothing to pin.
    const bool pinned = !contents.array() || enterCriticalRegion(call.ee(), contents.array());
    // The critical region, not `contents`, keeps the array in place after the return. If it could
    // not be entered, the caller gets null.
    const jchar* chars = pinned ? contents.chars() : nullptr;
    return call.returns(chars, chars, CopyFlag{isCopy});
}

template <bool Traced>
void JNICALL jni_ReleaseStringCritical(JNIEnv* env, jstring string, const jchar* chars) {
    // Built before the trace call, which needs the string's length to show `chars`.
    const StringContents contents(string);
    Call<Traced, tp::jni_ReleaseStringCritical> call(env, string, contents.shownAs(chars));
    // The array is found again through the string, not through `chars`, so the caller must pass
    // the same string as to `jni_GetStringCritical`. A string without an array is skipped in both,
    // which keeps entries and exits paired.
    if (contents.array()) leaveCriticalRegion(env, contents.array());
}

}  // namespace jni
