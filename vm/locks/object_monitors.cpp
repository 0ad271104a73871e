// Object monitors. locks/lock_word.h draws the lock word.
//
// An uncontended lock is flat: one compare-and-swap takes it, and from then on only its owner changes the word, with
// plain stores. So a contender cannot inflate a lock that somebody else holds. Instead it
//
//     binds a pooled monitor to the object and enters that monitor's host monitor,
//     sets the object's contention bit, tries the flat lock, and waits in the host monitor if that fails,
//     and, once the flat lock is its own, writes the monitor's index into the word.
//
// The owner frees the word, fences, and notifies if it then sees the contention bit. Every such wait also has a
// time-out. The owner inflates the lock itself when it has to wait, or when the nesting count overflows.
//
// Where the system has a process barrier (platform/atomic.h), the interpreter's release of a flat lock has no fence of
// its own, and the contender puts the barrier on the owner after it sets the bit, before it tries the word. That
// covers every path:
//
//     An owner still running then passes a full fence. If its read of the bit was done before that, so was its
//     earlier store of the free word, which the contender's try then finds; if after, it finds the bit and notifies.
//     A thread that the system has switched out, suspended or stopped for a collection or a debugger has drained its
//     stores already, so a suspension between its store and its test changes nothing.
//     Only the interpreter's last exit of a flat lock goes without the fence. Waits, notifications, nesting
//     overflows, the exits of an inflated word, JNI and every traced build take the paths here, which fence.
//     Inflation writes the word only once the flat lock is the writer's own, after its compare-and-swap.
//     Whoever reads a lock word from another thread (the collector in a stopped world, a debugger's or a dump's
//     queries) sees the word as before: the fence only kept the owner's own later read of the bit in its place.
//
// Even a barrier that failed would cost a contender no more than its time-out.
//
// An inflated lock goes back to flat at its last exit, unless somebody waits on it or it has been fought over too
// often. Threads that were queueing at its host monitor then find a flat word and start to contend anew.
#include "object_monitors.h"

#include "classes/class_model.h"
#include "diagnostics/tool_events.h"
#include "instance.h"
#include "monitor_pool.h"
#include "platform/atomic.h"
#include "platform/host.h"
#include "trace/locks.h"

