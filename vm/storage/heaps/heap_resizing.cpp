// Growing and shrinking the main heap. Only its limit ever moves.
#include "collection/collector.h"
#include "collection/verbose.h"
#include "concurrent/concurrent.h"
#include "free_lists.h"
#include "heaps.h"

namespace st {
namespace {

constexpr double kUsualGrowth = 0.175;
constexpr double kLargestShrink = 0.05;
constexpr uint32_t kSmallestShrink = 4 * kKilobyte;

// What must be added so that `freeBytes` and the addition together are that share of the heap; 0 if they already are.
double growthToReach(double ratio, uint32_t freeBytes) {
    // Solves free + x = ratio * (total + x) for x. With 100M in total, 10M free and a ratio of
    // 0.3, 20M are missing, and 20 / 0.7 gives about 28.6M: then 38.6M of 128.6M are free. Adding
    // just 20M would fall short, as the total grows too. The ratio must be below 1.
    const double missing = mainHeap.totalBytes * ratio - freeBytes;
    return missing > 0 ? missing / (1 - ratio) : 0;
}

uint64_t withinExpansionLimits(double wanted) {
    // Cut to 32 bits while still a double, because converting a double that the integer type
    // cannot hold is undefined.
    uint64_t bytes = static_cast<uint64_t>(smallerOf<double>(wanted, UINT32_MAX));
    if (settings.maxExpansion != 0 && bytes > settings.maxExpansion) {
        bytes = settings.maxExpansion;
    } else if (bytes < settings.minExpansion) {
        bytes = settings.minExpansion;
    }
    // The boundary lies in the gap between the main and the transient heap; stShrinkHeap puts it
    // in the middle. A step that would cross it is reduced to the minimum.
    if (storage.resettable && mainHeap.limit + bytes > space.growthBoundary) return settings.minExpansion;
    return bytes;
}

uint64_t growthForMinimumRatio(uint32_t needed) {
    const uint32_t room = stRoomAfterCollection();
    // Works with the space that is left once the request has been served. The inner smallerOf
    // stops the unsigned difference from wrapping: a request of 5M with 3M of room counts as 0
    // left.
    const double growth = growthToReach(settings.minFreeRatio, room - smallerOf(needed, room));
    // The extra byte makes up for the fraction lost in the conversion to an integer. A 0 must
    // bypass the limits, which would raise it to the minimum expansion.
    return growth > 0 ? withinExpansionLimits(growth + 1) : 0;
}

uint64_t usualGrowth() {
    double growth = kUsualGrowth * mainHeap.totalBytes;
    // A ratio of 1 means no upper bound, and would make growthToReach divide by zero.
    if (settings.maxFreeRatio < 1) {
        const double toMaximumRatio = growthToReach(settings.maxFreeRatio, mainHeap.freeBytes);
        // Grows by 17.5% of the heap, but not past the maximum free share. When that share is
        // already reached the answer is 0, which sets no cap.
        if (toMaximumRatio > 0) growth = smallerOf(growth, toMaximumRatio);
    }
    return withinExpansionLimits(growth);
}

// The new space joins a free chunk at the top, so that one's bytes count towards the request.
uint32_t growthForRequest(uint32_t needed) {
    const FreeChunk* top = stLastFreeChunkAtTop();
    // With 300K free at the top, a request for 1M needs only 724K more. A top chunk that is
    // already large enough does not count, and the full request is added.
    return top && top->size < needed ? needed - top->size : needed;
}

uint32_t expansionSize(uint32_t needed, bool forGcTime) {
    // A growth for its own sake, or to cut collection time, takes the usual step; a growth for a
    // request takes just what the request lacks. Either way the result is raised to restore the
    // minimum free share.
    const uint64_t wanted =
        needed == 0 || forGcTime ? largerOf<uint64_t>(usualGrowth(), needed) : growthForRequest(needed);
    const uint64_t size = alignUp(largerOf(wanted, growthForMinimumRatio(needed)), kCardSize);
    // Cut to the reservation after the rounding, so that rounding up to a card cannot ask for more
    // than is left.
    return smallerOf<uint64_t>(size, space.reservedBytes());
}

void moveLimit(int32_t change) {
    // Must be compared before the limit moves, or the two would no longer match and the current
    // range would keep its old end.
    if (collection.rangeLimit == mainHeap.limit) collection.rangeLimit += change;
    // The change may be negative. The same number goes to the total and to the free bytes, since
    // only free space is added or removed.
    mainHeap.limit += change;
    mainHeap.totalBytes += change;
    mainHeap.freeBytes += change;
    history.netExpansion += change;
}

void postHeapSize(ExecEnv* ee, uint32_t oldTotal) {
    if (!jvmmiWants(JvmmiEventKind::HeapSize)) return;
    JvmmiHeapInfo info = describeMainHeap();
    // The description already has the new size, so this must be called after moveLimit.
    info.oldSize = oldTotal;
    jvmmiPostHeapSize(ee, info);
}

void reportExpansion(uint32_t added, bool forGcTime) {
    const char* fully = space.canGrow() ? "" : "fully ";
    if (forGcTime) {
        stVerboseGCPrintf("  <GC(%u): expanded heap %sby %u to %u bytes, %d%% free, ratio:%.3f>\n", collection.count,
                          fully, added, mainHeap.totalBytes, mainHeap.freePercent(), gcTime.ratio);
    } else {
        stVerboseGCPrintf("  <GC(%u): expanded heap %sby %u to %u bytes, %d%% free>\n", collection.count, fully, added,
                          mainHeap.totalBytes, mainHeap.freePercent());
    }
}

}  // namespace

bool stExpandHeap(ExecEnv* ee, uint32_t request, bool forGcTime, bool requestMet) {
    TRACE_CALL(stExpandHeap, request, forGcTime, requestMet);
    if (request == static_cast<uint32_t>(GCRequest::Profiler) || !space.canGrow()) return false;
    // When the request is already met it does not influence the size, but the full request is
    // still passed on below to find out whether the free list can serve it.
    const uint32_t size = expansionSize(requestMet ? 0 : request, forGcTime);
    if (size == 0) return false;

    const uint32_t added = allocateToMiddlewareHeap(size, false);
    // The bit vectors must cover the new space before moveLimit makes it part of the heap. If they
    // cannot grow, the memory goes back and the heap's limit and counts are as before.
    if (added == 0 || !expandBitVectors(mainHeap.totalBytes + added)) {
        stVerboseGCPrintf("  <GC: heap expansion by %u bytes failed>\n", added);
        releaseFromMiddlewareHeap(added);
        return false;
    }

    // What follows uses `added`, not `size`, because memory is committed in whole slices. The old
    // limit marks where the new space starts.
    const uintptr_t oldLimit = mainHeap.limit;
    moveLimit(static_cast<int32_t>(added));
    history.lastExpansion = collection.count;
    const bool satisfied = stRelistFreeChunks(request, oldLimit);
    stFillPinnedReserve(request);
    // The end given to cleanCards is inclusive, so it has to be the last word of the heap and not
    // the limit, which may belong to the next card.
    if (storage.resettable) cleanCards(oldLimit + sizeof(uint32_t), mainHeap.limit - sizeof(uint32_t));

    stClearGcTimeSamples();
    postHeapSize(ee, mainHeap.totalBytes - added);
    reportExpansion(added, forGcTime);
    if (concurrentState == CONCURRENT_IDLE) concurrentRetune(ee, HeapKind::Main, false);
    return satisfied;
}

uint32_t stShrinkAmount() {
    // With 100M in total, 70M free and a maximum of 0.6, 61M are kept and 9M are surplus; the 5%
    // cap then leaves 5M for one shrink. The extra 0.01 avoids shrinking for a tiny excess.
    double keptRatio = settings.maxFreeRatio + 0.01;
    if (stGcTimeIsLow()) keptRatio = smallerOf(settings.minFreeRatio + 0.05, keptRatio);
    const double surplus = mainHeap.freeBytes - mainHeap.totalBytes * keptRatio;
    if (surplus <= 0) return 0;
    const auto amount = static_cast<uint32_t>(smallerOf(surplus, kLargestShrink * mainHeap.totalBytes));
    // The heap does not shrink below its initial size.
    return smallerOf(amount, mainHeap.totalBytes - mainHeap.initialBytes);
}

void stShrinkHeap(ExecEnv* ee, uint32_t amount, uint32_t request) {
    TRACE_CALL(stShrinkHeap, amount, request);
    FreeChunk* top = stLastFreeChunkAtTop();
    if (!top) return;
    // A top chunk smaller than the request cannot serve it anyway, so nothing is held back for it.
    // At least minFreeChunk stays, so that the rest is still a proper free chunk.
    const uint32_t kept = largerOf(top->size < request ? 0 : request, mainHeap.minFreeChunk);
    amount = smallerOf(amount, top->size - smallerOf(kept, top->size));
    // Whole slices are released, so the answer can differ from `amount` and may be 0. All the
    // bookkeeping below therefore uses `released`.
    const uint32_t released = amount < kSmallestShrink ? 0 : releaseFromMiddlewareHeap(amount);
    if (released == 0) return;

    // Saved before moveLimit changes the total; the event below reports it as the old size.
    history.totalBeforeShrink = mainHeap.totalBytes;
    history.lastShrink = collection.count;
    top->size -= released;
    if (top == loa.freeList.tail) loa.freeBytes -= released;
    moveLimit(-static_cast<int32_t>(released));
    // The area ends at the limit, so its bases may not stay above the new one. The size must be
    // computed after the base is corrected, and becomes 0 if the shrink took the whole area.
    loa.base = smallerOf(loa.base, mainHeap.limit);
    loa.reserveBase = smallerOf(loa.reserveBase, mainHeap.limit);
    loa.size = mainHeap.limit - loa.base;
    if (storage.resettable) space.growthBoundary = mainHeap.limit + (transientHeap.base - mainHeap.limit) / 2;
    shrinkBitVectors(mainHeap.totalBytes);

    postHeapSize(ee, history.totalBeforeShrink);
    stVerboseGCPrintf("  <GC(%u): shrank heap by %u to %u bytes, %d%% free>\n", collection.count, released,
                      mainHeap.totalBytes, mainHeap.freePercent());
    // Released memory is not garbage, and must not lessen the "freed" figure of the summary.
    mainHeap.freeBeforeCollection -= released;
}

}  // namespace st
