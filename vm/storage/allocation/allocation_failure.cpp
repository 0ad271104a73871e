// What happens when the free list cannot serve an allocation. The measures escalate: use the large object area,
// collect, expand, collect without sparing soft references, take room from the transient heap, give up.
#include "core/print.h"

#include "collection/collector.h"
#include "collection/verbose.h"
#include "concurrent/concurrent.h"
#include "heaps/free_lists.h"
#include "heaps/heaps.h"
#include "mark/mark.h"
#include "reset/reusable.h"

namespace st {
namespace {

constexpr double kComfortableFreeShare = 0.12;
constexpr uint32_t kCollectionsBeforeLoaTuning = 4;

// A program that is left with less than this, or with little for several collections in a row, would spend its time
// collecting. It gets an OutOfMemoryError although its request might fit.
constexpr uint32_t kFewestFreeBytes = 32 * kKilobyte;
constexpr uint32_t kMostShortCollections = 3;

uint32_t shortCollections;

bool hasComfortableRoom() { return mainHeap.freeBytes >= kComfortableFreeShare * mainHeap.totalBytes; }

bool hasSomeRoom() {
    const auto share = static_cast<uint32_t>(0.04 * mainHeap.totalBytes);
    return mainHeap.freeBytes >= smallerOf(largerOf(share, 128 * kKilobyte), 4 * kMegabyte);
}

// The area serves large requests, and small ones too if the heap failed them with much of its space still free.
bool shouldTryLoa(uint32_t request) {
    const bool worthIt = (request >= kLargeRequest && !vmOptions.noLOA) || mainHeap.freeBytes > loa.freeMark;
    return worthIt && (request > kLargeRequest || !isLoaRatioGiven());
}

bool takeFromLoa(uint32_t request) {
    FreeChunk* chunk = stAllocFromLargeObjectArea(largerOf(request, mainHeap.minFreeChunk));
    if (!chunk) return false;
    stPushFreeChunk(chunk);
    allocationStatistics.loaAllocations++;
    return true;
}

class AllocationFailure : NonCopyable {
public:
    AllocationFailure(ExecEnv* ee, uint32_t request, HeapKind kind, bool final)
        : ee_(ee),
          request_(request),
          final_(final),
          forPinnedReserve_(kind == HeapKind::PinnedReserve),
          isExhaustion_(concurrentState == CONCURRENT_EXHAUSTED) {
        collection.inAllocationFailure = true;
        collection.compactionForbidden = forPinnedReserve_;
    }

    ~AllocationFailure() { collection.inAllocationFailure = collection.compactionForbidden = false; }

    [[gnu::noinline]] bool manage() {
        FailureAction action = FailureAction::CollectForLargeRequest;
        if (forPinnedReserve_) {
            action = FailureAction::CollectWithoutCompaction;
        } else if (loa.size != 0 && !isExhaustion_) {
            if (!shouldTryLoa(request_)) {
                action = FailureAction::Collect;
            } else if (takeFromLoa(request_)) {
                return true;
            }
        }
        if (!collection.possible) return !forPinnedReserve_ && stExpandHeap(ee_, request_, false, false);

        const bool expandsFirst = storage.resettable && !forPinnedReserve_ && mainHeap.limit < space.growthBoundary;
        begin(expandsFirst ? FailureAction::Expand : action);
        const bool satisfied =
            (expandsFirst && expandInsteadOf(action)) || (!reset.promoting && collectAndEscalate(action));
        finish();
        return satisfied;
    }

private:
    const char* tag() const { return isExhaustion_ ? "CON" : "AF"; }
    uint32_t number() const { return isExhaustion_ ? concurrent.exhaustions : mainHeap.allocationFailures; }

    void printAction(FailureAction action) const {
        if (!isExhaustion_) return stVerboseAFAction(action);
        stVerboseGCPrintf("<CON[%u]: Concurrent collection, action=%d (%u/%u)>\n", number(), static_cast<int>(action),
                          mainHeap.freeBytes, mainHeap.totalBytes);
    }

    void begin(FailureAction action) const {
        stGcTimeStart();
        stTraceFreeListLengths();
        if (!isExhaustion_) mainHeap.allocationFailures++;
        if (!reset.active) stApplyVerboseGCSettings();
        if (isConcurrentMarkingOn() && concurrent.meterMode == ConcurrentMarker::kMeterDynamically) conMeterRecord(1);
        if (verboseGC.on && !isExhaustion_) {
            stVerboseAFStart(request_);
            stVerboseAFAction(action);
        }
        if (jvmmiWants(JvmmiEventKind::GCStart)) jvmmiPostGCStart(ee_, describeMainHeap());
    }

    void finish() const {
        if (verboseGC.on && !isExhaustion_) stVerboseAFEnd();
        stGcTimeEnd();
        announceCollectionEnd(ee_);
    }

