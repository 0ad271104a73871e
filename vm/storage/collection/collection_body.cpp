// What a collection does while the world is stopped: mark, forget the dead, sweep, compact, retune, shrink.
#include <iterator>
#include <utility>

#include "allocation/allocation.h"
#include "collector.h"
#include "compaction/compaction.h"
#include "concurrent/concurrent.h"
#include "heaps/free_lists.h"
#include "heaps/heaps.h"
#include "heaps/shared_memory.h"
#include "mark/mark.h"
#include "reset/reusable.h"
#include "tables/tables.h"

namespace st {
namespace {

constexpr uint32_t kRoomyMinFreeChunk = 8 * kKilobyte;

// The heap shrinks once several collections in a row have found it too large.
constexpr uint32_t kVotesToShrink = 2;
constexpr uint32_t kVotesToCompactFirst = 3;
constexpr uint32_t kMostVotes = 10;
constexpr uint32_t kCollectionsAfterExpansion = 3;

uint32_t shrinkVotes;

void beginBody(HeapKind kind) {
    collection.kind = kind;
    const uint32_t now = clockMillis();
    collection.times = {now, now, now, now, now};
    concurrent.cardScanMillis = concurrent.finalDirtyCards = 0;
    mainHeap.freeBeforeCollection = mainHeap.freeBytes;
    transientHeap.freeBeforeCollection = transientHeap.freeBytes;

    history.heapGrowthHistory[history.growthIndex] = std::exchange(history.netExpansion, 0);
    history.growthIndex = (history.growthIndex + 1) % std::size(history.heapGrowthHistory);
    if (!reset.tracingTransientRefs) retargetPinnedReserve();
}

// The debug build checks every structure at every collection, and stops at the first that finds a fault. It leaves
// out a machine that marks concurrently, whose pace its tests watch.
void checkStructures(ExecEnv* ee, CheckLevel level) {
    const bool checked = kCheckedBuild && stGlobal().concurrentLevel == 0;
    if (!checked && !tp::stStructureCheck.isOn()) return;
    [[maybe_unused]] const bool sound = stCheckStructures(ee, level);
    VM_ASSERT(sound);
}

// The marks of a concurrent cycle that has begun tracing are kept, and completed.
void discardOldMarks(ExecEnv* ee) {
    if (hasConcurrentMarks()) return;
    stClearMarkBits(ee);
    collection.markedBytes = 0;
    if (!isConcurrentMarkingOn()) return;
    setPhase(currentPhase(), CONCURRENT_IDLE);
    icClearFrBits(ee);
}

bool hasUntransferredPackets() { return concurrentState == CONCURRENT_FINAL && !conPacketsTransferred(); }

void markLiveObjects(ExecEnv* ee, HeapKind kind) {
    TRACE(stTraceMilestone, reset.tracingTransientRefs ? "****** Starting trace for trace for dirty ******"
                                                       : "****** Starting trace for GC ******");
    if (!reset.tracingTransientRefs) discardOldMarks(ee);
    if (isConcurrentMarkingOn()) concurrentGCStart(ee, kind);
    markAllocatorChunks();
    prepareAllocCaches();
    checkStructures(ee, CheckLevel::BeforeCollection);

    startParallelMark(ee);
    if (kind == HeapKind::Main && hasUntransferredPackets()) stFinalCardClean(ee, false);
    scanRoots(ee);
    collection.times.rootsEnd = clockMillis();
    markThreadLoop(ee, rootStack());
    if (hasUntransferredPackets()) stFinalCardClean(ee, true);
    markToCompletion(ee, Discovery::On);
    processReferences(ee);
    TRACE(stTraceMilestone, "****** Ending Trace ******");
    endParallelMark();
    collection.times.markEnd = clockMillis();
}

void stPostFreedObjects() {
    forEachAllocatedChunk(collection.rangeBase, collection.rangeLimit, [](ObjectHeader* header) {
        if (!isMarked(header)) jvmpiPostObjectFree(header->object());
    });
}

void forgetDeadObjects(ExecEnv* ee) {
    stProcessWeakGlobalRefs();
    if (!isSharedMode()) stCleanInternTable();
    if (vmOptions.classGCEnabled) stMarkUnloadableClasses(ee);
    stClearDeadLoaderCacheEntries(ee);
    jvm.lk.lkMonitorCacheGC(ee);
    if (jvmpiWants(JvmpiEvent::ObjectFree)) stPostFreedObjects();
    stPotRemoveDead();
}

}  // namespace

bool stSweepMainHeap(ExecEnv* ee, uint32_t request) {
    loa.reserveTouched = false;
    const bool satisfied = stParallelSweep(ee, request, HeapKind::Main);
    loa.usedBytes = loa.size - loa.freeBytes;
    loa.reserveUses = loa.reserveTouched ? loa.reserveUses + 1 : 0;
    return satisfied;
}

namespace {

// A reset's collection leaves the transient heap's memory where it is: the heap is laid out empty at the end, and the
// moved-out originals keep their forwarding words until then. Its dead objects lose their allocation bits all the
// same, since their fields may name main-heap chunks that this collection frees, and no conservative root, heap walk
// or later trace may take them for objects.
void forgetDeadTransientObjects() {
    const uint32_t end = bitWordIndex(transientHeap.limit);
    for (uint32_t index = bitWordIndex(transientHeap.base); index < end; index++) {
        allocBits.words[index] &= markBits.words[index];
    }
}

bool sweepHeaps(ExecEnv* ee, uint32_t request, HeapKind kind) {
    bool inTransientHeap = false;
    if (storage.resettable && reset.active) {
        forgetDeadTransientObjects();
    } else if (storage.resettable) {
        inTransientHeap = stParallelSweep(ee, kind == HeapKind::Transient ? request : 0, HeapKind::Transient);
    }
    const bool inMainHeap = stSweepMainHeap(ee, kind == HeapKind::Main ? request : 0);
    return kind == HeapKind::None || (kind == HeapKind::Main ? inMainHeap : inTransientHeap);
}

bool markAndSweep(ExecEnv* ee, uint32_t request, HeapKind kind) {
    markLiveObjects(ee, kind);
    if (isProfilerDumping()) stDumpProfilerHeap(ee);
    bool satisfied = false;
    if (!reset.tracingTransientRefs) {
        forgetDeadObjects(ee);
        satisfied = sweepHeaps(ee, request, kind);
    }
    collection.times.compactEnd = collection.times.sweepEnd = clockMillis();
    if (kind == HeapKind::Main) reset.promotionFailed = false;
    return satisfied;
}

bool compactFully(ExecEnv* ee, CompactionReason reason, uint32_t request) {
    collection.compactionReason = reason;
    const bool satisfied = stCompactHeap(ee, request, collection.kind);
    collection.times.compactEnd = clockMillis();
    return satisfied;
}

bool compactIfNeeded(ExecEnv* ee, uint32_t request, bool satisfied) {
    const CompactionReason reason = collection.compactionReason = decideOnCompaction(satisfied, request);
    if (reason == CompactionReason::IncrementalStep) {
        satisfied = icCompactSection(ee, request);
        collection.times.compactEnd = clockMillis();
        // With -Xpartialcompactgc every collection is a step. Unsized, the large object area would keep its share of
        // a full heap and hand it out a few hundred bytes a collection, and the program would never get its error.
        if (satisfied && collection.kind == HeapKind::Main) resizeLargeObjectArea();
        if (satisfied) return true;
        TRACE(stIncrementalStepFailed, request);
        return compactFully(ee, CompactionReason::RequestUnmet, request);
    }
    if (incremental.icActive) icClearFrBits(ee);
    if (reason != CompactionReason::None) return compactFully(ee, reason, request);
    if (collection.kind == HeapKind::Main) resizeLargeObjectArea();
    return satisfied;
}

// A fixed heap that is almost empty can do without its small gaps, and gets larger caches for it.
bool retuneMinFreeChunk(ExecEnv* ee, uint32_t request, bool satisfied) {
    const double freeShare = static_cast<double>(mainHeap.freeBytes) / mainHeap.totalBytes;
    uint32_t minimum = mainHeap.minFreeChunk;
    if (settings.initialHeapSize == settings.maxHeapSize && request != kExplicitRequest && freeShare > 0.9) {
        minimum = kRoomyMinFreeChunk;
    } else if (freeShare < 0.7) {
        minimum = kDefaultMinFreeChunk;
    }
    if (minimum == mainHeap.minFreeChunk) return satisfied;

    TRACE(stMinFreeChunkChanged, minimum);
    mainHeap.minFreeChunk = minimum;
    const bool relisted = stRebuildFreeLists(ee, request);
    return collection.kind == HeapKind::Main ? relisted : satisfied;
}

bool mayShrink(uint32_t request) {
    // A program that collects just before it needs much memory should not lose that memory.
    const bool wasNeeded =
        request == kExplicitRequest
        && mainHeap.freeBeforeCollection <= static_cast<uint32_t>(mainHeap.totalBytes * settings.minFreeRatio);
    return !stGcTimeIsHigh() && settings.maxFreeRatio < 1 && !wasNeeded
           && collection.count >= history.lastExpansion + kCollectionsAfterExpansion;
}

bool shouldCompactToShrink(uint32_t amount) {
    const FreeChunk* top = stLastFreeChunkAtTop();
    return shrinkVotes == kVotesToCompactFirst && !hasCompacted() && !vmOptions.noCompactGC && !isProfilerDumping()
           && !stGlobal().incrementalCompactionOn && top && top->size < amount / 10;
}

bool shrinkIfTooLarge(ExecEnv* ee, uint32_t request, bool satisfied) {
    const uint32_t amount = satisfied && mayShrink(request) ? stShrinkAmount() : 0;
    shrinkVotes = amount == 0 ? 0 : shrinkVotes < kMostVotes ? shrinkVotes + 1 : kVotesToShrink;
    if (shrinkVotes < kVotesToShrink) return satisfied;

    if (shouldCompactToShrink(amount)) satisfied = compactFully(ee, CompactionReason::AidShrinking, request);
    if (satisfied) stShrinkHeap(ee, amount, request);
    return satisfied;
}

void endConcurrentCycle(ExecEnv* ee, HeapKind kind) {
    if (kind == HeapKind::Main) {
        if (collection.inAllocationFailure) concurrent.totalCardScanMillis += concurrent.cardScanMillis;
        wpResetAll(ee);
    }
    concurrentRetune(ee, kind, true);
    if (concurrentState == CONCURRENT_FINAL) concurrentGCEnd(ee, kind);
}

}  // namespace

bool stMarkSweepCompact(ExecEnv* ee, uint32_t request, HeapKind kind) {
    TRACE_CALL(stMarkSweepCompact, request, kind);
    beginBody(kind);
    bool satisfied = !reset.mainHeapSwept && markAndSweep(ee, request, kind);
    satisfied = compactIfNeeded(ee, request, satisfied);
    satisfied = retuneMinFreeChunk(ee, request, satisfied);
    if (!reset.tracingTransientRefs) {
        satisfied = shrinkIfTooLarge(ee, request, satisfied);
        // When the reserve itself ran out, no other allocation is waiting for a chunk.
        stFillPinnedReserve(collection.compactionForbidden ? 0 : request);
    }
    if (isConcurrentMarkingOn()) endConcurrentCycle(ee, kind);

    incremental.icActive = incremental.icPending != 0;
    if (incremental.icActive) icNextSection();
    collection.kind = HeapKind::None;
    storeRelaxed(collection.endTime, sysGetMilliTicks());
    checkStructures(ee, CheckLevel::AfterCollection);
    return satisfied;
}

}  // namespace st
