// Making Java strings, and the conversions that the class library does for the platform's encoding.
#include <cstring>

#include "core/jni_env.h"
#include "instance.h"
#include "java_objects.h"
#include "trace/text.h"
#include "utf8.h"

namespace {

// The messages for the two allocations of a string.
struct Failures {
    const char* array;
    const char* object;
};

Object* raiseOutOfMemory(ExecEnv* ee, const char* message) {
    xeSignalOutOfMemory(ee, message);
    return nullptr;
}

// `fill` is given the zeroed characters.
template <typename Fill>
Object* newString(ExecEnv* ee, int32_t length, Failures failures, Fill fill) {
    Object* chars = jvm.st.stAllocArray(ee, ArrayType::Char, length);
    if (!chars) return raiseOutOfMemory(ee, failures.array);
    fill(std::span(chars->data<uint16_t>(), chars->length));

    JavaString* string = JavaString::from(jvm.st.stAllocObject(ee, jvm.cl.classes.string));
    if (!string) return raiseOutOfMemory(ee, failures.object);
    storeReference(ee, string, &string->value, chars);
    string->count = length;
    return string;
}

bool isAscii(const char* text, size_t length) {
    uint8_t allBits = 0;
    for (size_t i = 0; i < length; i++) allBits |= static_cast<uint8_t>(text[i]);
    return allBits < 0x80;
}

size_t countCharacters(const char* text, bool lenient) {
    size_t count = 0;
    for (; *text != '\0'; count++) utf8::decode(text, lenient);
    return count;
}

template <typename Map>
Object* newStringFromUtf8(ExecEnv* ee, const char* text, bool lenient, Failures failures, Map map) {
    size_t byteCount = std::strlen(text);
    bool ascii = isAscii(text, byteCount);
    auto length = static_cast<int32_t>(ascii ? byteCount : countCharacters(text, lenient));
    Object* string = newString(ee, length, failures, [&](std::span<uint16_t> chars) {
        const char* cursor = text;
        if (ascii) {
            for (uint16_t& character : chars) character = map(static_cast<uint8_t>(*cursor++));
        } else {
            for (uint16_t& character : chars) character = map(utf8::decode(cursor, lenient));
        }
    });
    keepAlive(text);  // which may be the data of a Java array
    return string;
}

// Two threads may both look a converter up, and then store the same address.
template <typename Converter>
Converter findConverter(ExecEnv* ee, Converter& cached, const char* symbol, const char* failure) {
    Converter converter = loadRelaxed(cached);
    if (converter) return converter;
    converter = reinterpret_cast<Converter>(ciFindClassLibraryEntry(symbol));
    if (!converter) xeSignalException(ee, "java/lang/InternalError", nullptr, failure);
    storeRelaxed(cached, converter);
    return converter;
}

}  // namespace

Object* dcCString2JavaString(ExecEnv* ee, const char* text, int32_t length) {
    TRACE_CALL(dcCString2JavaString, static_cast<const void*>(text), length);
    constexpr char kFailure[] = "JVMDC001:OutOfMemoryError, stAllocArray for cString2JavaString failed";
    return newString(ee, text ? length : 0, {kFailure, kFailure}, [&](std::span<uint16_t> chars) {
        for (size_t i = 0; i < chars.size() && text[i] != '\0'; i++) chars[i] = static_cast<uint8_t>(text[i]);
    });
}

Object* dcUTF2JavaString(ExecEnv* ee, const char* text, bool lenient) {
    TRACE_CALL(dcUTF2JavaString, text, lenient);
    constexpr Failures kFailures = {"JVMDC003:OutOfMemoryError, stAllocArray for utf2JavaString failed",
                                    "JVMDC004:OutOfMemoryError, stAllocObject for utf2JavaString failed"};
    return newStringFromUtf8(ee, text, lenient, kFailures, [](uint16_t character) { return character; });
}

Object* dcUTFClassName2JavaString(ExecEnv* ee, const char* name) {
    TRACE_CALL(dcUTFClassName2JavaString, name);
    constexpr Failures kFailures = {"JVMDC005:OutOfMemoryError, stAllocArray for utfClassName2JavaString failed",
                                    "JVMDC007:OutOfMemoryError, stAllocObject for utfClassName2JavaString failed"};
    Object* string = newStringFromUtf8(ee, name, false, kFailures, [](uint16_t character) -> uint16_t {
        return character == '/' ? '.' : character;
    });
    if (!string) return nullptr;
    Object* interned = jvm.st.stInternString(ee, string);
    return interned ? interned : raiseOutOfMemory(ee, "JVMDC006:OutOfMemoryError, stInternString failed");
}

const char* dcJavaString2NewPlatformString(ExecEnv* ee, jstring string) {
    TRACE_CALL(dcJavaString2NewPlatformString, string);
    auto convert = findConverter(ee, jvm.dc.data->stringPlatformCharsEntry, "GetStringPlatformChars",
                                 "Can't find Java to C string converter");
    return convert ? convert(jniEnvOf(ee), string, nullptr) : nullptr;
}

Object* dcPlatformString2JavaString(ExecEnv* ee, const char* text, int32_t length) {
    TRACE_CALL(dcPlatformString2JavaString, text, length);
    auto convert = findConverter(ee, jvm.dc.data->newStringPlatformEntry, "NewStringJVMPlatform",
                                 "Can't find C to Java string converter");
    jstring reference = convert ? convert(jniEnvOf(ee), text) : nullptr;
    if (!reference) return nullptr;
    Object* string = objectOf(reference);
    jniEnvOf(ee)->DeleteLocalRef(reference);
    return string;
}

// The stream that a LocalizedInputStream wraps.
extern "C" JNIEXPORT jobject JNICALL Java_com_kyx_jvm_io_LocalizedInputStream_unwrap(JNIEnv* env, jobject,
                                                                                    jobject stream) {
    TRACE_CALL(dcUnwrapLocalizedStream, stream);
    if (!stream) return nullptr;
    jclass streamClass = env->GetObjectClass(stream);
    jfieldID wrapped = streamClass ? env->GetFieldID(streamClass, "in", "Ljava/io/InputStream;") : nullptr;
    return wrapped ? env->GetObjectField(stream, wrapped) : nullptr;
}
