// Natives for the dumps of a fatal signal: one writes through a null pointer, one aborts, another keeps its thread from
// ever being stopped, and on Windows one faults where the faulting code catches the fault itself.
#include <signal.h>
#include <stdlib.h>
#include <time.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "jni.h"

extern "C" JNIEXPORT void JNICALL Java_Crash_writeThroughNull(JNIEnv*, jclass) {
    *static_cast<volatile int*>(nullptr) = 1;
}

extern "C" JNIEXPORT void JNICALL Java_Crash_abort(JNIEnv*, jclass) { abort(); }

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

#ifdef _WIN32
// The system routine reads the memory under a frame handler of its own, as the libraries of other compilers do too.
extern "C" JNIEXPORT jboolean JNICALL Java_Crash_probeUnreadable(JNIEnv*, jclass) {
    void* reserved = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    const bool unreadable = IsBadReadPtr(reserved, 4);
    VirtualFree(reserved, 0, MEM_RELEASE);
    return unreadable;
}
#endif
