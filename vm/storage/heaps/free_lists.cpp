// Filling the free lists. The main heap has two, divided at the base of the large object area; the division yields to
// the pending allocation, which must find its chunk on the ordinary list.
#include "free_lists.h"

#include <initializer_list>
#include <span>

#include "allocation/allocation.h"
#include "collection/collector.h"

namespace st {
namespace {

Heap& heapOf(HeapKind kind) { return kind == HeapKind::Transient ? transientHeap : mainHeap; }

void listOrdinary(FreeChunk* chunk, Refill& refill) {
    if (refill.kind == HeapKind::Transient) {
        transientHeap.freeList.append(chunk);
    } else {
        stAppendFreeChunk(chunk);
    }
    if (chunk->size >= refill.need) refill.satisfied = true;
}

void listInLoa(FreeChunk* chunk) {
    stAppendLoaChunk(chunk);
    loa.freeBytes += chunk->size;
}

// The first `lowSize` bytes are for the ordinary list and the rest for the area, as far as both are worth listing.
void listDivided(FreeChunk* chunk, uint32_t lowSize, Refill& refill) {
    const uint32_t highSize = chunk->size - lowSize;
    if (highSize < mainHeap.minFreeChunk) return listOrdinary(chunk, refill);

    chunk->size = lowSize;
    listInLoa(FreeChunk::format(chunk->end(), highSize));
    if (lowSize < mainHeap.minFreeChunk) {
        mainHeap.freeBytes -= lowSize;
    } else {
        listOrdinary(chunk, refill);
    }
}

bool mayTakeFromLoa(const Refill& refill, uint32_t smallestLargeRequest) {
    return !refill.satisfied
           && (!isLoaRatioGiven() || refill.need >= smallestLargeRequest || collection.count == history.lastExpansion);
}

// The need of a requested collection is 0, 1 or 2, which is no size for a chunk.
uint32_t cutFor(const Refill& refill, const FreeChunk* chunk) {
    return alignUp(smallerOf(largerOf(refill.need, mainHeap.minFreeChunk), chunk->size), kObjectAlignment);
}

void listPiece(FreeChunk* piece, Refill& refill) {
    if (refill.kind == HeapKind::Transient || piece->end() <= loa.base) {
        listOrdinary(piece, refill);
    } else if (piece->start() < loa.base) {
        const uint32_t lowSize = loa.base - piece->start();
        const bool widen = mayTakeFromLoa(refill, kLargeRequest + 1);
        listDivided(piece, widen ? largerOf(lowSize, cutFor(refill, piece)) : lowSize, refill);
    } else if (refill.need <= piece->size && mayTakeFromLoa(refill, kLargeRequest)) {
        if (piece->start() >= loa.reserveBase) loa.reserveTouched = true;
        listDivided(piece, cutFor(refill, piece), refill);
    } else {
        listInLoa(piece);
    }
}

void sizeLoaForRefill() {
    const bool hadArea = loa.size != 0;
    stComputeResizeBounds();
    if (hadArea && loa.size == 0) loa.vanished = true;
}

// Takes the lowest chunk off whichever list has it; null when all are empty.
FreeChunk* takeLowest(std::span<FreeList> lists) {
    FreeList* lowest = nullptr;
    for (FreeList& list : lists) {
        if (!list.isEmpty() && (!lowest || list.head->start() < lowest->head->start())) lowest = &list;
    }
    return lowest ? lowest->removeAfter(nullptr) : nullptr;
}

// However busy the pinned areas have been, ordinary objects keep half of the free space.
uint32_t largestPinnedReserve() {
    const uint32_t chosen = largerOf(settings.pinnedClusterInitialSize, settings.pinnedClusterOverflowSize);
    return largerOf(largerOf(PinnedReserve::kUsualTarget, chosen), alignDown(mainHeap.freeBytes / 2, kObjectAlignment));
}

}  // namespace

void stResetFreeLists(HeapKind kind) {
    heapOf(kind).freeList = {};
    heapOf(kind).freeBytes = 0;
    stLargestFreeChunk = 0;
    if (kind == HeapKind::Transient) return;
    loa.freeList = {};
    loa.freeBytes = 0;
    stPinnedReserve.chunks = {};
    stClearAllocHints();
}

void stAddFreeChunk(uintptr_t start, uint32_t size, Refill& refill) {
    Heap& heap = heapOf(refill.kind);
    while (size >= heap.minFreeChunk) {
        const uint32_t pieceSize = smallerOf(size, kMaxChunkSize);
        heap.freeBytes += pieceSize;
        stLargestFreeChunk = largerOf(stLargestFreeChunk, pieceSize);
        listPiece(FreeChunk::format(start, pieceSize), refill);
        start += pieceSize;
        size -= pieceSize;
    }
    formatFreeSpace(start, start + size);
}

void stAddFreeChain(const FreeChain& chain, Refill& refill) {
    if (chain.chunks.isEmpty()) return;
    if (refill.kind == HeapKind::Transient || chain.chunks.tail->end() <= loa.base) {
        Heap& heap = heapOf(refill.kind);
        heap.freeList.append(chain.chunks);
        heap.freeBytes += chain.bytes;
        stLargestFreeChunk = largerOf(stLargestFreeChunk, chain.largest);
        if (chain.largest >= refill.need) refill.satisfied = true;
        return;
    }
    for (FreeList rest = chain.chunks; !rest.isEmpty();) {
        const FreeChunk* chunk = rest.removeAfter(nullptr);
        stAddFreeChunk(chunk->start(), chunk->size, refill);
    }
}

bool stRebuildFreeLists(ExecEnv* ee, uint32_t need) {
    TRACE_CALL(stRebuildFreeLists, need);
    sizeLoaForRefill();
    const bool satisfied = stParallelSweep(ee, need, HeapKind::MainByAllocBits);
    loa.usedBytes = loa.size - loa.freeBytes;
    return satisfied;
}

// Other threads may be carving from caches that have no allocation bits yet, so the heap itself cannot tell what is
// free.
bool stRelistFreeChunks(uint32_t need, uintptr_t newSpace) {
    TRACE_CALL(stRelistFreeChunks, need, newSpace);
    FreeList listed[] = {mainHeap.freeList, loa.freeList, stPinnedReserve.chunks};
    sizeLoaForRefill();
    stResetFreeLists(HeapKind::Main);

    Refill refill{HeapKind::Main, need, false};
    uintptr_t runStart = 0;
    uintptr_t runEnd = 0;
    auto extendRun = [&](uintptr_t start, uintptr_t end) {
        if (start != runEnd) {
            stAddFreeChunk(runStart, runEnd - runStart, refill);
            runStart = start;
        }
        runEnd = end;
    };
    while (const FreeChunk* chunk = takeLowest(listed)) extendRun(chunk->start(), chunk->end());
    extendRun(newSpace, mainHeap.limit);
    stAddFreeChunk(runStart, runEnd - runStart, refill);

    loa.usedBytes = loa.size - loa.freeBytes;
    return refill.satisfied;
}

FreeChunk* stLastFreeChunkAtTop() {
    for (FreeChunk* last : {loa.freeList.tail, mainHeap.freeList.tail}) {
        if (last && last->end() == mainHeap.limit) return last;
    }
    return nullptr;
}

void stFillPinnedReserve(uint32_t pending) {
    TRACE_CALL(stFillPinnedReserve, pending);
    FreeList& freeList = mainHeap.freeList;
    stPinnedReserve.bytesUsed = 0;
    const uint32_t freeBefore = mainHeap.freeBytes;
    uint32_t wanted = smallerOf(stPinnedReserve.target, largestPinnedReserve());
    bool pendingServed = pending <= static_cast<uint32_t>(GCRequest::NoCompact);

    FreeChunk* previous = nullptr;
    while (wanted >= mainHeap.minFreeChunk && freeList.linkAfter(previous)) {
        FreeChunk* chunk = freeList.linkAfter(previous);
        if (!pendingServed && chunk->size >= pending) {
            pendingServed = true;
            previous = chunk;
            continue;
        }
        const bool takeWhole = chunk->size < wanted + mainHeap.minFreeChunk;
        if (takeWhole && !chunk->next) break;  // the list is never emptied

        // A rest too small to list goes with the chunk, and counts among the free bytes that no list holds.
        if (takeWhole && chunk->size > wanted) allocationStatistics.darkMatterBytes += chunk->size - wanted;
        freeList.cutAfter(previous, takeWhole ? chunk->size : wanted, mainHeap.minFreeChunk);
        mainHeap.freeBytes -= chunk->size;
        wanted -= smallerOf(wanted, chunk->size);
        stPinnedReserve.chunks.append(chunk);
    }
    const uint32_t setAside = freeBefore - mainHeap.freeBytes;
    stPinnedReserve.surplus = setAside - smallerOf(setAside, PinnedReserve::kUsualTarget);
}

void stTraceFreeListLengths() {
    if (!tp::stFreeListLengths.isOn()) return;
    const uint32_t ordinary = mainHeap.freeList.length();
    const uint32_t large = loa.freeList.length();
    TRACE(stFreeListLengths, collection.count, ordinary, large, ordinary + large);
}

}  // namespace st
