// The background threads, "GC CON BK Helper %d". They run at the lowest priority, sleep between cycles and, while one
// runs, trace and clean cards in turns, so that what they do is taken off the allocating threads' tax. They never scan
// stacks, never hold the Heap lock, and are neither scanned nor stopped with the world: a collection keeps them out
// through the stop flag in `backgroundTracers`.
#include "core/print.h"

#include "collection/collector.h"
#include "collection/verbose.h"
#include "concurrent_trace.h"
#include "heaps/shared_memory.h"

namespace st {
namespace {

constexpr int32_t kCleaningTurn = 64 * kKilobyte;

enum class After { Pause, GoOn };

void cleanCards(ExecEnv* ee) {
    WorkPacketStack stack{};
    if (!wpInitWorkStack(ee, stack)) return;
    uint32_t cleaned = 0;
    if (conCleanCards(ee, stack, false, kCleaningTurn, cleaned)) {
        __atomic_fetch_add(&concurrent.cleanedByBackground, cleaned, __ATOMIC_SEQ_CST);
    }
    wpReleaseWorkStack(ee, &stack);
}

uint32_t traceInTurns(ExecEnv* ee, WorkPacketStack& stack) {
    uint32_t traced = 0;
    for (int32_t turn = 1; turn > 0 && isIn(kTracingPhases) && !isStopRequested();) {
        if (stack.input->isEmpty() && !wpRefreshInput(ee, stack)) break;
        const int32_t budget = loadRelaxed(concurrent.backgroundChunk);
        concurrent.fastTracing ? conTraceFast(ee, stack, budget, turn) : conTrace(ee, stack, budget, turn);
        __atomic_fetch_add(&concurrent.tracedByBackground, turn, __ATOMIC_SEQ_CST);
        traced += turn;
    }
    return traced;
}

bool mayExhaust() {
    return currentPhase() == CONCURRENT_CARD_CLEANING && loadAcquire(concurrent.cardCursor) == 0
           && loadAcquire(concurrent.cardPhase) == concurrent.finalCardPhase
           && loadAcquire(concurrent.stacksScanned) == ConcurrentMarker::kStacksDone;
}

// What is left to do when no packet holds work for this thread; `anywhere` when none holds any.
After withoutWork(ExecEnv* ee, bool anywhere) {
    const ConcurrentPhase phase = currentPhase();
    if (phase == CONCURRENT_TRACING) {
        if (anywhere || concurrent.measuredRate < 0.25 * concurrent.peakMeasuredRate) conAdvanceCardCleaning();
        return After::Pause;
    }
    if (phase == CONCURRENT_CARD_CLEANING && cardPassMayRun()) {
        cleanCards(ee);
        return After::GoOn;
    }
    if (anywhere && mayExhaust()) {
        if (changePhase(CONCURRENT_CARD_CLEANING, CONCURRENT_EXHAUSTED)) {
            if (verboseGC.on) concurrent.exhaustedBy = ConcurrentMarker::kExhaustedInBackground;
            return After::GoOn;
        }
    }
    return After::Pause;
}

// One turn; answers the bytes traced.
uint32_t takeTurn(ExecEnv* ee, After& after) {
    after = After::Pause;
    if (!joinTracers(concurrent.backgroundTracers)) return 0;
    WorkPacketStack stack{};
    uint32_t traced = 0;
    const int work = wpInitConsumerStack(ee, stack);
    if (work == 1) {
        traced = traceInTurns(ee, stack);
        wpReleaseWorkStack(ee, &stack);
        after = After::GoOn;
    } else {
        after = withoutWork(ee, work == -1);
    }
    leaveTracers(ee, concurrent.backgroundTracers);
    return traced;
}

void awaitCycle(ExecEnv* ee) {
    SystemLock lock(ee, concurrent.bkMonitor);
    waitOn(ee, concurrent.bkMonitor);
}

void conBKHelper(Object*) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    {
        // A collection reads the slots up to the count without a lock.
        SystemLock lock(ee, concurrent.concurrentLock);
        const int32_t index = concurrent.bkRegistered;
        concurrent.bk_threads[index] = ee->hostThread();
        storeRelease(concurrent.bkRegistered, index + 1);
    }
    for (;;) {
        awaitCycle(ee);
        const uint32_t activatedAfter = collection.count;
        const bool reports = verboseGC.on && tp::stConcurrentBackgroundSwitch.isOn();
        if (reports) stVerboseGCPrintf("<CONCURRENT GC BK thread %p  activated after GC(%u)>\n", ee, activatedAfter);
        uint32_t traced = 0;
        while (!isStopRequested() && isIn(kWorkingPhases)) {
            After after;
            traced += takeTurn(ee, after);
            if (after == After::Pause) pauseFor(ee, 1);
        }
        if (reports) {
            stVerboseGCPrintf("<CONCURRENT GC BK thread %p (started after GC(%u)) traced  %u>\n", ee, activatedAfter,
                              traced);
        }
    }
}

}  // namespace

void initConBKHelpers(ExecEnv* ee) {
    TRACE_CALL(initConBKHelpers);
    const int32_t count = isConcurrentMarkingOn() ? stGlobal().concurrentBackgroundThreads : 0;
    if (count < 1) return;
    concurrent.bkMonitor = newMonitorOrPanic("JVMST056: Cannot allocate memory in initConBKHelpers(1)");
    for (int32_t number = 1; number <= count; number++) {
        char name[32];
        jio_snprintf(name, sizeof(name), "GC CON BK Helper %d", number);
        if (!jvm.xm.xmAllocThreadObject(ee, name, kMinimumThreadPriority, jvm.xm.xmGetNativeStackSize(ee), conBKHelper,
                                        kServiceThreadFlags)) {
            jvm.xm.xmPanic(nullptr, kPanicFatal, "JVMST014: Cannot allocate memory in initConBKHelpers(3)");
        }
    }
}

}  // namespace st
