// Monitors, and the interrupts that end a wait in one.
//
// The lock is a futex with three states. A thread that waits to be notified sleeps on a futex of its own, so that an
// interrupt can reach it. A notification does not wake it, which would only make it block on the lock that the
// notifier still holds: it moves the sleeper over to the lock's futex.
#include "monitor.h"

#include <new>

#include "suspension.h"
#include "tables.h"
#include "thread.h"

namespace host {
namespace {

// Most tenures are shorter than the trip through the kernel.
constexpr int kSpinsBeforeSleeping = 100;

// What a profiler has switched on.
enum Observation : unsigned { kCallbacks = 1, kCounting = 2, kTiming = 4 };
// Holds the Observation bits together. With counting and timing on it is 6, and switching counting
// off leaves 6 & ~2 = 4. The changes are atomic, so two switches made at once do not undo each
// other.
std::atomic<unsigned> observations;

bool isObserving(Observation observation) { return (observations.load(std::memory_order_relaxed) & observation) != 0; }

void observe(Observation observation, bool on) {
    if (on) {
        observations |= observation;
    } else {
        observations &= ~observation;
    }
}

// The increment is a plain one, so the caller must own the monitor whose statistic it passes.
void count(uint32_t& statistic) {
    if (isObserving(kCounting)) statistic++;
}

void reportContention(HpiContentionCallback callback, sys_thread_t* self, sys_mon_t* monitor) {
    if (isObserving(kCallbacks) && callback != nullptr && monitor != &threadListLock) callback(self, monitor);
}

// A relaxed load is enough. Only the thread itself ever stores itself as owner, so a stale value
// can name another thread or nobody, but never wrongly the caller.
bool isOwner(const sys_thread_t* self, const sys_mon_t* monitor) {
    return monitor->owner.load(std::memory_order_relaxed) == self;
}

// A thread seen between the two stores pairs the new monitor with its old state. If that state is
// runnable, listIfAwaiting puts it in neither list.
void setAwaited(sys_thread_t* thread, int state, sys_mon_t* monitor) {
    thread->awaited.store(monitor, std::memory_order_release);
    thread->state.store(state, std::memory_order_release);
}

bool tryLock(sys_mon_t* monitor) {
    uint32_t expected = sys_mon_t::kFree;
    return monitor->lock.compare_exchange_strong(expected, sys_mon_t::kHeld);
}

bool spinForLock(sys_mon_t* monitor) {
    for (int spin = 0; spin < kSpinsBeforeSleeping; spin++) {
        // The plain load comes first so that spinning threads mostly read, and try the costlier
        // exchange only when the lock looks free.
        if (monitor->lock.load(std::memory_order_relaxed) == sys_mon_t::kFree && tryLock(monitor)) return true;
        __builtin_ia32_pause();
    }
    return false;
}

// Whoever has slept on the lock cannot know that it was the last sleeper, and so takes it as kHeldWithSleepers.
void sleepForLock(sys_thread_t* self, sys_mon_t* monitor) {
    setAwaited(self, kSysThreadMonitorWait, monitor);
    // The exchange both tries to take the lock and leaves the mark that makes the holder's
    // endTenure wake somebody. Getting kFree back means that the lock is now ours.
    while (monitor->lock.exchange(sys_mon_t::kHeldWithSleepers) != sys_mon_t::kFree) {
        // If the lock was released after the exchange, the value no longer matches, and the loop
        // tries again instead of sleeping through the release.
        sleepWhileEqual(self, monitor->lock, sys_mon_t::kHeldWithSleepers);
    }
}

void beginTenure(sys_thread_t* self, sys_mon_t* monitor, int entries) {
    monitor->owner.store(self, std::memory_order_relaxed);
    monitor->entryCount = entries;
    if (isObserving(kTiming)) monitor->heldSince = readClock(CLOCK_MONOTONIC);
}

// Answers whether anybody was waiting to enter.
bool endTenure(sys_mon_t* monitor) {
    // This tests the start time and not the switch, so a tenure that began timed is finished and
    // cleared even if timing went off meanwhile. One that began untimed adds nothing.
    if (monitor->heldSince != 0) {
        monitor->statistics.heldNanoseconds += readClock(CLOCK_MONOTONIC) - monitor->heldSince;
        monitor->heldSince = 0;
    }
    monitor->entryCount = 0;
    // The owner must be cleared before the lock is freed. Afterwards another thread may already
    // have stored itself, and this store would erase it.
    monitor->owner.store(nullptr, std::memory_order_relaxed);
    if (monitor->lock.exchange(sys_mon_t::kFree) != sys_mon_t::kHeldWithSleepers) return false;
    // One is enough: the woken thread takes the lock as kHeldWithSleepers, so its own release
    // wakes the next.
    futexWake(monitor->lock, 1);
    return true;
}

// Reached only after sysMonitorTryEnter has failed, so the caller is not the owner and the entry
// count starts at 1. Statistics are counted after the tenure begins, because they belong to the
// owner. A thread that succeeds by spinning still counts as contended, though it never shows as
// waiting to enter.
[[gnu::noinline]] void enterContended(sys_thread_t* self, sys_mon_t* monitor) {
    reportContention(machine.contendedEnter, self, monitor);
    if (!spinForLock(monitor)) sleepForLock(self, monitor);
    setAwaited(self, kSysThreadRunnable, nullptr);
    beginTenure(self, monitor, 1);
    count(monitor->statistics.entries);
    count(monitor->statistics.contendedEntries);
    reportContention(machine.contendedEntered, self, monitor);
}

void addWaiter(sys_mon_t* monitor, sys_thread_t* thread) {
    thread->nextWaiter = nullptr;
    thread->previousWaiter = monitor->lastWaiter;
    (monitor->lastWaiter ? monitor->lastWaiter->nextWaiter : monitor->firstWaiter) = thread;
    monitor->lastWaiter = thread;
}

// Works at any position, as a timed-out waiter may be in the middle. The thread's own links stay
// stale until addWaiter sets them again.
void removeWaiter(sys_mon_t* monitor, sys_thread_t* thread) {
    (thread->previousWaiter ? thread->previousWaiter->nextWaiter : monitor->firstWaiter) = thread->nextWaiter;
    (thread->nextWaiter ? thread->nextWaiter->previousWaiter : monitor->lastWaiter) = thread->previousWaiter;
}

// The waiter cannot leave, and so cannot end, before the notifier gives the monitor up.
void notifyFirstWaiter(sys_mon_t* monitor) {
    sys_thread_t* waiter = monitor->firstWaiter;
    removeWaiter(monitor, waiter);
    // `awaited` still names this monitor, so the state alone moves the thread from the waiting
    // list to the entering list of sysMonitorGetInfo.
    waiter->state.store(kSysThreadMonitorWait, std::memory_order_relaxed);
    waiter->notified = true;
    // Changed after `notified`, so that a waiter that has checked the flag but is not yet asleep
    // finds its futex value out of date and checks again.
    waiter->wakeups++;
    // Without this mark the notifier's release would see kHeld and wake nobody, stranding the
    // moved sleeper.
    monitor->lock = sys_mon_t::kHeldWithSleepers;
    futexRequeue(waiter->wakeups, monitor->lock);
}

void sleepUntilWoken(sys_thread_t* self, const Deadline& deadline, unsigned wakeOn) {
    for (;;) {
        // Must be read before the conditions are checked. A notification or alert that arrives
        // after the check changes the count, and the sleep then does not begin.
        const uint32_t wakeups = self->wakeups;
        if (self->notified || (self->alerts & wakeOn) != 0) return;
        if (!sleepWhileEqual(self, self->wakeups, wakeups, deadline)) return;
    }
}

// Consumes one alert and answers its result, or kSysOk when there is none.
int takeAlert(sys_thread_t* self, unsigned wakeOn) {
    // Alerts outside `wakeOn` stay pending. With both kinds pending and wanted, the posted
    // exception is taken first and the interrupt is left for a later call.
    const unsigned alerts = self->alerts & wakeOn;
    if (alerts == 0) return kSysOk;
    const bool posted = (alerts & kSysWakeOnPostedException) != 0;
    self->alerts &= ~(posted ? kSysWakeOnPostedException : kSysWakeOnInterrupt);
    return posted ? kSysExceptionPosted : kSysInterrupted;
}

// Ends only a sleep on the thread's own futex. A thread that is waiting for a lock keeps waiting,
// and the alert stays pending until a wait takes it.
void alert(sys_thread_t* thread, unsigned reason) {
    thread->alerts |= reason;
    thread->wakeups++;
    futexWake(thread->wakeups);
}

struct InfoRequest {
    const sys_mon_t* monitor;
    SysMonitorInfo* info;
};

void addToList(sys_thread_t* thread, sys_thread_t** list, int capacity, int& count) {
    // The count goes on past the capacity: with room for 2 and 5 threads, 2 are stored and the
    // count is 5, which tells the caller how much room it needs.
    if (count < capacity) list[count] = thread;
    count++;
}

int listIfAwaiting(sys_thread_t* thread, void* argument) {
    const auto [monitor, info] = *static_cast<InfoRequest*>(argument);
    if (thread->awaited != monitor) return 0;
    const int state = thread->state;
    if (state == kSysThreadMonitorWait) {
        addToList(thread, info->enteringThreads, info->enteringCapacity, info->enteringCount);
    } else if (state == kSysThreadConditionWait) {
        addToList(thread, info->waitingThreads, info->waitingCapacity, info->waitingCount);
    }
    return 0;
}

}  // namespace

size_t sysMonitorSizeof() { return sizeof(sys_mon_t); }

int sysMonitorInit(sys_mon_t* monitor) {
    new (monitor) sys_mon_t{};
    return kSysOk;
}

// Only answers whether the monitor could be given up; it releases nothing and changes nothing.
int sysMonitorDestroy(sys_mon_t* monitor) { return sysMonitorInUse(monitor) ? kSysError : kSysOk; }

int sysMonitorTryEnter(sys_thread_t* self, sys_mon_t* monitor) {
    if (isOwner(self, monitor)) {
        monitor->entryCount++;
        count(monitor->statistics.nestedEntries);
        return kSysOk;
    }
    if (!tryLock(monitor)) return kSysError;
    beginTenure(self, monitor, 1);
    count(monitor->statistics.entries);
    return kSysOk;
}

int sysMonitorEnter(sys_thread_t* self, sys_mon_t* monitor) {
    if (sysMonitorTryEnter(self, monitor) != kSysOk) enterContended(self, monitor);
    return kSysOk;
}

int sysMonitorEntered(sys_thread_t* self, sys_mon_t* monitor) { return isOwner(self, monitor); }

int sysMonitorExit(sys_thread_t* self, sys_mon_t* monitor) {
    if (!isOwner(self, monitor)) return kSysError;
    // After two entries the first exit only lowers the count to 1. The callback runs once the
    // monitor has been released.
    if (--monitor->entryCount == 0 && endTenure(monitor)) reportContention(machine.contendedExit, self, monitor);
    return kSysOk;
}

int sysMonitorNotify(sys_thread_t* self, sys_mon_t* monitor) {
    if (!isOwner(self, monitor)) return kSysError;
    count(monitor->statistics.notifications);
    if (monitor->firstWaiter != nullptr) notifyFirstWaiter(monitor);
    return kSysOk;
}

// Counts as one notification however many threads wait. The loop ends because each pass unlinks a
// waiter, and none can join while the caller owns the monitor.
int sysMonitorNotifyAll(sys_thread_t* self, sys_mon_t* monitor) {
    if (!isOwner(self, monitor)) return kSysError;
    count(monitor->statistics.notifications);
    while (monitor->firstWaiter != nullptr) notifyFirstWaiter(monitor);
    return kSysOk;
}

int sysMonitorWaitFor(sys_thread_t* self, sys_mon_t* monitor, int64_t milliseconds, unsigned wakeOn) {
    if (!isOwner(self, monitor)) return kSysError;
    // An alert that is already pending ends the call before the monitor is released.
    if (const int alerted = takeAlert(self, wakeOn); alerted != kSysOk) return alerted;

    const Deadline deadline(milliseconds);
    // The wait gives up all nested entries at once: a thread that entered 3 times releases fully
    // and comes back with a count of 3.
    const int entries = monitor->entryCount;
    count(monitor->statistics.waits);
    self->notified = false;
    // Joining the list before the release leaves no gap in which a notifier could own the monitor
    // and miss this thread.
    addWaiter(monitor, self);
    setAwaited(self, kSysThreadConditionWait, monitor);
    endTenure(monitor);

    sleepUntilWoken(self, deadline, wakeOn);

    // A notified thread may have other moved sleepers beside it on the lock, so it must take it as
    // kHeldWithSleepers. This step has no deadline, so the call can last longer than
    // `milliseconds`.
    if (self->notified || !tryLock(monitor)) sleepForLock(self, monitor);
    setAwaited(self, kSysThreadRunnable, nullptr);
    beginTenure(self, monitor, entries);

    // A notification wins over an interrupt or a time-out that came with it, or it would be lost to the others.
    if (self->notified) return kSysOk;
    // Only now, owning the monitor again, may the thread unlink itself. A notified one was already
    // unlinked by its notifier.
    removeWaiter(monitor, self);
    const int alerted = takeAlert(self, wakeOn);
    return alerted != kSysOk ? alerted : kSysTimedOut;
}

int sysMonitorWait(sys_thread_t* self, sys_mon_t* monitor, int64_t milliseconds) {
    const int result = sysMonitorWaitFor(self, monitor, milliseconds, kSysWakeOnInterrupt | kSysWakeOnPostedException);
    // Callers of this simpler wait see a posted exception as an interrupt.
    return result == kSysExceptionPosted ? kSysInterrupted : result;
}

int sysMonitorInUse(sys_mon_t* monitor) { return monitor->lock != sys_mon_t::kFree || monitor->firstWaiter != nullptr; }

sys_thread_t* sysMonitorOwner(sys_mon_t* monitor) { return monitor->owner; }

int sysMonitorGetInfo(sys_mon_t* monitor, SysMonitorInfo* info) {
    info->owner = monitor->owner;
    info->entryCount = monitor->entryCount;
    info->statistics = monitor->statistics;
    info->enteringCount = 0;
    info->waitingCount = 0;
    InfoRequest request{monitor, info};
    return sysThreadEnumerateOver(listIfAwaiting, &request);
}

void sysMonitorResetStatistics(sys_mon_t* monitor) { monitor->statistics = {}; }

void sysMonitorDiscountPause(sys_mon_t* monitor, int64_t pause) {
    // Moves the start forward so that the pause is not counted as holding: started at 1000, paused
    // for 300 and released at 2000 gives 700.
    if (monitor->heldSince != 0) monitor->heldSince += pause;
}

void sysSetContentionCallbacks(int on) { observe(kCallbacks, on != 0); }
void sysSetMonitorTiming(int on) { observe(kTiming, on != 0); }
void sysSetMonitorCounting(int on) { observe(kCounting, on != 0); }

void sysThreadInterrupt(sys_thread_t* thread) { alert(thread, kSysWakeOnInterrupt); }

// The exception itself is not kept here; the thread learns only that one was posted.
void sysThreadPostException(sys_thread_t* thread, void*) { alert(thread, kSysWakeOnPostedException); }

int sysThreadIsInterrupted(sys_thread_t* thread, int clear) {
    const bool interrupted = (thread->alerts & kSysWakeOnInterrupt) != 0;
    if (interrupted && clear != 0) thread->alerts &= ~kSysWakeOnInterrupt;
    return interrupted;
}

}  // namespace host
