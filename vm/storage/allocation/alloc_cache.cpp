// Refilling and flushing the threads' allocation caches; storage/alloc_cache.h describes carving from them.
//
// Carved objects get their allocation bits only when the cache is flushed. The owner sets most of those bits before it
// takes the Heap lock, so a collection can stop it in the middle. The collector then finishes the flush itself and sets
// `kTakenOver`, which makes the owner give up at its next word of bits. The owner may still store the one word that it
// was working on, so the collector keeps that word true: the objects there neither die nor move. A heap check that
// stops the world finishes a busy cache's flush too, and takes it over in the same way.
#include "diagnostics/tool_events.h"
#include "platform/atomic.h"

#include "allocation.h"
#include "collection/collector.h"
#include "compaction/compaction.h"
#include "concurrent/concurrent.h"
#include "heaps/heaps.h"
#include "mark/mark.h"
#include "reset/reusable.h"

uint32_t stLocalAllocationLimit = st::kDefaultLocalAllocationLimit;

namespace st {
namespace {

constexpr uint32_t kRequestIncrement = 2 * kKilobyte;
constexpr uint32_t kSmallestRequestBound = 8 * kKilobyte;
constexpr uint32_t kLargestRequestBound = 40 * kKilobyte;
constexpr uint32_t kBlockSize = BitVector::kBytesPerWord;

// In `flushProgress`: a collection has already kept the objects there.
constexpr uintptr_t kProgressKept = 1;

uint32_t savedLocalAllocationLimit = kDefaultLocalAllocationLimit;

bool isTakenOver(const AllocCache& cache) { return (loadRelaxed(cache.busy) & AllocCache::kTakenOver) != 0; }
uintptr_t blockStart(uintptr_t address) { return mainHeap.base + alignDown(address - mainHeap.base, kBlockSize); }

// The allocation bits of the chunks from `chunk` up to `end`, which lie in one block. Leaves `chunk` behind them.
uint32_t collectBits(uintptr_t& chunk, uintptr_t end) {
    uint32_t bits = 0;
    for (; chunk < end; chunk += headerAt(chunk)->chunkSize()) bits |= bitMask(chunk);
    return bits;
}

// Objects without allocation bits cannot have been traced yet, so cards that only they dirtied need no cleaning.
void cleanInnerCards(ExecEnv* ee, const AllocCache& cache) {
    const uintptr_t low = cache.base + kCardSize;
    const uintptr_t high = cache.base + cache.capacity - kCardSize;
    if (low >> kCardShift > high >> kCardShift) return;
    ee->flushCardLow = low;
    ee->flushCardHigh = high + kObjectAlignment;
    compilerBarrier();
    cleanCards(low, high);
    compilerBarrier();
    if (isTakenOver(cache)) stDirtyCards(ee, low, high + kObjectAlignment);
    ee->flushCardLow = ee->flushCardHigh = 0;
}

// The owner's flush. The first and the last word of bits are shared with other chunks and wait for the Heap lock.
class CacheFlush {
public:
    explicit CacheFlush(ExecEnv* ee)
        : ee_(ee),
          cache_(ee->allocCache),
          lowest_(cache_.base + cache_.remaining),
          end_(cache_.base + loadRelaxed(cache_.capacity)),
          next_(lowest_) {}

    void setInnerBits() {
        if (isConcurrentMarkingOn()) cleanInnerCards(ee_, cache_);
        const uintptr_t firstInnerBlock = blockStart(cache_.base + kBlockSize - 1);
        for (const uintptr_t lastBlock = blockStart(end_); next_ < lastBlock && announceProgress();) {
            const uintptr_t block = blockStart(next_);
            const uint32_t bits = collectBits(next_, block + kBlockSize);
            (block < firstInnerBlock ? headBits_ : bitWord(allocBits, block)) = bits;
        }
        storeRelease(cache_.flushProgress, 0);
        if (!isConcurrentMarkingOn()) return;
        fenceIfMultiprocessor();
        if (isTakenOver(cache_) || concurrent.overflowCardsUsed) stDirtyCards(ee_, cache_.base, end_);
    }

    void finishUnderLock() {
        if (isTakenOver(cache_)) return;
        bitWord(allocBits, lowest_) |= headBits_;
        bitWord(allocBits, end_) |= collectBits(next_, end_);
        shrinkFiller(fillerOf(cache_), cache_.capacity - cache_.remaining);
    }

private:
    bool announceProgress() {
        storeRelease(cache_.flushProgress, next_);
        compilerBarrier();
        const bool goOn = !isTakenOver(cache_);
        compilerBarrier();
        return goOn;
    }

