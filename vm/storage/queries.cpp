// What other components ask about the heaps and about addresses.
#include "core/print.h"
#include "diagnostics/tool_events.h"

#include "collection/collector.h"
#include "dumps/dumps.h"
#include "heaps/heaps.h"
#include "heaps/shared_memory.h"

namespace st {
namespace {

HeapArea describe(HeapArea::Kind kind, const Heap& heap) {
    return {kind, heap.allocationFailures, heap.freeBytes, heap.totalBytes};
}

// Must equal the number of entries that stGetHeapAreas writes. With pools 1 to 7, kCapacity is 8
// and covers seven pools plus the segment, so a resettable shared mode gives 1 + 1 + 8 = 10, and a
// plain one gives 1.
int32_t heapAreaCount() {
    const int32_t sharedRecords = isSharedMode() ? SubpoolTable::kCapacity : 0;  // pools 1 to 7, and the segment
    return 1 + storage.resettable + sharedRecords;
}

// Other threads may be changing the list.
uint32_t sumFreeList() {
    uint32_t sum = 0;
    const int fault = callCatchingFaults(true, [&] {
        uintptr_t previous = 0;
        // Addresses must rise along the list. Null compares as 0 and ends the walk, and so does a
        // link that leads back or to itself, so a list caught in mid-change cannot loop forever;
        // the sum is then what was counted so far.
        for (FreeChunk* chunk = mainHeap.freeList.head; addressOf(chunk) > previous; chunk = chunk->next) {
            sum += chunk->size;
            previous = chunk->start();
        }
    });
    // After a fault the partial sum is dropped and 0 is answered.
    if (fault == 0) return sum;
    jio_fprintf(stderr, "JVMST083: Exception occurred while calculating freeList size for JVMMI.\n");
    return 0;
}

}  // namespace

// Any kind other than Main starts the range at the heap's base instead of its allocatable start;
// both end at the main heap's limit.
void stSetCurrentHeapRange(HeapKind kind) {
    collection.rangeBase = kind == HeapKind::Main ? mainHeap.allocatableStart : mainHeap.base;
    collection.rangeLimit = mainHeap.limit;
}

template <bool Traced>
int stIsObjectLive(ExecEnv*, Object* object) {
    TRACE_CALL_IF(Traced, stIsObjectLive, object);
    // When liveness goes by heap, no mark is consulted: every object outside the transient heap
    // counts as live.
    return reset.livenessByHeap ? sliceOf(object) != Slice::Transient : !isDead(object);
}
// The template's body is visible only here, so both variants are instantiated for callers in other
// files.
template ObjectPredicate stIsObjectLive<false>;
template ObjectPredicate stIsObjectLive<true>;

JvmmiHeapInfo describeMainHeap() {
    return {JvmmiHeapInfo::kMain, mainHeap.totalBytes, mainHeap.totalBytes,
            mainHeap.freeBytes,   collection.count,    mainHeap.allocationFailures};
}

}  // namespace st

using namespace st;

uint32_t stTotalHeapSize() {
    return mainHeap.totalBytes + transientHeap.totalBytes + stGlobal().systemHeap.totalBytes
           + stGlobal().acsHeap.totalBytes;
}

int64_t stTotalMemory() { return stTotalHeapSize(); }
// Widened before the addition, so the sum cannot wrap at 32 bits. The system and ACS heaps, which
// stTotalHeapSize includes, are not counted.
int64_t stFreeMemory() { return int64_t{mainHeap.freeBytes} + transientHeap.freeBytes; }
int64_t stMaxMemory() { return settings.maxHeapSize; }
int64_t stGetLastGCTime() { return loadRelaxed(collection.endTime); }

// Tests alignment and range only: an aligned address inside an object or a free chunk passes too.
// stIsObjectReference is the stricter test.
bool stIsValidObject(ExecEnv*, const void* address) {
    if (addressOf(address) % kObjectAlignment != 0) return false;
    return isPermanent(address) || mainHeap.contains(address) || transientHeap.contains(address);
}

bool stIsValidRef(ExecEnv* ee, const void* address) { return !address || stIsValidObject(ee, address); }

