// The life of a thread, from creation or adoption to its end, and the thread table.
#include "thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <new>

#include "signals.h"
#include "stacks.h"
#include "suspension.h"
#include "tables.h"

namespace host {

constinit thread_local sys_thread_t* thisThread = nullptr;
sys_thread_t* firstThread = nullptr;
sys_mon_t threadListLock;

ThreadListLocked::ThreadListLocked(sys_thread_t* self) : self_(self ? self : new (stranger_) sys_thread_t{}) {
    sysMonitorEnter(self_, &threadListLock);
}

ThreadListLocked::~ThreadListLocked() { sysMonitorExit(self_, &threadListLock); }

// A visitor that faults under the caller's guard leaves the list's lock free before the fault goes on to that guard.
int sysThreadEnumerateOver(SysThreadVisitor visitor, void* argument) {
    struct Walk {
        SysThreadVisitor visitor;
        void* argument;
        int result;
    } walk{visitor, argument, kSysOk};
    int fault = 0;
    {
        ThreadListLocked locked;
        fault = callHoldingFaults(
            [](void* argument) {
                Walk& walk = *static_cast<Walk*>(argument);
                for (sys_thread_t* thread = firstThread; thread != nullptr && walk.result == kSysOk;
                     thread = thread->next) {
                    walk.result = walk.visitor(thread, walk.argument);
                }
            },
            &walk);
    }
    if (fault != 0) passFaultOn(fault);
    return walk.result;
}

namespace {

constexpr int kMinimumPriority = 1;
constexpr int kNormalPriority = 5;
constexpr int kMaximumPriority = 10;

// What the C library keeps at the top of a thread's stack.
constexpr size_t kThreadLocalStorageRoom = 16 * 1024;

size_t bytesInFront = 0;
sys_mon_t queueMonitor;
pthread_key_t adoptedThreadKey;
sys_thread_t* lastThread = nullptr;
int normalNiceness = 0;

// ---- Blocks and the list ----

sys_thread_t* newThreadBlock() {
    auto* memory = static_cast<char*>(memoryTable.sysCalloc(1, bytesInFront + sizeof(sys_thread_t)));
    if (memory == nullptr) return nullptr;
    auto* thread = new (memory + bytesInFront) sys_thread_t{};
    thread->niceness = normalNiceness;
    return thread;
}

void freeThreadBlock(sys_thread_t* thread) { memoryTable.sysFree(reinterpret_cast<char*>(thread) - bytesInFront); }

void addToList(sys_thread_t* thread) {
    ThreadListLocked locked;
    thread->previous = lastThread;
    (lastThread ? lastThread->next : firstThread) = thread;
    lastThread = thread;
    holdIfWorldIsStopped(thread);
}

void removeFromList(sys_thread_t* thread) {
    ThreadListLocked locked;
    (thread->previous ? thread->previous->next : firstThread) = thread->next;
    (thread->next ? thread->next->previous : lastThread) = thread->previous;
}

// ---- Priorities ----

// Without the privilege a thread could lower its priority but never get it back, so then nothing is applied.
bool mayChangeNiceness() {
    static enum { kUnknown, kAllowed, kRefused } permission = kUnknown;
    if (permission == kUnknown) {
        const int present = getpriority(PRIO_PROCESS, 0);
        const bool raised = setpriority(PRIO_PROCESS, 0, normalNiceness + kNormalPriority - kMaximumPriority) == 0;
        if (raised) setpriority(PRIO_PROCESS, 0, present);
        permission = raised ? kAllowed : kRefused;
    }
    return permission == kAllowed;
}

void applyNiceness(const sys_thread_t* thread) {
    if (const pid_t id = thread->kernelId; id != 0 && mayChangeNiceness())
        setpriority(PRIO_PROCESS, id, thread->niceness);
}

int sysThreadSetPriority(sys_thread_t* thread, int priority) {
    const int niceness = normalNiceness + kNormalPriority - std::clamp(priority, kMinimumPriority, kMaximumPriority);
    ThreadListLocked locked;
    if (niceness == thread->niceness) return kSysOk;
    thread->niceness = niceness;
    applyNiceness(thread);
    return kSysOk;
}

// ---- Created threads ----

void useSignalStack(sys_thread_t* self, void* memory) {
    const stack_t stack{.ss_sp = memory, .ss_flags = 0, .ss_size = kSignalStackSize};
    self->signalStack = {addressOf(memory), addressOf(memory) + kSignalStackSize};
    sigaltstack(&stack, &self->displacedSignalStack);
}

[[gnu::noinline]] void runCreatedThread(sys_thread_t* self) {
    self->stack = {stackOfThisThread().low, addressOf(__builtin_frame_address(0))};
    const int inheritedNiceness = getpriority(PRIO_PROCESS, 0);
    waitWhileHeld(self);
    if (self->niceness != inheritedNiceness) {
        ThreadListLocked locked;
        applyNiceness(self);
    }
    self->start(self->argument);
}

// The stack for signal handlers is the top of the thread's own, which saves a mapping for every thread.
void* threadMain(void* argument) {
    alignas(16) char signalStack[kSignalStackSize];
    auto* self = static_cast<sys_thread_t*>(argument);
    thisThread = self;
    useSignalStack(self, signalStack);
    unblockHostSignals();
    self->kernelId = gettid();

    runCreatedThread(self);

    removeFromList(self);
    thisThread = nullptr;
    sigaltstack(&self->displacedSignalStack, nullptr);
    freeThreadBlock(self);
    return nullptr;
}

bool startSystemThread(sys_thread_t* thread, size_t stackSize) {
    const size_t wholeSize = stackSizeFor(stackSize) + kSignalStackSize + kThreadLocalStorageRoom;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t handle;
    const bool started = pthread_attr_setstacksize(&attributes, wholeSize) == 0
                         && pthread_create(&handle, &attributes, threadMain, thread) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

int sysThreadCreate(sys_thread_t** created, size_t stackSize, void (*start)(void*), void* argument) {
    sys_thread_t* thread = newThreadBlock();
    if (thread == nullptr) return kSysNoMemory;
    thread->start = start;
    thread->argument = argument;
    holdUntilResumed(thread);
    if (!startSystemThread(thread, stackSize)) {
        freeThreadBlock(thread);
        return kSysNoMemory;
    }
    addToList(thread);
    *created = thread;
    return kSysOk;
}

// ---- Adopted threads ----

void dropSignalStack(sys_thread_t* self) {
    const SysStackRange stack = self->signalStack;
    self->signalStack = {};
    sigaltstack(&self->displacedSignalStack, nullptr);
    munmap(pointerTo(stack.low), stack.high - stack.low);
}

// An adopted thread is ending without having been let go. The program's own destructors get their rounds in which
// to do that. Failing them, the block stays, since the machine refers to it, but is never signalled or scanned again.
void adoptedThreadEnds(void* argument) {
    auto* self = static_cast<sys_thread_t*>(argument);
    if (++self->destructorRounds < PTHREAD_DESTRUCTOR_ITERATIONS) {
        pthread_setspecific(adoptedThreadKey, self);
        return;
    }
    ThreadListLocked locked;
    dropSignalStack(self);
    self->kernelId = 0;
    retire(self);
}

int adoptThisThread(sys_thread_t** adopted, SysStackRange stack) {
    if (thisThread != nullptr || stack.high == 0) return kSysError;
    sys_thread_t* self = newThreadBlock();
    if (self == nullptr) return kSysNoMemory;
    void* signalStack = mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (signalStack == MAP_FAILED) {
        freeThreadBlock(self);
        return kSysNoMemory;
    }
    self->stack = stack;
    self->kernelId = gettid();
    thisThread = self;
    pthread_setspecific(adoptedThreadKey, self);
    useSignalStack(self, signalStack);
    unblockHostSignals();
    addToList(self);
    waitWhileHeld(self);
    *adopted = self;
    return kSysOk;
}

int sysThreadAlloc(sys_thread_t** adopted) { return adoptThisThread(adopted, stackOfThisThread()); }

int sysThreadFree() {
    sys_thread_t* self = thisThread;
    if (self == nullptr || self->start != nullptr) return kSysError;
    removeFromList(self);
    thisThread = nullptr;
    pthread_setspecific(adoptedThreadKey, nullptr);
    dropSignalStack(self);
    freeThreadBlock(self);
    return kSysOk;
}

bool prepareProcess() {
    static bool prepared = false;
    if (prepared) return true;
    normalNiceness = getpriority(PRIO_PROCESS, 0);
    surviveBrokenPipes();
    prepared = installSuspensionHandler() && pthread_key_create(&adoptedThreadKey, adoptedThreadEnds) == 0;
    return prepared;
}

int sysThreadBootstrap(sys_thread_t** thread, sys_mon_t** monitor, int roomInFront, size_t stackSize) {
    if (!prepareProcess()) return kSysError;
    sysThreadFree();  // a failed creation of the machine may be tried again
    bytesInFront = alignUp(roomInFront, alignof(sys_thread_t));
    *monitor = &queueMonitor;
    return adoptThisThread(thread, resizeStackOfThisThread(stackSize));
}

// ---- Queries ----

int sysThreadGetStatus(sys_thread_t* thread, sys_mon_t** awaited) {
    if (awaited != nullptr) *awaited = thread->awaited;
    int status = thread->state;
    if (sysThreadIsInterrupted(thread, false)) status |= kSysThreadInterrupted;
    if (isSuspendedSingly(thread)) status |= kSysThreadSuspended;
    return status;
}

int sysThreadIsRunning(sys_thread_t* thread) {
    return (sysThreadGetStatus(thread, nullptr) & ~kSysThreadInterrupted) == kSysThreadRunnable;
}

}  // namespace

// A debugger may suspend a thread that waits for a monitor, and must not find it holding the monitor afterwards.
// The ordinary operations see to that already, so the debugging entries are the same.
HpiThreadTable threadTable = {
    .sysThreadBootstrap = sysThreadBootstrap,
    .sysThreadCreate = sysThreadCreate,
    .sysThreadSelf = [] { return thisThread; },
    .sysThreadYield = [] { sched_yield(); },
    .sysThreadSuspend = sysThreadSuspend,
    .sysThreadResume = sysThreadResume,
    .sysThreadSetPriority = sysThreadSetPriority,
    .sysThreadStackPointer = sysThreadStackPointer,
    .sysThreadRegs = sysThreadRegs,
    .sysThreadSuspendAll = sysThreadSuspendAll,
    .sysThreadResumeAll = sysThreadResumeAll,
    .sysThreadEnumerateOver = sysThreadEnumerateOver,
    .sysThreadIsRunning = sysThreadIsRunning,
    .sysThreadPostException = sysThreadPostException,
    .sysThreadInterrupt = sysThreadInterrupt,
    .sysThreadIsInterrupted = sysThreadIsInterrupted,
    .sysThreadAlloc = sysThreadAlloc,
    .sysThreadFree = sysThreadFree,
    .sysThreadCPUTime = [] { return readClock(CLOCK_THREAD_CPUTIME_ID); },
    .sysThreadGetStatus = sysThreadGetStatus,
    .sysThreadInterruptEvent = []() -> void* { return thisThread ? &thisThread->wakeups : nullptr; },
    .sysThreadNativeID = [](sys_thread_t* thread) { return pointerTo(thread->kernelId); },
    .sysThreadSetDaemon = [](sys_thread_t* thread) { thread->daemon = true; },
    .sysAdjustTimeSlice = [](int) { return kSysError; },
    .sysMonitorSizeof = sysMonitorSizeof,
    .sysMonitorInit = sysMonitorInit,
    .sysMonitorDestroy = sysMonitorDestroy,
    .sysMonitorEnter = sysMonitorEnter,
    .sysMonitorEntered = sysMonitorEntered,
    .sysMonitorExit = sysMonitorExit,
    .sysMonitorNotify = sysMonitorNotify,
    .sysMonitorNotifyAll = sysMonitorNotifyAll,
    .sysMonitorWait = sysMonitorWait,
    .sysMonitorInUse = sysMonitorInUse,
    .sysMonitorOwner = sysMonitorOwner,
    .sysMonitorGetInfo = sysMonitorGetInfo,
    .sysMonitorEnterDebug = sysMonitorEnter,
    .sysMonitorWaitDebug = sysMonitorWait,
    .sysThreadStackBounds = [](sys_thread_t* thread, SysStackRange* bounds) { *bounds = thread->stack; },
    .sysThreadStackMark = [](sys_thread_t* thread, void* address) { thread->stackMark = address; },
    .sysThreadStackRanges = sysThreadStackRanges,
    .sysMonitorWaitFor = sysMonitorWaitFor,
    .sysMonitorTryEnter = sysMonitorTryEnter,
    .sysMonitorResetStatistics = sysMonitorResetStatistics,
    .sysMonitorDiscountPause = sysMonitorDiscountPause,
    .sysThreadIsWalkable = sysThreadIsWalkable,
};

}  // namespace host
