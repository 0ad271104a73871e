// Natives for the dumps of a fatal signal: one writes through a null pointer, one aborts, another keeps its thread from
// ever being stopped, one leaves the lock of the C library's heap held by a thread of its own, and on Windows one
// faults where the faulting code catches the fault itself. One more asks for a dump once the machine has ended.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#ifndef _WIN32
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/syscall.h>
#endif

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

#ifndef _WIN32
// Leaves another thread inside the C library's heap with its lock held, as a thread that a crash interrupts may be:
// the library's report of its heap takes the lock before it writes to standard error, which for the moment is a full
// pipe. The thread waits there for good, and the system tells when it has come to that write.
static pid_t reporter;

static void* reportHeap(void*) {
    __atomic_store_n(&reporter, static_cast<pid_t>(syscall(SYS_gettid)), __ATOMIC_RELEASE);
    malloc_stats();
    return nullptr;
}

// Read with the system's calls alone: the heap is not to be used.
static bool reporterWrites() {
    const int thread = __atomic_load_n(&reporter, __ATOMIC_ACQUIRE);
    char path[64], text[16] = {};
    snprintf(path, sizeof(path), "/proc/self/task/%d/syscall", thread);
    const int file = open(path, O_RDONLY);
    if (file < 0) return false;
    const ssize_t length = read(file, text, sizeof(text) - 1);
    close(file);
    return length > 0 && strtol(text, nullptr, 10) == SYS_write;
}

extern "C" JNIEXPORT void JNICALL Java_Crash_holdTheHeapLock(JNIEnv*, jclass) {
    int full[2];
    if (pipe(full) != 0) abort();
    fcntl(full[1], F_SETFL, O_NONBLOCK);
    static const char filler[4096] = {};
    while (write(full[1], filler, sizeof(filler)) > 0) {
    }
    while (write(full[1], filler, 1) > 0) {
    }
    fcntl(full[1], F_SETFL, 0);
    const int standardError = dup(2);
    dup2(full[1], 2);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, reportHeap, nullptr) != 0) abort();
    const timespec pause{0, 1'000'000};
    while (!reporterWrites()) nanosleep(&pause, nullptr);
    dup2(standardError, 2);
    close(standardError);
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