    ExecEnv* const ee_;
    AllocCache& cache_;
    const uintptr_t lowest_;
    const uintptr_t end_;
    uintptr_t next_;
    uint32_t headBits_ = 0;
};

// Returns holding the Heap lock.
void stFlushAllocCache(ExecEnv* ee) {
    if (ee->allocCache.base == 0) return stLockHeap(ee);
    CacheFlush flush(ee);
    flush.setInnerBits();
    stLockHeap(ee);
    flush.finishUnderLock();
}

// Only ever looks at the first free chunk.
Object* stTakeCacheChunk(ExecEnv* ee, AllocCache& cache) {
    FreeList& freeList = mainHeap.freeList;
    if (freeList.isEmpty()) {
        // A failure that the manager gives up on fails the refill, and with it the allocation, even if the collection
        // left a scrap on the list.
        if (!stManageAllocFailure(ee, alignUp(mainHeap.minFreeChunk, kObjectAlignment), HeapKind::Main)) {
            refusedRefill = {ee, collection.count};
            return nullptr;
        }
        if (freeList.isEmpty()) return nullptr;
    }
    if (cache.request < settings.maxCacheRequest) cache.request += kRequestIncrement;

    FreeChunk* chunk = freeList.head;
    uint32_t length = smallerOf(cache.request, chunk->size / 2);
    if (chunk->size <= cache.request + mainHeap.minFreeChunk
        || chunk->size < chunkSizeFor(length) + mainHeap.minFreeChunk) {
        length = chunk->size - sizeof(ObjectHeader);
    }
    const uint32_t size = chunkSizeFor(length);
    freeList.cutAfter(nullptr, size, mainHeap.minFreeChunk);
    mainHeap.freeBytes -= size;
    allocationStatistics.cacheRefills++;
    allocationStatistics.cacheBytes += size;
    return formatFiller(chunk->start(), size, length);
}

// Keeps the objects of the block that the owner was flushing, and the one before them: if that died, a new object might
// start in the block.
void markCacheObjects(AllocCache& cache) {
    const uintptr_t progress = cache.flushProgress & ~kProgressKept;
    uintptr_t first = progress - kObjectAlignment;
    while (!testBit(allocBits, first)) first -= kObjectAlignment;

    forEachAllocatedChunk(first, blockStart(progress) + kBlockSize, [](ObjectHeader* header) {
        header->olink |= ObjectHeader::kUnmovable;
        markAndPush(rootStack(), header->object());
    });
    cache.flushProgress |= kProgressKept;
}

// The owner was stopped while carving or flushing, and has the cache's addresses in its registers.
void keepBusyCache(ExecEnv* thread, AllocCache& cache) {
    Object* filler = fillerOf(cache);
    filler->header()->olink |= ObjectHeader::kPinned;
    setBit(allocBits, chunkOf(filler));
    markWithoutScan(filler);

    if (cache.flushProgress != 0) {
        // An owner that had been taken over before it announced this position will not touch it.
        if (!isTakenOver(cache) || (cache.flushProgress & kProgressKept) != 0) markCacheObjects(cache);
        if (isConcurrentMarkingOn()) stDirtyCards(thread, cache.base, cache.base + cache.capacity);
    }
    cache.busy |= AllocCache::kTakenOver;
    cache.capacity = cache.remaining;
    if (thread->flushCardLow != 0) stDirtyCards(thread, thread->flushCardLow, thread->flushCardHigh);
}

// Answers whether the thread's requests had grown to the bound.
bool prepareThreadAllocCache(ExecEnv* thread) {
    AllocCache& cache = thread->allocCache;
    stFlushAllocCacheBits(cache);
    if (cache.busy == 0) {
        dropCache(cache);
    } else if (cache.base != 0) {
        keepBusyCache(thread, cache);
    }
    const bool isHeavyUser = cache.request >= settings.maxCacheRequest;
    cache.request = isHeavyUser ? alignDown(settings.maxCacheRequest / 2, kObjectAlignment) : 0;
    return isHeavyUser;
}

template <Contents contents>
Object* carveAndPost(ExecEnv* ee, uintptr_t mptr, uint32_t flags, uint32_t size) {
    Object* object = carveFromCache<Refilling::WhenShort, contents>(ee, mptr, flags, size);
    if (object && jvmpiWants(JvmpiEvent::ObjectAlloc)) jvmpiPostObjectAlloc(ee, object);
    return object;
}

}  // namespace

bool stRefillAllocCache(ExecEnv* ee) {
    if (stLocalAllocationLimit == 0) return false;
    AllocCache& cache = ee->allocCache;
    stFlushAllocCache(ee);
    if (cache.base != 0) allocationStatistics.unusedCacheBytes += cache.remaining + sizeof(ObjectHeader);
    dropCache(cache);

    const bool endsCycle = concurrentState == CONCURRENT_EXHAUSTED;
    if (endsCycle) concurrentFinalCollection(ee);
    Object* filler = stTakeCacheChunk(ee, cache);
    uint32_t token = 0;
    if (filler) {
        cache.base = addressOf(filler->data());
        cache.remaining = cache.capacity = filler->header()->chunkSize() - sizeof(ObjectHeader);
        token = endsCycle ? 0 : concurrentTaxFor(ee, cache.capacity);
    }
    stUnlockHeap(ee);
    if (token != 0) concurrentTrace(ee, token);
    return filler != nullptr;
}

void stFlushAllocCacheBits(AllocCache& cache) {
    if (cache.base == 0) return;
    shrinkFiller(fillerOf(cache), cache.capacity - cache.remaining);
    const uintptr_t end = cache.base + cache.capacity;
    // Only a reset moves objects out of a transient cache that it has left as it was.
    const bool mayHoldMovedOut = reset.active != 0;
    for (uintptr_t chunk = cache.base + cache.remaining; chunk < end; chunk += headerAt(chunk)->chunkSize()) {
        if (!mayHoldMovedOut || !isMovedOut(headerAt(chunk))) setBit(allocBits, chunk);
    }
}

// An owner that was stopped in its own flush may be cleaning the cards of objects that have their bits now, and that a
// tracer may have marked and left to their dirty cards; taken over, it dirties those cards again. A collection that
// comes before the owner notices keeps the block of bits that the owner may still store.
bool stFlushCacheChecked(AllocCache& cache) {
    const uintptr_t end = cache.base + cache.capacity;
    for (uintptr_t chunk = cache.base + cache.remaining; chunk < end;) {
        if (addressOf(headerAt(chunk)->object()) % kObjectAlignment != 0) return false;
        const uint32_t size = headerAt(chunk)->chunkSize();
        if (size == 0 || size > end - chunk) return false;
        chunk += size;
    }
    stFlushAllocCacheBits(cache);
    cache.capacity = cache.remaining;
    if (cache.busy != 0) {
        if (cache.flushProgress != 0) cache.flushProgress |= kProgressKept;
        cache.busy |= AllocCache::kTakenOver;
    }
    return true;
}

void prepareAllocCaches(TransientCaches transientCaches) {
    TRACE_CALL(prepareAllocCaches);
    uint32_t heavyUsers = 0;
    forEachThread([&](ExecEnv* thread) { heavyUsers += prepareThreadAllocCache(thread); });
    if (hasTransientHeap() && transientCaches == TransientCaches::Complete) forEachThread(prepareThreadTransientCache);

    settings.maxCacheRequest = kLargestCacheRequest;
    if (heavyUsers == 0) return;
    const uint32_t share = gcProcessorCount * kLargestCacheRequest / heavyUsers;
    settings.maxCacheRequest = smallerOf(largerOf(share, kSmallestRequestBound), kLargestRequestBound);
}

}  // namespace st

