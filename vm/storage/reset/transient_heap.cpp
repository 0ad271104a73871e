// The transient heap of a resettable machine, where the objects of one use live until the reset empties it. It lies at
// the top of the reserved range and grows down towards the main heap. Threads carve small objects from caches cut from
// its free list, objects that must not move are carved from a pinned cluster, and the rest come from the free list,
// first fit, under the Heap lock. A failed allocation first grows the heap, then collects it.
#include <array>

#include "classes/class_model.h"
#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "platform/atomic.h"

#include "allocation/allocation.h"
#include "collection/collector.h"
#include "collection/verbose.h"
#include "compaction/compaction.h"
#include "heaps/heaps.h"
#include "mark/mark.h"
#include "reusable.h"

namespace st {
namespace {

constexpr uint32_t kFirstPinnedClusterLength = 16 * kKilobyte;
constexpr uint32_t kPinnedClusterLength = 2 * kKilobyte;
constexpr uint32_t kPinnedRequestLimit = 512;

// The expansion and the collection of an allocation failure, as verbose output numbers them.
enum class TransientAction : int { Collect = 2, Expand = 3 };

struct TransientState {
    Object* pinnedCluster;  // a pinned byte array, from whose end pinned objects are carved; null when full
    uint32_t freeBaseline;  // the free bytes after the last layout, less what shrinking gave back since
    uint32_t lastFailureMillis;
    bool hadFailure;
    // The bytes of each bit vector that cover the heap.
    uint32_t markBitBytes;
    uint32_t allocBitBytes;
    uint32_t frBitBytes;
};
TransientState th;

Heap& heap = transientHeap;

Object* pinned(Object* object) {
    if (object) atomicOr(&object->header()->olink, ObjectHeader::kPinned);
    return object;
}

uint8_t* bitBytes(const BitVector& vector, uintptr_t chunk) {
    return reinterpret_cast<uint8_t*>(&bitWord(vector, chunk));
}

void clearAllocAndMarkBits(uintptr_t from, uintptr_t to) {
    std::memset(bitBytes(allocBits, from), 0, chunkBitBytesFor(to - from));
    std::memset(bitBytes(markBits, from), 0, chunkBitBytesFor(to - from));
}

void clearFrBits(uintptr_t from, uintptr_t to) {
    std::memset(reinterpret_cast<uint8_t*>(frBits.words) + frWordIndex(from) * sizeof(uint32_t), 0,
                frBitBytesFor(to - from) - sizeof(uint32_t));
}

// ---- The free list ----

// Lists [start, start + size) behind what is listed, in pieces that the list can hold. Answers whether a piece has
// `need` bytes.
bool listRange(uintptr_t start, uint32_t size, uint32_t need) {
    Refill refill{HeapKind::Transient, need, false};
    stAddFreeChunk(start, size, refill);
    return refill.satisfied;
}

// Answers the chunk's address, or 0. A remainder too small to list stays behind as dark matter.
uintptr_t takeFirstFit(uint32_t size) {
    FreeList& list = heap.freeList;
    for (FreeChunk *previous = nullptr, *chunk = list.head; chunk; previous = chunk, chunk = chunk->next) {
        if (chunk->size < size) continue;
        heap.freeBytes -= size + list.cutAfter(previous, size, heap.minFreeChunk);
        return chunk->start();
    }
    return 0;
}

// ---- Verbose output and tools ----

JvmmiHeapInfo describeTransientHeap(uint32_t oldSize) {
    return {JvmmiHeapInfo::kTransient, oldSize, heap.totalBytes, heap.freeBytes, collection.count,
            heap.allocationFailures};
}

void postHeapSize(ExecEnv* ee, uint32_t oldSize) {
    if (jvmmiWants(JvmmiEventKind::HeapSize)) jvmmiPostHeapSize(ee, describeTransientHeap(oldSize));
}

uint32_t millisSinceLastFailure() {
    const uint32_t now = clockMillis();
    const uint32_t since = th.hadFailure ? now - th.lastFailureMillis : 0;
    th.lastFailureMillis = now;
    th.hadFailure = true;
    return since;
}

void printFailureStart(uint32_t size) {
    const uint32_t since = millisSinceLastFailure();
    stVerboseGCPrintf("\n<TH_AF[%u]: Transient heap Allocation Failure. need %u bytes, %u ms since last TH_AF>\n",
                      heap.allocationFailures, size, since);
}

void printFailureAction(TransientAction action) {
    stVerboseGCPrintf("<TH_AF[%u]: managing TH allocation failure, action=%d (%u/%u)>\n", heap.allocationFailures,
                      static_cast<int>(action), heap.freeBytes, heap.totalBytes);
}

void printFailureEnd() {
    const uint32_t since = millisSinceLastFailure();
    stVerboseGCPrintf("<TH_AF[%u]: completed in %u ms>\n", heap.allocationFailures, since);
    if (!reset.active) rotateVerboseLogIfDue();
}

// ---- The bit vectors. All of the reservation's bits are committed in a resettable machine, so only the counts
// change. ----

struct BitCount {
    const char* name;
    uint32_t& bytes;
    uint32_t needed;
    const char* expansionIndent;  // the alloc bits' expansion line stands at the margin, unlike the others
};

std::array<BitCount, 3> bitCountsFor(uint32_t heapBytes) {
    return {{{"mark", th.markBitBytes, chunkBitBytesFor(heapBytes), "  "},
             {"alloc", th.allocBitBytes, chunkBitBytesFor(heapBytes), ""},
             {"FR", th.frBitBytes, frBitBytesFor(heapBytes), "  "}}};
}

void growBitCounts(uint32_t heapBytes) {
    for (const BitCount& count : bitCountsFor(heapBytes)) {
        stVerboseGCPrintf("  <GC(%u): need to expand transient %s bits for %u-byte heap>\n", collection.count,
                          count.name, heapBytes);
        if (count.needed <= count.bytes) continue;
        stVerboseGCPrintf("%s<GC(%u): expanded transient %s bits by %u to %u bytes>\n", count.expansionIndent,
                          collection.count, count.name, count.needed - count.bytes, count.needed);
        count.bytes = count.needed;
    }
}

void shrinkBitCounts(uint32_t heapBytes) {
    for (const BitCount& count : bitCountsFor(heapBytes)) {
        stVerboseGCPrintf("  <GC(%u): may need to shrink transient %s bits for %u-byte heap>\n", collection.count,
                          count.name, heapBytes);
        if (count.needed >= count.bytes) continue;
        count.bytes = count.needed;
        stVerboseGCPrintf("  <GC(%u): shrank Transient Heap %s bits to %u>\n", collection.count, count.name,
                          count.needed);
    }
}

// ---- Caches ----

// Under the Heap lock. Cuts a block off the end of the first free chunk, so the chunk stays where it is, and joins it
// to the thread's cache when the two touch. Answers the cache's free bytes, or -1 when the list is empty.
int64_t refillCache(AllocCache& cache) {
    FreeList& list = heap.freeList;
    FreeChunk* head = list.head;
    if (!head) return -1;
    const uint32_t most = settings.transientCacheSize;
    uintptr_t block = head->start();
    uint32_t blockSize = head->size;
    if (head->size > most) {
        blockSize = chunkSizeFor(head->size < 2 * most ? head->size / 2 : most);
        head->size -= blockSize;
        block = head->end();
    } else {
        list.removeAfter(nullptr);
    }
    heap.freeBytes -= blockSize;
    TRACE(stTransientCacheRefilled, block, blockSize);

    if (cache.base != 0 && block + blockSize == chunkOf(fillerOf(cache))) {
        clearBit(allocBits, chunkOf(fillerOf(cache)));
        cache.capacity += blockSize;
        cache.remaining += blockSize;
    } else {
        stSetAllocBitsForRange(cache);
        cache.capacity = cache.remaining = blockSize - sizeof(ObjectHeader);
    }
    formatFiller(block, cache.capacity + sizeof(ObjectHeader), cache.capacity);
    cache.base = block + sizeof(ObjectHeader);
    return cache.remaining;
}

// The busy flag tells a collection that stops the thread here to keep the cache where it is.
Object* carveFromTransientCache(ExecEnv* ee, uintptr_t mptr, uint32_t size, uint32_t flags) {
    AllocCache& cache = ee->transientAllocCache;
    cache.busy = AllocCache::kCarving;
    compilerBarrier();
    int64_t rest = int64_t{cache.remaining} - size;
    if (rest < 0) {
        HeapLock lock(ee);
        rest = refillCache(cache) - size;
    }
    Object* object = nullptr;
    if (rest >= 0) {
        object = opaque(formatClearedObject(cache.base + rest, size, mptr, flags));
        cache.remaining = rest;
    }
    compilerBarrier();
    cache.busy = 0;
    return object;
}

bool servesFromCache(uint32_t size) { return stLocalAllocationLimit != 0 && size <= settings.transientCacheSize; }

void postAllocation(ExecEnv* ee, Object* object) {
    if (object && jvmpiWants(JvmpiEvent::ObjectAlloc)) jvmpiPostObjectAlloc(ee, object);
}

// ---- Growing, collecting ----

// The growth that brings the free share to -Xminf once the request is served, within the expansion bounds.
uint32_t expansionFor(uint32_t need) {
    const double ratio = settings.minFreeRatio;
    const double growth = (ratio * heap.totalBytes - (static_cast<double>(heap.freeBytes) - need)) / (1 - ratio) + 1;
    uint64_t amount = growth > 0 ? static_cast<uint64_t>(smallerOf<double>(growth, UINT32_MAX)) : 0;
    if (settings.transientMaxExpansion != 0 && amount > settings.transientMaxExpansion) {
        amount = settings.transientMaxExpansion;
    }
    if (settings.transientMinExpansion != 0 && amount < settings.transientMinExpansion) {
        amount = settings.transientMinExpansion;
    }
    if (heap.base < space.growthBoundary + amount) amount = settings.transientMinExpansion;
    amount = largerOf<uint64_t>(amount, uint64_t{need} + sizeof(ObjectHeader));
    return static_cast<uint32_t>(smallerOf<uint64_t>(alignUp(amount, uint64_t{kCardSize}), space.reservedBytes()));
}

bool stManageTransientAllocFailure(ExecEnv* ee, uint32_t size) {
    TRACE_CALL(stManageTransientAllocFailure, size);
    if (jvmmiWants(JvmmiEventKind::GCStart)) jvmmiPostGCStart(ee, describeTransientHeap(heap.totalBytes));
    if (!reset.active) stApplyVerboseGCSettings();
    if (verboseGC.on) printFailureAction(TransientAction::Collect);

    bool satisfied = gc0(ee, size, false, HeapKind::Transient);
    if (!satisfied) {
        if (jvmmiWants(JvmmiEventKind::HeapLow)) jvmmiPostHeapLow(ee, describeTransientHeap(heap.totalBytes));
        stVerboseGCPrintf("<TH_AF[%u]: clearing all remaining soft refs>\n", heap.allocationFailures);
        gc0(ee, 0, true, HeapKind::Transient);
        satisfied = gc0(ee, size, true, HeapKind::Transient);
        if (!satisfied) {
            if (jvmmiWants(JvmmiEventKind::HeapFull)) jvmmiPostHeapFull(ee, describeTransientHeap(heap.totalBytes));
            jvm.dg.dgDumpHandler(ee, kOutOfMemoryDumpSignal, nullptr, nullptr, 0);
        }
    }
    if (!verboseGC.on) {
        if (!satisfied) {
            jio_fprintf(stderr, "JVMST110: Insufficient space in transient Javaheap to satisfy allocation request\n");
        }
    } else {
        if (!satisfied) {
            stVerboseGCPrintf("<TH_AF[%u]: Insufficient space in transient Javaheap to satisfy allocation request>\n",
                              heap.allocationFailures);
        }
        printFailureEnd();
    }
    announceCollectionEnd(ee);
    return satisfied;
}

// The slow path, for a request that the thread's cache did not serve.
Object* stTransientAlloc(ExecEnv* ee, uintptr_t mptr, uint32_t dataBytes, ArrayType type) {
    if (dataBytes > kMaxChunkSize - sizeof(ObjectHeader)) [[unlikely]] {
        reportOversizedObject(ee, "JVMST105");
        return nullptr;
    }
    const uint32_t size = chunkSizeFor(dataBytes);
    const uint32_t flags = typeFlagsFor(type);
    if (servesFromCache(size)) {
        if (Object* object = carveFromTransientCache(ee, mptr, size, flags)) {
            postAllocation(ee, object);
            return object;
        }
    }
    TRACE_CALL(stTransientAlloc, mptr, dataBytes, type);
    HeapLock lock(ee);
    for (bool secondAttempt = false;; secondAttempt = true) {
        if (const uintptr_t chunk = takeFirstFit(size)) {
            Object* object = publishObject(chunk, size, mptr, flags);
            postAllocation(ee, object);
            return object;
        }
        if (secondAttempt) jvm.xm.xmPanic(ee, kPanicFatal, "TH double allocation failure");

        heap.allocationFailures++;
        if (verboseGC.on) {
            printFailureStart(size);
            printFailureAction(TransientAction::Expand);
        }
        collection.count++;
        if (!stExpandTransientHeap(ee, size)) {
            collection.count--;
            if (stManageTransientAllocFailure(ee, size)) continue;
            if (jvmpiWants(JvmpiExtEvent::AllocationFailure)) {
                jvmpiPostAllocExtEvent(ee, dataBytes, static_cast<uint32_t>(type));
            }
            return nullptr;
        }
        Object* object = servesFromCache(size) ? carveFromTransientCache(ee, mptr, size, flags) : nullptr;
        if (verboseGC.on) printFailureEnd();
        if (object) {
            postAllocation(ee, object);
            return object;
        }
    }
}

// Small objects that must not move are carved from the end of the pinned cluster. When that is full, one new cluster
// is tried; the rest go to the slow path, whose caller pins them.
Object* allocatePinned(ExecEnv* ee, uintptr_t mptr, uint32_t dataBytes, ArrayType type) {
    const uint32_t size = chunkSizeFor(dataBytes);
    if (size >= kPinnedRequestLimit) return stTransientAlloc(ee, mptr, dataBytes, type);
    Object* object = nullptr;
    {
        HeapLock lock(ee);
        const auto hasRoom = [&] {
            return th.pinnedCluster && th.pinnedCluster->header()->chunkSize() >= size + sizeof(ObjectHeader);
        };
        if (!hasRoom()) {
            Object* cluster = stTransientAlloc(ee, kPinnedClusterLength, kPinnedClusterLength, ArrayType::Byte);
            if (cluster) th.pinnedCluster = pinned(cluster);
        }
        if (hasRoom()) {
            Object* cluster = th.pinnedCluster;
            shrinkFiller(cluster, size);
            object = publishObject(chunkOf(cluster) + cluster->header()->chunkSize(), size, mptr, typeFlagsFor(type));
        }
    }
    if (!object) return stTransientAlloc(ee, mptr, dataBytes, type);
    postAllocation(ee, object);
    return object;
}

}  // namespace

// ---- Set-up ----

bool initializeTransientHeap(ExecEnv* ee, uint32_t initialSize) {
    TRACE_CALL(initializeTransientHeap, initialSize);
    if (allocateToTransientHeap(initialSize) == 0) {
        jvm.xm.xmPanic(ee, kPanicOutOfMemory, "JVMST032: Cannot allocate memory in initializeTransientHeap");
    }
    heap.limit = space.reservedLimit;
    heap.base = space.transientBottom;
    layOutTransientHeap();
    clearFrBits(heap.base, heap.limit);
    return true;
}

void layOutTransientHeap() {
    constexpr uint32_t kReferenceOffset = offsetof(ObjectHeader, mptr);
    heap.limit = alignDown(heap.limit + kReferenceOffset, kCardSize) - kReferenceOffset;
    heap.base = heap.allocatableStart = alignUp(heap.base + kReferenceOffset, kCardSize) - kReferenceOffset;
    const uint32_t size = heap.limit - heap.base;
    heap.totalBytes = heap.initialBytes = size;
    th.markBitBytes = th.allocBitBytes = chunkBitBytesFor(size);
    th.frBitBytes = frBitBytesFor(size);
    space.growthBoundary = mainHeap.limit + (heap.base - mainHeap.limit) / 2;
    clearAllocAndMarkBits(heap.base, heap.limit);

    stResetFreeLists(HeapKind::Transient);
    listRange(heap.base, size, 0);
    th.freeBaseline = heap.freeBytes;
    th.pinnedCluster = nullptr;
    TRACE(stTransientHeapLaidOut, heap.base, heap.limit);
}

void stCreateTransientPinnedCluster(ExecEnv* ee) {
    TRACE_CALL(stCreateTransientPinnedCluster);
    Object* cluster = stAllocTransientArray<false>(ee, ArrayType::Byte, kFirstPinnedClusterLength);
    HeapLock lock(ee);
    th.pinnedCluster = pinned(cluster);
}

Object* stTransientPinnedCluster() { return th.pinnedCluster; }

// ---- Allocation ----

template <bool Traced>
Object* stAllocTransientObject(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL_IF(Traced, stAllocTransientObject, clazz);
    const uintptr_t mptr = addressOf(clazz->methodTable);
    Object* object = clazz->hasFlag(ClassBlock::kPinnedInstances)
                         ? pinned(allocatePinned(ee, mptr, clazz->instanceSize, ArrayType::None))
                         : stTransientAlloc(ee, mptr, clazz->instanceSize, ArrayType::None);
    return clazz->finalizer ? registerIfFinalizable(ee, clazz, object) : object;
}
template ObjectAllocator stAllocTransientObject<false>;
template ObjectAllocator stAllocTransientObject<true>;

template <bool Traced>
Object* stAllocTransientArray(ExecEnv* ee, ArrayType type, int32_t length) {
    TRACE_CALL_IF(Traced, stAllocTransientArray, type, length);
    if (static_cast<uint32_t>(length) > kMaxArrayLength) return nullptr;
    return stTransientAlloc(ee, length, arrayStorageSize(type, length), type);
}
template ArrayAllocator stAllocTransientArray<false>;
template ArrayAllocator stAllocTransientArray<true>;

Object* stAllocTransientClassObject(ExecEnv* ee, uint32_t dataBytes, MethodTable* methodTable) {
    TRACE_CALL(stAllocTransientClassObject, dataBytes);
    return pinned(allocatePinned(ee, addressOf(methodTable), dataBytes, ArrayType::None));
}

// A thread that was stopped inside a carve keeps its cache, pinned, since it holds the cache's addresses.
void prepareThreadTransientCache(ExecEnv* thread) {
    AllocCache& cache = thread->transientAllocCache;
    stSetAllocBitsForRange(cache);
    if (cache.busy == 0 || cache.base == 0) return dropCache(cache);
    Object* filler = fillerOf(cache);
    filler->header()->olink |= ObjectHeader::kPinned;
    setBit(allocBits, chunkOf(filler));
    markWithoutScan(filler);
    cache.capacity = cache.remaining;
}

void completeTransientCaches(uintptr_t holding) {
    forEachThread([&](ExecEnv* thread) {
        AllocCache& cache = thread->transientAllocCache;
        const bool holds = holding >= cache.base + cache.remaining && holding < cache.base + cache.capacity;
        if (cache.base == 0 || (holding != 0 && !holds)) return;
        stSetAllocBitsForRange(cache);
        cache.capacity = cache.remaining;
    });
}

bool flushTransientCacheChecked(ExecEnv* thread) { return stFlushCacheChecked(thread->transientAllocCache); }

// ---- Size ----

bool stExpandTransientHeap(ExecEnv* ee, uint32_t need) {
    TRACE_CALL(stExpandTransientHeap, need);
    if (!space.canGrow()) return false;
    const uint32_t amount = expansionFor(need);
    if (amount == 0) return false;
    const uint32_t added = allocateToTransientHeap(amount);
    if (added == 0) {
        stVerboseGCPrintf("  <GC: transient heap expansion by %u bytes failed>\n", amount);
        return false;
    }
    growBitCounts(heap.totalBytes + added);

    const uint32_t oldSize = heap.totalBytes;
    const uintptr_t oldBase = heap.base;
    heap.base -= added;
    clearAllocAndMarkBits(heap.base, oldBase);
    clearFrBits(heap.base, oldBase);
    // The new space goes in front of the list, which stays in address order.
    const FreeList older = std::exchange(heap.freeList, {});
    const bool satisfied = listRange(heap.base, added, need + sizeof(ObjectHeader));
    heap.freeList.append(older);
    heap.totalBytes += added;

    postHeapSize(ee, oldSize);
    stVerboseGCPrintf("  <GC(%u): expanded transient heap %sby %u to %u bytes>\n", collection.count,
                      space.canGrow() ? "" : "fully ", added, heap.totalBytes);
    return satisfied;
}

// Gives back memory from the bottom, where compaction leaves the free space: to keep the heap near its recorded size
// (for the main heap's sake, exactly `bytes` in whole slices).
bool stShrinkTransientHeap(ExecEnv* ee, uint32_t bytes, bool forMainHeap) {
    TRACE_CALL(stShrinkTransientHeap, bytes, forMainHeap);
    FreeList& list = heap.freeList;
    if (list.isEmpty() || list.head->start() != heap.base) return false;
    uint32_t run = 0;
    bool serves = false;
    FreeChunk* rest = list.head;
    for (uintptr_t next = heap.base; rest && rest->start() == next; rest = rest->next) {
        run += rest->size;
        serves = serves || rest->size >= bytes;
        next = rest->end();
    }

    uint32_t amount;
    if (forMainHeap) {
        amount = alignUp(bytes, kSliceSize);
        if (run < amount) return false;
    } else {
        const uint32_t kept = serves ? largerOf(bytes, heap.minFreeChunk) : 0;
        amount = run - smallerOf(kept, run);
        if (heap.totalBytes < heap.initialBytes) {
            amount = 0;
        } else if (heap.totalBytes - amount <= heap.initialBytes) {
            amount = heap.totalBytes - heap.initialBytes;
        }
    }
    const uint32_t released = releaseFromTransientHeap(amount);
    if (released == 0) return false;

    const uint32_t oldSize = heap.totalBytes;
    clearAllocAndMarkBits(heap.base, heap.base + released);
    heap.base += released;
    heap.totalBytes -= released;
    const FreeList after{rest, rest ? list.tail : nullptr};
    const uint32_t freeBefore = heap.freeBytes;
    list = {};
    heap.freeBytes -= run;
    listRange(heap.base, run - released, 0);
    list.append(after);
    th.freeBaseline -= freeBefore - heap.freeBytes;
    shrinkBitCounts(heap.totalBytes);

    postHeapSize(ee, oldSize);
    stVerboseGCPrintf("  <GC(%u): shrank transient heap by %u to %u bytes, %d%% free>\n", collection.count, released,
                      heap.totalBytes, static_cast<int>(uint64_t{heap.freeBytes} * 100 / heap.totalBytes));
    return true;
}

// A heap that shrank below its recorded size takes the rest from the main heap when the reserve has no more. One that
// cannot have it all is laid out all the same, at the size that it got: nothing in it outlives the reset, and the
// memory that it did get holds no chunks until then.
bool restoreTransientHeap(ExecEnv* ee) {
    const uint32_t recorded = heap.initialBytes;
    clearAllocAndMarkBits(heap.base, heap.limit);
    bool restored = true;
    if (heap.totalBytes < recorded) {
        const uint32_t missing = recorded - heap.totalBytes;
        uint32_t got = allocateToTransientHeap(missing);
        if (got < missing) {
            stShrinkHeap(ee, missing - got, 0);
            got += allocateToTransientHeap(missing - got);
        }
        heap.base -= got;
        restored = got == missing;
    } else {
        heap.base += releaseFromTransientHeapLater(heap.totalBytes - recorded);
    }
    layOutTransientHeap();
    clearFrBits(heap.base, heap.limit);
    if (!restored) jvm.xm.xmSetUnresettable(ee, kTransientSizeNotRestored, "Insufficient nonsystem heap space");
    return restored;
}

uint32_t transientFreeBaseline() { return th.freeBaseline; }

bool stRebuildTransientFreeList(uint32_t need) {
    stResetFreeLists(HeapKind::Transient);
    bool satisfied = false;
    uintptr_t gapStart = heap.base;
    const auto listGap = [&](uintptr_t gapEnd) {
        if (gapEnd > gapStart) satisfied = listRange(gapStart, gapEnd - gapStart, need) || satisfied;
    };
    forEachAllocatedChunk(heap.base, heap.limit, [&](ObjectHeader* header) {
        listGap(addressOf(header));
        gapStart = addressOf(header) + header->chunkSize();
    });
    listGap(heap.limit);
    return satisfied;
}

}  // namespace st
