/* The native method of Native.java. */
#include <jni.h>

JNIEXPORT jlong JNICALL Java_Native_sum(JNIEnv* env, jclass owner, jintArray numbers) {
    jmethodID progress = (*env)->GetStaticMethodID(env, owner, "progress", "(J)V");
    /* The failed lookup has left an exception pending, so Java never sees this 0. */
    if (!progress) return 0;

    jlong sum = 0;
    jsize count = (*env)->GetArrayLength(env, numbers);
    for (jsize i = 0; i < count; i++) {
        jint number;
        (*env)->GetIntArrayRegion(env, numbers, i, 1, &number);
        sum += number;
        (*env)->CallStaticVoidMethod(env, owner, progress, sum);
        /* An exception thrown by `progress` must stop the loop, since most JNI calls are forbidden
           while one is pending. */
        if ((*env)->ExceptionCheck(env)) return 0;
    }
    return sum;
}
