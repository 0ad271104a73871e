// Walks over every object of the heaps, for tools and dumps.
//
// A walk visits the collection range of the main heap and the transient heap (chunk by chunk, objects by their
// allocation bits), then the system and ACS heaps, whose chunks are all objects. The objects that threads have carved
// from their allocation caches have no allocation bits yet, so a walk first flushes every cache; a cache whose owner
// was stopped while carving is left alone, and its newest objects are not visited. `stWalkHeap` stops the world itself
// unless it is stopped already, and puts everything back as it found it, also when a visitor faults.
#include <array>

#include "diagnostics/tool_events.h"

#include "allocation/allocation.h"
#include "collection/collector.h"
#include "heaps/shared_memory.h"
#include "reset/reusable.h"

namespace st {
namespace {

// Handed to the object-enumeration event of the monitoring interface.
struct WalkCounters {
    uint32_t collected;
    uint32_t transient;
    uint32_t system;
    uint32_t acsClasses;
    uint32_t cached;  // found in flushed allocation caches
};
WalkCounters walkCounters;

// The reference of the last chunk that passed a check, or the bad address that a cache flush met.
uintptr_t lastPosition;

bool isFlushable(const AllocCache& cache) {
    return cache.base != 0 && loadRelaxed(cache.busy) == 0 && cache.flushProgress == 0;
}

uint32_t carvedObjectCount(const AllocCache& cache) {
    uint32_t count = 0;
    const uintptr_t end = cache.base + cache.capacity;
    for (uintptr_t chunk = cache.base + cache.remaining; chunk < end; count++) {
        const uint32_t size = headerAt(chunk)->chunkSize();
        if (size == 0 || size > end - chunk) break;
        chunk += size;
    }
    return count;
}

// Answers 0, or the bad address of a cache that failed its check.
uintptr_t stFlushThreadCaches(WalkMode mode) {
    uintptr_t badAddress = 0;
    forEachThread([&](ExecEnv* thread) {
        for (AllocCache* cache : {&thread->allocCache, &thread->transientAllocCache}) {
            if (badAddress != 0 || !isFlushable(*cache)) continue;
            const uint32_t carved = carvedObjectCount(*cache);
            if (stFlushCacheChecked(*cache)) {
                walkCounters.cached += carved;
            } else if (mode == WalkMode::Checked) {
                badAddress = cache->base + cache->remaining + offsetof(ObjectHeader, mptr);
            }
        }
    });
    return badAddress;
}

void visitChunk(ExecEnv* ee, uintptr_t chunk, uint32_t& counter, HeapVisitor visit, void* argument) {
    counter++;
    visit(ee, headerAt(chunk)->object(), argument);
}

// The newest segment ends at the allocation pointer, an older one at its top.
template <typename SegmentVisitor>
void forEachSegment(const SegmentedHeap& heap, SegmentVisitor visit) {
    for (const HeapSegment* segment = heap.newest; segment; segment = segment->older) {
        visit(segment->firstChunk, segment == heap.newest ? heap.allocationPointer : segment->top);
    }
}

struct PermanentHeap {
    const SegmentedHeap* heap;
    uint32_t* counter;
};

// The ACS heap of a machine that has none has no segment.
std::array<PermanentHeap, 2> permanentHeaps() {
    return {{{&stGlobal().systemHeap, &walkCounters.system}, {&stGlobal().acsHeap, &walkCounters.acsClasses}}};
}

void walkPlain(ExecEnv* ee, HeapVisitor visit, void* argument) {
    forEachAllocatedChunk(collection.rangeBase, collection.rangeLimit, [&](ObjectHeader* header) {
        visitChunk(ee, addressOf(header), walkCounters.collected, visit, argument);
    });
    if (hasTransientHeap()) {
        forEachAllocatedChunk(transientHeap.base, transientHeap.limit, [&](ObjectHeader* header) {
            visitChunk(ee, addressOf(header), walkCounters.transient, visit, argument);
        });
    }
    for (auto [heap, counter] : permanentHeaps()) {
        forEachSegment(*heap, [&](uintptr_t chunk, uintptr_t top) {
            for (; chunk < top; chunk += headerAt(chunk)->chunkSize()) visitChunk(ee, chunk, *counter, visit, argument);
        });
    }
}

// A chunk that a checked walk may use.
bool isSoundChunk(uintptr_t chunk, uintptr_t start, uintptr_t end) {
    const uintptr_t reference = chunk + offsetof(ObjectHeader, mptr);
    return chunk >= start && chunk != 0 && reference < end && reference % kObjectAlignment == 0
           && headerAt(chunk)->chunkSize() != 0;
}

// Answers 0, or the last good reference (the area's first when none was good).
uintptr_t walkCheckedArea(ExecEnv* ee, uintptr_t start, uintptr_t end, bool byAllocationBits, uint32_t& counter,
                          HeapVisitor visit, void* argument) {
    lastPosition = 0;
    for (uintptr_t chunk = start; chunk < end; chunk += headerAt(chunk)->chunkSize()) {
        if (!isSoundChunk(chunk, start, end)) {
            return lastPosition != 0 ? lastPosition : start + offsetof(ObjectHeader, mptr);
        }
        lastPosition = chunk + offsetof(ObjectHeader, mptr);
        if (!byAllocationBits || testBit(allocBits, chunk)) visitChunk(ee, chunk, counter, visit, argument);
    }
    return 0;
}

uintptr_t stWalkHeapChecked(ExecEnv* ee, HeapVisitor visit, void* argument) {
    uintptr_t stop = walkCheckedArea(ee, collection.rangeBase, collection.rangeLimit, true, walkCounters.collected,
                                     visit, argument);
    if (stop == 0 && hasTransientHeap()) {
        stop = walkCheckedArea(ee, transientHeap.base, transientHeap.limit, true, walkCounters.transient, visit,
                               argument);
    }
    for (auto [heap, counter] : permanentHeaps()) {
        forEachSegment(*heap, [&](uintptr_t chunk, uintptr_t top) {
            if (stop == 0) stop = walkCheckedArea(ee, chunk, top, false, *counter, visit, argument);
        });
    }
    return stop;
}

void postEnumeration(ExecEnv* ee, WalkMode mode) {
    if (!jvmmiWants(JvmmiEventKind::GCObjectEnumerate)) return;
    jvmmiPostGCObjectEnumerate(ee, mode == WalkMode::Checked, walkCounters.collected, walkCounters.transient,
                               walkCounters.system, walkCounters.acsClasses, walkCounters.cached);
}

// What a walk took, so that it can give it all back, also after a fault.
struct WalkState {
    ExecEnv* ee;
    bool worldWasStopped;
    bool stoppedIt;
};

bool takeWalkLocks(WalkState& state) {
    ExecEnv* ee = state.ee;
    lkEnterSystemMonitor(ee, systemMonitors.heap);
    if (state.worldWasStopped) {
        lkEnterSystemMonitor(ee, systemMonitors.threadQueue);
        return true;
    }
    stLockWorldForGC(ee);
    state.stoppedIt = stopTheWorld(ee);
    if (state.stoppedIt) return true;
    stUnlockWorldForGC(ee);
    lkExitSystemMonitor(ee, systemMonitors.heap);
    return false;
}

void releaseWalkLocks(const WalkState& state) {
    ExecEnv* ee = state.ee;
    if (state.worldWasStopped) {
        lkExitSystemMonitor(ee, systemMonitors.threadQueue);
    } else {
        jvm.xm.xmResumeAll(ee);
        stUnlockWorldForGC(ee);
    }
    lkExitSystemMonitor(ee, systemMonitors.heap);
}

}  // namespace
}  // namespace st

