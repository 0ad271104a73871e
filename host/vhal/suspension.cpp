// Stopping threads, and looking at the stopped ones.
//
// A thread may not run while any of its `holds` is set. It publishes what it is doing in `activity`:
//
//     Running    anywhere. It has to be stopped by the system's means (linux/stopping.cpp, win32/stopping.cpp): on
//                Linux a signal, whose handler takes a snapshot and waits; on Windows the stopper suspends it and
//                takes the snapshot from its saved registers.
//     Asleep     inside one of the host's own waits, with a snapshot taken. It is as good as stopped, since it looks
//                at its holds before it goes on. An idle thread therefore costs a collection no signal at all.
//     Held       waiting for its holds to be lifted.
//
// The stopper sets a hold and then reads the activity; the thread sets Running and then reads its holds. Both are
// sequentially consistent, so at least one sees the other. The activity of a held thread may flicker through Running
// on the way from Asleep to Held, but its snapshot stays good for as long as the hold lasts.
//
// Holds change only under the thread list's lock, so no thread is ever stopped while it has that lock.
#include "suspension.h"

#include <algorithm>

#include "allocation.h"
#include "signals.h"
#include "stacks.h"

namespace host {
namespace {

sys_thread_t* worldStopper = nullptr;
int worldStopDepth = 0;

// ---- The stopper's side, all under the list's lock ----

void requestStop(sys_thread_t* thread, Hold hold) {
    thread->holds |= hold;
    if (thread->activity == kRunning) stopRunningThread(thread);
}

void lift(sys_thread_t* thread, uint32_t holds) {
    if ((thread->holds &= ~holds) != 0) return;
    resumeStoppedThread(thread);
    if (thread->activity == kHeld) futexWake(thread->holds);
}

// Every register as it was: the thread has not moved in between.
bool standsWhereItStood(const Snapshot& now, const Snapshot& before) {
    return std::ranges::equal(now.registers, before.registers) && now.stackPointer == before.stackPointer
           && now.instruction == before.instruction;
}

// The others run on while one thread is suspended, so it had better not hold a lock of the C library, the allocator's
// above all. One that writes a stream without pause is in that library's code nearly whenever the stopper looks, with
// the stream's lock held. A running thread found there is asked to step out, and is stopped again where it comes out.
// It is asked once: one that copies a large block there traps for the whole bound of steps at every try, a thousand
// times longer than a try takes. Where it cannot step out, it is let go, and stopped again a moment later, for as long
// as it takes to find it outside. A thread that is let go has to run before it can come out. So the stopper waits until
// it has left its stop, which it would not do if it woke only after the next stop had been asked, and lets it run for
// longer each time that it finds it where it was, which under load may happen before it has run at all. Only a thread
// that stays at one place there, asleep in a call of the system whenever it is asked to stop, for longer than any wait
// for a lock lasts, is blocked in that call, such as a read from a pipe, and it is left there.
void stopOutsideGuardedCode(sys_thread_t* thread) {
    constexpr int64_t kLongestWaitForALock = 200 * kNanosPerMilli;
    constexpr int kMostPauses = 64;
    Snapshot place{};
    int64_t there = 0;  // since when the thread has stood asleep at that place; 0 if it has not
    bool mayStepOut = true;
    for (int pauses = 1;; pauses = std::min(pauses * 2, kMostPauses)) {
        const bool asleep = sleepsInTheSystem(thread);
        requestStop(thread, kHeldSingly);
        int patience = kEndlessPatience;
        awaitStop(thread, patience);
        if (mayStepOut && !asleep && isStoppedInGuardedCode(thread) && thread->holds == kHeldSingly) {
            stepOutOfGuardedCode(thread);
            mayStepOut = false;
        }
        if (!isStoppedInGuardedCode(thread) || thread->holds != kHeldSingly) return;
        const Snapshot& seen = *stoppedSnapshot(thread);
        const bool stayed = standsWhereItStood(seen, place);
        if (!stayed) {
            place = seen;
            pauses = 1;
        }
        const int64_t now = readClock(CLOCK_MONOTONIC);
        if (!asleep) {
            there = 0;
        } else if (!stayed || there == 0) {
            there = now;
        } else if (now - there > kLongestWaitForALock) {
            return;
        }
        lift(thread, kHeldSingly);
        while (thread->activity == kHeld) sysThreadYield();
        for (int pause = 0; pause < pauses; pause++) pauseBeforeStoppingAgain();
    }
}

const Snapshot* snapshotIfStopped(const sys_thread_t* thread) {
    return thread->holds != 0 ? stoppedSnapshot(thread) : nullptr;
}

}  // namespace

// ---- The thread's side ----

bool resumeRunning(sys_thread_t* self, bool canStepOut) {
    for (self->activity = kRunning; self->holds != 0; self->activity = kRunning) {
        self->activity = kHeld;
        futexWake(self->activity);

        // The thread may have been the one woken to take a free monitor. Another must get that chance.
        if (sys_mon_t* monitor = self->awaited) futexWake(monitor->lock, 1);

        while (const uint32_t holds = self->holds) {
            if ((holds & kStepOut) == 0) {
                futexWait(self->holds, holds);
                continue;
            }
            if (canStepOut) self->activity = kRunning;
            self->holds &= ~kStepOut;
            futexWake(self->holds);
            if (canStepOut) return true;
        }
    }
    return false;
}

void holdUntilResumed(sys_thread_t* thread) {
    thread->holds = kHeldSinceCreation;
    thread->activity = kAsleep;
}

void holdIfWorldIsStopped(sys_thread_t* thread) {
    if (worldStopper != nullptr) thread->holds |= kHeldWithTheWorld;
}

void retire(sys_thread_t* self) { self->activity = kAsleep; }

void waitWhileHeld(sys_thread_t* self) {
    Snapshot snapshot;
    takeSnapshot(snapshot);
    SnapshotPublished published(self, snapshot);
    resumeRunning(self);
}

[[gnu::noinline]] bool sleepWhileEqual(sys_thread_t* self, Futex& word, uint32_t expected, const Deadline& deadline) {
    Snapshot snapshot;
    takeSnapshot(snapshot);
    SnapshotPublished published(self, snapshot);
    self->activity.store(kAsleep, std::memory_order_release);
    const bool inTime = futexWait(word, expected, deadline);
    resumeRunning(self);
    return inTime;
}

bool isSuspendedSingly(const sys_thread_t* thread) { return (thread->holds & (kHeldSinceCreation | kHeldSingly)) != 0; }

int sysThreadSuspend(sys_thread_t* thread) {
    if (thread == thisThread) {
        {
            ThreadListLocked locked;
            thread->holds |= kHeldSingly;
        }
        waitWhileHeld(thread);
        return kSysOk;
    }
    ThreadListLocked locked;
    if ((thread->holds & kHeldSingly) == 0) stopOutsideGuardedCode(thread);
    return kSysOk;
}

int sysThreadResume(sys_thread_t* thread) {
    ThreadListLocked locked;
    const uint32_t holds = thread->holds;
    if ((holds & (kHeldSinceCreation | kHeldSingly)) == 0) return kSysError;
    lift(thread, (holds & kHeldSinceCreation) != 0 ? kHeldSinceCreation : kHeldSingly);
    return kSysOk;
}

void liftTheWorld() {
    worldStopper = nullptr;
    for (sys_thread_t* thread = firstThread; thread != nullptr; thread = thread->next) {
        if ((thread->holds & kHeldWithTheWorld) != 0) lift(thread, kHeldWithTheWorld);
    }
}

// A collection has to wait for every thread, however long that takes. A thread on its way to a fatal signal's end
// waits only a while, for all of them together: a thread that has blocked the signal, or that is itself stuck in a
// handler, would never stop, and the process would hang instead of ending.
int sysThreadSuspendAll() {
    constexpr int kFatalPatienceMilliseconds = 5000;
    ThreadListLocked locked;
    sys_thread_t* self = thisThread;
    if (self == nullptr || (worldStopper != nullptr && worldStopper != self)) return kSysError;
    if (worldStopDepth++ > 0) return kSysOk;

    worldStopper = self;
    for (sys_thread_t* thread = firstThread; thread != nullptr; thread = thread->next) {
        if (thread != self && !thread->system) requestStop(thread, kHeldWithTheWorld);
    }
    int patience = isHandlingFatalSignal() ? kFatalPatienceMilliseconds : kEndlessPatience;
    for (sys_thread_t* thread = firstThread; thread != nullptr; thread = thread->next) {
        if ((thread->holds & kHeldWithTheWorld) != 0 && !awaitStop(thread, patience)) {
            worldStopDepth = 0;
            liftTheWorld();
            return kSysError;
        }
    }
    avoidCLibraryHeap();
    return kSysOk;
}

void sysThreadResumeAll() {
    {
        ThreadListLocked locked;
        if (worldStopper == nullptr || --worldStopDepth > 0) return;
        returnToCLibraryHeap();
        liftTheWorld();
    }
    freeDeferredBlocks();
}

int sysShutdown() {
    if (sys_thread_t* self = thisThread) {
        ThreadListLocked locked;
        leaveOutOfStops(self);
    }
    awaitThreadsInTheSystemsHands();
    return kSysOk;
}

int sysThreadIsWalkable(sys_thread_t* thread) { return thread == thisThread || thread->holds != 0; }

void* sysThreadStackPointer(sys_thread_t* thread) {
    if (thread == thisThread) return __builtin_frame_address(0);
    const Snapshot* snapshot = snapshotIfStopped(thread);
    return snapshot ? pointerTo(snapshot->stackPointer) : thread->stackMark;
}

extern "C" [[gnu::used]] const uintptr_t* registersOfThread(sys_thread_t* thread, int* count, const uintptr_t* own) {
    *count = kRegisterCount;
    if (thread == thisThread) {
        std::copy_n(own, kRegisterCount, thread->ownRegisters);
        return thread->ownRegisters;
    }
    if (const Snapshot* snapshot = snapshotIfStopped(thread)) return snapshot->registers;
    *count = 0;
    return thread->ownRegisters;
}

// Windows's C symbols have an underscore in front.
#ifdef _WIN32
#define C_SYMBOL(name) "_" #name
#else
#define C_SYMBOL(name) #name
#endif

// Saves the registers before any compiled prologue can move the caller's values into a frame that is about to end.
[[gnu::naked]] const uintptr_t* sysThreadRegs(sys_thread_t*, int*) {
    asm("pushal\n"
        "push %esp\n"
        "push 44(%esp)\n"  // count
        "push 44(%esp)\n"  // thread
        "call " C_SYMBOL(registersOfThread) "\n"
        "add $44, %esp\n"
        "ret");
}

int sysThreadStackRanges(sys_thread_t* thread, SysStackRange* ranges, int* count) {
    SysStackRange live[2];
    int needed = 0;
    if (thread == thisThread || snapshotIfStopped(thread) != nullptr) {
        const uintptr_t top = addressOf(sysThreadStackPointer(thread));
        if (contains(thread->signalStack, top)) live[needed++] = {top, thread->signalStack.high};

        // From another stack there is no telling how much of the thread's own is in use.
        const uintptr_t low = contains(thread->stack, top) ? top : lowestMappedAddress(thread->stack);
        live[needed++] = {low, thread->stack.high};
    }
    const bool fits = needed <= *count;
    *count = needed;
    if (!fits) return kSysBufferTooSmall;
    std::copy_n(live, needed, ranges);
    return kSysOk;
}

}  // namespace host
