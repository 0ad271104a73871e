// What the checked wrappers test. A failed check is fatal, so the first one that a call breaks is the one reported.
#pragma once

#include "call_trace.h"
#include "storage/object.h"

namespace jni {

constexpr const char* kBadReference = "Bad global or local ref passed to JNI";
constexpr const char* kWrongElements = "Passed wrong C array to Release<type>ArrayElements";
constexpr const char* kWrongCriticalElements = "Passed wrong C array to ReleasePrimitiveArrayCritical";

[[noreturn]] void reportMisuse(JNIEnv* env, const char* text);

// The four functions that open and close critical regions may be called inside one.
enum class InCriticalRegion { Forbidden, Allowed };

// The call bracket, and the checks of the calling thread's state.
class [[nodiscard]] CheckedFrame : JniBracket {
public:
    explicit CheckedFrame(JNIEnv* env, InCriticalRegion critical = InCriticalRegion::Forbidden);
};

// That frame, with the wrapper's trace points inside.
template <TracedCall Points, InCriticalRegion Critical = InCriticalRegion::Forbidden>
class [[nodiscard]] CheckedCall : CheckedFrame, public CallTrace<true, Points> {
public:
    template <typename... Values>
    explicit CheckedCall(JNIEnv* env, Values... values)
        : CheckedFrame(env, Critical), CallTrace<true, Points>(values...) {}
};

// Null passes, and so does any slot that holds null or an address within a heap.
void checked_jni_CheckRef(JNIEnv* env, jobject reference);
void checked_jni_CheckClass(JNIEnv* env, jclass clazz);

// The receiver or class of a call or a field access.
inline void checkTarget(JNIEnv* env, jobject object) { checked_jni_CheckRef(env, object); }
inline void checkTarget(JNIEnv* env, jclass clazz) { checked_jni_CheckClass(env, clazz); }

// The field belongs to the target and has the type whose signature starts with `type`; 'L' stands for arrays too.
void checkField(JNIEnv* env, jobject object, jfieldID field, char type);
void checkField(JNIEnv* env, jclass clazz, jfieldID field, char type);

void checkString(JNIEnv* env, jstring string);
void checkArray(JNIEnv* env, jarray array);
void checkArray(JNIEnv* env, jarray array, ArrayType type);
void checkCapacity(JNIEnv* env, jint capacity);
void checkMonitor(JNIEnv* env, jobject object, const char* complaintAboutNull);

// Under -Xcheck:nabounds native code works on a copy of an array's elements that lies between two guard areas.

// Takes what the live function has just answered, gives that back at once, and answers the copy.
void* CopyArray(JNIEnv* env, jarray array, void* elements, int32_t elementSize, jboolean* isCopy, bool critical);
// Writes the copy back whatever the mode, checks the guards, and frees the copy unless the mode is JNI_COMMIT.
void checked_jni_FreeArray(JNIEnv* env, jarray array, void* copy, jint mode, const char* complaintAboutCopy);

}  // namespace jni