    // An expansion that stands in for a collection is counted as one.
    bool expandInsteadOf(FailureAction collecting) const {
        collection.count++;
        if (stExpandHeap(ee_, request_, false, false)) return true;
        stVerboseAFAction(collecting);
        collection.count--;
        return false;
    }

    bool collectAndEscalate(FailureAction action) {
        if (collection.count > kCollectionsBeforeLoaTuning && loa.size != 0) stAdjustLoaRatio(action, request_);
        stResetLoaStatistics();
        requestMet_ = gc0(ee_, request_, false, HeapKind::Main);
        history.lastFailureCollection = collection.count;
        stTraceLoaUse();
        stGcTimeAfterAFCollection();

        // The pinned object goes to the ordinary heap this once; the next one finds the reserve refilled.
        if (requestMet_ && forPinnedReserve_) return false;
        if (!regainRoom() && !clearSoftReferences()) return copeWithShortage();
        shortCollections = 0;
        return true;
    }

    bool regainRoom() {
        bool forGcTime = false;
        if (requestMet_ && space.canGrow() && stRoomAfterCollection() >= mainHeap.totalBytes * settings.minFreeRatio) {
            forGcTime = stGcTimeIsHigh();
            if (!forGcTime) return true;
        } else if (requestMet_ && !space.canGrow() && hasComfortableRoom()) {
            return true;
        }
        printAction(FailureAction::Expand);
        return stExpandHeap(ee_, request_, forGcTime, requestMet_) || (requestMet_ && hasComfortableRoom());
    }

    bool clearSoftReferences() {
        printAction(FailureAction::ClearSoftReferences);
        if (references.softRefsKept > 0) {
            stVerboseGCPrintf("<%s[%u]: clearing all remaining soft refs>\n", tag(), number());
            requestMet_ = gc0(ee_, request_, true, HeapKind::Main);
            stGcTimeAfterRetry();
        }
        return requestMet_ && (collection.compactionReason == CompactionReason::IncrementalStep || hasSomeRoom());
    }

    bool copeWithShortage() const {
        shortCollections++;
        const bool tolerable =
            requestMet_ && shortCollections < kMostShortCollections && mainHeap.freeBytes >= kFewestFreeBytes;
        if (storage.resettable && !tolerable) {
            printAction(FailureAction::ShrinkTransientHeap);
            if (stShrinkTransientHeap(ee_, request_, true) && stExpandHeap(ee_, request_, false, requestMet_))
                return true;
        }
        printAction(FailureAction::GiveUp);
        if (tolerable) {
            if (jvmmiWants(JvmmiEventKind::HeapLow)) jvmmiPostHeapLow(ee_, describeMainHeap());
            stVerboseGCPrintf("<%s[%u]: warning! free memory getting short(%u). (%u/%u)>\n", tag(), number(),
                              shortCollections, mainHeap.freeBytes, mainHeap.totalBytes);
            return true;
        }
        if (!requestMet_ && jvmmiWants(JvmmiEventKind::HeapFull)) jvmmiPostHeapFull(ee_, describeMainHeap());
        // Whether or not the request would have fitted, the program now gets its OutOfMemoryError.
        if (final_) jvm.dg.dgDumpHandler(ee_, kOutOfMemoryDumpSignal, nullptr, nullptr, 0);
        reportOutOfMemory();
        shortCollections = 0;
        return false;
    }

    void reportOutOfMemory() const {
        constexpr const char* kText = "Insufficient space in Javaheap to satisfy allocation request";
        if (!requestMet_ || request_ > alignUp(mainHeap.minFreeChunk, kObjectAlignment)) {
            if (!verboseGC.on) jio_fprintf(stderr, "%s: %s\n", isExhaustion_ ? "JVMST108" : "JVMST109", kText);
            stVerboseGCPrintf("<%s[%u]: %s>\n", tag(), number(), kText);
        } else if (shortCollections >= kMostShortCollections) {
            stVerboseGCPrintf("<%s[%u]: warning! free memory has been short for %u successive GC cycles>\n", tag(),
                              number(), kMostShortCollections);
        } else {
            stVerboseGCPrintf("<%s[%u]: warning! free memory less than %u bytes>\n", tag(), number(), kFewestFreeBytes);
        }
    }

    ExecEnv* const ee_;
    const uint32_t request_;
    const bool final_;
    const bool forPinnedReserve_;
    const bool isExhaustion_;  // of a concurrent cycle, rather than a failed allocation
    bool requestMet_ = false;  // by the latest collection
};

}  // namespace

bool stManageAllocFailure(ExecEnv* ee, uint32_t request, HeapKind kind, bool final) {
    TRACE_CALL(stManageAllocFailure, request, kind);
    // The OutOfMemoryError that a thread is making stands for a failure that has just been managed; where even it
    // finds no room, the one made at start-up serves, without another collection of a full heap.
    if (ee->outOfMemoryInProgress) return false;
    wipeDeadStack();
    return AllocationFailure(ee, request, kind, final).manage();
}

}  // namespace st
