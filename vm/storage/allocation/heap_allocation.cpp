// Allocation from the main heap's free list: first fit, under the Heap lock.
//
// Every listed chunk serves a small request, but a large one may have to pass thousands. So long searches leave hints
// behind, each saying that no chunk up to a certain one is larger than a certain size.
#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "platform/atomic.h"

#include "allocation.h"
#include "collection/collector.h"
#include "concurrent/concurrent.h"
#include "heaps/free_lists.h"

namespace st {
namespace {

constexpr uint32_t kLongSearch = 20;  // chunks
constexpr int32_t kReportedFrames = 100;

// In ascending order of both chunk and size.
class FreeListHints {
public:
    struct Hint {
        uint32_t size;
        FreeChunk* chunk;
        uint32_t stamp;  // the number of search steps when it was last of use
    };

    void clear() { count_ = 0; }

    // The hint that skips most of the list for this request, or null.
    Hint* stFindHint(uint32_t size) {
        Hint* best = nullptr;
        for (uint32_t index = 0; index < count_;) {
            if (isStale(hints_[index])) {
                remove(index);
            } else if (hints_[index].size < size) {
                best = &hints_[index++];
            } else {
                break;
            }
        }
        return best;
    }

    // `after` is null for the front.
    void stAddHint(const Hint* after, const Hint& hint) {
        TRACE_CALL(stAddHint, hint.size, hint.chunk);
        uint32_t position = positionAfter(after);
        stTrimHints(after, hint.chunk);
        if (count_ == kCapacity) {
            const uint32_t oldest = leastRecentlyUsed();
            remove(oldest);
            if (oldest < position) position--;
        }
        std::memmove(hints_ + position + 1, hints_ + position, (count_++ - position) * sizeof(Hint));
        hints_[position] = hint;
    }

    // Drops the later hints that reach no further than `chunk`.
    void stTrimHints(const Hint* after, const FreeChunk* chunk) {
        const uint32_t position = positionAfter(after);
        while (position < count_ && hints_[position].chunk->start() <= chunk->start()) remove(position);
    }

private:
    static constexpr uint32_t kCapacity = 8;

    // Its chunk has gone to a cache, which is always cut from the head, or to an object.
    static bool isStale(const Hint& hint) {
        return mainHeap.freeList.isEmpty() || hint.chunk->start() <= mainHeap.freeList.head->start()
               || isAllocated(hint.chunk);
    }

    uint32_t positionAfter(const Hint* hint) const { return hint ? hint - hints_ + 1 : 0; }

    void remove(uint32_t index) { std::memmove(hints_ + index, hints_ + index + 1, (--count_ - index) * sizeof(Hint)); }

    // The last hint saves the most, and is kept however old it is.
    uint32_t leastRecentlyUsed() const {
        uint32_t oldest = 0;
        for (uint32_t index = 1; index + 1 < count_; index++) {
            if (hints_[index].stamp < hints_[oldest].stamp) oldest = index;
        }
        return oldest;
    }

