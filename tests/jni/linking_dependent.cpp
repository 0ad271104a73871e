// A library without a load hook of its own. It depends on one that has a hook, which must not run in its name.
#include "jni.h"

extern "C" jint JNICALL Java_pkg_A_1B_get_1value(JNIEnv* env, jclass owner);

extern "C" JNIEXPORT jint JNICALL Java_Dependent_twice(JNIEnv* env, jclass owner) {
    return 2 * Java_pkg_A_1B_get_1value(env, owner);
}