namespace {

constexpr int kFirstRetryMillis = 1;
constexpr int kSecondRetryMillis = 10;
constexpr int kLaterRetryMillis = 100;

// Each place that refuses a thread has a message number of its own.
enum class Refusal {
    ExitOfHostMonitor = 1,
    Exit = 2,
    NotifyFlat = 3,
    NotifyInflated = 4,
    NotifyAllFlat = 5,
    NotifyAllInflated = 6,
    WaitInflated = 8,
    WaitFlat = 10,
};

[[gnu::cold]] int refuse(ExecEnv* ee, Refusal refusal) {
    TRACE(lkNotOwner, refusal);
    xeSignalFormatted(ee, "java/lang/IllegalMonitorStateException", "JVMLK%03d: current thread not owner",
                      static_cast<int>(refusal));
    return -1;
}

void postContendedEnter(ExecEnv* ee, Object* object) {
    if (jvmpiWants(JvmpiEvent::MonitorContendedEnter)) jvmpiPostMonitorContendedEnter(ee, object);
}

void postContendedExit(ExecEnv* ee, Object* object) {
    if (jvmpiWants(JvmpiEvent::MonitorContendedExit)) jvmpiPostMonitorContendedExit(ee, object);
}

// ---- Finding the lock ----

// For a word that is not flat.
InflatedMonitor* monitorOf(ExecEnv* ee, Object* object, LockWord word) {
    return word.isProxy() ? lkGetLocalProxy(ee, object) : monIndexToMonitor(word.monitorIndex());
}

// Once a flat lock is taken only its owner changes the word, so the word is still what the owner last made it.
void assertOwnsFlatLock(const ExecEnv* ee, const Object* object) {
    VM_ASSERT(lockWordOf(object).isFlat() && lockWordOf(object).owner() == ee->lockIdent);
}

bool tryFlatLock(ExecEnv* ee, Object* object, uint32_t flags) {
    return atomicCompareAndSwap(&object->locknflags, flags, ee->lockIdent | flags) != 0;
}

void setOwner(InflatedMonitor* monitor, uint32_t owner, int32_t count) {
    storeRelaxed(monitor->count, count);
    storeRelaxed(monitor->owner, owner);
}

bool isOwner(const ExecEnv* ee, const InflatedMonitor* monitor) { return loadRelaxed(monitor->owner) == ee->lockIdent; }

// ---- Inflation ----

// The thread owns the flat lock and holds the host monitor.
void lkSetInflated(ExecEnv* ee, Object* object, InflatedMonitor* monitor) {
    TRACE(lkSetInflated, object, monitor);
    assertOwnsFlatLock(ee, object);
    const LockWord word = lockWordOf(object);
    setOwner(monitor, ee->lockIdent, word.entries());
    storeRelease(object->locknflags, LockWord::kInflated | monIndex(monitor) << LockWord::kIndexShift | word.flags());
    if (jvm.st.stTestContentionBit(ee, object)) {
        jvm.st.stClearContentionBit(ee, object);
        sysMonitorNotifyAll(ee->hostThread(), monitor->hostMonitor);
    }
}

InflatedMonitor* inflateOwnLock(ExecEnv* ee, Object* object) {
    InflatedMonitor* monitor = lkInflateMonitor(ee, object);
    sysMonitorEnter(ee->hostThread(), monitor->hostMonitor);
    lkSetInflated(ee, object, monitor);
    return monitor;
}

// The first contender for a fresh monitor claims it; the others stand back until that one holds the host monitor.
void claimIfFresh(InflatedMonitor* monitor) {
    while (loadAcquire(monitor->state) < InflatedMonitor::kInUse) {
        if (vhCompareAndSwap(&monitor->state, InflatedMonitor::kUnclaimed, InflatedMonitor::kClaimed)) return;
        sysThreadYield();
    }
}

// The thread holds the host monitor. An interrupt does not end this wait, and is still set after it.
void inflateWhenFree(ExecEnv* ee, Object* object, InflatedMonitor* monitor) {
    int delay = kFirstRetryMillis;
    for (LockWord word = lockWordOf(object); word.isFlat(); word = lockWordOf(object)) {
        jvm.st.stSetContentionBit(ee, object);
        // An owner whose release has no fence of its own may have read the bit before its release was seen. After
        // the barrier it has either seen the bit set, or its release is seen here.
        atomicProcessBarrier();
        if (tryFlatLock(ee, object, word.flags())) {
            lkSetInflated(ee, object, monitor);
            return;
        }
        setOwner(monitor, 0, 0);
        ee->waitingForFlatLock = 1;
        lkWaitUninterruptibly(ee, monitor->hostMonitor, delay);
        ee->waitingForFlatLock = 0;
        setOwner(monitor, ee->lockIdent, 1);
        monitor->timedWaits++;
        delay = delay == kFirstRetryMillis ? kSecondRetryMillis : kLaterRetryMillis;
    }
}

void enterThroughMonitor(ExecEnv* ee, Object* object, InflatedMonitor* monitor) {
    claimIfFresh(monitor);
    // A monitor that has been waited on is in use as well.
    if (loadRelaxed(monitor->state) >= InflatedMonitor::kInUse) postContendedEnter(ee, object);
    if (isOwner(ee, monitor)) {
        storeRelaxed(monitor->count, monitor->count + 1);
    } else {
        sysMonitorEnter(ee->hostThread(), monitor->hostMonitor);
        setOwner(monitor, ee->lockIdent, 1);
    }
    if (loadRelaxed(monitor->state) == InflatedMonitor::kClaimed) {
        postContendedEnter(ee, object);
        storeRelease(monitor->state, InflatedMonitor::kInUse);
    }
    inflateWhenFree(ee, object, monitor);
    if (jvmpiWants(JvmpiEvent::MonitorContendedEntered)) jvmpiPostMonitorContendedEntered(ee, object);
}

[[gnu::noinline]] void enterSlowly(ExecEnv* ee, Object* object, LockWord word) {
    if (!word.isFlat()) {
        if (Object* own = lkThreadClassObject(ee, object); own != object) return lkMonitorEnter(ee, own);
        enterThroughMonitor(ee, object, monitorOf(ee, object, word));
    } else if (word.owner() == ee->lockIdent) {
        InflatedMonitor* monitor = inflateOwnLock(ee, object);
        storeRelaxed(monitor->count, monitor->count + 1);
        storeRelease(monitor->state, InflatedMonitor::kOverflowed);
    } else {
        enterThroughMonitor(ee, object, lkInflateMonitor(ee, object));
    }
    keepAlive(object);
}

// ---- Leaving ----

// The thread has taken the free flat lock once more, so that nobody can inflate it meanwhile.
void wakeContenderAndUnlock(ExecEnv* ee, Object* object, uint32_t flags) {
    InflatedMonitor* monitor = lkInflateMonitor(ee, object);
    sysMonitorEnter(ee->hostThread(), monitor->hostMonitor);
    if (jvm.st.stTestContentionBit(ee, object)) sysMonitorNotify(ee->hostThread(), monitor->hostMonitor);
    assertOwnsFlatLock(ee, object);
    storeRelease(object->locknflags, flags);
    sysMonitorExit(ee->hostThread(), monitor->hostMonitor);
    keepAlive(object);
}

[[gnu::noinline]] void exitContendedFlat(ExecEnv* ee, Object* object, uint32_t flags) {
    if (!tryFlatLock(ee, object, flags)) return;  // the new owner will see the bit in its turn
    postContendedExit(ee, object);
    wakeContenderAndUnlock(ee, object, flags);
}

void deflateIfIdle(ExecEnv* ee, Object* object, LockWord word, const InflatedMonitor* monitor) {
    if (monitor->waiters != 0 || monitor->timedWaits >= InflatedMonitor::kHotTimedWaits || word.isProxy()) return;
    SystemLock lock(ee, systemMonitors.monitorCache);
    VM_ASSERT(lockWordOf(object).bits == word.bits && word.isInflated());  // the monitor's owner still holds it
    storeRelease(object->locknflags, word.flags());
}

[[gnu::noinline]] int exitInflated(ExecEnv* ee, Object* object, LockWord word) {
    if (Object* own = lkThreadClassObject(ee, object); own != object) return lkMonitorExit(ee, own);
    InflatedMonitor* monitor = monitorOf(ee, object, word);
    if (!isOwner(ee, monitor)) return refuse(ee, Refusal::Exit);

    if (monitor->count > 1) {
        storeRelaxed(monitor->count, monitor->count - 1);
    } else {
        setOwner(monitor, 0, 0);
        deflateIfIdle(ee, object, word, monitor);
        if (sysMonitorExit(ee->hostThread(), monitor->hostMonitor) != kSysOk) {
            return refuse(ee, Refusal::ExitOfHostMonitor);
        }
    }
    postContendedExit(ee, object);
    keepAlive(object);
    return 0;
}

// ---- The three hot operations, plain and traced ----

template <bool Traced>
void enter(ExecEnv* ee, Object* object) {
    TRACE_CALL_IF(Traced, lkMonitorEnter, object);
    const LockWord word = lockWordOf(object);
    if (word.bits == word.flags() && tryFlatLock(ee, object, word.flags())) return;
    if ((word.bits ^ ee->lockIdent) < LockWord::kNestingMask) {
        assertOwnsFlatLock(ee, object);
        VM_ASSERT(word.entries() < LockWord::kMaxFlatEntries);
        storeRelaxed(object->locknflags, word.bits + LockWord::kOneEntry);
        return;
    }
    enterSlowly(ee, object, word);
}

template <bool Traced>
int leave(ExecEnv* ee, Object* object) {
    TRACE_CALL_IF(Traced, lkMonitorExit, object);
    const LockWord word = lockWordOf(object);
    if (!word.isFlat()) return exitInflated(ee, object, word);
    if (word.owner() != ee->lockIdent) return refuse(ee, Refusal::Exit);
    assertOwnsFlatLock(ee, object);
    if (word.entries() > 1) {
        storeRelaxed(object->locknflags, word.bits - LockWord::kOneEntry);
        return 0;
    }
    storeRelease(object->locknflags, word.flags());
    fenceIfMultiprocessor();
    if (jvm.st.stTestContentionBit(ee, object)) exitContendedFlat(ee, object, word.flags());
    return 0;
}

template <bool Traced>
void notifyFlatContender(ExecEnv* ee, Object* object) {
    TRACE_CALL_IF(Traced, lkNotifyFlatContender, object);
    const uint32_t flags = lockWordOf(object).flags();
    if (tryFlatLock(ee, object, flags)) wakeContenderAndUnlock(ee, object, flags);
}

// ---- Waiting and notifying ----

// Null, with the exception pending, unless the thread owns the lock.
InflatedMonitor* lkGetMonitorForWait(ExecEnv* ee, Object* object) {
    TRACE_CALL(lkGetMonitorForWait, object);
    const LockWord word = lockWordOf(object);
    if (word.isFlat()) {
        if (word.owner() == ee->lockIdent) return inflateOwnLock(ee, object);
        refuse(ee, Refusal::WaitFlat);
        return nullptr;
    }
    InflatedMonitor* monitor = monitorOf(ee, object, word);
    if (isOwner(ee, monitor)) return monitor;
    refuse(ee, Refusal::WaitInflated);
    return nullptr;
}

int waitInMonitor(ExecEnv* ee, Object* object, InflatedMonitor* monitor, int64_t milliseconds) {
    if (jvmpiWants(JvmpiEvent::MonitorWait)) {
        jvmpiPostMonitorWait(ee, object, milliseconds == kSysWaitForever ? 0 : milliseconds);
    }
    const int64_t start = sysTimeMillis();
    const int32_t entries = monitor->count;
    setOwner(monitor, 0, 0);
    const int result = lkWaitInterruptibly(ee, monitor->hostMonitor, milliseconds);
    setOwner(monitor, ee->lockIdent, entries);
    if (jvmpiWants(JvmpiEvent::MonitorWaited)) jvmpiPostMonitorWaited(ee, object, sysTimeMillis() - start);
    return result;
}

// A flat lock has no waiters.
template <typename HostNotify>
void notify(ExecEnv* ee, Object* object, HostNotify hostNotify, Refusal whenFlat, Refusal whenInflated) {
    object = lkThreadClassObject(ee, object);
    const LockWord word = lockWordOf(object);
    if (word.isFlat()) {
        if (word.owner() != ee->lockIdent) refuse(ee, whenFlat);
    } else if (hostNotify(ee->hostThread(), monitorOf(ee, object, word)->hostMonitor) != kSysOk) {
        refuse(ee, whenInflated);
    }
    keepAlive(object);
}

}  // namespace

