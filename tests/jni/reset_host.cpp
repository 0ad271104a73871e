// Reuses one resettable machine for use after use. The argument names the scenario; the application's classes are in
// the current directory, and the middleware class in ./boot.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <unistd.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "ejvm.h"
#include "host_checks.h"
#include "jvmras.h"

namespace {

constexpr int kFinalizablePerUse = 5;  // Use.FINALIZABLE

// Counted by the finalizers of Use, which the machine may run on any of its threads.
std::atomic<int> finalized = 0;

// The finalizers also write here, as does a thread of the host's that is attached as a daemon and never stops: a
// reset that stopped it while it held the stream's lock would hang in the finalizer. They write through the C
// library's own calls: a formatted print that the program carries itself holds that lock in the program's code, where
// no machine can tell.
FILE* sink;
std::atomic<bool> usesOver = false;

// A further option may name where the event log goes.
bool start(const char* option = "-Xresettable") {
    sink = fopen("/dev/null", "w");
    if (sink) setvbuf(sink, nullptr, _IOFBF, BUFSIZ);
    return sink
           && createMachine({"-Xresettable", "-Djava.class.path=.", "-Xbootclasspath/a:boot", "-Xmx64m", option})
                  == JNI_OK;
}

jint reset() {
    const EjvmInterface** extensions = nullptr;
    CHECK(vm->GetEnv(reinterpret_cast<void**>(&extensions), EJVM_VERSION) == JNI_OK);
    return (*extensions)->functions.resetJavaVM(vm);
}

// Each use has a Use class of its own, from the system class loader that the last reset made. A local reference to it
// would outlive the use, so none is kept.
void runUse(const char* method) {
    jclass use = env->FindClass("Use");
    CHECK(use != nullptr);
    if (!use) return;
    auto count = +[](JNIEnv*, jclass) {
        finalized++;
        fputs("finalized\n", sink);
    };
    JNINativeMethod native = {const_cast<char*>("finalized"), const_cast<char*>("()V"), reinterpret_cast<void*>(count)};
    CHECK(env->RegisterNatives(use, &native, 1) == 0);
    env->CallStaticVoidMethod(use, env->GetStaticMethodID(use, method, "()V"));
    env->DeleteLocalRef(use);
}

long residentKilobytes() {
    long pages = 0;
    if (FILE* statm = fopen("/proc/self/statm", "r")) {
        long size = 0;
        CHECK(fscanf(statm, "%ld %ld", &size, &pages) == 2);
        fclose(statm);
    }
    return pages * 4;
}

// What the machine keeps once it has given back the memory that a reset released, which it does after the reset has
// answered: the least of the readings over a tenth of a second.
long settledResidentKilobytes() {
    long least = residentKilobytes();
    for (int reading = 0; reading < 20; reading++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        least = std::min(least, residentKilobytes());
    }
    return least;
}

// How much the process grew beyond what it held after ten uses, once the machine has given back what the last reset
// released: the release thread may be slow to run on a loaded machine, so growth is read again for up to five seconds
// while it is still more than a tenth. Growth that the machine keeps stays.
long growthWithin(long afterTenUses) {
    long growth = settledResidentKilobytes() - afterTenUses;
    for (int reading = 0; reading < 500 && growth * 10 >= afterTenUses; reading++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        growth = std::min(growth, residentKilobytes() - afterTenUses);
    }
    return growth;
}

#ifdef _WIN32
// Windows stops the writer at a breakpoint of the processor's, the first of its four. A native library or a debugger
// may hold the others on a thread of its own, here the second at code that never runs, and they stay as they were.
[[gnu::noinline]] void neverRuns() { asm volatile(""); }

constexpr DWORD kSecondBreakpointEnabled = 1 << 2;

bool setOwnBreakpoint() {
    CONTEXT registers{};
    registers.ContextFlags = CONTEXT_DEBUG_REGISTERS;
    registers.Dr1 = reinterpret_cast<uintptr_t>(&neverRuns);
    registers.Dr7 = kSecondBreakpointEnabled;
    return SetThreadContext(GetCurrentThread(), &registers);
}

bool holdsOwnBreakpoint() {
    CONTEXT registers{};
    registers.ContextFlags = CONTEXT_DEBUG_REGISTERS;
    return GetThreadContext(GetCurrentThread(), &registers) && registers.Dr1 == reinterpret_cast<uintptr_t>(&neverRuns)
           && (registers.Dr7 & kSecondBreakpointEnabled) != 0;
}
#else
bool setOwnBreakpoint() { return true; }
bool holdsOwnBreakpoint() { return true; }
#endif

void writeUntilUsesAreOver() {
    JNIEnv* own;
    CHECK(vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&own), nullptr) == JNI_OK);
    CHECK(setOwnBreakpoint());
    while (!usesOver) fputs("busy\n", sink);
    CHECK(holdsOwnBreakpoint());
    CHECK(vm->DetachCurrentThread() == JNI_OK);
}

