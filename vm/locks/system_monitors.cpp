// How the machine's own code enters, leaves and waits in host monitors.
#include "core/options.h"
#include "lock_order.h"
#include "locks/locks.h"
#include "platform/host.h"
#include "support/ordering.h"
#include "threads/exec_env.h"

SystemMonitors systemMonitors;

namespace {

sys_mon_t* claimedMonitor;

// Yields rather than sleeps: the claimant tries often, and takes the monitor once its holder lets it go.
void standBack(ExecEnv* ee, sys_mon_t* monitor) {
    while (loadAcquire(claimedMonitor) == monitor && !sysMonitorEntered(ee->hostThread(), monitor)) sysThreadYield();
}

}  // namespace

bool lkClaimSystemMonitor(sys_mon_t* monitor) {
    sys_mon_t* none = nullptr;
    return __atomic_compare_exchange_n(&claimedMonitor, &none, monitor, false, __ATOMIC_SEQ_CST, __ATOMIC_RELAXED);
}

void lkEndClaim() { storeRelease(claimedMonitor, nullptr); }

void lkEnterSystemMonitor(ExecEnv* ee, sys_mon_t* monitor) {
    lkNoteLockEntry(monitor);
    if (loadRelaxed(claimedMonitor) == monitor) [[unlikely]] standBack(ee, monitor);
    if (vmOptions.debugMode) {
        sysMonitorEnterDebug(ee->hostThread(), monitor);
    } else {
        sysMonitorEnter(ee->hostThread(), monitor);
    }
}

void lkExitSystemMonitor(ExecEnv* ee, sys_mon_t* monitor) {
    sysMonitorExit(ee->hostThread(), monitor);
    lkNoteLockExit(monitor);
}

// A stop is posted to the host even when the thread is not waiting. By the time of its next wait the thread may long
// have thrown and caught the exception, and then the post means nothing.
int lkWaitInterruptibly(ExecEnv* ee, sys_mon_t* monitor, int64_t milliseconds) {
    for (;;) {
        const int result =
            sysMonitorWaitFor(ee->hostThread(), monitor, milliseconds, kSysWakeOnInterrupt | kSysWakeOnPostedException);
        if (result != kSysExceptionPosted || loadAcquire(ee->exceptionPending)) return result;
    }
}

void lkWaitUninterruptibly(ExecEnv* ee, sys_mon_t* monitor, int64_t milliseconds) {
    sysMonitorWaitFor(ee->hostThread(), monitor, milliseconds, kSysWakeOnNothingElse);
}

// A monitor is given up so that the thread may take locks that come before it; taking it back afterwards, over
// locks that come after it, is how the suspender works, so the order leaves a lent monitor free.
SystemLockReleased::SystemLockReleased(ExecEnv* ee, sys_mon_t* monitor) : ee_(ee), monitor_(monitor) {
    for (; sysMonitorEntered(ee->hostThread(), monitor); entries_++) lkExitSystemMonitor(ee, monitor);
    if (entries_ > 0) noteLockLent(monitor, true);
}

SystemLockReleased::~SystemLockReleased() {
    if (entries_ == 0) return;
    for (; entries_ > 0; entries_--) lkEnterSystemMonitor(ee_, monitor_);
    noteLockLent(monitor_, false);
}
