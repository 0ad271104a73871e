// Natives for the dumps of a fatal signal: one writes through a null pointer, the other keeps its thread from ever
// being stopped.
#include <signal.h>
#include <time.h>

#include "jni.h"

extern "C" JNIEXPORT void JNICALL Java_Crash_writeThroughNull(JNIEnv*, jclass) {
    *static_cast<volatile int*>(nullptr) = 1;
}

extern "C" JNIEXPORT void JNICALL Java_Crash_runUnstoppably(JNIEnv*, jclass) {
    sigset_t every;
    sigfillset(&every);
    pthread_sigmask(SIG_BLOCK, &every, nullptr);
    const timespec pause{0, 10'000'000};
    for (;;) nanosleep(&pause, nullptr);
}
