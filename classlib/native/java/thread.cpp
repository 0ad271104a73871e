// The natives of Thread and Signal.
#include "common/text.h"

// These natives pass the operations of Thread and Signal straight to the machine, and hold no
// state or locks of their own. The static ones hand over the class and act for the calling thread;
// the others hand over the Thread object that they concern. Signals are known by number, which
// findNumber gets from a name before register or send can use it.
NATIVE(jobject, java_lang_Thread, currentThread)(JNIEnv* env, jclass type) { return JVM_CurrentThread(env, type); }

NATIVE(void, java_lang_Thread, yield)(JNIEnv* env, jclass type) { JVM_Yield(env, type); }

NATIVE(void, java_lang_Thread, sleep)(JNIEnv* env, jclass type, jlong millis) { JVM_Sleep(env, type, millis); }

NATIVE(void, java_lang_Thread, start)(JNIEnv* env, jobject self) { JVM_StartThread(env, self); }

NATIVE(jboolean, java_lang_Thread, isAlive)(JNIEnv* env, jobject self) { return JVM_IsThreadAlive(env, self); }

NATIVE(void, java_lang_Thread, postInterrupt)(JNIEnv* env, jobject self) { JVM_Interrupt(env, self); }

// Test and clear are one request, since an interrupt that came between two separate ones could be
// lost.
NATIVE(jboolean, java_lang_Thread, testInterrupt)(JNIEnv* env, jobject self, jboolean clear) {
    return JVM_IsInterrupted(env, self, clear);
}

// The throwable is raised in the thread that self stands for, not in the caller.
NATIVE(void, java_lang_Thread, postException)(JNIEnv* env, jobject self, jobject throwable) {
    JVM_StopThread(env, self, throwable);
}

NATIVE(void, java_lang_Thread, suspendNow)(JNIEnv* env, jobject self) { JVM_SuspendThread(env, self); }

NATIVE(void, java_lang_Thread, resumeNow)(JNIEnv* env, jobject self) { JVM_ResumeThread(env, self); }

NATIVE(jint, java_lang_Thread, countStackFrames)(JNIEnv* env, jobject self) { return JVM_CountStackFrames(env, self); }

NATIVE(void, java_lang_Thread, applyPriority)(JNIEnv* env, jobject self, jint priority) {
    JVM_SetThreadPriority(env, self, priority);
}

NATIVE(jboolean, java_lang_Thread, holdsLock)(JNIEnv* env, jclass type, jobject object) {
    return JVM_HoldsLock(env, type, object);
}

NATIVE(jint, sun_misc_Signal, findNumber)(JNIEnv* env, jclass, jstring name) {
    PlatformText text(env, name);
    // A name that yields no text gets -1, which is no signal's number.
    return text ? JVM_FindSignal(text.asName()) : -1;
}

NATIVE(jint, sun_misc_Signal, register)(JNIEnv*, jclass, jint number, jint action) {
    // Java holds a handler as an int, so the new one is turned back from its handle and the
    // previous one is answered as a handle.
    return toHandle(JVM_RegisterSignal(number, fromHandle(action)));
}

NATIVE(jboolean, sun_misc_Signal, send)(JNIEnv*, jclass, jint number) { return JVM_RaiseSignal(number); }
