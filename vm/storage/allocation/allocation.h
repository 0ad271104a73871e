// The layers of allocation: a thread's cache, the heap's free list, the pinned areas, and the facade's allocators on
// top.
#pragma once

#include <initializer_list>
#include <utility>

#include "state.h"

namespace st {

// A new object's reference, in a form that the compiler cannot work out again from the chunk's address. It must then
// hold on to the reference itself, which is the only thing that keeps the object alive.
inline Object* opaque(Object* object) {
    asm volatile("" : "+r"(object) : : "memory");
    return object;
}

// ---- Caches (alloc_cache.cpp) ----

// Replaces the thread's cache; false if that leaves it without one.
bool stRefillAllocCache(ExecEnv* ee);

enum class Refilling : bool { Never, WhenShort };
enum class Contents : bool { Uncleared, Cleared };

// The order of the steps is laid down in storage/alloc_cache.h.
template <Refilling refilling, Contents contents>
[[gnu::always_inline]] inline Object* carveFromCache(ExecEnv* ee, uintptr_t mptr, uint32_t flags, uint32_t size) {
    AllocCache& cache = ee->allocCache;
    Object* object = nullptr;
    cache.busy = AllocCache::kCarving;
    compilerBarrier();
    if (size <= cache.remaining
        || (refilling == Refilling::WhenShort && stRefillAllocCache(ee) && size <= cache.remaining)) {
        const uint32_t remaining = cache.remaining - size;
        const uintptr_t chunk = cache.base + remaining;
        VM_ASSERT(size % kObjectAlignment == 0 && cache.isSound());
        if (contents == Contents::Cleared) clearData(headerAt(chunk), size);
        object = opaque(formatObject(chunk, size, mptr, flags));
        cache.remaining = remaining;
    }
    compilerBarrier();
    cache.busy = 0;
    return object;
}

// A cache's chunk is a filler whose data are the cache.
inline Object* fillerOf(const AllocCache& cache) { return Object::fromData(pointerTo<void>(cache.base)); }
// The thread starts a new cache at its next allocation.
inline void dropCache(AllocCache& cache) { cache.base = cache.remaining = cache.capacity = 0; }

// Gives the objects carved so far their allocation bits. Either the cache's owner is stopped or it is the caller.
void stFlushAllocCacheBits(AllocCache& cache);
// The same completion, under the name by which the transient heap's caches know it.
inline void stSetAllocBitsForRange(AllocCache& cache) { stFlushAllocCacheBits(cache); }
// The same for a stopped thread that goes on using its cache; false if the carved objects are damaged.
bool stFlushCacheChecked(AllocCache& cache);
inline bool stFlushThreadAllocCacheChecked(ExecEnv* thread) { return stFlushCacheChecked(thread->allocCache); }
// Before a mark. A reset leaves the transient caches as they are, since it lays their heap out empty: it does not give
// the use's garbage its bits one object at a time.
enum class TransientCaches { Complete, Leave };
void prepareAllocCaches(TransientCaches transientCaches = TransientCaches::Complete);

// ---- The free list (heap_allocation.cpp) ----

// The thread whose cache could not be refilled once its allocation failure had been managed, and the collection count
// then; under the Heap lock. The allocation falls back on the free list, for which the failure stands until a
// collection has run.
struct RefusedRefill {
    ExecEnv* thread;
    uint32_t collections;
};
extern RefusedRefill refusedRefill;

// Uncleared only where the caller knows that nothing has written the chunk since the host committed it.
Object* stAllocFromHeap(ExecEnv* ee, uintptr_t mptr, uint32_t size, uint32_t flags,
                        Contents contents = Contents::Cleared);
// Makes an object, with its allocation bit, of a chunk that the holder of the Heap lock has taken.
Object* publishObject(uintptr_t chunk, uint32_t size, uintptr_t mptr, uint32_t flags,
                      Contents contents = Contents::Cleared);
// For storage's own objects and the pinned areas' overflow.
Object* stAllocateInArea(ExecEnv* ee, uintptr_t mptr, uint32_t dataBytes, ArrayType type);
void stClearAllocHints();

// For a request that is refused: the message, and the thread's Java stack.
void reportOversizedObject(ExecEnv* ee, const char* messageCode);
void printAllocatingStack(ExecEnv* ee);

// Tries the cache and then the heap.
[[gnu::always_inline]] inline Object* allocateChunk(ExecEnv* ee, uintptr_t mptr, uint32_t dataBytes, ArrayType type,
                                                    const char* oversizeCode) {
    if (dataBytes > kMaxChunkSize - sizeof(ObjectHeader)) [[unlikely]] {
        reportOversizedObject(ee, oversizeCode);
        return nullptr;
    }
    const uint32_t size = chunkSizeFor(dataBytes);
    const uint32_t flags = typeFlagsFor(type);
    if (size < stLocalAllocationLimit || (stLocalAllocationLimit != 0 && size <= ee->allocCache.remaining)) [[likely]] {
        if (Object* object = carveFromCache<Refilling::WhenShort, Contents::Cleared>(ee, mptr, flags, size))
            return object;
    }
    return stAllocFromHeap(ee, mptr, size, flags);
}

// ---- Pinned areas (heaps/pinned_areas.cpp) ----

enum class PinnedArea { ClassObjects, Objects, ClassStorage };

bool stInitClassClusters(ExecEnv* ee);
// Pinned even if it had to come from the ordinary heap.
Object* stAllocFromPinnedArea(ExecEnv* ee, PinnedArea area, uintptr_t mptr, uint32_t dataBytes, ArrayType type);
// Keeps the block of an unloaded class for the next class, if it lies among the other class blocks.
void recycleClassObject(ClassBlock* block);
// Marks what the allocators hold but nothing refers to.
void markAllocatorChunks();
// The chunk from which one of the pinned areas still carves.
bool isPinnedAreaFiller(const Object* object);
// Sets the size of the next reserve by what was used of this one; the sweep then takes this one back.
void retargetPinnedReserve();

// ---- The facade's allocators (allocators.cpp) ----

void installAllocators(GCFacade& facade, bool traced);
// Answers the object, or null if it is null or its registration threw.
Object* registerIfFinalizable(ExecEnv* ee, ClassBlock* clazz, Object* object);

}  // namespace st
