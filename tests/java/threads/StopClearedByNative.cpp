#include <sched.h>

#include <jni.h>

extern "C" {

// Says that it runs, waits until the thread is stopped, and then takes the stop as its own to keep.
JNIEXPORT jboolean JNICALL Java_StopClearedByNative_swallowStop(JNIEnv* env, jclass type) {
    env->SetStaticBooleanField(type, env->GetStaticFieldID(type, "inNative", "Z"), JNI_TRUE);
    while (!env->ExceptionCheck()) sched_yield();
    jthrowable stop = env->ExceptionOccurred();
    env->ExceptionClear();
    return env->IsInstanceOf(stop, env->FindClass("java/lang/ThreadDeath"));
}
}
