// The free lists of the heaps, the large object area, and the reserve for pinned objects.
#pragma once

#include "state.h"

namespace st {

// Requests of this size and more are what the large object area is for.
constexpr uint32_t kLargeRequest = 64 * kKilobyte;

// One filling of a heap's lists, in address order, for the sake of a pending allocation.
struct Refill {
    HeapKind kind;
    uint32_t need;
    bool satisfied;  // the ordinary list has a chunk of `need` bytes
};

// Free chunks that have been linked up already.
struct FreeChain {
    FreeList chunks;
    uint32_t bytes;
    uint32_t largest;

    void add(FreeChunk* chunk) {
        chunks.append(chunk);
        bytes += chunk->size;
        largest = largerOf(largest, chunk->size);
    }
};

// Chunks set aside after each collection, from which the pinned areas are refilled. They do not count as free.
struct PinnedReserve {
    static constexpr uint32_t kUsualTarget = 50 * kKilobyte;

    FreeList chunks;
    uint32_t target;
    uint32_t surplus;    // what the last fill set aside beyond the usual target
    uint32_t bytesUsed;  // by pinned objects, since the last fill
};
inline constinit PinnedReserve stPinnedReserve{};

// The room that a collection has left, by which the heap's growth is decided. A large reserve must not pass for live
// data: it grows with the heap, which would then never be large enough.
inline uint32_t stRoomAfterCollection() { return mainHeap.freeBytes + stPinnedReserve.surplus; }

inline constinit uint32_t stLargestFreeChunk = 0;

// The totals are the caller's to keep.
inline void stPushFreeChunk(FreeChunk* chunk) { mainHeap.freeList.insertAfter(nullptr, chunk); }
inline void stAppendFreeChunk(FreeChunk* chunk) { mainHeap.freeList.append(chunk); }
inline void stAppendLoaChunk(FreeChunk* chunk) { loa.freeList.append(chunk); }

// ---- free_lists.cpp ----

void stResetFreeLists(HeapKind kind);
// Lists a run of at least the heap's smallest free chunk.
void stAddFreeChunk(uintptr_t start, uint32_t size, Refill& refill);
void stAddFreeChain(const FreeChain& chain, Refill& refill);

// Both size the large object area anew and answer whether `need` bytes can be had. The first finds the gaps between the
// objects, and needs the world stopped. The second lists again what is listed, and the new space from `newSpace` up.
bool stRebuildFreeLists(ExecEnv* ee, uint32_t need);
bool stRelistFreeChunks(uint32_t need, uintptr_t newSpace);

// The listed chunk that ends at the main heap's limit, or null.
FreeChunk* stLastFreeChunkAtTop();
// Leaves a chunk for an allocation of `pending` bytes on the free list.
void stFillPinnedReserve(uint32_t pending);
void stTraceFreeListLengths();

inline void addDarkMatter(uint32_t bytes) {
    mainHeap.freeBytes -= bytes;
    allocationStatistics.darkMatterBytes += bytes;
}

// ---- large_object_area.cpp ----

// The numbers are shown by verbose output.
enum class FailureAction : int {
    CollectWithoutCompaction = 0,
    Collect = 1,
    CollectForLargeRequest = 2,
    Expand = 3,
    ClearSoftReferences = 4,
    ShrinkTransientHeap = 5,
    GiveUp = 6,
};

// With -Xloratio the area is kept for large requests; without, it also backs up the rest of the heap.
inline bool isLoaRatioGiven() { return vmOptions.loaRatio > 0; }

void adoptLoaOptions();
void stComputeResizeBounds();
// Sizes the area after a sweep, and hands what it no longer covers to the ordinary list.
void resizeLargeObjectArea();
void stAdjustLoaRatio(FailureAction action, uint32_t request);
// Null if nothing below the reserve fits. The chunk still counts among the heap's free bytes.
FreeChunk* stAllocFromLargeObjectArea(uint32_t size);

}  // namespace st
