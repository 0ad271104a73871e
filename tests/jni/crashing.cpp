// Natives for the dumps of a fatal signal: one writes through a null pointer, the other keeps its thread from ever
// being stopped.
#include <signal.h>
#include <time.h>

#include "jni.h"

extern "C" JNIEXPORT void JNICALL Java_Crash_writeThroughNull(JNIEnv*, jclass) {
    *static_cast<volatile int*>(nullptr) = 1;
}

// Windows stops a thread whatever it blocks, so there it only sleeps.
extern "C" JNIEXPORT void JNICALL Java_Crash_runUnstoppably(JNIEnv*, jclass) {
#ifndef _WIN32
    sigset_t every;
    sigfillset(&every);
    pthread_sigmask(SIG_BLOCK, &every, nullptr);
#endif
    const timespec pause{0, 10'000'000};
    for (;;) nanosleep(&pause, nullptr);
}
