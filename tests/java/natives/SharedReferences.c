/* References and pinned arrays from many threads at once. */
#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
static void pause(void) { Sleep(1); }
#else
#include <sched.h>
#include <time.h>
static void pause(void) {
    struct timespec millisecond = {0, 1000000};
    nanosleep(&millisecond, NULL);
}
#endif

#include "jni.h"

#define MOST 500

JNIEXPORT jint JNICALL Java_SharedReferences_churn(JNIEnv* env, jclass clazz, jobjectArray objects, jint rounds) {
    jobject globals[MOST];
    jweak weaks[MOST];
    jint count = (*env)->GetArrayLength(env, objects), round, i, wrong = 0;
    unsigned seed = (unsigned)(size_t)&count;
    (void)clazz;
    if (count > MOST) count = MOST;
    for (round = 0; round < rounds; round++) {
        for (i = 0; i < count; i++) {
            jobject object = (*env)->GetObjectArrayElement(env, objects, i);
            globals[i] = (*env)->NewGlobalRef(env, object);
            weaks[i] = (*env)->NewWeakGlobalRef(env, object);
            (*env)->DeleteLocalRef(env, object);
        }
        /* Deleted in an order of the thread's own, half of them checked first. */
        for (i = count - 1; i > 0; i--) {
            int j = (int)((seed = seed * 1103515245u + 12345u) >> 16) % (i + 1);
            jobject global = globals[i];
            jweak weak = weaks[i];
            globals[i] = globals[j], weaks[i] = weaks[j];
            globals[j] = global, weaks[j] = weak;
        }
        for (i = 0; i < count; i++) {
            if (i % 2 == 0) {
                jobject strong = (*env)->NewLocalRef(env, weaks[i]);
                if (!(*env)->IsSameObject(env, strong, globals[i])) wrong++;
                (*env)->DeleteLocalRef(env, strong);
            }
            (*env)->DeleteGlobalRef(env, globals[i]);
            (*env)->DeleteWeakGlobalRef(env, weaks[i]);
        }
    }
    return wrong;
}

JNIEXPORT jint JNICALL Java_SharedReferences_writePinned(JNIEnv* env, jclass clazz, jintArray array, jint rounds) {
    jint length = (*env)->GetArrayLength(env, array), round, i;
    jint* elements = (*env)->GetIntArrayElements(env, array, NULL);
    (void)clazz;
    for (round = 0; round < rounds; round++) {
        for (i = round; i < length; i += rounds) elements[i] = i * 7;
        pause();
    }
    (*env)->ReleaseIntArrayElements(env, array, elements, 0);
    return rounds;
}
