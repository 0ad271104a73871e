// What one thread can ask of another, or of itself: stop, interrupt, suspend, resume, sleep, and the queries.
#include <utility>

#include "classes/class_model.h"
#include "execution_state.h"
#include "java_objects.h"

namespace {

constexpr int kSuspendRetryMillis = 50;
constexpr size_t kThreadNameSize = 100;

const char* nameText(const ExecEnv* target, char (&buffer)[kThreadNameSize]) {
    return obj2cstr(JavaThread::from(target->threadObject)->name, buffer, sizeof buffer);
}

// The wait takes an interrupt off the host thread, so it is kept in the record until the thread goes on.
void suspendSelf(ExecEnv* ee) {
    ee->selfSuspended = 1;
    while (ee->selfSuspended) {
        const int result =
            sysMonitorWaitFor(ee->hostThread(), systemMonitors.threadQueue, kSysWaitForever, kSysWakeOnInterrupt);
        if (result == kSysInterrupted) ee->interruptWhileSuspended = 1;
    }
    if (std::exchange(ee->interruptWhileSuspended, 0)) xmInterruptThread(ee);
}

int endDeferral(ExecEnv* ee) {
    QueueLock lock;
    VM_ASSERT(ee->asyncDeferral.depth > 0);
    if (--ee->asyncDeferral.depth > 0) return 0;
    // Suspended on its way to its first instruction: it stops here, before it runs any of its own code.
    if (ee->selfSuspended) suspendSelf(ee);
    if (ee->deferredStop) xmStopThread(ee, ee->deferredStop);
    if (ee->asyncDeferral.interruptDeferred) xmInterruptThread(ee);
    ee->deferredStop = nullptr;
    ee->asyncDeferral.interruptDeferred = 0;
    return ee->exceptionPending != 0;
}

// Waits for the target's concurrent marking, or for another thread that is suspending it.
void claimSuspendWord(ExecEnv* ee, ExecEnv* target) {
    for (bool counted = false; !vhCompareAndSwap(&target->suspendWord, kSuspendWordFree, kSuspendWordSuspending);) {
        if (!std::exchange(counted, true)) jvm.st.stCountThreadSuspension(target);
        SystemLock lock(ee, systemMonitors.sleep);
        lkWaitUninterruptibly(ee, systemMonitors.sleep, kSuspendRetryMillis);
    }
}

// With all of the machine's locks in the caller's hands, the target cannot be stopped while it holds one. Most of
// them come before the queue monitor, which is why that has to be given up first.
bool suspendOther(ExecEnv* ee, ExecEnv* target) {
    SystemLockReleased released(ee, systemMonitors.threadQueue);
    claimSuspendWord(ee, target);
    jvm.st.stAcquireAllLocks(ee);
    const JavaThread* thread = JavaThread::from(target->threadObject);
    const bool suspended = thread && thread->link.get() && sysThreadSuspend(target->hostThread()) == kSysOk;
    jvm.st.stReleaseAllLocks(ee);
    vhCompareAndSwap(&target->suspendWord, kSuspendWordSuspending, kSuspendWordFree);
    return suspended;
}

// A reset stops the world and then runs Java code on its own thread: the application's finalizers and the classes'
// lists of excluded fields. Their natives may need a lock of the C library, which a thread that the world's stop
// caught at any instruction could hold. So for the reset each thread that the stop will hold is first suspended on
// its own, which the host does only outside that library, and the stop then keeps it there. The caller holds all of
// the machine's locks, so no thread is suspended while it holds one of them.
int holdOutsideCLibrary(sys_thread_t* thread, void* resetting) {
    ExecEnv* target = ExecEnv::of(thread);
    const bool keepsRunning = target->exemptAtReset || (target->creationFlags & kThreadNotStopped) != 0;
    const bool alreadySuspended = (sysThreadGetStatus(thread, nullptr) & kSysThreadSuspended) != 0;
    if (thread == resetting || keepsRunning || alreadySuspended) return kSysOk;
    target->heldForReset = sysThreadSuspend(thread) == kSysOk;
    return kSysOk;
}

int releaseSingleHold(sys_thread_t* thread, void*) {
    if (std::exchange(ExecEnv::of(thread)->heldForReset, 0)) sysThreadResume(thread);
    return kSysOk;
}

}  // namespace

