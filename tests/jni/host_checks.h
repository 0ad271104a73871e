// For host programs that check themselves: a failed check is printed, and makes the exit status 1.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "jni.h"

inline int failedChecks = 0;

#define CHECK(condition) \
    ((condition) ? 0 : (fprintf(stderr, "line %d: failed: %s\n", __LINE__, #condition), failedChecks = 1))

inline JavaVM* vm;
inline JNIEnv* env;

inline jint createMachine(std::initializer_list<const char*> texts, jint version = JNI_VERSION_1_4) {
    std::vector<JavaVMOption> options;
    for (const char* text : texts) options.push_back({const_cast<char*>(text), nullptr});
    JavaVMInitArgs args = {version, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    return JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
}

// Whether an exception of that class is pending. It is cleared either way.
inline bool raised(const char* className) {
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    return thrown && env->IsInstanceOf(thrown, env->FindClass(className));
}
