// Local, global and weak references.
#pragma once

#include "shared_routines.h"

namespace jni {

template <bool Traced>
jint JNICALL jni_PushLocalFrame(JNIEnv* env, jint capacity) {
    CallTrace<Traced, tp::jni_PushLocalFrame> call(capacity);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    JavaFrame* current = ee->currentFrame;
    const bool pushed =
        jvm.xe.xeCreateNativeFrame(ee, current, 0, current->method, NativeFrameKind::LocalReferences, capacity);
    return call.returns(pushed ? JNI_OK : JNI_ENOMEM);
}

template <bool Traced>
jobject JNICALL jni_PopLocalFrame(JNIEnv* env, jobject result) {
    Call<Traced, tp::jni_PopLocalFrame> call(env, result);
    ExecEnv* ee = call.ee();
    Object* carried = objectOf(result);
    // A pop without a push must not take the native method's own frame, or the thread's first.
    if (!ee->currentFrame->method && ee->currentFrame->previous) jvm.xe.xeDeleteNativeFrame(ee);
    return call.returns(newLocalRef(ee, carried));
}

template <bool Traced>
jint JNICALL jni_EnsureLocalCapacity(JNIEnv* env, jint count) {
    CallTrace<Traced, tp::jni_EnsureLocalCapacity> call(count);
    return call.returns(jvm.xe.xeEnsureLocalCapacity(eeGetFromJNIEnv(env), count));
}

template <bool Traced>
jobject JNICALL jni_NewLocalRef(JNIEnv* env, jobject reference) {
    Call<Traced, tp::jni_NewLocalRef> call(env, reference);
    return call.returns(newLocalRef(call.ee(), objectOf(reference)));
}

template <bool Traced>
void JNICALL jni_DeleteLocalRef(JNIEnv* env, jobject reference) {
    Call<Traced, tp::jni_DeleteLocalRef> call(env, reference);
    jvm.xe.xeDeleteLocalRef(call.ee(), call.ee()->currentFrame, reference);
}

// A weak reference whose object has died gives null too, which is no failure.
template <bool Traced>
jobject JNICALL jni_NewGlobalRef(JNIEnv* env, jobject reference) {
    Call<Traced, tp::jni_NewGlobalRef> call(env, reference);
    if (!reference) TRACE(jni_NewGlobalRefOfNull);
    Object* object = objectOf(reference);
    jobject result = object ? jvm.ci.ciNewGlobalRef(call.ee(), object) : nullptr;
    if (object && !result) {
        call.ee()->exceptionPending = 0;
        xeSignalOutOfMemory(call.ee(), "JVMCI001:OutOfMemoryError, allocating a JNI global ref");
    }
    return call.returns(result);
}

template <bool Traced>
void JNICALL jni_DeleteGlobalRef(JNIEnv* env, jobject reference) {
    Call<Traced, tp::jni_DeleteGlobalRef> call(env, reference);
    jvm.ci.ciDeleteGlobalRef(call.ee(), reference);
}

template <bool Traced>
jweak JNICALL jni_NewWeakGlobalRef(JNIEnv* env, jobject reference) {
    Call<Traced, tp::jni_NewWeakGlobalRef> call(env, reference);
    return call.returns(jvm.ci.ciNewWeakGlobalRef(call.ee(), objectOf(reference)));
}

// Null is what NewWeakGlobalRef makes of null, so it can be deleted like any other result.
template <bool Traced>
void JNICALL jni_DeleteWeakGlobalRef(JNIEnv* env, jweak reference) {
    Call<Traced, tp::jni_DeleteWeakGlobalRef> call(env, reference);
    if (reference && !jvm.ci.ciDeleteWeakGlobalRef(call.ee(), reference)) {
        jni_FatalError(env, "Illegal ref passed to DeleteWeakGlobalRef");
    }
}

template <bool Traced>
jboolean JNICALL jni_IsSameObject(JNIEnv* env, jobject first, jobject second) {
    Call<Traced, tp::jni_IsSameObject> call(env, first, second);
    // Were the first compared straight from memory, a collection in between could move it.
    Object* object = objectOf(first);
    keepAlive(object);
    return call.returnsFlag(object == objectOf(second));
}

}  // namespace jni
