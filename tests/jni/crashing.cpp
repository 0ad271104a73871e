// A native that writes through a null pointer, for the dumps of a fatal signal.
#include "jni.h"

extern "C" JNIEXPORT void JNICALL Java_Crash_writeThroughNull(JNIEnv*, jclass) {
    *static_cast<volatile int*>(nullptr) = 1;
}
