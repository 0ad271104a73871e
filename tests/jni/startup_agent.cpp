// An agent for -Xrun, and the replacement for two components.
#include <cstdio>
#include <cstring>

#include "jni.h"

namespace {

// The precision in %.4s stops each read after four characters, so neither argument needs a
// terminator there.
jint reportInit(const char* instance, const char* facade) {
    printf("init of %.4s in %.4s\n", facade, instance);
    return JNI_ERR;
}

}  // namespace

extern "C" {

// The options select the answer: "refuse" gives JNI_ERR, and other text gives whatever GetEnv
// returns for version 1.4 on the calling thread.
JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* vm, char* options, void*) {
    printf("agent [%s]\n", options);
    fflush(stdout);
    void* env;
    return strcmp(options, "refuse") == 0 ? JNI_ERR : vm->GetEnv(&env, JNI_VERSION_1_4);
}

JNIEXPORT jint ciInit(const char* instance, const char* facade) { return reportInit(instance, facade); }

JNIEXPORT jint stInit(const char* instance, const char* facade) { return reportInit(instance, facade); }
}
