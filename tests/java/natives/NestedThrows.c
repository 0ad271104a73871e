/* One level of the descent: a frame and the shared lock held around the call down, and every third level wraps
 * what comes up. */
#include <stdio.h>

#include "jni.h"

JNIEXPORT jint JNICALL Java_NestedThrows_down(JNIEnv* env, jclass clazz, jint depth) {
    jint result = 0;
    jthrowable thrown;
    jobject lock = (*env)->GetStaticObjectField(env, clazz,
                                                (*env)->GetStaticFieldID(env, clazz, "lock", "Ljava/lang/Object;"));
    if ((*env)->PushLocalFrame(env, 8) != 0) return -1;
    (*env)->MonitorEnter(env, lock);
    result = (*env)->CallStaticIntMethod(env, clazz, (*env)->GetStaticMethodID(env, clazz, "step", "(I)I"), depth);
    thrown = (*env)->ExceptionOccurred(env);
    if (thrown && depth % 3 == 0) {
        char message[32];
        jclass deep;
        jmethodID make;
        jobject wrapped;
        (*env)->ExceptionClear(env);
        deep = (*env)->FindClass(env, "NestedThrows$Deep");
        make = (*env)->GetMethodID(env, deep, "<init>", "(Ljava/lang/String;Ljava/lang/Throwable;)V");
        snprintf(message, sizeof message, "level %d", (int)depth);
        wrapped = (*env)->NewObject(env, deep, make, (*env)->NewStringUTF(env, message), thrown);
        (*env)->MonitorExit(env, lock);
        (*env)->Throw(env, (*env)->PopLocalFrame(env, wrapped));
        return -1;
    }
    /* The pending exception, if any, goes up as it is; exiting the monitor and popping the frame are allowed. */
    (*env)->MonitorExit(env, lock);
    (*env)->PopLocalFrame(env, NULL);
    return result;
}
