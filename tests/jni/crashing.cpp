// Natives for the dumps of a fatal signal: one writes through a null pointer, one aborts, another keeps its thread from
// ever being stopped, and on Windows one faults where the faulting code catches the fault itself. One more asks for a
// dump once the machine has ended.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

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

#ifndef _WIN32
static char errorFile[4096];

static bool dispatcherHasAnswered() {
    FILE* file = fopen(errorFile, "r");
    if (!file) return false;
    static char text[1 << 16];
    const size_t length = fread(text, 1, sizeof(text) - 1, file);
    fclose(file);
    text[length] = '\0';
    return strstr(text, "JVMDG215") || strstr(text, "JVMDG297");
}

// Runs as the process ends, after the machine has shut down: the signal comes later than any dump could begin, and the
// process waits for the signal dispatcher to say what it did, in the file that standard error goes to.
static void quitAfterTheEnd() {
    kill(getpid(), SIGQUIT);
    const timespec pause{0, 10'000'000};
    for (int waited = 0; waited < 3000 && !dispatcherHasAnswered(); waited++) nanosleep(&pause, nullptr);
}

extern "C" JNIEXPORT void JNICALL Java_Crash_quitAfterTheEnd(JNIEnv* env, jclass, jstring errorPath) {
    const char* path = env->GetStringUTFChars(errorPath, nullptr);
    snprintf(errorFile, sizeof(errorFile), "%s", path);
    env->ReleaseStringUTFChars(errorPath, path);
    atexit(quitAfterTheEnd);
}
#endif

#ifdef _WIN32
// The system routine reads the memory under a frame handler of its own, as the libraries of other compilers do too.
extern "C" JNIEXPORT jboolean JNICALL Java_Crash_probeUnreadable(JNIEnv*, jclass) {
    void* reserved = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    const bool unreadable = IsBadReadPtr(reserved, 4);
    VirtualFree(reserved, 0, MEM_RELEASE);
    return unreadable;
}
#endif