// ---- Deferral ----

void xmBeginDeferral(ExecEnv* ee) {
    QueueLock lock;
    ee->asyncDeferral.depth++;
    if (ee->threadObject && xmIsInterrupted(ee, 1)) ee->asyncDeferral.interruptDeferred = 1;
}

int xmDeferAsyncRequests(ExecEnv* ee, int end) {
    TRACE_CALL(xmDeferAsyncRequests, end);
    if (end) return endDeferral(ee);
    QueueLock lock;
    if (ee->exceptionPending) return 1;
    xmBeginDeferral(ee);
    return 0;
}

AsyncRequestsDeferred::AsyncRequestsDeferred(ExecEnv* ee) : ee_(ee), begun_(jvm.xm.xmDeferAsyncRequests(ee, 0) == 0) {}

AsyncRequestsDeferred::~AsyncRequestsDeferred() {
    if (begun_) jvm.xm.xmDeferAsyncRequests(ee_, 1);
}

// ---- Stopping and interrupting ----

int xmStopThread(ExecEnv* target, Object* throwable) {
    TRACE_CALL(xmStopThread, target, throwable);
    if (!target) return 0;
    ExecEnv* ee = eeGetCurrentExecEnv();
    QueueLock lock;
    // The frames that the throwable recorded are those of the thread that made it.
    if (jvm.cl.clIsInstanceOf(ee, throwable, jvm.cl.classes.throwable)) {
        storeReference(ee, throwable, &JavaThrowable::from(throwable)->backtrace, nullptr);
    }
    // Recorded first, so that the thread cannot take the stop before it knows that one is on its way.
    storeRelease(target->undeliveredStop, throwable);
    storeRelaxed(target->pendingException, throwable);
    storeRelease(target->exceptionPending, 1);
    xeTerminateOnCOEMatch(target, jvm.cl.clGetObjectClass(ee, throwable)->name);
    sysThreadPostException(target->hostThread(), throwable);
    return 1;
}

int xmInterruptThread(ExecEnv* target) {
    TRACE_CALL(xmInterruptThread, target);
    QueueLock lock;
    if (!target->interruptWhileSuspended) sysThreadInterrupt(target->hostThread());
    return 1;
}

int xmIsInterrupted(ExecEnv* target, int clear) {
    TRACE_CALL(xmIsInterrupted, target, clear);
    QueueLock lock;
    if (!target->interruptWhileSuspended) return sysThreadIsInterrupted(target->hostThread(), clear) != 0;
    if (clear) target->interruptWhileSuspended = 0;
    return 1;
}

// ---- Sleeping ----

int xmYield(ExecEnv*) {
    TRACE_CALL(xmYield);
    sysThreadYield();
    return 1;
}

int xmSleep(ExecEnv* ee, int64_t milliseconds) {
    TRACE_CALL(xmSleep, milliseconds);
    if (milliseconds == 0) return xmYield(ee);

    ee->sleeping = 1;
    lkEnterSystemMonitor(ee, systemMonitors.sleep);
    const int result = lkWaitInterruptibly(ee, systemMonitors.sleep, milliseconds);
    lkExitSystemMonitor(ee, systemMonitors.sleep);
    ee->sleeping = 0;

    if (result == kSysInterrupted) {
        xeSignalException(ee, "java/lang/InterruptedException", jvm.cl.classes.interruptedException,
                          "operation interrupted");
    }
    return result != kSysError;
}

// ---- Suspending ----

int xmSuspendThread(ExecEnv* target) {
    TRACE_CALL(xmSuspendThread, target);
    ExecEnv* ee = eeGetCurrentExecEnv();
    QueueLock lock;
    if (target->selfSuspended) return 1;
    // A thread that has been started but does not run yet suspends itself when it ends its region of creation.
    if (!loadAcquire(target->attached)) {
        if (target->asyncDeferral.depth == 0) return 0;
        target->selfSuspended = 1;
        return 1;
    }
    if (target == ee) {
        suspendSelf(ee);
        return 1;
    }
    target->suspendRequests++;
    const bool suspended = suspendOther(ee, target);
    if (--target->suspendRequests == 0) lock.notifyAll();
    return suspended;
}

