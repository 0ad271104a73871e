// One stop-the-world collection, seen from outside: the locks, the stopped world, and who is told about it.
#include "collector.h"
#include "compaction/compaction.h"
#include "concurrent/concurrent.h"
#include "heaps/heaps.h"
#include "mark/mark.h"
#include "reset/reusable.h"
#include "tables/tables.h"
#include "verbose.h"

namespace st {
namespace {

// Everybody waits for the collecting thread, so it runs at no less than the normal priority.
class [[nodiscard]] CollectorPriority : NonCopyable {
public:
    // The thread's own priority is saved before settle() changes it, because later changes are
    // computed from it and the destructor restores it.
    explicit CollectorPriority(ExecEnv* ee) : ee_(ee), own_(ee->priority) { settle(); }
    ~CollectorPriority() { set(own_); }

    // For stopping and restarting the other threads.
    void boost() {
        if (vmOptions.boostGCThreadPriority) set(kMaximumThreadPriority);
    }
    // A thread below normal is raised to normal, and one above normal keeps its own priority, so a
    // collection never slows down an urgent thread.
    void settle() { set(largerOf(own_, kNormalThreadPriority)); }

private:
    void set(int priority) {
        // A thread whose own priority lies below the minimum is left alone throughout, by boost()
        // and the destructor too.
        if (priority != ee_->priority && own_ >= kMinimumThreadPriority) jvm.xm.xmSetThreadPriority(ee_, priority);
    }

    ExecEnv* const ee_;
    const int own_;
};

// While a profiler times monitors, the pause must not count as time for which they were held.
class PauseCompensation {
public:
    // A start of 0 means that nobody is timing monitors, which spares the clock reading and makes
    // apply() return at once.
    PauseCompensation() : start_(jvmpiWants(JvmpiExtEvent::MonitorTiming) ? sysHighResolutionTime() : 0) {}

    void apply(ExecEnv* ee) const {
        int64_t pause = start_ != 0 ? sysHighResolutionTime() - start_ : 0;
        if (pause <= 0) return;
        // Two walks are needed, one over the registered monitors and one over those that belong to
        // objects.
        jvm.lk.lkForEachRegisteredMonitor(
            ee, [](sys_mon_t* monitor, const char*, void* length) { stAdjustMonitorWait(monitor, length); }, &pause);
        jvm.lk.lkForEachMonitor(
            ee, [](sys_mon_t* monitor, Object**, int32_t, void* length) { stAdjustMonitorWait(monitor, length); },
            &pause);
    }

private:
    static void stAdjustMonitorWait(sys_mon_t* monitor, const void* pause) {
        if (sysMonitorInUse(monitor)) sysMonitorDiscountPause(monitor, *static_cast<const int64_t*>(pause));
    }

