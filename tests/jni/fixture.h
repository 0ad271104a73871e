// For the host programs that work on the classes of tests/driver/jni/Fixture.java, which are in the current directory.
#pragma once

#include <string>

#include "host_checks.h"

// Null until startWithFixture succeeds. It is a local reference of the thread that started the
// machine, so other threads may not use it.
inline jclass fixture;

// The caller's options follow the class path. The result is false both when the machine does not
// start and when Fixture is not found.
inline bool startWithFixture(char** firstOption, char** end) {
    std::vector<JavaVMOption> options = {{const_cast<char*>("-Djava.class.path=."), nullptr}};
    for (char** option = firstOption; option != end; option++) options.push_back({*option, nullptr});
    JavaVMInitArgs args = {JNI_VERSION_1_4, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
    return JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) == JNI_OK
           && (fixture = env->FindClass("Fixture"));
}

inline jclass find(const char* name) { return env->FindClass(name); }
inline jstring text(const char* bytes) { return env->NewStringUTF(bytes); }
// Runs no constructor, so the fields hold zero or null.
inline jobject newFixture() { return env->AllocObject(fixture); }

inline JNINativeMethod intNative(const char* name, jint (*code)(JNIEnv*, jclass)) {
    return {const_cast<char*>(name), const_cast<char*>("()I"), reinterpret_cast<void*>(code)};
}
