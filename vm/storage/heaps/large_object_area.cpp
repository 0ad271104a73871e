// The large object area is the top of the main heap. Its free chunks are on a list of their own that the allocators do
// not see, so small objects do not break them up, and a large request that finds nothing elsewhere is served from them
// without a collection. The area is sized after every collection; its share of the heap follows the demand.
#include "free_lists.h"
#include "heaps.h"

namespace st {
namespace {

constexpr float kUsualRatio = 0.05f;
constexpr float kLargestRatio = 0.1f;
constexpr float kRatioStep = 0.01f;
constexpr float kFineRatioStep = 0.001f;
constexpr uint32_t kLargestUnusedArea = 3 * kMegabyte;  // under -Xnoloa

struct {
    // The area's current share of the heap, moved in small steps by changeRatio after collections
    // show how much of the area was used.
    float ratio;
    float changeRange;  // how far the ratio may stray from -Xloratio
    float reservedPart;
    bool fits;  // at the last sizing, the free bytes covered both the area and -Xminf
} sizing;

float baseRatio() { return isLoaRatioGiven() ? vmOptions.loaRatio : kUsualRatio; }
// `usual` is the lower bound only when -Xloratio was not given; otherwise the bound is that ratio
// less the permitted change.
float lowestRatio(float usual) { return isLoaRatioGiven() ? vmOptions.loaRatio - sizing.changeRange : usual; }
float highestRatio() { return isLoaRatioGiven() ? vmOptions.loaRatio + sizing.changeRange : kLargestRatio; }

uint32_t shareOf(uint32_t bytes, float ratio) {
    // Computed in double because a float cannot hold every 32-bit byte count. With the ratio held
    // within 0 to 1, the result cannot exceed `bytes`.
    return static_cast<uint32_t>(static_cast<double>(bytes) * smallerOf(largerOf(ratio, 0.0f), 1.0f));
}

uint32_t chooseSize(uint32_t floor) {
    uint32_t size = shareOf(mainHeap.totalBytes, vmOptions.noLOA ? baseRatio() : sizing.ratio);
    if (vmOptions.noLOA && !isLoaRatioGiven()) size = smallerOf(size, kLargestUnusedArea);
    // What the area keeps free is what a shrink can release.
    if (settings.maxFreeRatio < 1) size = largerOf(size, stShrinkAmount());

    // Only free bytes above the -Xminf floor may go to the area. With 32M free and a floor of 30M,
    // a wanted 5M is cut to 2M and `fits` becomes false, which keeps raiseRatioIfShort from asking
    // for still more.
    const uint32_t aboveFloor = mainHeap.freeBytes - smallerOf(floor, mainHeap.freeBytes);
    sizing.fits = mainHeap.freeBytes >= floor && size <= aboveFloor;
    size = smallerOf(size, aboveFloor);
    if (!isLoaRatioGiven()) return size;
    // A given -Xloratio has the last word: the area stays within the permitted range even where
    // the free bytes above the floor are fewer.
    size = largerOf(size, shareOf(mainHeap.totalBytes, lowestRatio(0)));
    return smallerOf(size, shareOf(mainHeap.totalBytes, highestRatio()));
}

uintptr_t reserveBase() {
    if (vmOptions.noLOA) return mainHeap.limit;
    // stAllocFromLargeObjectArea does not hand out space from this address up. By default that is
    // the upper half of the area; with -Xnoloa it is nothing.
    if (!isLoaRatioGiven()) return loa.base + loa.size / 2;
    // Rounded down to whole megabytes: a quarter of 10M reserves 2M, and anything under 1M
    // reserves nothing.
    return mainHeap.limit - alignDown(shareOf(loa.size, sizing.reservedPart), kMegabyte);
}

void stMoveLargeObjectAreaToFreeList(uint32_t bytes) {
    TRACE_CALL(stMoveLargeObjectAreaToFreeList, bytes);
    // Takes chunks from the head of the area's list, cutting the last one if it is larger than
    // what is still to be moved. A remainder below minFreeChunk could not form a free chunk, so it
    // is left in the area.
    while (!loa.freeList.isEmpty() && bytes >= mainHeap.minFreeChunk) {
        FreeChunk* chunk = loa.freeList.head;
        const uint32_t size = smallerOf(bytes, chunk->size);
        const uint32_t darkMatter = loa.freeList.cutAfter(nullptr, size, mainHeap.minFreeChunk);
        addDarkMatter(darkMatter);
        // Dark matter is what a cut leaves too small to be listed. It is lost to the area as well,
        // so it must leave the count together with the chunk.
        loa.freeBytes -= size + darkMatter;
        mainHeap.freeList.insertInOrder(chunk);
        bytes -= size;
    }
}

void changeRatio(float change) {
    sizing.ratio += change;
    // Counts the raises in a row; a lowering starts the count again.
    loa.ratioRises = change > 0 ? loa.ratioRises + 1 : 0;
    TRACE(stLoaRatioChanged, sizing.ratio * 100);
}

void lowerRatioIfUnused(float freeShare) {
    const bool aboveBase = sizing.ratio > baseRatio();
    // An area above its base ratio gives way once more than 70% of it is free, one at or below it
    // only past 90%.
    if (freeShare <= (aboveBase ? 0.7f : 0.9f)) return;
    // Without -Xloratio the coarse steps lead from 0.05 down to about 0.01, and steps of 0.001
    // continue from there without reaching 0.
    if (sizing.ratio - kRatioStep >= lowestRatio(kRatioStep)) {
        changeRatio(-kRatioStep);
    } else if (aboveBase) {
        loa.ratioRises = 0;
    } else if (sizing.ratio - kFineRatioStep > lowestRatio(0)) {
        changeRatio(-kFineRatioStep);
    }
}

void raiseRatioIfShort(float freeShare, uint32_t request) {
    // A request for more than a fifth of the area counts as a shortage by itself: over 2M for an
    // area of 10M. Otherwise less than 30% free is short, or less than 50% while the ratio is
    // below its base.
    const bool isShort = request > loa.size / 5 || freeShare < (sizing.ratio >= baseRatio() ? 0.3f : 0.5f);
    if (sizing.fits && isShort && sizing.ratio + kRatioStep <= highestRatio()) changeRatio(kRatioStep);
}

}  // namespace

void adoptLoaOptions() {
    sizing.ratio = baseRatio();
    // Keeps both bounds within 0 and 1. A ratio of 0.1 with a wished range of 0.3 gets a range of
    // 0.1, so it can move between 0 and 0.2.
    const float widestRange = smallerOf(sizing.ratio, 1 - sizing.ratio);
    sizing.changeRange = smallerOf(largerOf(vmOptions.loaChangeRange, 0.0f), widestRange);
    sizing.reservedPart = largerOf(vmOptions.loaReservedPart, 0.0f);
}

void stComputeResizeBounds() {
    const uint32_t floor = shareOf(mainHeap.totalBytes, settings.minFreeRatio);
    const uint32_t size = chooseSize(floor);
    // A resettable machine has no large object area. An empty area sits at the limit, so no
    // address of the heap falls into it.
    if (size < sizeof(uint32_t) || storage.resettable) {
        loa.base = loa.reserveBase = mainHeap.limit;
        loa.size = 0;
        loa.freeFloor = mainHeap.freeBytes;
        return;
    }
    loa.size = alignUp(alignDown(size, sizeof(uint32_t)), kObjectAlignment);
    loa.base = mainHeap.limit - loa.size;
    loa.reserveBase = reserveBase();
    loa.freeFloor = floor;
    loa.freeMark = mainHeap.freeBytes - floor;
    TRACE(stLoaSized, loa.base, loa.size);
}

void resizeLargeObjectArea() {
    const uint32_t sizeBefore = loa.size;
    stComputeResizeBounds();
    if (loa.size >= sizeBefore) return;
    // The lists must follow the new border: free space that the area gave up goes to the main
    // list, where the ordinary allocators find it.
    stMoveLargeObjectAreaToFreeList(sizeBefore - loa.size);
    // Reached only when the area had a size before, so this records the change to empty and not
    // the empty state.
    if (loa.size == 0) loa.vanished = true;
}

void stAdjustLoaRatio(FailureAction action, uint32_t request) {
    TRACE_CALL(stAdjustLoaRatio, action, request);
    const float freeShare = static_cast<float>(loa.freeBytes) / static_cast<float>(loa.size);
    // Only these two actions change the ratio: an ordinary collection may lower it, one caused by
    // a large request may raise it. The new ratio takes effect at the next sizing.
    if (action == FailureAction::Collect) lowerRatioIfUnused(freeShare);
    if (action == FailureAction::CollectForLargeRequest) raiseRatioIfShort(freeShare, request);
}

FreeChunk* stAllocFromLargeObjectArea(uint32_t size) {
    TRACE_CALL(stAllocFromLargeObjectArea, size);
    size = alignUp(size, kObjectAlignment);
    FreeChunk* previous = nullptr;
    FreeChunk* chunk = loa.freeList.head;
    // First fit among the chunks that start below the reserve. `previous` trails one behind,
    // because the singly linked list is cut after it.
    for (; chunk && chunk->start() < loa.reserveBase && chunk->size < size; chunk = chunk->next) previous = chunk;
    if (!chunk || chunk->start() >= loa.reserveBase
        || (chunk->size > size && chunk->start() + size > loa.reserveBase)) {
        TRACE(stLoaHasNoChunk, size);
        return nullptr;
    }
    const uint32_t darkMatter = loa.freeList.cutAfter(previous, size, mainHeap.minFreeChunk);
    addDarkMatter(darkMatter);
    loa.freeBytes -= size + darkMatter;
    return chunk;
}

}  // namespace st