    Hint hints_[kCapacity];
    uint32_t count_;
};

FreeListHints hints;
uint32_t searchSteps;
uint32_t areaAllocatedBytes;  // since the last AREA_ALLOC event

void learnFromSearch(FreeListHints::Hint* used, uint32_t steps, uint32_t largestPassed, FreeChunk* lastPassed) {
    if (used && largestPassed <= used->size) {
        if (steps <= 1) return;
        used->chunk = lastPassed;
        hints.stTrimHints(used, lastPassed);
    } else if (steps > kLongSearch) {
        hints.stAddHint(used, {largestPassed, lastPassed, searchSteps});
    }
}

// Answers the chunk's address, or 0.
uintptr_t takeFirstFit(uint32_t size) {
    const uint32_t stepsBefore = searchSteps;
    FreeListHints::Hint* hint = hints.stFindHint(size);
    if (hint) hint->stamp = searchSteps + 1;

    FreeChunk* previous = hint ? hint->chunk : nullptr;
    uint32_t largestPassed = 0;
    for (FreeChunk* chunk = mainHeap.freeList.linkAfter(previous); chunk; previous = chunk, chunk = chunk->next) {
        searchSteps++;
        if (chunk->size >= size) {
            learnFromSearch(hint, searchSteps - stepsBefore, largestPassed, previous);
            addDarkMatter(mainHeap.freeList.cutAfter(previous, size, mainHeap.minFreeChunk));
            mainHeap.freeBytes -= size;
            return chunk->start();
        }
        largestPassed = largerOf(largestPassed, chunk->size);
    }
    return 0;
}

uintptr_t takeChunkOrCollect(ExecEnv* ee, uint32_t size) {
    // The manager has just given up on this allocation for the cache; a second round would collect the same heap.
    const RefusedRefill refused = std::exchange(refusedRefill, {});
    if (refused.thread == ee && refused.collections == collection.count) return 0;
    if (uintptr_t chunk = takeFirstFit(size)) return chunk;
    if (!stManageAllocFailure(ee, size, HeapKind::Main)) return 0;
    // The chunk may have been put at the head, in front of what the hints skip.
    hints.clear();
    const uintptr_t chunk = takeFirstFit(size);
    if (chunk == 0) jvm.xm.xmPanic(ee, kPanicFatal, "double allocation failure");
    return chunk;
}

Object* allocateUnderLock(ExecEnv* ee, uintptr_t mptr, uint32_t size, uint32_t flags, Contents contents) {
    const uintptr_t chunk = takeChunkOrCollect(ee, size);
    if (chunk == 0) {
        TRACE(stHeapAllocationFailed, size);
        const uint32_t typeCode = (flags & ObjectHeader::kTypeMask) >> ObjectHeader::kTypeShift;
        if (jvmpiWants(JvmpiExtEvent::AllocationFailure)) jvmpiPostAllocExtEvent(ee, size, typeCode);
        return nullptr;
    }
    Object* object = publishObject(chunk, size, mptr, flags, contents);
    allocationStatistics.heapAllocations++;
    allocationStatistics.heapBytes += size;
    if (jvmmiWants(JvmmiEventKind::AreaAlloc)) areaAllocatedBytes += size;
    if (jvmpiWants(JvmpiEvent::ObjectAlloc)) jvmpiPostObjectAlloc(ee, object);
    return object;
}

}  // namespace

RefusedRefill refusedRefill;

Object* publishObject(uintptr_t chunk, uint32_t size, uintptr_t mptr, uint32_t flags, Contents contents) {
    Object* object = contents == Contents::Cleared ? formatClearedObject(chunk, size, mptr, flags)
                                                   : formatObject(chunk, size, mptr, flags);
    atomicOr(&bitWord(allocBits, chunk), bitMask(chunk));
    return opaque(object);
}

Object* stAllocFromHeap(ExecEnv* ee, uintptr_t mptr, uint32_t size, uint32_t flags, Contents contents) {
    if (static_cast<int32_t>(size) >= settings.allocationThreshold) {
        jio_fprintf(stderr, "Allocation request for %u bytes\n", size);
        printAllocatingStack(ee);
    }
    uint32_t token = 0;
    uint32_t bytesToReport = 0;
    Object* object;
    {
        HeapLock lock(ee);
        if (concurrentState == CONCURRENT_EXHAUSTED) {
            concurrentFinalCollection(ee);
        } else {
            token = concurrentTaxFor(ee, size);
        }
        object = allocateUnderLock(ee, mptr, size, flags, contents);
        if (areaAllocatedBytes > kMegabyte) bytesToReport = std::exchange(areaAllocatedBytes, 0);
    }
    if (bytesToReport != 0 && jvmmiWants(JvmmiEventKind::AreaAlloc)) jvmmiPostAreaAlloc(ee, bytesToReport);
    if (token != 0 && object) concurrentTrace(ee, token);
    return object;
}

Object* stAllocateInArea(ExecEnv* ee, uintptr_t mptr, uint32_t dataBytes, ArrayType type) {
    return allocateChunk(ee, mptr, dataBytes, type, "JVMST107");
}

void stClearAllocHints() {
    hints.clear();
    searchSteps = 0;
}

void reportOversizedObject(ExecEnv* ee, const char* messageCode) {
    jio_fprintf(stderr, "%s: Unable to allocate a object, Object size is bigger than %u bytes \n", messageCode,
                kMaxChunkSize);
    printAllocatingStack(ee);
}

void printAllocatingStack(ExecEnv* ee) {
    if (ee->threadObject) {
        jvm.xe.xePrintStackTrace(ee, kReportedFrames, nullptr);
    } else {
        jio_fprintf(stderr, "No java stack\n");
    }
}

}  // namespace st