int xmResumeThread(ExecEnv* target) {
    TRACE_CALL(xmResumeThread, target);
    QueueLock lock;
    const bool wasSelfSuspended = std::exchange(target->selfSuspended, 0) != 0;
    if (wasSelfSuspended) lock.notifyAll();
    // A request that was under way when the target suspended itself may have suspended it a second time.
    const bool wasSuspendedByAnother = sysThreadResume(target->hostThread()) == kSysOk;
    return wasSelfSuspended || wasSuspendedByAnother;
}

int xmSuspendAll(ExecEnv* ee) {
    TRACE_CALL(xmSuspendAll);
    const bool outermostForReset = jvm.st.stIsResetGCActive() && !xmAllThreadsSuspended(ee);
    if (outermostForReset) sysThreadEnumerateOver(holdOutsideCLibrary, ee->hostThread());
    const int status = sysThreadSuspendAll();
    if (outermostForReset) sysThreadEnumerateOver(releaseSingleHold, nullptr);
    if (status != kSysOk) return 0;
    vhCompareAndSwap(&xmData.allThreadsSuspended, 0, 1);
    return 1;
}

int xmResumeAll(ExecEnv*) {
    TRACE_CALL(xmResumeAll);
    vhCompareAndSwap(&xmData.allThreadsSuspended, 1, 0);
    sysThreadResumeAll();
    return 1;
}

int xmAllThreadsSuspended(ExecEnv*) {
    TRACE_CALL(xmAllThreadsSuspended);
    return vhCompareAndSwap(&xmData.allThreadsSuspended, 1, 1) != 0;
}

// ---- Properties ----

int xmSetThreadPriority(ExecEnv* target, int priority) {
    TRACE_CALL(xmSetThreadPriority, target, priority);
    QueueLock lock;
    const int result = sysThreadSetPriority(target->hostThread(), priority);
    target->priority = priority;
    return result == kSysOk;
}

void* xmGetThreadName(ExecEnv* target, int mode, char* buffer, int length) {
    TRACE_CALL(xmGetThreadName, target, mode);
    const JavaThread* thread = JavaThread::from(target->threadObject);
    if (mode != kThreadNameAsText) return thread ? thread->name : nullptr;
    if (thread) {
        char name[kThreadNameSize];
        jio_snprintf(buffer, length, "%s (0x%p)", nameText(target, name), thread);
    } else {
        jio_snprintf(buffer, length, "name unknown (nil)");
    }
    return buffer;
}

int xmPrintThreadName(ExecEnv* target) {
    TRACE_CALL(xmPrintThreadName, target);
    char name[kThreadNameSize];
    jio_fprintf(stderr, "    %s", target->threadObject ? nameText(target, name) : "name unknown");
    jio_fprintf(stderr, " (0x%lx)\n", static_cast<unsigned long>(addressOf(target->hostThread())));
    return 1;
}

int xmGetThreadStatus(ExecEnv* target, int* status, sys_mon_t** awaited) {
    TRACE_CALL(xmGetThreadStatus, target);
    const int found =
        loadRelaxed(target->selfSuspended) ? kSysThreadSuspended : sysThreadGetStatus(target->hostThread(), awaited);
    if (found == kSysError) return 0;
    *status = found;
    return 1;
}

void* xmGetThreadStackPointer(ExecEnv* target) {
    TRACE_CALL(xmGetThreadStackPointer, target);
    QueueLock lock;
    return sysThreadStackPointer(target->hostThread());
}

int xmIsThreadRunning(ExecEnv* target) {
    TRACE_CALL(xmIsThreadRunning, target);
    QueueLock lock;
    return sysThreadIsRunning(target->hostThread());
}

int xmEnumerateThreads(ExecEnv*, SysThreadVisitor visitor, void* argument) {
    TRACE_CALL(xmEnumerateThreads);
    QueueLock lock;
    return sysThreadEnumerateOver(visitor, argument) == kSysOk;
}