using namespace st;

Object* stCacheAlloc(ExecEnv* ee, uintptr_t mptr, uint32_t flags, uint32_t chunkSize) {
    return carveAndPost<Contents::Cleared>(ee, mptr, flags, chunkSize);
}

Object* stCacheAllocUncleared(ExecEnv* ee, uintptr_t mptr, uint32_t flags, uint32_t chunkSize) {
    return carveAndPost<Contents::Uncleared>(ee, mptr, flags, chunkSize);
}

Object* stCacheAllocArray(ExecEnv* ee, uintptr_t mptr, uint32_t chunkSize, ArrayType type) {
    return carveFromCache<Refilling::WhenShort, Contents::Cleared>(ee, mptr, typeFlagsFor(type), chunkSize);
}

namespace {

// At the end of a thread: both of its caches are closed, and what it marked is counted.
void stReleaseThreadCaches(ExecEnv* ee, AllocCache* cache) {
    TRACE_CALL(stReleaseThreadCaches);
    HeapLock lock(ee);
    for (AllocCache* released : {cache, &ee->transientAllocCache}) {
        stFlushAllocCacheBits(*released);
        dropCache(*released);
    }
    icAddThreadBytes(ee);
}

}  // namespace

void stReleaseAllocCache(ExecEnv* ee, AllocCache* cache) {
    TRACE_CALL(stReleaseAllocCache);
    stReleaseThreadCaches(ee, cache);
}

void stEnableLocalAllocation() { stLocalAllocationLimit = savedLocalAllocationLimit; }

void stDisableLocalAllocation() {
    savedLocalAllocationLimit = stLocalAllocationLimit;
    stLocalAllocationLimit = 0;
}
