// The natives of pkg.A_B, a load hook that does what the environment variable ON_LOAD says, and an unload hook that
// says that it ran.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "jni.h"

#define NATIVE(name) extern "C" JNIEXPORT jint JNICALL Java_pkg_A_1B_##name

NATIVE(get_1value)(JNIEnv*, jclass) { return 42; }
NATIVE(add__II)(JNIEnv*, jclass, jint left, jint right) { return left + right; }
NATIVE(add__I_3Ljava_lang_String_2)(JNIEnv* env, jclass, jint left, jobjectArray right) {
    return left + env->GetArrayLength(right);
}
NATIVE(caf_000e9_00024)(JNIEnv*, jclass) { return 7; }

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    const char* wish = getenv("ON_LOAD");
    if (!wish) return JNI_VERSION_1_4;
    JNIEnv* env;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_2);
    if (strcmp(wish, "throw") == 0) env->ThrowNew(env->FindClass("java/lang/Error"), "from the hook");
    return 0x10003;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { puts("unloaded linking"); }
