// The exports behind Thread, and raw monitors.
//
// A Thread is new (no link, not started), alive (linked to its ExecEnv) or ended (no link, started). Requests to one
// that is not alive are dropped.
#include "core/export_support.h"
#include "diagnostics/tool_events.h"

namespace {

// Runs on the new thread as its entry point, handed over by start. It therefore asks for the
// current ExecEnv instead of using that of the thread which called start.
void ciJavaThreadRun(Object* thread) {
    jvm.xe.xeRunDynamicMethod(eeGetCurrentExecEnv(), thread, jvm.cl.names.run, jvm.cl.names.returnsVoid);
}

// Either the thread is created or an exception is left pending; there is no return value, so
// callers learn of a failure only from the exception.
void start(ExecEnv* ee, JavaThread* thread) {
    // A stack size of 0 in the Thread means that none was asked for, and the machine's default is
    // taken.
    uint32_t stackSize = thread->stackSize != 0 ? thread->stackSize : jvm.xm.xmGetNativeStackSize(ee);
    // The agent is asked before anything is created, so a refusal leaves nothing to undo.
    if (jvmmiWants(JvmmiEventKind::ThreadCreationRequested) && !jvmmiPostThreadCreationRequested(ee)) {
        raiseException(ee, "java/lang/SecurityException", "Thread creation refused by JVMMI agent.");
        return;
    }
    // Only the answer 1 means success.
    if (jvm.xm.xmCreateThread(ee, thread, stackSize, thread->priority, ciJavaThreadRun, 0) == 1) return;
    raiseOutOfMemory(ee,
                     "JVMCI015:OutOfMemoryError, cannot create anymore threads due to memory or resource constraints");
    // Until the creation of the machine has returned, a thread that cannot be made ends the
    // process instead of leaving an exception to the caller.
    if (!jniHasCreateReturned()) xmPanic(ee, kPanicOutOfMemory, "JVMCI034: Cannot allocate memory during JVM initialization");
}

// Hands the thread's ExecEnv to `request` under the thread-queue monitor, which keeps the thread from ending.
template <typename Request>
void ifAlive(JNIEnv* env, jobject reference, Request request) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    JavaThread* thread = JavaThread::from(requireObject(ee, reference));
    if (!thread) return;
    // The link is read only after the monitor is entered. Read earlier, it could name an ExecEnv
    // whose thread ends before `request` runs.
    lkEnterSystemMonitor(ee, systemMonitors.threadQueue);
    if (ExecEnv* target = thread->link.get()) request(target);
    // A thread that has suspended itself may have given the monitor up.
    if (sysMonitorEntered(ee->hostThread(), systemMonitors.threadQueue)) {
        lkExitSystemMonitor(ee, systemMonitors.threadQueue);
    }
}

// Such a thread gets its stops and interrupts when it leaves the outermost region.
bool defersRequests(const ExecEnv* thread) { return thread->asyncDeferral.depth != 0; }

}  // namespace

void JVM_StartThread(JNIEnv* env, jobject reference) {
    TRACE_CALL(JVM_StartThread, reference);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    JavaThread* thread = JavaThread::from(requireObject(ee, reference));
    if (!thread) return;
    // A link means alive, which raises. Without a link, `started` tells a new thread from an ended
    // one, and starting an ended one does nothing.
    if (thread->link.get()) {
        raiseException(ee, "java/lang/IllegalThreadStateException");
    } else if (!thread->started) {
        start(ee, thread);
    }
}

void JVM_StopThread(JNIEnv* env, jobject thread, jobject throwable) {
    TRACE_CALL(JVM_StopThread, thread, throwable);
    // The throwable is checked before the thread, so a null one is reported even if the thread has
    // ended.
    Object* stop = requireObject(eeGetFromJNIEnv(env), throwable);
    if (!stop) return;
    ifAlive(env, thread, [&](ExecEnv* target) {
        if (defersRequests(target)) {
            // There is one slot: a second stop that arrives before the thread leaves its region
            // replaces the first.
            target->deferredStop = stop;
        } else if (target->attached) {
            jvm.xm.xmStopThread(target, stop);
        }
    });
}

void JVM_Interrupt(JNIEnv* env, jobject thread) {
    TRACE_CALL(JVM_Interrupt, thread);
    // A thread that is not attached yet is in its region of creation, which defers only its stops.
    ifAlive(env, thread, [](ExecEnv* target) {
        // With a nonzero depth but `attached` still unset, the interrupt goes straight to
        // xmInterruptThread. Testing the depth alone would defer it as well.
        if (defersRequests(target) && loadAcquire(target->attached)) {
            target->asyncDeferral.interruptDeferred = true;
        } else {
            jvm.xm.xmInterruptThread(target);
        }
    });
}

jboolean JVM_IsInterrupted(JNIEnv* env, jobject thread, jboolean clear) {
    TRACE_FUNCTION(JVM_IsInterrupted, thread, clear);
    // This stays the answer for a thread that is not alive, and also for a null reference, where
    // an exception is pending besides.
    bool interrupted = false;
    ifAlive(env, thread, [&](ExecEnv* target) { interrupted = jvm.xm.xmIsInterrupted(target, clear); });
    return traced(interrupted);
}

