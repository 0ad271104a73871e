/*
 * Gives Java code an empty static native method to call.
 */
#include "jni.h"

extern "C" JNIEXPORT void JNICALL Java_NativeCalls_nativeMethod(JNIEnv*, jclass) {}