constexpr int kUses = 100;

void runManyUses() {
    CHECK(start());
    std::thread writer(writeUntilUsesAreOver);
    long afterTenUses = 0;
    for (int use = 1; use <= kUses; use++) {
        runUse("work");
        CHECK(!env->ExceptionCheck());
        if (reset() != JNI_OK || finalized != use * kFinalizablePerUse) {
            fprintf(stderr, "use %d: reset failed or %d finalizers ran\n", use, finalized.load());
            failedChecks = 1;
            break;
        }
        if (use == 10) afterTenUses = settledResidentKilobytes();
    }
    usesOver = true;
    writer.join();
    if (failedChecks) return;
    const long growth = growthWithin(afterTenUses);
    if (growth * 10 >= afterTenUses) fprintf(stderr, "grew by %ld of %ld KB\n", growth, afterTenUses);
    CHECK(growth * 10 < afterTenUses);
    printf("%d finalized\n", finalized.load());
}

// A writer of the host's that spends nearly all of its time in the C library, with the stream's lock held, as one that
// writes long texts does: a reset has to find it outside the library however long that takes, and then runs the
// finalizers, which write the same stream.
void writeLongTexts() {
    static char text[256];
    std::fill_n(text, sizeof text - 1, 'w');
    JNIEnv* own;
    CHECK(vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&own), nullptr) == JNI_OK);
    while (!usesOver) fputs(text, sink);
    CHECK(vm->DetachCurrentThread() == JNI_OK);
}

void writeLongTextsWhileUsesAreReset(int uses) {
    CHECK(start());
    std::thread writer(writeLongTexts);
    for (int use = 1; use <= uses && !failedChecks; use++) {
        runUse("work");
        CHECK(reset() == JNI_OK);
    }
    usesOver = true;
    writer.join();
    printf("%d finalized\n", finalized.load());
}

// Threads of the host's, attached as daemons, post events to the log while the machine is being reset, which posts its
// own with the world stopped: a reset that stopped a poster while it held the log's queue would wait for it for ever.
// Each poster numbers its events from 1, and counts them. It posts at most a hundred during each reset, a moment apart,
// so that they span the reset and the log stays small enough for the writer to have written all of it by the
// machine's end, however slow the machine.
std::atomic<bool> resetting = false;
std::atomic<int> resets = 0;
constexpr int kPosters = 3;
constexpr int kMostPerReset = 100;
int posted[kPosters];

void postWhileResetting(int poster) {
    JNIEnv* own;
    CHECK(vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&own), nullptr) == JNI_OK);
    char description[16];
    snprintf(description, sizeof description, "poster %d", poster);
    for (int number = 1, reset = 0, inThisReset = 0; !usesOver;) {
        if (!resetting) continue;
        if (reset != resets) {
            reset = resets;
            inThisReset = 0;
        }
        if (inThisReset == kMostPerReset) continue;
        JVM_GetDGInterface()->PostEvent(own, "PosterEvent", number, description, 0);
        posted[poster] = number++;
        inThisReset++;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    CHECK(vm->DetachCurrentThread() == JNI_OK);
}