// Looks at the link without the thread-queue monitor, so the answer is a snapshot: the thread may
// end right after it.
jboolean JVM_IsThreadAlive(JNIEnv* env, jobject reference) {
    TRACE_FUNCTION(JVM_IsThreadAlive, reference);
    JavaThread* thread = JavaThread::from(requireObject(eeGetFromJNIEnv(env), reference));
    return traced(thread && thread->link.get());
}

void JVM_SuspendThread(JNIEnv* env, jobject thread) {
    TRACE_CALL(JVM_SuspendThread, thread);
    // The target may be the calling thread itself, which is the case ifAlive provides for when it
    // tests the monitor afterwards.
    ifAlive(env, thread, jvm.xm.xmSuspendThread);
}

void JVM_ResumeThread(JNIEnv* env, jobject thread) {
    TRACE_CALL(JVM_ResumeThread, thread);
    ifAlive(env, thread, jvm.xm.xmResumeThread);
}

// Has no effect on a new thread, but start reads the priority from the Thread object when the
// thread is created.
void JVM_SetThreadPriority(JNIEnv* env, jobject thread, jint priority) {
    TRACE_CALL(JVM_SetThreadPriority, thread, priority);
    ifAlive(env, thread, [&](ExecEnv* target) { jvm.xm.xmSetThreadPriority(target, priority); });
}

void JVM_Yield(JNIEnv* env, jclass) {
    TRACE_CALL(JVM_Yield);
    jvm.xm.xmYield(eeGetFromJNIEnv(env));
}

void JVM_Sleep(JNIEnv* env, jclass, jlong millis) {
    TRACE_CALL(JVM_Sleep, millis);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (millis < 0) {
        raiseIllegalArgument(ee, "timeout value is negative");
        return;
    }
    // The events carry a null object, since a sleep waits on no monitor. Each of the two is tested
    // for on its own, so a tool may receive one without the other.
    if (jvmpiWants(JvmpiEvent::MonitorWait)) jvmpiPostMonitorWait(ee, nullptr, millis);
    int64_t start = sysTimeMillis();
    wipeDeadStack();
    jvm.xm.xmSleep(ee, millis);
    // Reports the time really slept: a sleep of 100 ms that is broken off after 30 reports about
    // 30. It is posted however the sleep ended.
    if (jvmpiWants(JvmpiEvent::MonitorWaited)) jvmpiPostMonitorWaited(ee, nullptr, sysTimeMillis() - start);
}

jobject JVM_CurrentThread(JNIEnv* env, jclass) {
    TRACE_FUNCTION(JVM_CurrentThread);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(newLocalRef(ee, ee->threadObject));
}

// The reference is passed on as it is, without ifAlive, so the check of the thread and of its
// state is left to xeCountStackFrames.
jint JVM_CountStackFrames(JNIEnv* env, jobject thread) {
    TRACE_FUNCTION(JVM_CountStackFrames, thread);
    return traced(jvm.xe.xeCountStackFrames(eeGetFromJNIEnv(env), thread));
}

void* JVM_GetThreadInterruptEvent() {
    TRACE_FUNCTION(JVM_GetThreadInterruptEvent);
    return traced(sysThreadInterruptEvent());
}

// The size is asked for at run time. A failed allocation answers null and raises no exception, and
// the caller owns the monitor until JVM_RawMonitorDestroy.
void* JVM_RawMonitorCreate() {
    TRACE_FUNCTION(JVM_RawMonitorCreate);
    auto* monitor = static_cast<sys_mon_t*>(sysMalloc(sysMonitorSizeof()));
    if (monitor) sysMonitorInit(monitor);
    return traced(monitor);
}

void JVM_RawMonitorDestroy(void* rawMonitor) {
    TRACE_CALL(JVM_RawMonitorDestroy, rawMonitor);
    auto* monitor = static_cast<sys_mon_t*>(rawMonitor);
    // The monitor is unregistered first, while its memory is still valid, then destroyed, and
    // freed last.
    jvm.lk.lkUnregisterMonitor(eeGetCurrentExecEnv(), monitor);
    sysMonitorDestroy(monitor);
    sysFree(monitor);
}

jint JVM_RawMonitorEnter(void* monitor) {
    TRACE_FUNCTION(JVM_RawMonitorEnter, monitor);
    ExecEnv* ee = eeGetCurrentExecEnv();
    // A thread without an ExecEnv cannot own a monitor and gets an error code; JVM_RawMonitorExit
    // does nothing for such a thread, so the pair stays balanced.
    return traced(ee ? sysMonitorEnter(ee->hostThread(), static_cast<sys_mon_t*>(monitor)) : kSysError);
}

void JVM_RawMonitorExit(void* monitor) {
    TRACE_CALL(JVM_RawMonitorExit, monitor);
    if (ExecEnv* ee = eeGetCurrentExecEnv()) sysMonitorExit(ee->hostThread(), static_cast<sys_mon_t*>(monitor));
}
