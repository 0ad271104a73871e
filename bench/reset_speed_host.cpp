// Times the reset of a resettable machine after a use that left 50 MB of garbage, and a System.gc() after the same
// use. Prints the least microseconds of each over several rounds.
#include <time.h>

#include <algorithm>
#include <cstdio>

#include "ejvm.h"
#include "jni.h"

namespace {

JavaVM* vm;
JNIEnv* env;

// The monotonic clock is not set back or forward, so differences are true durations.
long long microseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

// Answers false if the class is missing or the method threw. DeleteLocalRef may be called with an
// exception pending, so the check can come last.
bool leaveGarbage() {
    jclass garbage = env->FindClass("Garbage");
    if (!garbage) return false;
    env->CallStaticVoidMethod(garbage, env->GetStaticMethodID(garbage, "leave", "()V"));
    env->DeleteLocalRef(garbage);
    return !env->ExceptionCheck();
}

}  // namespace

int main() {
    JavaVMOption options[] = {{const_cast<char*>("-Xresettable"), nullptr},
                              {const_cast<char*>("-Djava.class.path=."), nullptr},
                              {const_cast<char*>("-Xmx512m"), nullptr}};
    // JNI_FALSE makes creation fail on an unrecognized option, rather than run without it.
    JavaVMInitArgs args = {JNI_VERSION_1_4, 3, options, JNI_FALSE};
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return 1;
    const EjvmInterface** extensions;
    if (vm->GetEnv(reinterpret_cast<void**>(&extensions), EJVM_VERSION) != JNI_OK) return 1;
    auto reset = [&] { return (*extensions)->functions.resetJavaVM(vm) == JNI_OK; };
    // Looked up once and used again after resets, so the loop relies on both staying valid across
    // them.
    jclass system = env->FindClass("java/lang/System");
    jmethodID collect = env->GetStaticMethodID(system, "gc", "()V");

    // Larger than any real measurement, so the first round replaces both.
    long long resetTime = 1LL << 60, collectionTime = 1LL << 60;
    for (int round = 0; round < 5; round++) {
        if (!leaveGarbage()) return 1;
        long long start = microseconds();
        if (!reset()) return 1;
        resetTime = std::min(resetTime, microseconds() - start);

        if (!leaveGarbage()) return 1;
        start = microseconds();
        env->CallStaticVoidMethod(system, collect);
        collectionTime = std::min(collectionTime, microseconds() - start);
        // Not timed: it clears up after the collection, so that the next round starts from a reset
        // machine.
        if (!reset()) return 1;
    }
    printf("%lld %lld\n", resetTime, collectionTime);
    return 0;
}
