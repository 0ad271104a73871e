/*
 * Natives of the Java class UnrulyNatives that put a virtual machine's handling of local
 * references, exceptions and results under strain. They are bound by their exported names, which
 * the NATIVE macro builds, and mostly stand alone, sharing small helpers for throwing and for
 * comparing text. Several return with state left changed: local frames still open, a different
 * rounding mode, or an exception pending beside a meaningless result.
 */
#include <string>
#include <vector>

#include "jni.h"

// Expands to the head of the definition only; the parameter list and body follow each use.
#define NATIVE(Result, name) extern "C" JNIEXPORT Result JNICALL Java_UnrulyNatives_##name

namespace {

void throwSomething(JNIEnv* env) { env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "thrown"); }

bool holdsText(JNIEnv* env, jstring string, const std::string& expected) {
    const char* text = env->GetStringUTFChars(string, nullptr);
    const bool same = text == expected;
    env->ReleaseStringUTFChars(string, text);
    return same;
}

const auto kGarbage = reinterpret_cast<jobject>(12);

}  // namespace

// The dropped strings leave gaps, so that a compaction has reason to move the others.
// Rounds towards zero from here on, as a native library of its own habits may.
NATIVE(void, throwRoundingDown)(JNIEnv* env, jclass) {
    const unsigned short x87TowardsZero = 0x0E7F;
    const unsigned int sseTowardsZero = 0x7F80;
    // Loads both control registers of the current thread and never restores them, so the mode
    // outlasts this call. With no outputs, the statement needs volatile to be kept.
    asm volatile("fldcw %0; ldmxcsr %1" : : "m"(x87TowardsZero), "m"(sseTowardsZero));
    throwSomething(env);
}

// Holds count local references across a requested collection and returns how many still read as
// their own number, so count means that all survived.
NATIVE(jint, keepLocals)(JNIEnv* env, jclass, jint count) {
    std::vector<jstring> kept;
    for (int i = 0; i < count; i++) {
        env->DeleteLocalRef(env->NewStringUTF("dropped"));
        kept.push_back(env->NewStringUTF(std::to_string(i).c_str()));
    }
    jclass system = env->FindClass("java/lang/System");
    env->CallStaticVoidMethod(system, env->GetStaticMethodID(system, "gc", "()V"));
    // Fresh strings may take over freed memory, so a reference to a wrongly freed string would
    // show other text instead of stale but correct characters.
    for (int i = 0; i < count; i++) env->DeleteLocalRef(env->NewStringUTF("overwrites what was freed"));

    int intact = 0;
    for (int i = 0; i < count; i++) intact += holdsText(env, kept[i], std::to_string(i));
    return intact;
}

// Hands depth on unchanged, so any counting down is left to the Java method.
NATIVE(jint, recurse)(JNIEnv* env, jclass clazz, jint depth) {
    return env->CallStaticIntMethod(clazz, env->GetStaticMethodID(clazz, "again", "(I)I"), depth);
}

// The returned reference belongs to the inner of two frames, neither of which is popped here.
NATIVE(jstring, leaveFramesOpen)(JNIEnv* env, jclass) {
    env->PushLocalFrame(4);
    env->PushLocalFrame(4);
    return env->NewStringUTF("inner");
}

NATIVE(jobject, popWithoutPush)(JNIEnv* env, jclass) { return env->PopLocalFrame(env->NewStringUTF("kept")); }

NATIVE(jobject, throwWithGarbageResult)(JNIEnv* env, jclass) {
    throwSomething(env);
    return kGarbage;
}

#ifdef _WIN32
// A stdcall function is named by the size of its arguments, so the overload needs one of its own there.
NATIVE(jobject, throwWithGarbageResult__J)(JNIEnv* env, jclass type, jlong) {
    return Java_UnrulyNatives_throwWithGarbageResult(env, type);
}
#endif

NATIVE(void, throwNull)(JNIEnv* env, jclass) {
    jobject none = nullptr;
    // The argument is not null itself: it is a handle whose slot holds null.
    env->Throw(reinterpret_cast<jthrowable>(&none));
}

NATIVE(jfloat, throwLocked)(JNIEnv* env, jobject) {
    throwSomething(env);
    return 1;
}

// A refusal must come with an exception.
NATIVE(jint, askFor)(JNIEnv* env, jclass, jint capacity, jboolean newFrame) {
    // A frame pushed successfully is still open when the function returns.
    const jint status = newFrame ? env->PushLocalFrame(capacity) : env->EnsureLocalCapacity(capacity);
    const bool raised = env->ExceptionCheck();
    env->ExceptionClear();
    // Returns the status if it agrees with the exception state, and 99 if not, for example when an
    // error code comes with nothing pending.
    return raised == (status != JNI_OK) ? status : 99;
}

NATIVE(void, unregister)(JNIEnv* env, jclass clazz) { env->UnregisterNatives(clazz); }

// All four set bits above the low 16, so a caller that fails to narrow the result sees a different
// number.
NATIVE(jint, dirtyBoolean)(JNIEnv*, jclass) { return 0x12348180; }
NATIVE(jint, dirtyByte)(JNIEnv*, jclass) { return 0x12348180; }
NATIVE(jint, dirtyChar)(JNIEnv*, jclass) { return 0x12348180; }
NATIVE(jint, dirtyShort)(JNIEnv*, jclass) { return 0x12348180; }
