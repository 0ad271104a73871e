// The life of a thread on Windows, from creation or adoption to its end.
#include "../thread.h"

#include <process.h>

#include <algorithm>

#include "../signals.h"
#include "../stacks.h"
#include "../suspension.h"
#include "../tables.h"

namespace host {

namespace {

constexpr int kMinimumPriority = 1;
constexpr int kMaximumPriority = 10;

// The system's seven levels for the ten of Java, the normal one in the middle.
constexpr int kSystemPriorities[] = {
    THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_LOWEST,        THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_BELOW_NORMAL,
    THREAD_PRIORITY_NORMAL,  THREAD_PRIORITY_ABOVE_NORMAL,  THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
    THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL,
};

DWORD adoptedThreadSlot = FLS_OUT_OF_INDEXES;

// The handle goes with the block.
void releaseThreadBlock(sys_thread_t* thread) {
    if (thread->handle != nullptr) CloseHandle(thread->handle);
    freeThreadBlock(thread);
}

// A handle of the thread's own that may suspend it and read its registers, which GetCurrentThread's does not give.
HANDLE handleOfThisThread() {
    HANDLE handle = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &handle, 0, false,
                    DUPLICATE_SAME_ACCESS);
    return handle;
}

// ---- Priorities ----

void applyPriority(const sys_thread_t* thread) {
    if (thread->handle != nullptr) SetThreadPriority(thread->handle, thread->niceness);
}

}  // namespace

int sysThreadSetPriority(sys_thread_t* thread, int priority) {
    const int level = kSystemPriorities[std::clamp(priority, kMinimumPriority, kMaximumPriority) - 1];
    ThreadListLocked locked;
    if (level == thread->niceness) return kSysOk;
    thread->niceness = level;
    applyPriority(thread);
    return kSysOk;
}

namespace {

// ---- Created threads ----

// The block is made known to the thread before it runs, so that the first thing it does can be to wait.
unsigned __stdcall threadMain(void* argument) {
    auto* self = static_cast<sys_thread_t*>(argument);
    self->entered = 1;
    futexWake(self->entered);
    thisThread = self;
    setUpThisThread();
    self->stack = resizeStackOfThisThread(self->stackSize);
    waitWhileHeld(self);
    {
        ThreadListLocked locked;
        applyPriority(self);
    }
    self->start(self->argument);

    removeFromList(self);
    thisThread = nullptr;
    releaseThreadBlock(self);
    return 0;
}

}  // namespace

int sysThreadCreate(sys_thread_t** created, size_t stackSize, void (*start)(void*), void* argument) {
    sys_thread_t* thread = newThreadBlock(THREAD_PRIORITY_NORMAL);
    if (thread == nullptr) return kSysNoMemory;
    thread->start = start;
    thread->argument = argument;
    thread->stackSize = stackSize;
    holdUntilResumed(thread);
    unsigned id = 0;
    const uintptr_t handle = _beginthreadex(nullptr, reservationFor(stackSize), threadMain, thread,
                                            CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, &id);
    if (handle == 0) {
        releaseThreadBlock(thread);
        return kSysNoMemory;
    }
    thread->handle = reinterpret_cast<HANDLE>(handle);
    thread->kernelId = id;
    addToList(thread);
    ResumeThread(thread->handle);
    // A thread still being set up by the system when the process ends can take the whole process down with a fault
    // of the system's own, after the program has done everything right, so the creator returns only once the thread
    // runs. It is held until the machine resumes it, and its block lives until then.
    while (thread->entered == 0) futexWait(thread->entered, 0);
    *created = thread;
    return kSysOk;
}

namespace {

// ---- Adopted threads ----

// Whether the process is ending, when the system has stopped every other thread wherever it was, perhaps holding the
// list's lock.
bool isProcessEnding() {
    using Query = BOOLEAN(WINAPI*)();
    static const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlDllShutdownInProgress")));
    return query != nullptr && query();
}

// An adopted thread is ending without having been let go. The block stays, since the machine refers to it, but is
// never suspended or scanned again. When the process ends with it there is nobody left to suspend or scan it.
void WINAPI adoptedThreadEnds(void* argument) {
    auto* self = static_cast<sys_thread_t*>(argument);
    if (self == nullptr || self->start != nullptr || isProcessEnding()) return;
    ThreadListLocked locked;
    self->kernelId = 0;
    retire(self);
}

}  // namespace

int adoptThisThread(sys_thread_t** adopted, SysStackRange stack) {
    if (thisThread != nullptr || stack.high == 0) return kSysError;
    sys_thread_t* self = newThreadBlock(THREAD_PRIORITY_NORMAL);
    if (self == nullptr) return kSysNoMemory;
    self->stack = stack;
    self->handle = handleOfThisThread();
    if (self->handle == nullptr) {  // a thread that could never be stopped would stop every stop of the world
        freeThreadBlock(self);
        return kSysError;
    }
    self->kernelId = GetCurrentThreadId();
    self->niceness = GetThreadPriority(GetCurrentThread());
    thisThread = self;
    FlsSetValue(adoptedThreadSlot, self);
    setUpThisThread();
    addToList(self);
    waitWhileHeld(self);
    *adopted = self;
    return kSysOk;
}

// The handle goes with the block.
void letAdoptedThreadGo(sys_thread_t* self) {
    FlsSetValue(adoptedThreadSlot, nullptr);
    CloseHandle(self->handle);
    self->handle = nullptr;
}

bool prepareProcess() {
    static bool prepared = false;
    if (prepared) return true;
    adoptedThreadSlot = FlsAlloc(adoptedThreadEnds);
    prepared = adoptedThreadSlot != FLS_OUT_OF_INDEXES && installSuspensionHandler();
    return prepared;
}

int64_t sysThreadCPUTime() {
    FILETIME creation, exit, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user)) return 0;
    const auto ticks = [](FILETIME time) { return int64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime; };
    constexpr int64_t kNanosPerTick = 100;
    return (ticks(kernel) + ticks(user)) * kNanosPerTick;
}

void sysThreadYield() { SwitchToThread(); }

}  // namespace host
