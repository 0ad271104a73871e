// The two thread counts. The user threads keep the machine alive. The counted daemons, which exist only in a resettable
// machine, are those that run an application's code and so stand in the way of a reset.
#include <utility>

#include "execution_state.h"
#include "java_objects.h"

namespace {

// User threads that have left the count but are still on their way out, under the thread-queue monitor. The
// profiler hears of a thread's end last of all, and the machine's end must not cut its agent off.
int32_t endingUserThreads = 0;

}  // namespace

int xmAdjustUserThreadCount(ExecEnv*, int delta, bool notify) {
    TRACE_CALL(xmAdjustUserThreadCount, delta, notify);
    QueueLock lock;
    xmData.userThreadCount += delta;
    if (notify && xmData.userThreadCount <= 1) lock.notifyAll();
    return xmData.userThreadCount;
}

int xmAdjustDaemonThreadCount(ExecEnv*, int delta) {
    TRACE_CALL(xmAdjustDaemonThreadCount, delta);
    for (;;) {
        const int32_t count = loadRelaxed(xmData.countedDaemonCount);
        if (vhCompareAndSwap(&xmData.countedDaemonCount, count, count + delta)) return count + delta;
    }
}

void xmCountAsUser(ExecEnv* ee, ExecEnv* counted, bool notify) {
    counted->countedUser = 1;
    xmAdjustUserThreadCount(ee, 1, notify);
}

void xmCountAsDaemon(ExecEnv* ee, ExecEnv* counted) {
    counted->countedDaemon = 1;
    JavaThread::from(counted->threadObject)->counted = 1;
    xmAdjustDaemonThreadCount(ee, 1);
}

bool xmUncount(ExecEnv* ee, ExecEnv* counted) {
    if (std::exchange(counted->countedDaemon, 0)) xmAdjustDaemonThreadCount(ee, -1);
    const bool wasUser = std::exchange(counted->countedUser, 0) != 0;
    if (wasUser) xmAdjustUserThreadCount(ee, -1, false);
    return wasUser;
}

bool xmUncountEnding(ExecEnv* ee) {
    if (ee->countedUser) {
        QueueLock lock;
        endingUserThreads++;
    }
    return xmUncount(ee, ee);
}

void xmFinishEnding(ExecEnv*) {
    QueueLock lock;
    if (--endingUserThreads == 0) lock.notifyAll();
}

int xmLiveThreadCount(ExecEnv*) {
    TRACE_CALL(xmLiveThreadCount);
    return loadRelaxed(xmData.userThreadCount) + loadRelaxed(xmData.countedDaemonCount);
}

void xmWaitForUserThreads(ExecEnv*) {
    TRACE_CALL(xmWaitForUserThreads);
    QueueLock lock;
    while (xmData.userThreadCount > 1 || endingUserThreads > 0) lock.wait();
}
