// The lock orders of the collector and of a thread that suspends another, and the sections in which collection is
// disabled. Each order is one list, taken from first to last and released from last to first.
#include <span>
#include <utility>

#include "collection/collector.h"
#include "concurrent/concurrent.h"
#include "mark/mark.h"

namespace st {
namespace {

sys_mon_t* pauseMonitor;  // never notified
sys_mon_t* disableMonitor;
// Counts the sections open in all threads together, so they may nest and overlap.
int32_t disableCount;
bool worldHoldsHelperMonitor;

enum class Action : bool { Release, Take };

// Takes or releases one lock.
using LockStep = void (*)(ExecEnv* ee, Action action);

void change(ExecEnv* ee, sys_mon_t* monitor, Action action) {
    action == Action::Take ? lkEnterSystemMonitor(ee, monitor) : lkExitSystemMonitor(ee, monitor);
}

// The monitor is looked up when the step runs, so the lists can be constants.
template <sys_mon_t* SystemMonitors::*monitor>
void systemMonitor(ExecEnv* ee, Action action) {
    change(ee, systemMonitors.*monitor, action);
}

template <GlobalLockId id>
void inThisProcess(ExecEnv* ee, Action action) {
    action == Action::Take ? jvm.lk.lkLocalLockObtain(ee, id, 1) : jvm.lk.lkLocalLockRelease(ee, id);
}

template <GlobalLockId id>
void inAllProcesses(ExecEnv* ee, Action action) {
    action == Action::Take ? jvm.lk.lkGlobalLockObtain(ee, id, 1) : jvm.lk.lkGlobalLockRelease(ee, id);
}

void takeAll(ExecEnv* ee, std::span<const LockStep> order) {
    for (LockStep step : order) step(ee, Action::Take);
}

void releaseAll(ExecEnv* ee, std::span<const LockStep> order) {
    // Counts down from the size because an unsigned index never falls below zero: with three
    // steps, remaining is 3, 2, 1 and the steps released are 2, 1, 0.
    for (size_t remaining = order.size(); remaining > 0; remaining--) order[remaining - 1](ee, Action::Release);
}

void concurrentMarker(ExecEnv* ee, Action action) {
    // Asked again at release, so marking must not be switched on or off in between, or the monitor
    // would be left held or exited unowned.
    if (isConcurrentMarkingOn()) change(ee, concurrent.concurrentLock, action);
}

void referenceLock(ExecEnv* ee, Action action) {
    if (!references.lock) return;  // before stInitLate
    if (action == Action::Take) {
        jvm.lk.lkMonitorEnter(ee, references.lock);
    } else {
        jvm.lk.lkMonitorExit(ee, references.lock);
    }
}

void compilerLocks(ExecEnv* ee, Action action) {
    if (auto hook = action == Action::Take ? linkBlock.beforeAllLocks : linkBlock.afterAllLocks) hook(ee);
}

void codeTables(ExecEnv* ee, Action action) {
    static constexpr LockStep kOrder[] = {inThisProcess<GlobalLockId::JitSpace>,
                                          inThisProcess<GlobalLockId::JitCodeTable>};
    // A hook replaces the two locks above, so the pair of hooks must be present or absent
    // together.
    if (auto hook = action == Action::Take ? linkBlock.lockCodeTables : linkBlock.unlockCodeTables) return hook(ee);
    action == Action::Take ? takeAll(ee, kOrder) : releaseAll(ee, kOrder);
}

void traceEngine(ExecEnv* ee, Action action) {
    action == Action::Take ? jvm.dg.dgTraceLock(ee) : jvm.dg.dgTraceUnlock(ee);
}

void eventLog(ExecEnv* ee, Action action) { action == Action::Take ? dgLockEventLog(ee) : dgUnlockEventLog(ee); }

// A collector that waits for a disabled section to end keeps the first set and gives up the second.
constexpr LockStep kOuterWorldLocks[] = {
    concurrentMarker,
    inThisProcess<GlobalLockId::SystemHeap>,
    inThisProcess<GlobalLockId::InternTable>,
    referenceLock,
};
// A thread in a disabled section may need these before it can reach stEnableGC, so a collector
// that held them while waiting could wait forever.
constexpr LockStep kGCMonitors[] = {
    systemMonitor<&SystemMonitors::threadQueue>,
    systemMonitor<&SystemMonitors::binclass>,
    systemMonitor<&SystemMonitors::globalReference>,
    systemMonitor<&SystemMonitors::monitorCache>,
    systemMonitor<&SystemMonitors::pinning>,
    systemMonitor<&SystemMonitors::freeLoaderCacheEntry>,
    codeTables,
};

constexpr LockStep kSuspensionLocks[] = {
    systemMonitor<&SystemMonitors::sleep>,
    systemMonitor<&SystemMonitors::io>,
    eventLog,
    traceEngine,
};

// Locks that also appear in the lists above stand here in the same relative order, which keeps a
// thread that takes them all from deadlocking with a collector.
constexpr LockStep kAllLocks[] = {
    compilerLocks,
    systemMonitor<&SystemMonitors::classloader>,
    systemMonitor<&SystemMonitors::heap>,
    concurrentMarker,
    inThisProcess<GlobalLockId::SystemHeap>,
    inThisProcess<GlobalLockId::InternTable>,
    referenceLock,
    systemMonitor<&SystemMonitors::threadQueue>,
    systemMonitor<&SystemMonitors::binclass>,
    systemMonitor<&SystemMonitors::globalReference>,
    systemMonitor<&SystemMonitors::monitorCache>,
    inAllProcesses<GlobalLockId::JitCode>,
    systemMonitor<&SystemMonitors::monitorRegistry>,
    systemMonitor<&SystemMonitors::sleep>,
    systemMonitor<&SystemMonitors::freeLoaderCacheEntry>,
    codeTables,
    eventLog,
};

void stLockGCMonitors(ExecEnv* ee) { takeAll(ee, kGCMonitors); }
void stUnlockGCMonitors(ExecEnv* ee) { releaseAll(ee, kGCMonitors); }

// Taken round the suspension of the other threads, which may hold them when they stop.
void stLockForSuspend(ExecEnv* ee) { takeAll(ee, kSuspensionLocks); }
void stUnlockAfterSuspend(ExecEnv* ee) { releaseAll(ee, kSuspensionLocks); }

// Returns holding the GC monitors and the disable monitor.
void lockGCMonitorsOnceEnabled(ExecEnv* ee) {
    for (;;) {
        stLockGCMonitors(ee);
        lkEnterSystemMonitor(ee, disableMonitor);
        if (disableCount == 0) return;
        // disableMonitor is still held here, so the last stEnableGC cannot slip its notification
        // in before the wait begins.
        stUnlockGCMonitors(ee);
        waitOn(ee, disableMonitor);
        // Given up before the next round because the GC monitors come first; the count is then
        // tested afresh, as another section may have begun.
        lkExitSystemMonitor(ee, disableMonitor);
    }
}

// Helpers that have not registered yet must wait until the collection is over.
bool holdBackStartingHelpers(ExecEnv* ee) {
    if (!gcHelperMonitor) return false;
    lkEnterSystemMonitor(ee, gcHelperMonitor);
    // Returns with the monitor held, and the caller must remember to release it.
    if (gcHelperCount != gcHelperTarget) return true;
    lkExitSystemMonitor(ee, gcHelperMonitor);
    return false;
}

}  // namespace

bool initCollectorMonitors() {
    pauseMonitor = newMonitor();
    disableMonitor = pauseMonitor ? newMonitor() : nullptr;
    if (disableMonitor) return true;
    sysFree(std::exchange(pauseMonitor, nullptr));
    return false;
}

bool stIsGCEnabled(ExecEnv* ee) {
    SystemLock lock(ee, disableMonitor);
    return disableCount == 0;
}

void pauseFor(ExecEnv* ee, int milliseconds) {
    SystemLock lock(ee, pauseMonitor);
    waitOn(ee, pauseMonitor, milliseconds);
}

// Returns holding disableMonitor, so stDisableGC blocks until stUnlockWorldForGC and no disabled
// section can begin during a collection. A thread must not call this from its own disabled
// section: it would wait for a count that it keeps above zero itself.
void stLockWorldForGC(ExecEnv* ee) {
    TRACE_CALL(stLockWorldForGC);
    takeAll(ee, kOuterWorldLocks);
    lockGCMonitorsOnceEnabled(ee);
    worldHoldsHelperMonitor = holdBackStartingHelpers(ee);
}

void stUnlockWorldForGC(ExecEnv* ee) {
    TRACE_CALL(stUnlockWorldForGC);
    // The helper monitor was taken last, so it goes first. The flag still belongs to this
    // collection, as the outer locks keep out the next one.
    if (worldHoldsHelperMonitor) lkExitSystemMonitor(ee, gcHelperMonitor);
    lkExitSystemMonitor(ee, disableMonitor);
    stUnlockGCMonitors(ee);
    releaseAll(ee, kOuterWorldLocks);
}

// No thread is stopped while it owns a suspension lock, because this one holds them all until the
// others are suspended. They are released even when the suspension fails.
bool stopTheWorld(ExecEnv* ee) {
    stLockForSuspend(ee);
    const bool stopped = jvm.xm.xmSuspendAll(ee) != 0;
    stUnlockAfterSuspend(ee);
    return stopped;
}

}  // namespace st

using namespace st;

void stDisableGC(ExecEnv* ee) {
    TRACE_CALL(stDisableGC);
    SystemLock lock(ee, disableMonitor);
    disableCount++;
}

// With two sections open, the first call takes the count from 2 to 1 and wakes nobody; the second
// reaches 0 and wakes the waiting collectors.
void stEnableGC(ExecEnv* ee) {
    TRACE_CALL(stEnableGC);
    SystemLock lock(ee, disableMonitor);
    if (--disableCount == 0) sysMonitorNotifyAll(ee->hostThread(), disableMonitor);
}

// stLockWorldForGC does not take this monitor; kAllLocks puts it before the world's locks, so a
// thread that needs both takes it first.
void stLockHeap(ExecEnv* ee) { lkEnterSystemMonitor(ee, systemMonitors.heap); }
void stUnlockHeap(ExecEnv* ee) { lkExitSystemMonitor(ee, systemMonitors.heap); }

void stAcquireAllLocks(ExecEnv* ee) {
    TRACE_CALL(stAcquireAllLocks);
    takeAll(ee, kAllLocks);
}

void stReleaseAllLocks(ExecEnv* ee) {
    TRACE_CALL(stReleaseAllLocks);
    releaseAll(ee, kAllLocks);
}