// An object in a thread's allocation cache, of either heap, has no allocation bit until the cache is flushed; the owner
// completes a header before it moves `remaining` over it, so the chunks above `remaining` can be walked from any thread.
bool stIsObjectReference(ExecEnv* ee, const void* address) {
    if (!address || !stIsValidObject(ee, address)) return false;
    // Only a collected address without an allocation bit is left for the search of the caches.
    if (isPermanent(address) || !isCollected(address) || isAllocated(address)) return true;
    const uintptr_t wanted = addressOf(address);
    bool found = false;
    auto search = [&](const AllocCache& cache) {
        const uintptr_t base = loadRelaxed(cache.base);
        // A base of 0 means there is no cache to search. The walk over the threads is not cut
        // short, so `found` makes the remaining calls return at once.
        if (found || base == 0) return;
        const uintptr_t end = base + cache.capacity;
        // Carving goes downwards from the end: with base 0x1000, capacity 0x400 and `remaining`
        // 0x300, the chunks from 0x1300 up to 0x1400 are walked. Chunks that start at or beyond
        // the wanted address cannot hold it.
        for (uintptr_t chunk = base + loadRelaxed(cache.remaining); chunk < end && chunk < wanted;
             chunk += headerAt(chunk)->chunkSize()) {
            if (addressOf(headerAt(chunk)->object()) == wanted) found = true;
            // A size of 0 would never advance the walk.
            if (headerAt(chunk)->chunkSize() == 0) break;
        }
    };
    forEachThread([&](ExecEnv* thread) {
        search(thread->allocCache);
        search(thread->transientAllocCache);
    });
    return found;
}
bool stIsValidRefStrict(ExecEnv*, const void*) { return true; }
bool stIsHeapDataPointer(ExecEnv* ee, const void* address) { return stIsValidObject(ee, Object::fromData(address)); }
bool stIsInHeap(ExecEnv*, const void* address) { return sliceOf(address) == Slice::Main; }

bool stIsOutsideHeaps(ExecEnv*, const void* address) {
    // The header is read last, only for an address that the first two tests have placed outside
    // the heaps.
    return sliceOf(address) == Slice::Unused && !isPermanent(address)
           && static_cast<const Object*>(address)->header()->olink == 0;
}

bool stCheckClassRef(ExecEnv* ee, ClassBlock* clazz) {
    if (clazz) jvm.cl.clGetConstantPool(ee, clazz);
    return true;
}

// A store (`flag` 1) of a reference that the reset would take away from an object that stays is told to the event
// log, with the stack that stored it; a question (`flag` 0) is only answered.
bool stCheckCrossHeapReference(ExecEnv* ee, const void* holder, const Object* value, int flag) {
    constexpr int kStackDepth = 60;
    auto isResetAway = [](const void* address) {
        return sliceOf(address) == Slice::Transient || regionOf(address) == Slice::Acs;
    };
    // A main-heap holder of a transient value crosses; a transient or ACS holder does not, since
    // it is reset away as well.
    const bool crosses = !isResetAway(holder) && isResetAway(value);
    if (crosses && flag != 0) {
        char description[300];
        stDescribeObject(description, sizeof(description), const_cast<Object*>(value), holder, nullptr, nullptr,
                         nullptr);
        jvm.dg.dgPostEvent(ee, "CrossHeapReferenceEvent", 1, description, kStackDepth);
    }
    return crosses;
}

int stGetHeapAreas(ExecEnv*, int32_t* count, HeapArea* areas, uint32_t bufferBytes) {
    TRACE_CALL(stGetHeapAreas, bufferBytes);
    *count = heapAreaCount();
    // The count is already stored, so a caller whose buffer is too small learns how many entries
    // to provide. The size is in bytes, not entries.
    if (bufferBytes < *count * sizeof(HeapArea)) return JNI_EINVAL;

    if (storage.resettable) *areas++ = describe(HeapArea::Kind::TransientHeap, transientHeap);
    *areas++ = describe(HeapArea::Kind::MainHeap, mainHeap);
    if (!isSharedMode()) return JNI_OK;
    // Numbering starts at 1, which leaves the last of the kCapacity shared records for the
    // segment.
    for (uint32_t number = 1; number < SubpoolTable::kCapacity; number++) *areas++ = describeSubpool(number);
    const SharedSegment& segment = stGlobal().segment;
    *areas = {HeapArea::Kind::SharedMemory, HeapArea::kWholeSegment, segment.pageCount, segment.pagesInUse};
    return JNI_OK;
}

void stPostJVMMIHeapEvent(ExecEnv* ee, const char* message) {
    TRACE_CALL(stPostJVMMIHeapEvent, message);
    // Tested first, so that the free list is walked only when the event is wanted.
    if (!jvmmiWants(JvmmiEventKind::OutOfMemory)) return;
    jvmmiPostOutOfMemory(ee, message ? message : "<No Message Provided>", stTotalHeapSize(), collection.count,
                         settings.maxHeapSize, sumFreeList());
}

void stSetProfilerFlag(ExecEnv*, int value) { collection.profilerWantsDump = value != 0; }
