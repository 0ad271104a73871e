// The life of a thread on Windows, from creation or adoption to its end.
#include "../thread.h"

#include <process.h>

#include <algorithm>
#include <span>
#include <utility>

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

// ---- The process's end ----
//
// A thread that the system is still setting up, or is already taking down, when the process ends can take the whole
// process down with a fault of the system's own, after the program has done everything right (Wine's end of a process
// signals every thread it still counts, and its handler faults in a thread whose own state is half made or half
// gone). Once the machine has shut down the process is about to end, as a rule, so `sysShutdown` waits for the
// threads in either state, and from then on a thread that would start or end waits a while first: should the process
// end meanwhile, it finds that thread waiting, as it finds the others. A host that goes on after destroying the
// machine only sees its daemons' later threads start and end late.

constexpr DWORD kLingerMilliseconds = 5000;
// For threads that the system is slow to set up or take down, or that wait for a lock that the shutting-down thread
// holds: the end must come anyway.
constexpr int64_t kLongestWaitForTheSystem = 2000;

SRWLOCK endLock = SRWLOCK_INIT;
// These under `endLock`, besides the count's reading while it is awaited.
bool processMayEnd = false;
Futex threadsBeingSetUp;
// Threads that have left their routine, kept until their handles are signalled, which is when the system has ended
// them; those are let go when the room is full. A wait can take no more handles at once, and a thread that finds no
// room when all of them are still ending waits for it.
HANDLE endingThreads[MAXIMUM_WAIT_OBJECTS];
DWORD endingThreadCount = 0;

class [[nodiscard]] EndLocked {
public:
    EndLocked() { AcquireSRWLockExclusive(&endLock); }
    EndLocked(const EndLocked&) = delete;
    ~EndLocked() { ReleaseSRWLockExclusive(&endLock); }
};

// Counts a creation as the system's setting up of a thread, from before the system is asked until the thread runs.
class [[nodiscard]] SystemSetsUpAThread {
public:
    SystemSetsUpAThread() {
        {
            EndLocked locked;
            if (!processMayEnd) {
                threadsBeingSetUp.fetch_add(1, std::memory_order_relaxed);
                return;
            }
        }
        counted_ = false;
        Sleep(kLingerMilliseconds);
    }
    SystemSetsUpAThread(const SystemSetsUpAThread&) = delete;
    ~SystemSetsUpAThread() {
        if (counted_ && threadsBeingSetUp.fetch_sub(1, std::memory_order_release) == 1) futexWake(threadsBeingSetUp);
    }

private:
    bool counted_ = true;
};

void forgetEndedThreads() {
    for (DWORD i = 0; i < endingThreadCount;) {
        if (WaitForSingleObject(endingThreads[i], 0) == WAIT_OBJECT_0) {
            CloseHandle(endingThreads[i]);
            endingThreads[i] = endingThreads[--endingThreadCount];
        } else {
            i++;
        }
    }
}

// The handle is the thread's own, which the caller gives up.
void beforeTheSystemEndsThisThread(HANDLE self) {
    for (;; Sleep(1)) {  // until a thread counted before has ended and left room
        EndLocked locked;
        if (processMayEnd) break;
        if (endingThreadCount == std::size(endingThreads)) forgetEndedThreads();
        if (endingThreadCount < std::size(endingThreads)) {
            endingThreads[endingThreadCount++] = self;
            return;
        }
    }
    CloseHandle(self);
    Sleep(kLingerMilliseconds);
}

}  // namespace

void awaitThreadsInTheSystemsHands() {
    HANDLE ending[MAXIMUM_WAIT_OBJECTS];
    DWORD count;
    {
        EndLocked locked;
        processMayEnd = true;
        count = std::exchange(endingThreadCount, 0);
        std::copy_n(endingThreads, count, ending);
    }
    const Deadline deadline(kLongestWaitForTheSystem);
    for (uint32_t settingUp; (settingUp = threadsBeingSetUp.load(std::memory_order_acquire)) != 0;) {
        if (!futexWait(threadsBeingSetUp, settingUp, deadline)) break;
    }
    if (count != 0) WaitForMultipleObjects(count, ending, true, deadline.remaining());
    for (HANDLE thread : std::span(ending, count)) CloseHandle(thread);
}

namespace {

// ---- Created threads ----

// The block is made known to the thread before it runs, so that the first thing it does can be to wait.
unsigned __stdcall threadMain(void* argument) {
    auto* self = static_cast<sys_thread_t*>(argument);
    self->entered = 1;
    futexWake(self->entered);
    thisThread = self;
    stoppableThread = self;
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
    stoppableThread = nullptr;
    HANDLE handle = std::exchange(self->handle, nullptr);
    releaseThreadBlock(self);
    beforeTheSystemEndsThisThread(handle);
    return 0;
}

}  // namespace

int sysThreadCreate(sys_thread_t** created, size_t stackSize, void (*start)(void*), void* argument) {
    SystemSetsUpAThread settingUp;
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
    // The creator returns only once the system has set the thread up and it runs its own code (see the process's
    // end, above). It is held until the machine resumes it, and its block lives until then.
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
    stoppableThread = self;
    FlsSetValue(adoptedThreadSlot, self);
    setUpThisThread();
    addToList(self);
    waitWhileHeld(self);
    *adopted = self;
    return kSysOk;
}

// The handle goes with the block.
void letAdoptedThreadGo(sys_thread_t* self) {
    stoppableThread = nullptr;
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
