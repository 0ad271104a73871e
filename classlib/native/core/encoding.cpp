// Text on its way in and out: the natives of CharacterEncoding, whose Java side checks all ranges, that of
// BufferedReader, and the machine's two converters. A String's range is checked again here, since reflection can
// change the fields from which the Java side worked it out.
#include <algorithm>
#include <cstring>

#include "common/text.h"

NATIVE(jlong, sun_io_CharacterEncoding, encodedLength)(JNIEnv* env, jclass, Encoding encoding, jstring text) {
    size_t length = env->GetStringLength(text);
    CriticalString chars(env, text);
    return chars ? encodedLength(encoding, {chars.get(), length}) : 0;
}

NATIVE(jint, sun_io_CharacterEncoding, encodeText)
(JNIEnv* env, jclass, Encoding encoding, jstring text, jint start, jint length, jbyteArray target, jint at) {
    jsize room = env->GetArrayLength(target);
    if (!withinBounds(env, start, length, env->GetStringLength(text)) || !withinBounds(env, at, 0, room)) return 0;
    CriticalString chars(env, text);
    if (!chars) return 0;
    std::span<const jchar> range(chars.get() + start, static_cast<size_t>(length));
    if (encodedLength(encoding, range) > static_cast<uint64_t>(room - at)) {
        raiseException(env, "java/lang/ArrayIndexOutOfBoundsException");
        return 0;
    }
    CriticalArray<uint8_t> bytes(env, target);
    return bytes ? encode(encoding, range, bytes.get() + at) : 0;
}

NATIVE(jint, sun_io_CharacterEncoding, decodeBytes)
(JNIEnv* env, jclass, Encoding encoding, jbyteArray source, jint start, jint length, jcharArray target, jint at) {
    CriticalArray<const uint8_t> bytes(env, source);
    if (!bytes) return 0;
    CriticalArray<jchar> chars(env, target);
    return chars ? decode(encoding, {bytes.get() + start, static_cast<size_t>(length)}, chars.get() + at) : 0;
}

// The range rests on what some reader claimed to have read, so it is not trusted.
NATIVE(jint, java_io_BufferedReader, findLineEnd)(JNIEnv* env, jclass, jcharArray array, jint start, jint end) {
    if (start < 0 || start > end || end > env->GetArrayLength(array)) return end;
    CriticalArray<const jchar> chars(env, array);
    auto endsLine = [](jchar next) { return next == '\n' || next == '\r'; };
    return chars ? std::find_if(chars.get() + start, chars.get() + end, endsLine) - chars.get() : end;
}

extern "C" JNIEXPORT jstring JNICALL NewStringJVMPlatform(JNIEnv* env, const char* text) {
    return newString(env, text);
}

// The caller releases the text with free.
extern "C" JNIEXPORT const char* JNICALL GetStringPlatformChars(JNIEnv* env, jstring string, jboolean* isCopy) {
    PlatformText text(env, string);
    if (!text) return nullptr;
    if (isCopy) *isCopy = JNI_TRUE;
    const char* copy = strdup(text.get());
    if (!copy) raiseOutOfMemory(env);
    return copy;
}
