// What the exports for the class library have in common: raising exceptions, and making and copying arrays.
#pragma once

#include <cstring>

#include "classes/class_context.h"
#include "core/jni_env.h"
#include "instance.h"
#include "java_objects.h"
#include "support/ordering.h"
#include "trace/core.h"

// What a function answers after it has raised an exception: 0, null or false, whichever its type wants.
struct Raised {
    template <typename Result>
    operator Result() const {
        return Result();
    }
};

// None of these replaces an exception that is already pending.
Raised raiseException(ExecEnv* ee, const char* className, const char* message = nullptr);
Raised raiseNullPointer(ExecEnv* ee, const char* message = nullptr);
Raised raiseIllegalArgument(ExecEnv* ee, const char* message);
Raised raiseOutOfMemory(ExecEnv* ee, const char* message);

constexpr char kArrayStoreException[] = "java/lang/ArrayStoreException";
constexpr char kIndexOutOfBoundsException[] = "java/lang/ArrayIndexOutOfBoundsException";
constexpr char kNegativeArraySizeException[] = "java/lang/NegativeArraySizeException";
constexpr char kIllegalAccessException[] = "java/lang/IllegalAccessException";
constexpr char kInvalidClassException[] = "java/io/InvalidClassException";

// What a reference stands for, or null with NullPointerException pending.
inline Object* requireObject(ExecEnv* ee, jobject reference, const char* message = nullptr) {
    Object* object = objectOf(reference);
    if (!object) raiseNullPointer(ee, message);
    return object;
}

inline ClassBlock* requireClass(ExecEnv* ee, jclass reference, const char* message = nullptr) {
    return ClassBlock::from(requireObject(ee, reference, message));
}

// A Java string as UTF-8 for a scope. Null with an exception pending if the string is null or memory is short.
class UtfChars : NonCopyable {
public:
    UtfChars(JNIEnv* env, jstring string)
        : env_(env),
          string_(string),
          text_(requireObject(eeGetFromJNIEnv(env), string) ? env->GetStringUTFChars(string, nullptr) : nullptr) {}
    ~UtfChars() {
        if (text_) env_->ReleaseStringUTFChars(string_, text_);
    }

    operator const char*() const { return text_; }

private:
    JNIEnv* env_;
    jstring string_;
    const char* text_;
};

// The class name with dots for slashes: the string itself if it has no slash or is null. Null also when a copy cannot
// be made; then an exception is pending.
Object* withDotsForSlashes(ExecEnv* ee, Object* name);

// Null, with nothing raised, when the heap is full.
Object* newReferenceArray(ExecEnv* ee, ClassBlock* elementClass, int32_t length);
Object* copyOfArray(ExecEnv* ee, Object* array);

inline void storeElement(ExecEnv* ee, Object* array, uint32_t index, Object* value) {
    storeReference(ee, array, &array->references()[index], value);
    keepAlive(array);
}

inline void storeElementClass(ExecEnv* ee, Object* array, ClassBlock* elementClass) {
    storeElement(ee, array, array->length, elementClass->asObject());
}

// Whether the array has `count` elements from `start` on.
inline bool containsRange(const Object* array, int32_t start, int32_t count) {
    return start >= 0 && count >= 0 && static_cast<uint32_t>(start) + static_cast<uint32_t>(count) <= array->length;
}

// Copies as if through a temporary, between arrays of one type, and checks nothing.
void copyElements(ExecEnv* ee, Object* source, uint32_t sourceStart, Object* target, uint32_t targetStart,
                  uint32_t count);

// Moves `bytes` bytes as memmove does. Most copies between primitive arrays are a few characters long, and are made
// without a call: each piece is loaded before any is stored, so the two runs may overlap.
[[gnu::always_inline]] inline void moveBytes(uint8_t* to, const uint8_t* from, size_t bytes) {
    auto moveTwo = [&]<typename Piece>(Piece) {
        Piece first, last;
        std::memcpy(&first, from, sizeof(Piece));
        std::memcpy(&last, from + bytes - sizeof(Piece), sizeof(Piece));
        std::memcpy(to, &first, sizeof(Piece));
        std::memcpy(to + bytes - sizeof(Piece), &last, sizeof(Piece));
    };
    if (bytes > 2 * sizeof(uint64_t)) {
        std::memmove(to, from, bytes);
    } else if (bytes >= sizeof(uint64_t)) {
        moveTwo(uint64_t{});
    } else if (bytes >= sizeof(uint32_t)) {
        moveTwo(uint32_t{});
    } else if (bytes >= sizeof(uint16_t)) {
        moveTwo(uint16_t{});
    } else if (bytes != 0) {
        *to = *from;
    }
}

// copyElements for arrays of a primitive type.
[[gnu::always_inline]] inline void copyPrimitives(Object* source, uint32_t sourceStart, Object* target,
                                                  uint32_t targetStart, uint32_t count) {
    const uint32_t size = elementSizeOf(source->arrayType());
    moveBytes(target->data() + targetStart * size, source->data() + sourceStart * size, count * size);
    keepAlive(source);
    keepAlive(target);
}

// Whether there can be arrays of this class; if not, IllegalArgumentException is pending.
bool checkElementClass(ExecEnv* ee, const ClassBlock* elementClass);

// Code without a Java caller counts as the boot loader's.
inline Object* loaderOrNull(ExecEnv* ee, ClassBlock* clazz) { return clazz ? loaderOf(ee, clazz) : nullptr; }

// The caller at `depth`. In the old reflection mode a method of `reflectionClass` may stand there and is passed over.
inline ClassBlock* callerBeyond(ExecEnv* ee, int32_t depth, const ClassBlock* reflectionClass) {
    ClassBlock* caller = jvm.xe.xeGetCallerClass(ee, depth);
    bool passedOver = caller == reflectionClass && jvm.cl.clIsOldReflectionMode(ee);
    return passedOver ? jvm.xe.xeGetCallerClass(ee, depth + 1) : caller;
}
