// The list of threads, their blocks and the thread table, the same on every system. The life of a thread is each
// system's own, in thread.cpp and win32/thread.cpp.
#include <new>

#include "monitor.h"
#include "signals.h"
#include "stacks.h"
#include "suspension.h"
#include "tables.h"
#include "thread.h"

namespace host {

// Null on a thread that has no block: `threadMain` and `adoptThisThread` set it, and it goes back
// to null before the block is freed.
constinit thread_local sys_thread_t* thisThread = nullptr;
// Head of the list, changed under `threadListLock` along with `lastThread`; the two are null
// together when the list is empty.
sys_thread_t* firstThread = nullptr;
sys_mon_t threadListLock;

// A monitor is entered on behalf of a block, so a thread without one gets a blank block built in
// `stranger_`. It lives inside this object and so lasts exactly as long as the lock is held. With
// a known thread the buffer stays untouched.
ThreadListLocked::ThreadListLocked(sys_thread_t* self) : self_(self ? self : new (stranger_) sys_thread_t{}) {
    sysMonitorEnter(self_, &threadListLock);
}

ThreadListLocked::~ThreadListLocked() { sysMonitorExit(self_, &threadListLock); }

// A visitor that faults under the caller's guard leaves the list's lock free before the fault goes on to that guard.
int sysThreadEnumerateOver(SysThreadVisitor visitor, void* argument) {
    // The lambda below captures nothing, so the visitor, its argument and the result travel
    // through one pointer to this.
    struct Walk {
        SysThreadVisitor visitor;
        void* argument;
        int result;
    } walk{visitor, argument, kSysOk};
    // Declared outside the inner scope, because it is looked at only after `locked` has released
    // the list.
    int fault = 0;
    {
        ThreadListLocked locked;
        fault = callHoldingFaults(
            [](void* argument) {
                Walk& walk = *static_cast<Walk*>(argument);
                // The first result other than `kSysOk` ends the walk and becomes the caller's
                // result; an empty list gives `kSysOk`. `next` is read after the visitor returns,
                // so a visitor must not free the block that it is given.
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

size_t bytesInFront = 0;

namespace {

// Tail of the list, kept so that a thread is appended without a walk.
sys_thread_t* lastThread = nullptr;
sys_mon_t queueMonitor;

}  // namespace

// One allocation holds the machine's room and then the block, and the pointer returned is to the
// block. Null means that there was no memory. The block is not in the list yet; `addToList` does
// that.
sys_thread_t* newThreadBlock(int niceness) {
    auto* memory = static_cast<char*>(memoryTable.sysCalloc(1, bytesInFront + sizeof(sys_thread_t)));
    if (memory == nullptr) return nullptr;
    // The empty braces give `state` its initial `kSysThreadRunnable` and every other member zero
    // or null, which the rest of the code reads as not started, not waiting and without a
    // snapshot.
    auto* thread = new (memory + bytesInFront) sys_thread_t{};
    thread->niceness = niceness;
    return thread;
}

// Steps back over the room in front to the address that the allocation returned: with 64 bytes in
// front, a block at 0x1040 is freed at 0x1000. `bytesInFront` must therefore not change while a
// block exists. The thread has to be out of the list first, if it was ever in it.
void freeThreadBlock(sys_thread_t* thread) { memoryTable.sysFree(reinterpret_cast<char*>(thread) - bytesInFront); }

void addToList(sys_thread_t* thread) {
    ThreadListLocked locked;
    thread->previous = lastThread;
    (lastThread ? lastThread->next : firstThread) = thread;
    lastThread = thread;
    // Done under the same lock as the insertion, so that no other holder of the lock sees the
    // thread listed before this check. An adopted thread then calls `waitWhileHeld`, where a hold
    // takes effect.
    holdIfWorldIsStopped(thread);
}

// A missing neighbour means that the thread is at that end, so the head or the tail moves instead.
// For the only thread both become null. The block's own links keep their old values.
void removeFromList(sys_thread_t* thread) {
    ThreadListLocked locked;
    (thread->previous ? thread->previous->next : firstThread) = thread->next;
    (thread->next ? thread->next->previous : lastThread) = thread->previous;
}

int sysThreadAlloc(sys_thread_t** adopted) { return adoptThisThread(adopted, stackOfThisThread()); }

int sysThreadFree() {
    sys_thread_t* self = thisThread;
    // A created thread has a `start` function, and `threadMain` frees its block when that returns;
    // freeing it here as well would free it twice.
    if (self == nullptr || self->start != nullptr) return kSysError;
    // Leaving the list comes first, so that no walk can meet the block while it is taken apart.
    removeFromList(self);
    thisThread = nullptr;
    // Needs the block still allocated, since it reads the signal stack from it. On Linux it also
    // clears the thread-specific value, without which `adoptedThreadEnds` would later run on freed
    // memory.
    letAdoptedThreadGo(self);
    freeThreadBlock(self);
    return kSysOk;
}

namespace {

int sysThreadBootstrap(sys_thread_t** thread, sys_mon_t** monitor, int roomInFront, size_t stackSize) {
    if (!prepareProcess()) return kSysError;
    // On a first attempt the thread has no block, and the error that this returns is ignored.
    sysThreadFree();  // a failed creation of the machine may be tried again
    // Set only after the block of an earlier attempt is gone, as `freeThreadBlock` subtracts the
    // value that the block was made with. Rounding up keeps the block behind the room aligned: for
    // an alignment of 8, a request for 20 bytes becomes 24.
    bytesInFront = alignUp(roomInFront, alignof(sys_thread_t));
    *monitor = &queueMonitor;
    // The stack is resized before adoption, so that the block records the new bounds.
    return adoptThisThread(thread, resizeStackOfThisThread(stackSize));
}

int sysThreadGetStatus(sys_thread_t* thread, sys_mon_t** awaited) {
    if (awaited != nullptr) *awaited = thread->awaited;
    // The base state comes first and the two conditions are added as bits, so one status can say,
    // for instance, both runnable and suspended.
    int status = thread->state;
    if (sysThreadIsInterrupted(thread, false)) status |= kSysThreadInterrupted;
    if (isSuspendedSingly(thread)) status |= kSysThreadSuspended;
    return status;
}

int sysThreadIsRunning(sys_thread_t* thread) {
    // An interrupt does not keep a thread from counting as running, so its bit is masked out. The
    // suspended bit stays in, and a suspended thread therefore compares unequal.
    return (sysThreadGetStatus(thread, nullptr) & ~kSysThreadInterrupted) == kSysThreadRunnable;
}

}  // namespace

// A debugger may suspend a thread that waits for a monitor, and must not find it holding the monitor afterwards.
// The ordinary operations see to that already, so the debugging entries are the same.
HpiThreadTable threadTable = {
    .sysThreadBootstrap = sysThreadBootstrap,
    .sysThreadCreate = sysThreadCreate,
    .sysThreadSelf = [] { return thisThread; },
    .sysThreadYield = sysThreadYield,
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
    .sysThreadCPUTime = sysThreadCPUTime,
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
