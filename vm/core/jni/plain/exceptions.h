// Throwing, and the pending exception. The flag alone says whether there is one: clearing it leaves the object word.
#pragma once

#include <cstring>

#include "classes.h"
#include "methods.h"
#include "references.h"

namespace jni {

template <bool Traced>
jint JNICALL jni_Throw(JNIEnv* env, jthrowable throwable) {
    Call<Traced, tp::jni_Throw> call(env, throwable);
    if (!jvm.cl.clIsInstanceOf(call.ee(), objectOf(throwable), jvm.cl.classes.throwable)) {
        jni_FatalError(env, "throw an object that is not an instance of java/lang/Throwable");
    }
    xeThrowObject(call.ee(), objectOf(throwable));
    return call.returns(JNI_OK);
}

inline jstring newMessageString(JNIEnv* env, const char* message) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* string = jvm.dc.dcPlatformString2JavaString(ee, message, std::strlen(message));
    if (!string) xeSignalOutOfMemory(ee, "JVMCI021:OutOfMemoryError, translating exception message");
    return newLocalRef<jstring>(ee, string);
}

// The look-up fails while an exception is pending, so this never replaces one.
template <bool Traced>
jint JNICALL jni_ThrowNew(JNIEnv* env, jclass clazz, const char* message) {
    CallTrace<Traced, tp::jni_ThrowNew> call(clazz, message);
    if (jni_EnsureLocalCapacity<Traced>(env, 2) < 0) return call.returns(JNI_ENOMEM);

    jmethodID constructor = jni_GetMethodID<Traced>(env, clazz, "<init>", "(Ljava/lang/String;)V");
    jstring text = constructor && message ? newMessageString(env, message) : nullptr;
    jobject throwable = nullptr;
    if (constructor && (text || !message)) throwable = jni_NewObject<Traced>(env, clazz, constructor, text);
    const jint result = throwable ? jni_Throw<Traced>(env, static_cast<jthrowable>(throwable)) : JNI_ERR;

    jni_DeleteLocalRef<Traced>(env, text);
    jni_DeleteLocalRef<Traced>(env, throwable);
    return call.returns(result);
}

inline jthrowable JNICALL jni_ExceptionOccurred(JNIEnv* env) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (!ee->exceptionPending) return nullptr;
    const JniBracket bracket(ee);
    jthrowable result = newLocalRef<jthrowable>(ee, ee->pendingException);
    TRACE(jni_ExceptionOccurred, result);
    return result;
}

inline void JNICALL jni_ExceptionDescribe(JNIEnv* env) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (!ee->exceptionPending) return;
    const JniBracket bracket(ee);
    TRACE(jni_ExceptionDescribe);
    jvm.xe.xeDescribeException(ee);
    ee->exceptionPending = 0;
}

template <bool Traced>
void JNICALL jni_ExceptionClear(JNIEnv* env) {
    const JniBracket bracket(env);
    TRACE_IF(Traced, jni_ExceptionClear);
    ExecEnv* ee = bracket.ee();
    ee->exceptionPending = 0;
    eeTakeException(ee, ee->pendingException);
}

template <bool Traced>
jboolean JNICALL jni_ExceptionCheck(JNIEnv* env) {
    CallTrace<Traced, tp::jni_ExceptionCheck> call;
    return call.returnsFlag(eeGetFromJNIEnv(env)->exceptionPending);
}

}  // namespace jni
