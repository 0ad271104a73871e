// The checked wrappers for classes, objects, exceptions, references and monitors.
#pragma once

#include "checks.h"

namespace jni {

// Puts misuse checks in front of the live JNI functions. A typical wrapper opens a CheckedFrame or
// a CheckedCall, tests its references and classes, calls the same slot of jniLiveTable and passes
// the answer through the trace. The frame is a named local, so the call bracket stays open until
// the return. The tests must come before the live call, because a failed one does not return.
// Wrappers with a plain CallTrace skip the tests of the thread's state, and the direct buffer ones
// forward without test or trace.
inline jint JNICALL checked_jni_GetVersion(JNIEnv* env) {
    const CheckedFrame frame(env);
    const jint version = jniLiveTable.GetVersion(env);
    TRACE(checked_jni_GetVersion, version);
    return version;
}

inline jclass JNICALL checked_jni_DefineClass(JNIEnv* env, const char* name, jobject loader, const jbyte* bytes,
                                              jsize length) {
    // CheckedFrame is the first base of CheckedCall, so the thread's state is tested before the
    // trace receives these values. Units pairs the bytes with their length, since the pointer
    // alone does not tell where they end.
    CheckedCall<tp::checked_jni_DefineClass> call(env, name, loader, Units<jbyte>{bytes, length}, length);
    // A null loader passes this test and reaches the live function as null.
    checked_jni_CheckRef(env, loader);
    return call.returns(jniLiveTable.DefineClass(env, name, loader, bytes, length));
}

// There is no reference to test, so a plain frame is enough. The single trace event comes after
// the live call because it carries both the name and the answer, which may be null.
inline jclass JNICALL checked_jni_FindClass(JNIEnv* env, const char* name) {
    const CheckedFrame frame(env);
    jclass clazz = jniLiveTable.FindClass(env, name);
    TRACE(checked_jni_FindClass, name, clazz);
    return clazz;
}

inline jmethodID JNICALL checked_jni_FromReflectedMethod(JNIEnv* env, jobject method) {
    CheckedCall<tp::checked_jni_FromReflectedMethod> call(env, method);
    checked_jni_CheckRef(env, method);
    return call.returns(jniLiveTable.FromReflectedMethod(env, method));
}

inline jfieldID JNICALL checked_jni_FromReflectedField(JNIEnv* env, jobject field) {
    CheckedCall<tp::checked_jni_FromReflectedField> call(env, field);
    checked_jni_CheckRef(env, field);
    return call.returns(jniLiveTable.FromReflectedField(env, field));
}

// Only the class is tested here; the method ID goes to the live function as it is. Flag marks
// isStatic as a boolean for the trace, and the live call still gets the raw jboolean.
inline jobject JNICALL checked_jni_ToReflectedMethod(JNIEnv* env, jclass clazz, jmethodID method, jboolean isStatic) {
    CheckedCall<tp::checked_jni_ToReflectedMethod> call(env, clazz, method, Flag{isStatic});
    checked_jni_CheckClass(env, clazz);
    return call.returns(jniLiveTable.ToReflectedMethod(env, clazz, method, isStatic));
}

inline jobject JNICALL checked_jni_ToReflectedField(JNIEnv* env, jclass clazz, jfieldID field, jboolean isStatic) {
    CheckedCall<tp::checked_jni_ToReflectedField> call(env, clazz, field, Flag{isStatic});
    checked_jni_CheckClass(env, clazz);
    return call.returns(jniLiveTable.ToReflectedField(env, clazz, field, isStatic));
}

inline jclass JNICALL checked_jni_GetSuperclass(JNIEnv* env, jclass clazz) {
    CheckedCall<tp::checked_jni_GetSuperclass> call(env, clazz);
    checked_jni_CheckClass(env, clazz);
    return call.returns(jniLiveTable.GetSuperclass(env, clazz));
}

inline jboolean JNICALL checked_jni_IsAssignableFrom(JNIEnv* env, jclass from, jclass to) {
    CheckedCall<tp::checked_jni_IsAssignableFrom> call(env, from, to);
    // The classes are tested in argument order, so if both are bad the report is about `from`.
    checked_jni_CheckClass(env, from);
    checked_jni_CheckClass(env, to);
    return call.returnsFlag(jniLiveTable.IsAssignableFrom(env, from, to));
}

inline jobject JNICALL checked_jni_AllocObject(JNIEnv* env, jclass clazz) {
    CheckedCall<tp::checked_jni_AllocObject> call(env, clazz);
    checked_jni_CheckClass(env, clazz);
    return call.returns(jniLiveTable.AllocObject(env, clazz));
}

inline jclass JNICALL checked_jni_GetObjectClass(JNIEnv* env, jobject object) {
    CheckedCall<tp::checked_jni_GetObjectClass> call(env, object);
    checked_jni_CheckRef(env, object);
    // checked_jni_CheckRef lets null through, and also a slot that holds null, but without an
    // object there is no class to answer. This second test closes that gap with the same message,
    // and it has to run before the live function looks for the object.
    if (!objectOf(object)) reportMisuse(env, kBadReference);
    return call.returns(jniLiveTable.GetObjectClass(env, object));
}

inline jboolean JNICALL checked_jni_IsInstanceOf(JNIEnv* env, jobject object, jclass clazz) {
    CheckedCall<tp::checked_jni_IsInstanceOf> call(env, object, clazz);
    // A null object passes here, so the answer for null is left to the live function.
    checked_jni_CheckRef(env, object);
    checked_jni_CheckClass(env, clazz);
    return call.returnsFlag(jniLiveTable.IsInstanceOf(env, object, clazz));
}

inline jint JNICALL checked_jni_MonitorEnter(JNIEnv* env, jobject object) {
    CheckedCall<tp::checked_jni_MonitorEnter> call(env, object);
    // Monitors go through checkMonitor instead of checked_jni_CheckRef, because a null object is
    // an error here and is reported with the text given.
    checkMonitor(env, object, "null object passed to MonitorEnter");
    return call.returns(jniLiveTable.MonitorEnter(env, object));
}

inline jint JNICALL checked_jni_MonitorExit(JNIEnv* env, jobject object) {
    CheckedCall<tp::checked_jni_MonitorExit> call(env, object);
    checkMonitor(env, object, "null object passed to MonitorExit");
    return call.returns(jniLiveTable.MonitorExit(env, object));
}

inline jint JNICALL checked_jni_GetJavaVM(JNIEnv* env, JavaVM** vm) {
    const CheckedFrame frame(env);
    const jint status = jniLiveTable.GetJavaVM(env, vm);
    // The trace reads *vm, which holds the answer only once the live function has stored it, so
    // this line cannot move above the call.
    TRACE(checked_jni_GetJavaVM, *vm);
    return status;
}

// Exceptions.

inline jint JNICALL checked_jni_Throw(JNIEnv* env, jthrowable throwable) {
    CheckedCall<tp::checked_jni_Throw> call(env, throwable);
    checked_jni_CheckRef(env, throwable);
    return call.returns(jniLiveTable.Throw(env, throwable));
}

// The class is tested; the message is only traced and handed on.
inline jint JNICALL checked_jni_ThrowNew(JNIEnv* env, jclass clazz, const char* message) {
    CheckedCall<tp::checked_jni_ThrowNew> call(env, clazz, message);
    checked_jni_CheckClass(env, clazz);
    return call.returns(jniLiveTable.ThrowNew(env, clazz, message));
}

inline jthrowable JNICALL checked_jni_ExceptionOccurred(JNIEnv* env) {
    const CheckedFrame frame(env);
    jthrowable exception = jniLiveTable.ExceptionOccurred(env);
    // Native code often polls for exceptions, so an event is fired only when one is pending. A
    // null answer leaves no trace.
    if (exception) TRACE(checked_jni_ExceptionOccurred, exception);
    return exception;
}

inline void JNICALL checked_jni_ExceptionDescribe(JNIEnv* env) {
    const CheckedFrame frame(env);
    // There is no answer to record, so the event is fired before the live call and precedes
    // whatever that call prints.
    TRACE(checked_jni_ExceptionDescribe);
    jniLiveTable.ExceptionDescribe(env);
}

inline void JNICALL checked_jni_ExceptionClear(JNIEnv* env) {
    const CheckedFrame frame(env);
    TRACE(checked_jni_ExceptionClear);
    jniLiveTable.ExceptionClear(env);
}

inline void JNICALL checked_jni_FatalError(JNIEnv* env, const char* message) {
    const CheckedFrame frame(env);
    // The trace must come first, because FatalError does not return and nothing after it would
    // run.
    TRACE(checked_jni_FatalError, message);
    jniLiveTable.FatalError(env, message);
}

// Reads the pending flag straight from the thread instead of calling the live table. It opens no
// CheckedFrame, since asking about a pending exception is legitimate exactly when one is pending.
inline jboolean JNICALL checked_jni_ExceptionCheck(JNIEnv* env) {
    CallTrace<true, tp::checked_jni_ExceptionCheck> call;
    return call.returnsFlag(eeGetFromJNIEnv(env)->exceptionPending);
}

// References. The wrappers that only trace, with no CheckedFrame, may be called in any state.

inline jint JNICALL checked_jni_PushLocalFrame(JNIEnv* env, jint capacity) {
    CallTrace<true, tp::checked_jni_PushLocalFrame> call(capacity);
    // The capacity is tested before the live function can make a frame from it.
    checkCapacity(env, capacity);
    return call.returns(jniLiveTable.PushLocalFrame(env, capacity));
}

// The result is not tested here. Null is an ordinary value for it, meaning that no reference is
// carried out to the previous frame.
inline jobject JNICALL checked_jni_PopLocalFrame(JNIEnv* env, jobject result) {
    CallTrace<true, tp::checked_jni_PopLocalFrame> call(result);
    return call.returns(jniLiveTable.PopLocalFrame(env, result));
}

inline jint JNICALL checked_jni_EnsureLocalCapacity(JNIEnv* env, jint capacity) {
    CallTrace<true, tp::checked_jni_EnsureLocalCapacity> call(capacity);
    checkCapacity(env, capacity);
    return call.returns(jniLiveTable.EnsureLocalCapacity(env, capacity));
}

// Tests the reference but not the thread's state, so unlike checked_jni_NewGlobalRef it uses a
// plain CallTrace.
inline jobject JNICALL checked_jni_NewLocalRef(JNIEnv* env, jobject reference) {
    CallTrace<true, tp::checked_jni_NewLocalRef> call(reference);
    checked_jni_CheckRef(env, reference);
    return call.returns(jniLiveTable.NewLocalRef(env, reference));
}

inline void JNICALL checked_jni_DeleteLocalRef(JNIEnv* env, jobject reference) {
    // The trace takes the handle on entry, while it still stands for a live reference; after the
    // live call its slot may be reused.
    CheckedCall<tp::checked_jni_DeleteLocalRef> call(env, reference);
    checked_jni_CheckRef(env, reference);
    jniLiveTable.DeleteLocalRef(env, reference);
}

inline jobject JNICALL checked_jni_NewGlobalRef(JNIEnv* env, jobject reference) {
    CheckedCall<tp::checked_jni_NewGlobalRef> call(env, reference);
    checked_jni_CheckRef(env, reference);
    return call.returns(jniLiveTable.NewGlobalRef(env, reference));
}

inline void JNICALL checked_jni_DeleteGlobalRef(JNIEnv* env, jobject reference) {
    CheckedCall<tp::checked_jni_DeleteGlobalRef> call(env, reference);
    // A null reference passes and is handed on, whereas a bad one is reported before the live
    // function can touch its slot.
    checked_jni_CheckRef(env, reference);
    jniLiveTable.DeleteGlobalRef(env, reference);
}

inline jweak JNICALL checked_jni_NewWeakGlobalRef(JNIEnv* env, jobject reference) {
    CallTrace<true, tp::checked_jni_NewWeakGlobalRef> call(reference);
    return call.returns(jniLiveTable.NewWeakGlobalRef(env, reference));
}

inline void JNICALL checked_jni_DeleteWeakGlobalRef(JNIEnv* env, jweak reference) {
    CallTrace<true, tp::checked_jni_DeleteWeakGlobalRef> call(reference);
    jniLiveTable.DeleteWeakGlobalRef(env, reference);
}

// Null passes on either side, so native code can compare a reference with null, the usual way to
// find out whether a weak global reference has been cleared.
inline jboolean JNICALL checked_jni_IsSameObject(JNIEnv* env, jobject first, jobject second) {
    CheckedCall<tp::checked_jni_IsSameObject> call(env, first, second);
    checked_jni_CheckRef(env, first);
    checked_jni_CheckRef(env, second);
    return call.returnsFlag(jniLiveTable.IsSameObject(env, first, second));
}

// Direct buffers are not checked at all.

inline jobject JNICALL checked_jni_NewDirectByteBuffer(JNIEnv* env, void* address, jlong capacity) {
    // With no frame opened here, any test of state or arguments is up to the live function.
    return jniLiveTable.NewDirectByteBuffer(env, address, capacity);
}

inline void* JNICALL checked_jni_GetDirectBufferAddress(JNIEnv* env, jobject buffer) {
    return jniLiveTable.GetDirectBufferAddress(env, buffer);
}

inline jlong JNICALL checked_jni_GetDirectBufferCapacity(JNIEnv* env, jobject buffer) {
    return jniLiveTable.GetDirectBufferCapacity(env, buffer);
}

}  // namespace jni
