#include <cstring>
#include <ctime>

#include "jni.h"

extern "C" {

// On the arrays themselves, so that alignment and caches are the same for both ways of copying.
JNIEXPORT void JNICALL Java_ArrayCopySpeed_memmove(JNIEnv* env, jclass, jbyteArray source, jbyteArray target,
                                                   jint size) {
    void* from = env->GetPrimitiveArrayCritical(source, nullptr);
    void* to = env->GetPrimitiveArrayCritical(target, nullptr);
    memmove(to, from, size);
    env->ReleasePrimitiveArrayCritical(target, to, 0);
    env->ReleasePrimitiveArrayCritical(source, from, JNI_ABORT);
}

JNIEXPORT jlong JNICALL Java_ArrayCopySpeed_nanoseconds(JNIEnv*, jclass) {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}
}
