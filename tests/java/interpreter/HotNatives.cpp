/*
 * Natives that compute from their arguments alone, with differing mixes of argument types.
 */
#include <jni.h>

extern "C" {

JNIEXPORT jint JNICALL Java_HotNatives_customShape(JNIEnv*, jclass, jobject, jint left, jint right) {
    return left - right;
}

JNIEXPORT jdouble JNICALL Java_HotNatives_otherShape(JNIEnv*, jclass, jlong whole, jfloat fraction) {
    return static_cast<jdouble>(whole) + fraction;
}

// Widened before the shift, so 1 gives 4294967296.
JNIEXPORT jlong JNICALL Java_HotNatives_whileLocked(JNIEnv*, jclass, jint value) { return jlong{value} << 32; }
}
