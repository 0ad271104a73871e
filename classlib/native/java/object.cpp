// The natives of Object, Throwable and the finalizers.
#include "common/natives.h"

// Gives Object and Throwable their basic operations, nearly all by a single call to the machine or
// JNI on the receiver itself. Exceptions raised there, such as notify without holding the monitor,
// stay pending for the Java caller.
NATIVE(jclass, java_lang_Object, getClass)(JNIEnv* env, jobject self) { return env->GetObjectClass(self); }

NATIVE(jint, java_lang_Object, hashCode)(JNIEnv* env, jobject self) { return JVM_IHashCode(env, self); }

NATIVE(jobject, java_lang_Object, clone)(JNIEnv* env, jobject self) { return JVM_Clone(env, self); }

NATIVE(void, java_lang_Object, notify)(JNIEnv* env, jobject self) { JVM_MonitorNotify(env, self); }

NATIVE(void, java_lang_Object, notifyAll)(JNIEnv* env, jobject self) { JVM_MonitorNotifyAll(env, self); }

NATIVE(void, java_lang_Object, wait)(JNIEnv* env, jobject self, jlong millis) { JVM_MonitorWait(env, self, millis); }

NATIVE(jobject, java_lang_Throwable, fillInStackTrace)(JNIEnv* env, jobject self) {
    JVM_FillInStackTrace(env, self);
    // The machine's call returns nothing, so the throwable itself is handed back.
    return self;
}

NATIVE(jint, java_lang_Throwable, getStackTraceDepth)(JNIEnv* env, jobject self) {
    return JVM_GetStackTraceDepth(env, self);
}

NATIVE(jobject, java_lang_Throwable, getStackTraceElement)(JNIEnv* env, jobject self, jint index) {
    return JVM_GetStackTraceElement(env, self, index);
}

// Java code outside java.lang may not call the protected Object.finalize.
NATIVE(void, java_lang_ref_Finalizer, invokeFinalize)(JNIEnv* env, jclass, jobject object) {
    static jmethodID finalize;
    if (!finalize) {
        jclass root = env->FindClass("java/lang/Object");
        // The id is kept for later calls, and Object is never unloaded, so it stays valid. A
        // failed lookup leaves it null, and the next call tries again.
        if (root) finalize = env->GetMethodID(root, "finalize", "()V");
    }
    // The call is virtual: an id taken from Object still runs the object's own override.
    if (finalize) env->CallVoidMethod(object, finalize);
}