using namespace st;

void stWalkHeapObjects(ExecEnv* ee, HeapVisitor visit, void* argument) {
    walkCounters = {};
    HeapLock lock(ee);
    walkPlain(ee, visit, argument);
}

Object* stWalkHeap(ExecEnv* ee, HeapVisitor visit, void* argument, WalkMode mode) {
    walkCounters = {};
    WalkState state{ee, jvm.xm.xmAllThreadsSuspended(ee) != 0, false};
    if (!takeWalkLocks(state)) return pointerTo<Object>(collection.rangeBase + offsetof(ObjectHeader, mptr));

    uintptr_t stop = 0;
    const int fault = callCatchingFaults(vmOptions.sigcatchEnabled, [&] {
        stop = stFlushThreadCaches(mode);
        if (stop != 0) return;
        if (mode == WalkMode::Checked) {
            stop = stWalkHeapChecked(ee, visit, argument);
        } else {
            walkPlain(ee, visit, argument);
        }
    });
    releaseWalkLocks(state);
    if (fault != 0) sysExceptionResume(fault);  // the caller's guard reports it
    postEnumeration(ee, mode);
    return pointerTo<Object>(stop);
}

ClassBlock* stObjectInfo(ExecEnv*, Object* object, int32_t* kind, uint32_t* dataBytes) {
    constexpr uint32_t kLargestDescribedArray = 10000;
    const bool inHeaps =
        isPermanent(object) || mainHeap.contains(object) || (hasTransientHeap() && transientHeap.contains(object));
    if (addressOf(object) % kObjectAlignment != 0 || !inHeaps) return nullptr;

    *dataBytes = object->header()->chunkSize() - sizeof(ObjectHeader);
    if (!object->isArray()) {
        *kind = 0;
        return object->mptr != 0 && !isWorker() ? object->methodTable->clazz : nullptr;
    }
    const ArrayType type = object->arrayType();
    if (type == ArrayType::Reference) {
        *kind = static_cast<int32_t>(type);
        return object->length < kLargestDescribedArray ? object->elementClass() : nullptr;
    }
    if (type < ArrayType::Boolean || type > ArrayType::Long) return pointerTo<ClassBlock>(~uintptr_t{0});
    *kind = static_cast<int32_t>(type);
    return nullptr;
}
