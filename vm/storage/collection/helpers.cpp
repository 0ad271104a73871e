// The pool of GC helper threads. Each sleeps on a monitor of its own, so that a dispatch wakes exactly the active ones,
// and reports back through `gcHelperReady`. The pool only grows; helpers beyond the target stay asleep.
//
// `gcHelperMonitor` guards the counts and the list, and is taken before a helper's own monitor. Whoever changes
// `gcHelperTarget`, or the tables that are sized by it, holds the Heap lock too. A collection that starts while the
// count differs from the target holds the monitor throughout, so that the pool cannot become active under it.
#include "helpers.h"

#include "core/print.h"

#include "collector.h"
#include "compaction/compaction.h"
#include "concurrent/concurrent.h"
#include "heaps/shared_memory.h"
#include "mark/mark.h"

namespace st {
namespace {

struct GcHelperRecord {
    sys_mon_t* requestMonitor;
    GcHelperRecord* next;
    uint32_t index;
};

GcHelperRecord* gcHelperList;  // the highest index first
HelperTask gcHelperTask;
uint32_t gcHelperStarted;
uint32_t gcHelperReady;     // helpers that have gone back to sleep since the last dispatch
uint32_t gcHelperExpected;  // what that number will come to
bool poolTerminated;

sys_mon_t* gcHelperReconfigMonitor;  // null without the reconfiguration thread
bool gcHelperReconfigThread;         // it was made, so changes of the processor count are followed
bool reconfigurationWanted;

void gcHelperExit(ExecEnv*, uint32_t) {}

void startDaemon(ExecEnv* ee, const char* name, XmThreadBody body, uint32_t flags, const char* failure) {
    if (!jvm.xm.xmAllocThreadObject(ee, name, kNormalThreadPriority, jvm.xm.xmGetNativeStackSize(ee), body, flags)) {
        panicNoMemory(failure);
    }
}

void activateIfComplete() {
    if (!poolTerminated && gcHelperStarted == gcHelperCeiling && gcHelperTarget <= gcHelperCeiling) {
        gcHelperCount = gcHelperTarget;
    }
}

const GcHelperRecord& registerHelper(ExecEnv* ee) {
    SystemLock lock(ee, gcHelperMonitor);
    const uint32_t index = gcHelperStarted++;
    const GcHelperRecord* record = gcHelperList;
    while (record && record->index != index) record = record->next;
    if (!record) jvm.xm.xmPanic(ee, kPanicFatal, "gcHelper() cannot find request monitor for helper %d", index + 1);
    activateIfComplete();
    return *record;
}

// The helper holds its own monitor before anyone can see it counted as ready, so it cannot miss its notification.
HelperTask awaitTask(ExecEnv* ee, sys_mon_t* requestMonitor) {
    {
        SystemLock lock(ee, gcHelperMonitor);
        if (++gcHelperReady == gcHelperExpected) sysMonitorNotify(ee->hostThread(), gcHelperMonitor);
        lkEnterSystemMonitor(ee, requestMonitor);
    }
    waitOn(ee, requestMonitor);
    lkExitSystemMonitor(ee, requestMonitor);
    return gcHelperTask;
}

// The end of a thread runs Java code, and daemons may still be collecting.
void becomeOrdinaryThread(ExecEnv* ee) {
    HeapLock lock(ee);
    ee->creationFlags &= ~kServiceThreadFlags;
    vhThreadSet(ee->hostThread(), false);
}

void gcHelper(Object*) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    const GcHelperRecord& record = registerHelper(ee);
    for (HelperTask task; (task = awaitTask(ee, record.requestMonitor)) != gcHelperExit;) task(ee, record.index);
    becomeOrdinaryThread(ee);
    jvm.xe.xeJitThreadStart(ee);
}

// Making a thread runs Java code, so no lock of the collector may be held.
void gcHelpersAdd(ExecEnv* ee, uint32_t first, uint32_t end) {
    TRACE_CALL(gcHelpersAdd, end - first);
    for (uint32_t index = first; index < end; index++) {
        auto* record = allocateOrPanic<GcHelperRecord>(1, "JVMST057: Cannot allocate memory in gcHelpersAdd(0)");
        sys_mon_t* monitor = newMonitorOrPanic("JVMST057: Cannot allocate memory in gcHelpersAdd(1)");
        {
            SystemLock lock(ee, gcHelperMonitor);
            *record = {monitor, gcHelperList, index};
            gcHelperList = record;
            gcHelperExpected++;
        }
        char name[32];
        jio_snprintf(name, sizeof(name), "GC Helper %u", index + 1);
        startDaemon(ee, name, gcHelper, kServiceThreadFlags, "JVMST058: Cannot allocate memory in gcHelpersAdd(2)");
    }
}

// Answers the ceiling as it was.
uint32_t fitTablesToTarget(ExecEnv* ee) {
    HeapLock heapLock(ee);
    SystemLock lock(ee, gcHelperMonitor);
    const uint32_t oldCeiling = gcHelperCeiling;
    if (gcHelperTarget > gcHelperCeiling) {
        gcHelperCeiling = gcHelperTarget;
        allocateMarkStacks();
        initParallelSweep();
    }
    if (stGlobal().incrementalCompactionOn) initializeIncrementalCompaction();
    activateIfComplete();
    return oldCeiling;
}

void gcHelperReconfigure(Object*) {
    for (ExecEnv* ee = eeGetCurrentExecEnv();;) {
        {
            SystemLock lock(ee, gcHelperReconfigMonitor);
            while (!reconfigurationWanted) waitOn(ee, gcHelperReconfigMonitor);
            reconfigurationWanted = false;
        }
        const uint32_t oldCeiling = fitTablesToTarget(ee);
        gcHelpersAdd(ee, oldCeiling, gcHelperCeiling);
    }
}

uint32_t initialHelperTarget() {
    if (vmOptions.gcThreads > 0) return vmOptions.gcThreads - 1;
    return storage.resettable || isSharedMode() ? 0 : largerOf(gcProcessorCount, 1u) - 1;
}

}  // namespace

