// The checked wrappers for strings. They make no copies of their own, even under -Xcheck:nabounds.
#pragma once

#include "checks.h"
#include "string_contents.h"

namespace jni {

// Wraps the string functions in checks of the string handle and of the thread's state. Functions
// that create strings have no handle to test; the others call checkString before the live table
// reads or releases anything. Three templates cover measuring, getting and releasing characters,
// and the constants below bind them to slots. The critical pair is allowed inside a critical
// region, and its release also compares the pointer it is given.
inline jstring JNICALL checked_jni_NewString(JNIEnv* env, const jchar* chars, jsize length) {
    CheckedCall<tp::checked_jni_NewString> call(env, length, Units<jchar>{chars, length});
    return call.returns(jniLiveTable.NewString(env, chars, length));
}

// The text is plain C data and not a reference, so only the thread's state is tested before the
// live call.
inline jstring JNICALL checked_jni_NewStringUTF(JNIEnv* env, const char* text) {
    CheckedCall<tp::checked_jni_NewStringUTF> call(env, text);
    return call.returns(jniLiveTable.NewStringUTF(env, text));
}

template <TracedCall Points, auto Live>
jsize JNICALL checkedMeasure(JNIEnv* env, jstring string) {
    CheckedCall<Points> call(env, string);
    checkString(env, string);
    return call.returns((jniLiveTable.*Live)(env, string));
}

// Critical defaults to Forbidden, so an ordinary get made inside a critical region fails the state
// check. Only GetStringCritical overrides it.
template <TracedCall Points, auto Live, InCriticalRegion Critical = InCriticalRegion::Forbidden>
auto JNICALL checkedGetChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    CheckedCall<Points, Critical> call(env, string);
    checkString(env, string);
    const auto* chars = (jniLiveTable.*Live)(env, string, isCopy);
    // CopyFlag is built after the live call, when *isCopy has its final value. Building it on
    // entry would let the trace see what the caller happened to have there.
    return call.returns(chars, chars, CopyFlag{isCopy});
}

// Unit has to be named by each constant, because nothing in Points or Live lets the compiler
// deduce the character type of the pointer.
template <TracedCall Points, auto Live, typename Unit>
void JNICALL checkedReleaseChars(JNIEnv* env, jstring string, const Unit* chars) {
    CheckedCall<Points> call(env, string, chars);
    checkString(env, string);
    (jniLiveTable.*Live)(env, string, chars);
}

constexpr auto* checked_jni_GetStringLength =
    checkedMeasure<tp::checked_jni_GetStringLength, &JNIFunctionTable::GetStringLength>;
constexpr auto* checked_jni_GetStringUTFLength =
    checkedMeasure<tp::checked_jni_GetStringUTFLength, &JNIFunctionTable::GetStringUTFLength>;
constexpr auto* checked_jni_GetStringChars =
    checkedGetChars<tp::checked_jni_GetStringChars, &JNIFunctionTable::GetStringChars>;
constexpr auto* checked_jni_GetStringUTFChars =
    checkedGetChars<tp::checked_jni_GetStringUTFChars, &JNIFunctionTable::GetStringUTFChars>;
constexpr auto* checked_jni_GetStringCritical =
    checkedGetChars<tp::checked_jni_GetStringCritical, &JNIFunctionTable::GetStringCritical, InCriticalRegion::Allowed>;
constexpr auto* checked_jni_ReleaseStringChars =
    checkedReleaseChars<tp::checked_jni_ReleaseStringChars, &JNIFunctionTable::ReleaseStringChars, jchar>;
constexpr auto* checked_jni_ReleaseStringUTFChars =
    checkedReleaseChars<tp::checked_jni_ReleaseStringUTFChars, &JNIFunctionTable::ReleaseStringUTFChars, char>;

// Has its own body because it needs one more test than checkedReleaseChars. It must be Allowed,
// since the thread is normally still inside the region that GetStringCritical opened.
inline void JNICALL checked_jni_ReleaseStringCritical(JNIEnv* env, jstring string, const jchar* chars) {
    CheckedCall<tp::checked_jni_ReleaseStringCritical, InCriticalRegion::Allowed> call(env, string, chars);
    checkString(env, string);
    // A critical get is expected to have answered the string's own characters, so the pointer must
    // equal their address now. A pointer advanced by even one jchar is reported, and this happens
    // before the live release closes the region.
    if (chars != StringContents(string).chars()) reportMisuse(env, "Passed wrong C string to ReleaseStringCritical");
    jniLiveTable.ReleaseStringCritical(env, string, chars);
}

inline void JNICALL checked_jni_GetStringRegion(JNIEnv* env, jstring string, jsize start, jsize length, jchar* buffer) {
    CheckedCall<tp::checked_jni_GetStringRegion> call(env, string, start, length);
    // Only the string is tested here; the range goes on to the live function. Start 4 with length
    // 3 in a string of 5 would end at 7, and is left for that function to refuse.
    checkString(env, string);
    jniLiveTable.GetStringRegion(env, string, start, length, buffer);
}

inline void JNICALL checked_jni_GetStringUTFRegion(JNIEnv* env, jstring string, jsize start, jsize length,
                                                   char* buffer) {
    CheckedCall<tp::checked_jni_GetStringUTFRegion> call(env, string, start, length);
    checkString(env, string);
    jniLiveTable.GetStringUTFRegion(env, string, start, length, buffer);
    // After a bad region the buffer holds no text.
    call.ends(eeGetFromJNIEnv(env)->exceptionPending ? nullptr : buffer);
}

}  // namespace jni
