// The natives of the storage tests. They reach the heap verifier as the compiler library would, through the facade.
#include <cstdio>

#include <unistd.h>

#include "instance.h"
#include "storage/object.h"
#include "threads/exec_env.h"

namespace {

jboolean verify(JNIEnv* env) {
    auto* ee = reinterpret_cast<ExecEnv*>(env);
    return ee->instance->st.verifyHeap(ee) != 0;
}

void collect(JNIEnv* env) {
    auto* ee = reinterpret_cast<ExecEnv*>(env);
    ee->instance->st.stRequestGC(ee, GCRequest::Explicit);
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_GraphChurn_verifyHeap(JNIEnv* env, jclass) { return verify(env); }

JNIEXPORT jboolean JNICALL Java_ConcurrentGraph_verifyHeap(JNIEnv* env, jclass) { return verify(env); }

JNIEXPORT jlong JNICALL Java_GraphChurn_collections(JNIEnv* env, jclass) {
    jclass soft = env->FindClass("java/lang/ref/SoftReference");
    return env->GetStaticLongField(soft, env->GetStaticFieldID(soft, "clock", "J"));
}

// The address is handed out inverted: in a register or on a stack it would itself keep the array in place.
JNIEXPORT jlong JNICALL Java_GraphChurn_pin(JNIEnv* env, jclass, jintArray array) {
    return ~reinterpret_cast<uintptr_t>(env->GetIntArrayElements(array, nullptr));
}

JNIEXPORT jint JNICALL Java_GraphChurn_readPinned(JNIEnv*, jclass, jlong elements) {
    return *reinterpret_cast<jint*>(~static_cast<uintptr_t>(elements));
}

JNIEXPORT void JNICALL Java_GraphChurn_unpin(JNIEnv* env, jclass, jintArray array, jlong elements) {
    env->ReleaseIntArrayElements(array, reinterpret_cast<jint*>(~static_cast<uintptr_t>(elements)), JNI_ABORT);
}

// Holds the lock of standard error a while, as a native that prints there can when a collection stops it.
JNIEXPORT void JNICALL Java_CensusBesideStandardError_holdStandardError(JNIEnv*, jclass, jint millis) {
    flockfile(stderr);
    usleep(static_cast<useconds_t>(millis) * 1000);
    funlockfile(stderr);
}

JNIEXPORT jint JNICALL Java_Compaction_disguisedAddress(JNIEnv*, jclass, jobject object) {
    return ~*reinterpret_cast<jint*>(object);
}

JNIEXPORT void JNICALL Java_Compaction_collectWhileThrowing(JNIEnv* env, jclass) {
    env->PushLocalFrame(4);
    env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "still pending");
    env->PopLocalFrame(nullptr);
    for (int round = 0; round < 3; round++) collect(env);
}

JNIEXPORT jint JNICALL Java_Compaction_newWeak(JNIEnv* env, jclass, jobject object) {
    return reinterpret_cast<jint>(env->NewWeakGlobalRef(object));
}

JNIEXPORT jobject JNICALL Java_Compaction_readWeak(JNIEnv* env, jclass, jint weak) {
    return env->NewLocalRef(reinterpret_cast<jweak>(weak));
}

JNIEXPORT jboolean JNICALL Java_Compaction_deleteWeak(JNIEnv* env, jclass, jint weak) {
    auto* ee = reinterpret_cast<ExecEnv*>(env);
    return ee->instance->st.stDeleteWeakGlobalRef(ee, reinterpret_cast<Object**>(weak));
}

// Makes the array's first element point into the middle of an object for as long as the verifier looks.
JNIEXPORT jboolean JNICALL Java_Compaction_verifyDamaged(JNIEnv* env, jclass, jobjectArray array) {
    Object*& element = (*reinterpret_cast<Object**>(array))->references()[0];
    element++;
    const jboolean sound = verify(env);
    element--;
    return sound;
}
}

extern "C" {

JNIEXPORT void JNICALL Java_VerboseRedirect_redirect(JNIEnv* env, jclass, jstring name, jint files,
                                                     jint collectionsPerFile) {
    auto* ee = reinterpret_cast<ExecEnv*>(env);
    const char* text = env->GetStringUTFChars(name, nullptr);
    ee->instance->st.stSetVerboseGC(ee, true, false, text, files, collectionsPerFile);
    env->ReleaseStringUTFChars(name, text);
}

JNIEXPORT void JNICALL Java_VerboseRedirect_switchOff(JNIEnv* env, jclass) {
    auto* ee = reinterpret_cast<ExecEnv*>(env);
    ee->instance->st.stSetVerboseGC(ee, false, false, nullptr, 0, 0);
}
}
