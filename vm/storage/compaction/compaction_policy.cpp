// Whether a collection compacts, and why. The rules are tried in order and the first that applies decides.
#include <optional>

#include "collection/collector.h"
#include "compaction.h"
#include "heaps/free_lists.h"
#include "heaps/heaps.h"
#include "heaps/shared_memory.h"

namespace st {
namespace {

using Reason = CompactionReason;
using Verdict = std::optional<Reason>;  // nothing: the rule does not apply

// Chooses the reason for which a collection compacts, or Reason::None. decideOnCompaction picks
// one of two rule chains by whether the storage is resettable; in both, an empty Verdict passes to
// the next rule, while a Verdict holding Reason::None ends the search without compacting. With
// incremental compaction on, preferSteps may then trade the answer for steps in later collections.
// Asking is not free of effects: rules reset the large object area's counters and set the pending
// steps, so the decision should be taken once per collection.
constexpr uint32_t kSmallCacheRefill = 1000;
constexpr double kLowShare = 0.04;
constexpr uint32_t kFewBytes = 128 * kKilobyte;
constexpr int kLowTransientPercent = 5;
constexpr double kShareWorthMeasuring = 0.35;

// The bytes that -Xminf asks to be free.
float wantedFree() { return static_cast<float>(mainHeap.totalBytes) * settings.minFreeRatio; }

// Starts from the whole range and takes off each allocated chunk, so gaps too small to be listed
// as free count too. A range of 1000 bytes with chunks of 300 and 200 gives 500.
uint32_t stReclaimableBytes() {
    uint32_t bytes = collection.rangeLimit - collection.rangeBase;
    forEachAllocatedChunk(collection.rangeBase, collection.rangeLimit,
                          [&](ObjectHeader* header) { bytes -= header->chunkSize(); });
    return bytes;
}

bool wouldRegainEnough(uint32_t available, uint32_t request) {
    // The cheap test comes first and spares the walk over the heap when it fails. If 30 MB should
    // be free, at least 5 MB must be available already, and the reclaimable bytes less the request
    // must reach 30 MB.
    return available >= wantedFree() / 6 && stReclaimableBytes() - request >= wantedFree();
}

// The program has time to spare. But a heap that is so full that it will be expanded anyway gains nothing.
Verdict judgeExplicitRequest() {
    // Except in the first collection, this rule passes if a compaction has run at or after the
    // last failure's collection; later rules may still decide.
    if (collection.count != 1 && history.lastCompaction >= history.lastFailureCollection) return {};
    const bool willExpand = mainHeap.freeBytes <= wantedFree() / 2 && space.canGrow()
                            && !wouldRegainEnough(mainHeap.freeBytes, kExplicitRequest);
    return willExpand ? Reason::None : Reason::Explicit;
}

Verdict judgeAvailableSpace(uint32_t request) {
    const uint32_t available = mainHeap.freeBytes - request;
    // A heap that cannot grow has only compaction left, so fixed floors apply. Below 3200 KB in
    // total, 4% is less than 128 KB and the second floor is the stricter one.
    if (!space.canGrow()) {
        if (available < kLowShare * mainHeap.totalBytes) return Reason::LowPercentage;
        if (available < kFewBytes) return Reason::FewBytes;
        return {};
    }
    // After a compaction in collection 10 this holds for 11; after an expansion in 10 it holds for
    // 11 and 12. It prevents repeated attempts in quick succession.
    const bool triedLately =
        collection.count <= history.lastCompaction + 1 || collection.count <= history.lastExpansion + 2;
    if (available >= wantedFree() / 2 || triedLately) return {};
    // Reason::None is final here: the fragmentation rule is not consulted when compacting would
    // not regain enough.
    return wouldRegainEnough(available, request) ? Reason::AvoidExpansion : Reason::None;
}

Verdict judgeLargeObjectArea() {
    if (vmOptions.noLOA) return {};
    // Each counter is cleared when it gives the verdict, so the same events do not cause a second
    // compaction. If both are due, the reserve's count stays for a later collection.
    if (loa.ratioRises > 1) {
        loa.ratioRises = 0;
        return Reason::LoaGrew;
    }
    if (loa.reserveUses > 2) {
        loa.reserveUses = 0;
        return Reason::LoaReserveUsed;
    }
    return {};
}

Verdict judgeFragmentation(uint32_t request) {
    const uint32_t usable = mainHeap.freeBytes - (isLoaRatioGiven() ? loa.freeBytes : 0);
    if (collection.measuresLiveBytes) {
        // Dark matter is what is neither marked nor free. With 100 MB in total, 60 marked and 10
        // free it is 30 MB, and less than 15 MB usable leads to compaction. The 64-bit type allows
        // a negative result.
        const int64_t darkMatter = int64_t{mainHeap.totalBytes} - collection.markedBytes - mainHeap.freeBytes;
        if (usable < darkMatter / 2) return Reason::DarkMatter;
    }
    if (isLoaRatioGiven() && usable - request < kLowShare * mainHeap.totalBytes) return Reason::LowOutsideLoa;
    return {};
}

Reason whenNothingElseApplies(uint32_t request) {
    if (vmOptions.partialCompactGC) {
        // One step is kept pending after every such decision, so the steps never run out while the
        // option is set.
        incremental.icPending = stGlobal().incrementalCompactionOn ? 1 : 0;
        incremental.icReason = Reason::AlwaysIncremental;
        return incremental.icActive ? Reason::IncrementalStep : Reason::None;
    }
    if (incremental.icActive && request != kExplicitRequest) return Reason::IncrementalStep;
    const uint32_t gained = mainHeap.freeBytes - mainHeap.freeBeforeCollection;
    // With 50 MB free before, a gain below 5 MB counts as little, unless all soft references were
    // cleared.
    return gained < mainHeap.freeBeforeCollection / 10 && !collection.clearAllSoftRefs ? Reason::LittleFreed
                                                                                       : Reason::None;
}

bool isCompactionRuledOut() {
    return vmOptions.noCompactGC || collection.compactionForbidden || isProfilerDumping() || reset.forwarding;
}

Reason stCompactionReason(bool requestMet, uint32_t request) {
    if (isCompactionRuledOut() || reset.promotionFailed) return Reason::None;
    if (vmOptions.compactGC) return Reason::Always;
    if (!requestMet) {
        // The unmet request compacts anyway, so the recorded rises need no compaction of their
        // own.
        loa.ratioRises = 0;
        return Reason::RequestUnmet;
    }
    if (request == kExplicitRequest) {
        if (vmOptions.compactExplicitGC) return Reason::RequestUnmet;
        if (vmOptions.noCompactExplicitGC) return Reason::None;
        if (Verdict verdict = judgeExplicitRequest()) return *verdict;
    }
    if (history.averageCacheRefill < kSmallCacheRefill) return Reason::SmallCaches;
    if (Verdict verdict = judgeLargeObjectArea()) return *verdict;
    if (Verdict verdict = judgeAvailableSpace(request)) return *verdict;
    if (Verdict verdict = judgeFragmentation(request)) return *verdict;
    return whenNothingElseApplies(request);
}

Reason stCompactionReasonResettable(bool requestMet, uint32_t request) {
    const bool isExplicit = request == kExplicitRequest;
    // An explicit request outside an active reset ends here, even when compaction is otherwise
    // demanded for every collection.
    if (isCompactionRuledOut() || reset.tracingTransientRefs || (isExplicit && !reset.active)) return Reason::None;
    if (vmOptions.compactGC) return Reason::Always;
    if (!requestMet) return Reason::RequestUnmet;
    if (transientHeap.freePercent() < kLowTransientPercent) return Reason::TransientHeapLow;
    if (Verdict verdict = isExplicit ? judgeExplicitRequest() : Verdict{}) return *verdict;
    // The remaining rules judge the main heap, so they apply only if that was collected.
    if (collection.kind != HeapKind::Main) return Reason::None;
    if (history.averageCacheRefill < kSmallCacheRefill) return Reason::SmallCaches;
    return judgeAvailableSpace(request).value_or(Reason::None);
}

bool canWaitForSteps(Reason reason) {
    // These reasons arise only after the request was met, so the program can go on while the work
    // is spread out.
    switch (reason) {
        case Reason::SmallCaches:
        case Reason::AvoidExpansion:
        case Reason::LowPercentage:
        case Reason::DarkMatter:
        case Reason::LoaGrew:
        case Reason::LoaReserveUsed:
        case Reason::LowOutsideLoa: return true;
        default: return false;
    }
}

// A large heap spreads a compaction that is not urgent over the next collections.
Reason preferSteps(Reason reason) {
    // In a heap too small for sections, pending steps are dropped and a step becomes no
    // compaction, while other reasons keep their full compaction.
    if (space.mainTop - space.reservedBase < kSmallestIncrementalHeap) {
        incremental.icPending = 0;
        return reason == Reason::IncrementalStep ? Reason::None : reason;
    }
    if (!canWaitForSteps(reason)) return reason;
    // A step needs the slots recorded during marking. If this collection recorded none, one step
    // per section is scheduled and nothing is compacted now.
    if (incremental.icActive) return Reason::IncrementalStep;
    icCountSections();
    incremental.icPending = incremental.icSectionCount;
    incremental.icReason = reason;
    return Reason::None;
}

}  // namespace

CompactionReason decideOnCompaction(bool requestMet, uint32_t request) {
    Reason reason = storage.resettable ? stCompactionReasonResettable(requestMet, request)
                                       : stCompactionReason(requestMet, request);
    if (!stGlobal().incrementalCompactionOn) return reason;

    reason = preferSteps(reason);
    // judgeFragmentation has already read the old value, so this one serves the next collection.
    // With 4 sections, only collections 4, 8, 12 and so on can set it, and at most 35% of the heap
    // may be free. The section count must not be zero here.
    collection.measuresLiveBytes = collection.count % incremental.icSectionCount == 0 && reason == Reason::None
                                   && incremental.icPending == 0
                                   && mainHeap.freeBytes <= kShareWorthMeasuring * mainHeap.totalBytes;
    return reason;
}

}  // namespace st