void postWhileUsesAreReset(int uses) {
    CHECK(start("-Dkyx.jvm.events.output=events.log"));
    std::thread posters[kPosters];
    for (int poster = 0; poster < kPosters; poster++) posters[poster] = std::thread(postWhileResetting, poster);
    for (int use = 1; use <= uses && !failedChecks; use++) {
        runUse("work");
        resets++;
        resetting = true;
        CHECK(reset() == JNI_OK);
        resetting = false;
    }
    usesOver = true;
    for (std::thread& poster : posters) poster.join();
    for (int count : posted) printf("%d ", count);
    puts("posted");
}

// A use that leaves a trace makes that reset fail and every later one, after a use that leaves none. A machine that
// cannot be reset is not to be used again.
void leaveTrace(const char* method) {
    CHECK(start());
    runUse("work");
    CHECK(reset() == JNI_OK);
    runUse(method);
    CHECK(!env->ExceptionCheck());
    CHECK(reset() == JNI_ERR);
    CHECK(reset() == JNI_ERR);
    puts("unresettable");
}

// A thread that a use made and never started leaves no trace: the next uses are reset as usual.
void leaveUnstartedThreads() {
    CHECK(start());
    runUse("leaveUnstartedThreads");
    CHECK(reset() == JNI_OK);
    runUse("work");
    CHECK(reset() == JNI_OK);
    puts("resettable");
}

// Runs Middleware.state() and prints what it answers.
void printMiddlewareState() {
    jclass middleware = env->FindClass("Middleware");
    auto state = static_cast<jstring>(
        env->CallStaticObjectMethod(middleware, env->GetStaticMethodID(middleware, "state", "()Ljava/lang/String;")));
    const char* text = env->GetStringUTFChars(state, nullptr);
    puts(text);
    env->ReleaseStringUTFChars(state, text);
    env->DeleteLocalRef(state);
    env->DeleteLocalRef(middleware);
}

// A middleware class is tidied at each reset and initialised again at its next use; its refusal fails the reset.
void tidyMiddleware() {
    CHECK(start());
    printMiddlewareState();
    CHECK(reset() == JNI_OK);
    printMiddlewareState();
    CHECK(reset() == JNI_OK);
    printMiddlewareState();
    jclass middleware = env->FindClass("Middleware");
    env->CallStaticVoidMethod(middleware, env->GetStaticMethodID(middleware, "refuseTidyup", "()V"));
    env->DeleteLocalRef(middleware);
    CHECK(reset() == JNI_ERR);
    printMiddlewareState();
}

// An exception left pending on the thread that asks fails the reset.
void resetWithExceptionPending() {
    CHECK(start());
    runUse("fail");
    CHECK(env->ExceptionCheck());
    CHECK(reset() == JNI_ERR);
    env->ExceptionClear();
    CHECK(reset() == JNI_ERR);
    puts("unresettable");
}

}  // namespace

int main(int, char** argv) {
    std::string_view scenario = argv[1];
    if (scenario == "uses") runManyUses();
    if (scenario == "writing") writeLongTextsWhileUsesAreReset(atoi(argv[2]));
    if (scenario == "posting") {
        // The machine ends, and its event writer writes what it has before then.
        postWhileUsesAreReset(atoi(argv[2]));
        fflush(stdout);
        vm->DestroyJavaVM();
    }
    if (scenario == "system-static") {
        // Nothing of the use stays alive, so the machine ends, and its event writer writes what it has before then.
        leaveTrace("leaveInSystemStatic");
        vm->DestroyJavaVM();
    }
    if (scenario == "thread") leaveTrace("leaveThread");
    if (scenario == "unstarted-threads") leaveUnstartedThreads();
    if (scenario == "middleware") tidyMiddleware();
    if (scenario == "exception") resetWithExceptionPending();
    fflush(stdout);
    // A live application thread would keep DestroyJavaVM waiting.
    _exit(failedChecks);
}
