// The end of a thread.
#include "classes/object_class.h"
#include "diagnostics/tool_events.h"
#include "execution_state.h"
#include "java_objects.h"

namespace {

// A thread whose constructor failed has no group, and Java code has never heard of it.
bool isInGroup(const JavaThread* thread) { return thread && thread->group; }

void reportUncaughtException(ExecEnv* ee, JavaThread* thread) {
    if (!ee->exceptionPending || !isInGroup(thread)) return;
    Object* uncaught = ee->pendingException;
    ee->exceptionPending = 0;
    eeTakeException(ee, uncaught);
    jvm.xe.xeRunDynamicMethod(ee, thread->group, "uncaughtException", "(Ljava/lang/Thread;Ljava/lang/Throwable;)V",
                              thread, uncaught);
    // Printing needs memory too; the user must at least learn what was thrown.
    if (ee->exceptionPending && plainClassOf(ee->pendingException) == jvm.cl.classes.outOfMemoryError) {
        jio_fprintf(stderr, "Uncaught %s; no memory is left to say more\n", plainClassOf(uncaught)->name);
    }
}

void takeLeaveOfJava(ExecEnv* ee, JavaThread* thread) {
    if (isInGroup(thread)) jvmdiSetThreadSingleStep(thread, false);
    if (vmOptions.debugMode) jvmdiPostThreadEnd(ee, thread);
    if (isInGroup(thread)) {
        ee->exceptionPending = 0;
        jvm.xe.xeRunDynamicMethod(ee, thread, "__KyxThread_exit", "()V");
    }
    if (jvmmiWants(JvmmiEventKind::ThreadStop)) jvmmiPostThreadStop(ee);
}

void unlink(JavaThread* thread) {
    QueueLock lock;
    thread->link.set(nullptr);
}

// Wakes those that join the thread, and whoever waits for the last user thread.
void announceEnd(ExecEnv* ee, JavaThread* thread, bool wasUser) {
    if (thread) {
        unlink(thread);
        ObjectLock lock(ee, thread);
        jvm.lk.lkMonitorNotifyAll(ee, thread);
    }
    if (wasUser) xmAdjustUserThreadCount(ee, 0, true);
}

}  // namespace

int xmThreadExit(ExecEnv* ee) {
    TRACE_ENTRY(xmThreadExit, ee);
    JavaThread* thread = JavaThread::from(ee->threadObject);

    // No stop may cut the thread's last duties short.
    xmBeginDeferral(ee);
    reportUncaughtException(ee, thread);
    const bool wasUser = xmUncountEnding(ee);
    takeLeaveOfJava(ee, thread);
    xmDeferAsyncRequests(ee, 1);

    // The profiler hears of the end once the thread is gone for Java code: those that join it may go on first.
    announceEnd(ee, thread, wasUser);
    if (jvmpiWants(JvmpiEvent::ThreadEnd)) jvmpiPostThreadEnd(thread);
    if (wasUser) xmFinishEnding(ee);
    jvm.xe.xeNotifyThreadEnd();
    TRACE_EXIT(xmThreadExit);
    eeDetach(ee);
    return 1;
}

void xmWithdrawThread(ExecEnv* ee, ExecEnv* withdrawn) {
    JavaThread* thread = JavaThread::from(withdrawn->threadObject);
    withdrawn->threadObject = nullptr;
    announceEnd(ee, thread, xmUncount(ee, withdrawn));
}
