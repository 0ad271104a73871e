// What all native methods of the class library share.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "jvm.h"

// Opens the definition of a native method under its short JNI name: NATIVE(jint, java_lang_Object, hashCode)(...).
#define NATIVE(Result, owner, method) extern "C" JNIEXPORT Result JNICALL Java_##owner##_##method

// Raises an exception, unless one is pending already.
void raiseException(JNIEnv* env, const char* className, const char* message = nullptr);

// The message is standard UTF-8, made as by printf.
[[gnu::format(printf, 3, 4)]] void raiseFormatted(JNIEnv* env, const char* className, const char* format, ...);

inline void raiseOutOfMemory(JNIEnv* env) { raiseException(env, "java/lang/OutOfMemoryError", "no native memory"); }

// Whether [start, start + length) lies within `size` elements; raises ArrayIndexOutOfBoundsException if not. The Java
// side works out the ranges of a String from its fields, which reflection can change: a native checks them again.
inline bool withinBounds(JNIEnv* env, jint start, jint length, jsize size) {
    if (start >= 0 && length >= 0 && start <= size && length <= size - start) return true;
    raiseException(env, "java/lang/ArrayIndexOutOfBoundsException");
    return false;
}

// Reflection can take a String's array away too.
inline bool withinArray(JNIEnv* env, jarray array, jint start, jint length) {
    if (array) return withinBounds(env, start, length, env->GetArrayLength(array));
    raiseException(env, "java/lang/NullPointerException");
    return false;
}

// Raises NullPointerException and answers false for null.
bool requireNonNull(JNIEnv* env, jobject object);

// Java keeps addresses in longs, of which only the low word counts.
inline jlong toHandle(const void* address) { return reinterpret_cast<uintptr_t>(address); }

template <typename T = void>
T* fromHandle(jlong handle) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(handle));
}

// Scratch memory: on the stack if it is small. A large one may fail, and is then false.
template <typename T, size_t kInlineCount>
class Scratch {
public:
    explicit Scratch(size_t count)
        : data_(count <= kInlineCount ? inline_ : static_cast<T*>(reallocarray(nullptr, count, sizeof(T)))) {}
    ~Scratch() {
        if (data_ != inline_) free(data_);
    }
    Scratch(const Scratch&) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    T* get() const { return data_; }

private:
    T* data_;
    T inline_[kInlineCount];
};

// Direct access to an array's elements. While one lives, no JNI call may be made but for another of its kind.
template <typename T>
class CriticalArray {
public:
    CriticalArray(JNIEnv* env, jarray array)
        : env_(env), array_(array), elements_(env->GetPrimitiveArrayCritical(array, nullptr)) {}
    ~CriticalArray() {
        if (elements_) env_->ReleasePrimitiveArrayCritical(array_, elements_, std::is_const_v<T> ? JNI_ABORT : 0);
    }
    CriticalArray(const CriticalArray&) = delete;

    explicit operator bool() const { return elements_ != nullptr; }
    T* get() const { return static_cast<T*>(elements_); }

private:
    JNIEnv* env_;
    jarray array_;
    void* elements_;
};

// The same for the characters of a string.
class CriticalString {
public:
    CriticalString(JNIEnv* env, jstring string)
        : env_(env), string_(string), chars_(env->GetStringCritical(string, nullptr)) {}
    ~CriticalString() {
        if (chars_) env_->ReleaseStringCritical(string_, chars_);
    }
    CriticalString(const CriticalString&) = delete;

    explicit operator bool() const { return chars_ != nullptr; }
    const jchar* get() const { return chars_; }

private:
    JNIEnv* env_;
    jstring string_;
    const jchar* chars_;
};