    const int64_t start_;
};

// Spills the registers in which callers may keep references, so that the scan of this thread's stack finds them.
[[gnu::noinline]] bool stMarkSweepCompactWithRegisters(ExecEnv* ee, uint32_t request, HeapKind kind) {
    __builtin_unwind_init();
    const bool satisfied = stMarkSweepCompact(ee, request, kind);
    compilerBarrier();  // not a tail call, which would give the frame up
    return satisfied;
}

// Both times stay 0 when a reset had stopped the world beforehand.
struct Outcome {
    bool satisfied;
    uint32_t stopMillis;
    uint32_t startMillis;
};

Outcome collectInStoppedWorld(ExecEnv* ee, uint32_t request, HeapKind kind, CollectorPriority& priority) {
    // Constructed before the world stops, so the wait for the other threads to suspend counts as
    // part of the pause.
    const PauseCompensation compensation;
    if (jvmpiWants(JvmpiEvent::GCStart)) jvmpiPostGCStart();
    Outcome outcome{};
    const bool stopsWorld = !reset.active;  // a reset has stopped it already

    if (stopsWorld) {
        priority.boost();
        const uint32_t before = clockMillis();
        if (!stopTheWorld(ee)) jvm.xm.xmPanic(ee, kPanicFatal, "JVMST085: Cannot suspend threads in gc0");
        outcome.stopMillis = clockMillis() - before;
        // Marking and sweeping run at the settled priority; only the stop and the restart are
        // boosted.
        priority.settle();
    }
    outcome.satisfied = stMarkSweepCompactWithRegisters(ee, request, kind);
    // Must come before the restart, while no other thread can enter or leave a monitor whose times
    // are being adjusted.
    compensation.apply(ee);
    if (stopsWorld) {
        const uint32_t before = clockMillis();
        // No settle() follows, so the boost lasts until gc0 returns and its CollectorPriority is
        // destroyed.
        priority.boost();
        jvm.xm.xmResumeAll(ee);
        // Returns to the host the pin entries that stPotRemoveDead found dead but could not keep
        // as spares. The time this takes is reported as part of the restart.
        stPotFreeDeferred();
        outcome.startMillis = clockMillis() - before;
    }
    return outcome;
}

// Counts by walking the main heap, so objects in the transient heap are not included.
void postFinishToProfiler() {
    uint32_t objects = 0;
    forEachAllocatedChunk(mainHeap.base, mainHeap.limit, [&](ObjectHeader*) { objects++; });
    jvmpiPostGCFinish(objects, mainHeap.totalBytes - mainHeap.freeBytes, mainHeap.totalBytes);
}

void postCompaction(ExecEnv* ee) {
    const auto reason = static_cast<int>(collection.compactionReason);
    if (collection.compactionReason == CompactionReason::IncrementalStep) {
        jvmmiPostGCCompact(ee, reason, static_cast<int>(incremental.icReason), incremental.icCompactions);
    } else {
        // The -1 stands for "no incremental reason", and the count is then that of
        // history.compactions rather than of the incremental steps.
        jvmmiPostGCCompact(ee, reason, -1, history.compactions);
    }
}

void printHeapBefore(ExecEnv* ee, uint32_t request) {
    if (!tp::stHeapPrintSwitch.isOn()) return;
    TRACE(stHeapBeforeCollection, collection.count, request);
    if (tp::stThreadNameSwitch.isOn()) jvm.xm.xmPrintThreadName(ee);
    stDebugPrintHeap();
}

void printHeapAfter() {
    if (!tp::stHeapPrintSwitch.isOn()) return;
    TRACE(stHeapAfterCollection, collection.count);
    stDebugPrintHeap();
}

bool collectUnderLocks(ExecEnv* ee, uint32_t request, HeapKind kind, CollectorPriority& priority) {
    // A reset holds the locks already, except while it runs the application's finalizers.
    const bool takesLocks = !reset.active || reset.runningAppFinalizers;
    if (takesLocks) stLockWorldForGC(ee);
    const Outcome outcome = collectInStoppedWorld(ee, request, kind, priority);
    if (isConcurrentMarkingOn()) releaseConcurrentTracers();
    // The other threads may be running again here, but the world's locks are still held if this
    // function took them. A trace for transient references skips this, since it also skipped
    // forgetDeadObjects, which picks the classes to unload.
    if (!reset.tracingTransientRefs) stUnloadClasses(ee);
    if (jvmpiWants(JvmpiEvent::GCFinish)) postFinishToProfiler();
    stVerboseGCCycle(kind, outcome.stopMillis, outcome.startMillis);
    wakeReferenceHandler(ee);
    if (takesLocks) stUnlockWorldForGC(ee);
    return outcome.satisfied;
}

}  // namespace

bool gc0(ExecEnv* ee, uint32_t request, bool clearSoftReferences, HeapKind kind) {
    TRACE_CALL(gc0, request, clearSoftReferences, kind);
    CollectorPriority priority(ee);
    collection.active = true;
    collection.clearAllSoftRefs = clearSoftReferences;
    references.softRefsKept = 0;
    reset.collectedSinceReset = true;
    // Must precede the collection, because hasCompacted() compares this number with that of the
    // last compaction: once it goes from 7 to 8, a compaction recorded under 7 no longer counts as
    // current. A trace for transient references sweeps nothing and gets no number of its own.
    if (!reset.tracingTransientRefs) collection.count++;
    stSetCurrentHeapRange(kind);
    printHeapBefore(ee, request);
    // The tracers are halted before the world's locks are taken, and collectUnderLocks releases
    // them once the world has been restarted.
    if (isConcurrentMarkingOn()) stopConcurrentTracers(ee);
    noteCollectionStart();

    const bool satisfied = collectUnderLocks(ee, request, kind, priority);

    printHeapAfter();
    if (kind == HeapKind::Main) history.lastMainHeapCollection = collection.count;
    // While a concurrent cycle is beyond idle, the range chosen for this collection stays in
    // force.
    if (concurrentState <= CONCURRENT_IDLE) stSetCurrentHeapRange(HeapKind::Main);
    if (hasCompacted() && jvmmiWants(JvmmiEventKind::GCCompact)) postCompaction(ee);
    collection.active = false;
    return satisfied;
}

}  // namespace st