void initGcHelpers(ExecEnv* ee) {
    TRACE_CALL(initGcHelpers);
    gcHelperCeiling = gcHelperTarget = initialHelperTarget();
    gcHelperMonitor = newMonitorOrPanic("JVMST013: Cannot allocate memory in initGcHelpers(1)");
    concurrent.workPacketMonitor = newMonitorOrPanic("JVMST013: Cannot allocate memory in initGcHelpers(2)");
    gcHelpersAdd(ee, 0, gcHelperTarget);

    if (vmOptions.gcThreads > 0 || !vhGetSystemInfo()->trackProcessors) return;
    gcHelperReconfigMonitor = newMonitorOrPanic("JVMST013: Cannot allocate memory in initGcHelpers(3)");
    startDaemon(ee, "GC Helper Reconfiguration Thread", gcHelperReconfigure, 0,
                "JVMST058: Cannot allocate memory in initGcHelpers(4)");
    gcHelperReconfigThread = true;
}

void waitForHelpers(ExecEnv* ee) {
    if (gcHelperCount == 0) return;
    SystemLock lock(ee, gcHelperMonitor);
    while (gcHelperReady < gcHelperExpected) waitOn(ee, gcHelperMonitor);
}

void gcHelpersDispatch(ExecEnv* ee, HelperTask task) {
    TRACE_CALL(gcHelpersDispatch, gcHelperCount);
    if (gcHelperCount == 0) return;
    {
        SystemLock lock(ee, gcHelperMonitor);
        waitForHelpers(ee);
        gcHelperReady = 0;
        gcHelperExpected = gcHelperCount;
        gcHelperTask = task;
    }
    for (const GcHelperRecord* record = gcHelperList; record; record = record->next) {
        if (record->index >= gcHelperCount) continue;
        SystemLock lock(ee, record->requestMonitor);
        sysMonitorNotifyAll(ee->hostThread(), record->requestMonitor);
    }
}

void stTerminateGcHelpers(ExecEnv* ee) {
    if (!gcHelperMonitor) return;
    {
        SystemLock lock(ee, gcHelperMonitor);
        poolTerminated = true;
    }
    gcHelpersDispatch(ee, gcHelperExit);
    gcHelperCount = 0;
}

void gcCheckProcessorCount(ExecEnv* ee) {
    if (!gcHelperReconfigThread) return;
    HeapLock heapLock(ee);
    const uint32_t processors = vhGetSystemInfo()->activeProcessors;
    if (processors == gcProcessorCount) return;
    gcProcessorCount = processors;
    {
        SystemLock lock(ee, gcHelperMonitor);
        gcHelperCount = 0;
        gcHelperTarget = largerOf(processors, 2u) - 1;
    }
    SystemLock lock(ee, gcHelperReconfigMonitor);
    reconfigurationWanted = true;
    sysMonitorNotify(ee->hostThread(), gcHelperReconfigMonitor);
}

}  // namespace st