Object* lkThreadClassObject(ExecEnv* ee, Object* object) {
    const bool isSharedClass = lockWordOf(object).isProxy() && !object->isArray() && object->methodTable
                               && object->methodTable->clazz == jvm.cl.classes.classClass;
    if (!isSharedClass) [[likely]] {
        return object;
    }
    return reinterpret_cast<Object*>(ee->classTables.mirrors[ClassBlock::from(object)->sharedIndex]);
}

void lkMonitorEnter(ExecEnv* ee, Object* object) { enter<false>(ee, object); }
void lkMonitorEnterTraced(ExecEnv* ee, Object* object) { enter<true>(ee, object); }

int lkMonitorExit(ExecEnv* ee, Object* object) { return leave<false>(ee, object); }
int lkMonitorExitTraced(ExecEnv* ee, Object* object) { return leave<true>(ee, object); }

void lkNotifyFlatContender(ExecEnv* ee, Object* object) { notifyFlatContender<false>(ee, object); }
void lkNotifyFlatContenderTraced(ExecEnv* ee, Object* object) { notifyFlatContender<true>(ee, object); }

void lkMonitorWait(ExecEnv* ee, Object* object, int64_t milliseconds) {
    TRACE_CALL(lkMonitorWait, object, milliseconds);
    object = lkThreadClassObject(ee, object);
    InflatedMonitor* monitor = lkGetMonitorForWait(ee, object);
    if (!monitor) return;

    monitor->waiters++;
    storeRelease(monitor->state, InflatedMonitor::kWaitedOn);
    const int result = waitInMonitor(ee, object, monitor, milliseconds);
    monitor->waiters--;
    keepAlive(object);

    if (result == kSysOk || result == kSysTimedOut || loadAcquire(ee->exceptionPending)) return;
    if (result == kSysInterrupted) {
        xeSignalException(ee, "java/lang/InterruptedException", jvm.cl.classes.interruptedException,
                          "JVMLK007: operation interrupted");
    } else {
        refuse(ee, Refusal::WaitInflated);
    }
}

void lkMonitorNotify(ExecEnv* ee, Object* object) {
    TRACE_CALL(lkMonitorNotify, object);
    notify(ee, object, sysMonitorNotify, Refusal::NotifyFlat, Refusal::NotifyInflated);
}

void lkMonitorNotifyAll(ExecEnv* ee, Object* object) {
    TRACE_CALL(lkMonitorNotifyAll, object);
    notify(ee, object, sysMonitorNotifyAll, Refusal::NotifyAllFlat, Refusal::NotifyAllInflated);
}

ObjectLock::ObjectLock(ExecEnv* ee, Object* object) : ee_(ee), object_(object) { jvm.lk.lkMonitorEnter(ee, object); }

ObjectLock::~ObjectLock() { jvm.lk.lkMonitorExit(ee_, object_); }
