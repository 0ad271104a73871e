// The routines that the plain and the traced set share, and that no table holds.
#pragma once

#include "call_trace.h"
#include "instance.h"
#include "support/ordering.h"

namespace jni {

// The arguments of a Java call: a variable argument list or an array.
struct Arguments {
    Arguments(va_list list) : pusher(jvm.xe.xePushArgsVa), list(list) {}
    Arguments(const jvalue* array) : pusher(jvm.xe.xePushArgsArray), array(array) {}

    ArgumentPusher pusher;
    va_list list{};
    const jvalue* array = nullptr;
};

// Ends a variable argument list when its function returns.
struct VariadicList {
    va_list list;

    ~VariadicList() { va_end(list); }
};

// Both initialise the class. They answer null whenever an exception is pending afterwards, also one that was before.
MethodBlock* jniResolveMethodID(JNIEnv* env, jclass clazz, const char* name, const char* signature, bool inherited);
FieldBlock* jniResolveFieldID(JNIEnv* env, jclass clazz, const char* name, const char* signature, bool isStatic);

// jniResolveMethodID for an inherited or declared method that must be of one kind.
MethodBlock* resolveMethodOfKind(JNIEnv* env, jclass clazz, const char* name, const char* signature, bool isStatic);

uint64_t jniInvokeMethod(JNIEnv* env, jobject target, jmethodID method, const Arguments& arguments, JniCallCode code);
jobject jniConstructObject(JNIEnv* env, jclass clazz, jmethodID constructor, const Arguments& arguments);

// Through the loader of the calling Java code, or the system class loader when there is none.
ClassBlock* findClassForCaller(ExecEnv* ee, const char* name);
Object* allocateInstance(ExecEnv* ee, ClassBlock* clazz);

jint registerNatives(JNIEnv* env, jclass clazz, const JNINativeMethod* methods, jint count);

// What the direct-buffer functions use of the class library.
struct DirectBufferSupport {
    jclass bufferClass;
    jclass directBufferInterface;
    jclass directByteBufferClass;
    jmethodID constructor;
    jmethodID addressMethod;
    jfieldID addressField;  // null when the class has none
    jfieldID capacityField;
};

// Looks it all up on first use. Null, then and ever after, if that fails.
const DirectBufferSupport* jniInitDirectBufferSupport(JNIEnv* env);

inline void reportCopy(jboolean* isCopy, jboolean copied) {
    if (isCopy) *isCopy = copied;
}

// Raises the exception for a region that does not lie where it should; always false.
[[gnu::cold]] bool refuseRegion(ExecEnv* ee, const char* exception);

// Whether [start, start + length) lies within `count` items. If not, the exception is raised. Natives that copy
// short runs in and out call this for every run, so the test is inline.
inline bool checkRegion(ExecEnv* ee, jsize start, jsize length, jsize count, const char* exception) {
    return (start >= 0 && length >= 0 && length <= count - start) || refuseRegion(ee, exception);
}

void unpinOrDie(JNIEnv* env, void* data);

// A critical region keeps an array's data in place, and is counted so that the checked set can police it.
bool enterCriticalRegion(ExecEnv* ee, Object* array);
void leaveCriticalRegion(JNIEnv* env, Object* array);

}  // namespace jni
