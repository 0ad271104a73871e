// Objects that never move (class blocks, threads) would split the heap into pieces that no compaction can join. So they
// are carved, top down, from a few pinned fillers that keep them together.
#include <algorithm>

#include "classes/class_model.h"
#include "diagnostics/tool_events.h"
#include "platform/atomic.h"

#include "allocation/allocation.h"
#include "collection/collector.h"
#include "concurrent/concurrent.h"
#include "free_lists.h"
#include "mark/mark.h"
#include "reset/reusable.h"

namespace st {
namespace {

constexpr uint32_t kClassChunkSize = chunkSizeFor(ClassBlock::kBodySize);
// Chunks of this size or more are pinned one by one instead of being carved, except for class
// objects.
constexpr uint32_t kPinnedRequestLimit = 512;
constexpr uint32_t kFirstClassStorageSize = 200 * kKilobyte;
constexpr uint32_t kLaterClassStorageSize = 8 * kKilobyte;

Object* fillers[3];  // by PinnedArea; null when an area has none
// The end of the first class cluster. Only blocks below it are recycled.
uintptr_t classClusterEnd;
// Last in, first out, linked through each block's context.heapClassLink.
ClassBlock* recycledClasses;

Object*& fillerOf(PinnedArea area) { return fillers[static_cast<size_t>(area)]; }

Object* pinned(Object* object) {
    // Null passes through, so that callers can wrap an allocation directly. The bit is set
    // atomically because the header word holds other bits that must not be lost.
    if (object) atomicOr(&object->header()->olink, ObjectHeader::kPinned);
    return object;
}

Object* newPinnedFiller(ExecEnv* ee, uint32_t length) {
    return pinned(stAllocateInArea(ee, length, length, ArrayType::Byte));
}

bool isZero(const Object* array, uint32_t length) {
    const auto* bytes = array->data<uint8_t>();
    return std::all_of(bytes, bytes + length, [](uint8_t byte) { return byte == 0; });
}

// The class-object area is the heap's first object, and the heap is then as the host committed it: zero, but for the
// words of its free chunks, which the filler's header covers. So it is not cleared, and of its pages only those that
// classes take are ever touched.
Object* newFirstClassCluster(ExecEnv* ee, uint32_t length) {
    const uint32_t size = chunkSizeFor(length);
    Object* filler = stAllocFromHeap(ee, length, size, typeFlagsFor(ArrayType::Byte), Contents::Uncleared);
    VM_ASSERT(!filler || isZero(filler, length));
    return pinned(filler);
}

Object* stTakePinnedCluster(ExecEnv* ee) {
    TRACE_CALL(stTakePinnedCluster);
    FreeList& reserve = stPinnedReserve.chunks;
    // The reserve is checked again after the failure handling, since its success does not prove
    // that a chunk arrived there. Both callers hold the heap lock.
    if (reserve.isEmpty()
        && (!stManageAllocFailure(ee, mainHeap.minFreeChunk, HeapKind::PinnedReserve) || reserve.isEmpty())) {
        TRACE(stNoPinnedCluster);
        return nullptr;
    }
    const FreeChunk* cluster = reserve.removeAfter(nullptr);
    const uintptr_t chunk = cluster->start();
    // The whole chunk becomes one byte array, so it counts as an ordinary object until parts are
    // carved off. The alloc bit has to be set by hand, as the chunk comes from the reserve and not
    // from an allocator.
    Object* filler = formatFiller(chunk, cluster->size, cluster->size - sizeof(ObjectHeader));
    atomicOr(&bitWord(allocBits, chunk), bitMask(chunk));
    return pinned(filler);
}

bool hasRoom(PinnedArea area, uint32_t size) {
    // The extra header keeps the filler itself a valid object: a carve may never use it up
    // completely.
    return fillerOf(area) && fillerOf(area)->header()->chunkSize() >= size + sizeof(ObjectHeader);
}

Object* carve(ExecEnv* ee, PinnedArea area, uintptr_t mptr, uint32_t size, ArrayType type) {
    Object* filler = fillerOf(area);
    // The filler must shrink first, because its new end is where the object goes. A filler chunk
    // of 4096 bytes at 0x1000 that gives up 256 ends at 0x1F00, and the object starts there.
    shrinkFiller(filler, size);
    // A marked filler was counted with its old size, so the part that is no longer its own is
    // taken out again.
    if (hasConcurrentMarks() && isMarked(filler)) __atomic_fetch_sub(&collection.markedBytes, size, __ATOMIC_RELAXED);
    if (area == PinnedArea::Objects) stPinnedReserve.bytesUsed += size;

    Object* object =
        pinned(publishObject(chunkOf(filler) + filler->header()->chunkSize(), size, mptr, typeFlagsFor(type)));
    if (jvmpiWants(JvmpiEvent::ObjectAlloc)) jvmpiPostObjectAlloc(ee, object);
    return object;
}

// Null if the area has no room even after one refill.
Object* carveOrRefill(ExecEnv* ee, PinnedArea area, uintptr_t mptr, uint32_t size, ArrayType type) {
    // The tracing owed for a refill is determined under the lock but done after its release, so
    // that other threads can allocate meanwhile.
    uint32_t token = 0;
    Object* object = nullptr;
    {
        HeapLock lock(ee);
        // The class cluster is never refilled. Once it is full, class objects share the area of
        // the other pinned objects.
        if (area == PinnedArea::ClassObjects && !hasRoom(area, size)) area = PinnedArea::Objects;
        if (!hasRoom(area, size)) {
            // The old filler is simply replaced, and what was left in it is no longer marked by
            // markAllocatorChunks. A failed refill stores null, which hasRoom treats as no room.
            fillerOf(area) =
                area == PinnedArea::Objects ? stTakePinnedCluster(ee) : newPinnedFiller(ee, kLaterClassStorageSize);
            token = concurrentTaxFor(ee, settings.pinnedClusterOverflowSize);
        }
        if (hasRoom(area, size)) object = carve(ee, area, mptr, size, type);
    }
    if (token != 0) concurrentTrace(ee, token);
    return object;
}

// The block keeps its header: all class objects have the same size and the same method table.
Object* takeRecycledClass(ExecEnv* ee) {
    HeapLock lock(ee);
    ClassBlock* block = recycledClasses;
    if (!block) return nullptr;
    // The link must be read first, since the block's data is cleared on the next line.
    recycledClasses = block->context.heapClassLink;
    clearData(block->asObject()->header(), block->asObject()->header()->chunkSize());
    return block->asObject();
}

}  // namespace

bool stInitClassClusters(ExecEnv* ee) {
    TRACE_CALL(stInitClassClusters, settings.classClusterSize);
    HeapLock lock(ee);
    // The cluster is one byte array, so the number of classes is limited to what the longest array
    // can hold.
    const uint32_t classCount = smallerOf(settings.classClusterSize, kMaxArrayLength / kClassChunkSize);
    // Must come before any other allocation here, to get the start of the heap that
    // newFirstClassCluster relies on.
    Object* classCluster = fillerOf(PinnedArea::ClassObjects) = newFirstClassCluster(ee, classCount * kClassChunkSize);
    if (!classCluster) return false;
    classClusterEnd = chunkOf(classCluster) + classCluster->header()->chunkSize();

    stPinnedReserve.target = largerOf(PinnedReserve::kUsualTarget, settings.pinnedClusterInitialSize);
    stFillPinnedReserve(0);
    // Null is accepted here, because carveOrRefill tries again at the first request. The two other
    // areas made here are required, the class storage only in shared mode.
    fillerOf(PinnedArea::Objects) = stTakePinnedCluster(ee);
    if (!isSharedMode()) return true;
    fillerOf(PinnedArea::ClassStorage) = newPinnedFiller(ee, kFirstClassStorageSize);
    return fillerOf(PinnedArea::ClassStorage) != nullptr;
}

Object* stAllocFromPinnedArea(ExecEnv* ee, PinnedArea area, uintptr_t mptr, uint32_t dataBytes, ArrayType type) {
    const uint32_t size = chunkSizeFor(dataBytes);
    if (size < kPinnedRequestLimit || area == PinnedArea::ClassObjects) {
        if (Object* object = carveOrRefill(ee, area, mptr, size, type)) return object;
    }
    // Reached by large requests, and by small ones that found no room even after a refill. Such an
    // object gets a chunk of its own and is pinned where it lies.
    return pinned(stAllocateInArea(ee, mptr, dataBytes, type));
}

void recycleClassObject(ClassBlock* block) {
    // The cluster is the heap's first object, so one comparison with its end is enough to tell its
    // blocks from those carved elsewhere.
    if (addressOf(block) >= classClusterEnd) return;
    block->context.heapClassLink = recycledClasses;
    recycledClasses = block;
}

bool isPinnedAreaFiller(const Object* object) {
    // Areas without a filler hold null, so a null object would match one of them without the first
    // test.
    return object && std::find(std::begin(fillers), std::end(fillers), object) != std::end(fillers);
}

void markAllocatorChunks() {
    // Recycled blocks and fillers are in use by the allocator and not by the program, so they are
    // marked here to survive the collection.
    for (ClassBlock* block = recycledClasses; block; block = block->context.heapClassLink)
        markWithoutScan(block->asObject());
    for (Object* filler : fillers) markWithoutScan(filler);
    markWithoutScan(stTransientPinnedCluster());
}

void retargetPinnedReserve() {
    constexpr uint64_t kGrowthFactor = 5;
    // An empty reserve shows that the last target was too low, so the usual target then becomes
    // the lower bound.
    const uint32_t least =
        largerOf(settings.pinnedClusterOverflowSize, stPinnedReserve.chunks.isEmpty() ? PinnedReserve::kUsualTarget : 0);
    stPinnedReserve.target =
        smallerOf<uint64_t>(largerOf<uint64_t>(kGrowthFactor * stPinnedReserve.bytesUsed, least), kMaxChunkSize);
    TRACE(stPinnedBytesUsed, collection.count, stPinnedReserve.bytesUsed);
}

}  // namespace st

Object* stAllocClassObject(ExecEnv* ee, uint32_t dataBytes, MethodTable* methodTable) {
    using namespace st;
    // A recycled block already has its header, so the size and the method table matter only when a
    // new one is carved.
    Object* object = takeRecycledClass(ee);
    if (!object)
        object =
            stAllocFromPinnedArea(ee, PinnedArea::ClassObjects, addressOf(methodTable), dataBytes, ArrayType::None);
    TRACE(stObjectAllocated, collection.count, object, "*ClassClass*");
    return object;
}
