// The system heap: objects that live as long as the machine, chiefly the class blocks of the boot loader. It is a chain
// of segments from the default sub-pool, filled by bumping a pointer under the "System Heap lock".
#include "classes/class_model.h"
#include "core/print.h"
#include "diagnostics/tool_events.h"

#include "allocation.h"
#include "heaps.h"
#include "shared_memory.h"
#include "verbose.h"

namespace st {
namespace {

// Two slices is the least that surely leaves one whole slice after `stExpandSystemHeap` trims both
// ends.
constexpr uint32_t kSmallestBlock = 2 * kSliceSize;  // a block loses up to a slice to alignment
constexpr uint32_t kLargestInitialSize = 8 * kMegabyte;
constexpr uint32_t kRefusedChunkSize = 131044;
constexpr uint32_t kFirstChunkOffset = sizeof(HeapSegment) + offsetof(ObjectHeader, mptr);
constexpr uint32_t kSegmentTail = sizeof(uint32_t);

// The objects of a shared heap cannot hold one machine's locks, and say so in their lock words.
constexpr uint32_t kSharedObjectLockWord = ~ObjectHeader::kFlagsMask;

// Adds one segment and makes it the one that allocation bumps through. It takes no lock itself;
// `stSystemHeapAlloc` calls it with the lock held and does not test for failure, which is why a
// refused block ends in a panic.
void stExpandSystemHeap(ExecEnv* ee, uint32_t size) {
    TRACE_CALL(stExpandSystemHeap, size);
    const uintptr_t block = addressOf(stSubpoolAlloc(ee, size, subpoolHandle(kDefaultSubpool)));
    if (block == 0) {
        char message[100];
        jio_snprintf(message, sizeof(message),
                     "JVMST027: Cannot allocate memory for System Heap, request size %d bytes\n",
                     static_cast<int>(size));
        panicNoMemory(message);
    }
    // The region map works in whole slices, so the partial slices at both ends are given up. With
    // a slice size of S, a block of 2S at 3S + 100 gives start 4S and end 5S: one usable slice.
    const uintptr_t start = alignUp(block, kSliceSize);
    const uintptr_t end = alignDown(block + size, kSliceSize);
    // `listFor` in the class lists picks a class's list by this region, so the slices are marked
    // before anything is allocated in them.
    setSlices(space.regionMap, start, end, Slice::System);

    SegmentedHeap& heap = stGlobal().systemHeap;
    auto* segment = pointerTo<HeapSegment>(start);
    *segment = {start + kFirstChunkOffset, end - kSegmentTail, end, heap.newest};
    // While a segment is the newest, its fill level is kept in the heap's allocation pointer, and
    // its own `top` is just the bound set above. The level is saved here so that a later walk of
    // the older segment stops after its last object. The room left in it is not used again.
    if (heap.newest) {
        heap.newest->top = heap.allocationPointer;
        stVerboseGCPrintf("  <GC[%u]: Expanded System Heap by %d bytes\n", collection.count,
                          static_cast<int>(end - start));
    }
    heap = {segment->firstChunk, segment->top, end, heap.totalBytes + (end - start), segment};
}

// The extra slice makes up for alignment. If overhead and chunk round up to one slice, two are
// requested, and an unaligned block still yields the one that is needed.
uint32_t blockSizeFor(uint32_t chunkSize) {
    return alignUp(kFirstChunkOffset + chunkSize + kSegmentTail, kSliceSize) + kSliceSize;
}

// `mptr` is the header word that differs by kind: the method table's address for an instance, the
// length for an array.
Object* stSystemHeapAlloc(ExecEnv* ee, uintptr_t mptr, uint32_t dataBytes, ArrayType type) {
    const uint32_t size = chunkSizeFor(dataBytes);
    if (size >= kRefusedChunkSize) {
        jvm.xm.xmPanic(ee, kPanicFatal, "Illegal allocation request from the System Heap of x%p bytes",
                       pointerTo<void>(size));
    }
    Object* object;
    {
        GlobalLock lock(ee, GlobalLockId::SystemHeap);
        SegmentedHeap& heap = stGlobal().systemHeap;
        // An exact fit is accepted: with 64 bytes left, a chunk of 64 goes in and one of 72
        // expands the heap. The expansion rewrites the heap in place, so `heap` stays valid and
        // the lines below use the new segment.
        if (heap.limit - heap.allocationPointer < size) stExpandSystemHeap(ee, blockSizeFor(size));
        const uint32_t flags = typeFlagsFor(type) | (isSharedMode() ? kSharedObjectLockWord : 0);
        // The header is complete before the pointer moves past it, because a walk takes each step
        // from the chunk size it finds there.
        object = formatClearedObject(heap.allocationPointer, size, mptr, flags);
        // A dump may walk up to the pointer without the lock.
        storeRelease(heap.allocationPointer, heap.allocationPointer + size);
    }
    // The event is posted after the lock's scope has ended, so the tool's handler does not run
    // under it.
    if (jvmpiWants(JvmpiEvent::ObjectAlloc)) jvmpiPostObjectAlloc(ee, object);
    return object;
}

}  // namespace

int stInitSystemHeap(ExecEnv* ee) {
    TRACE_CALL(stInitSystemHeap);
    // Zero means that no size was given and selects the minimum, so it is not refused as too
    // small.
    const uint32_t size = vmOptions.initialSystemHeapSize != 0 ? vmOptions.initialSystemHeapSize : kSmallestBlock;
    if (size < kSmallestBlock) {
        jio_fprintf(stderr, "The specified initial System Heap size is too small. (%u bytes required.)\n",
                    kSmallestBlock);
        return JNI_EINVAL;
    }
    if (size > kLargestInitialSize) {
        jio_fprintf(stderr, "The specified initial System Heap size is too large. It must not exceed %u bytes\n",
                    kLargestInitialSize);
        return JNI_EINVAL;
    }
    stExpandSystemHeap(ee, size);
    return JNI_OK;
}

template <bool Traced>
Object* stAllocSystemObject(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL_IF(Traced, stAllocSystemObject, clazz);
    Object* object = stSystemHeapAlloc(ee, addressOf(clazz->methodTable), clazz->instanceSize, ArrayType::None);
    return registerIfFinalizable(ee, clazz, object);
}
template ObjectAllocator stAllocSystemObject<false>;
template ObjectAllocator stAllocSystemObject<true>;

template <bool Traced>
Object* stAllocSystemArray(ExecEnv* ee, ArrayType type, int32_t length) {
    TRACE_CALL_IF(Traced, stAllocSystemArray, type, length);
    // The cast also catches negative lengths: -1 becomes 4294967295, which is over the limit, and
    // the caller gets null.
    if (static_cast<uint32_t>(length) > kMaxArrayLength) return nullptr;
    return stSystemHeapAlloc(ee, length, arrayStorageSize(type, length), type);
}
template ArrayAllocator stAllocSystemArray<false>;
template ArrayAllocator stAllocSystemArray<true>;

Object* stClonePrimitiveArrayToSystemHeap(ExecEnv* ee, Object* array) {
    TRACE_CALL(stClonePrimitiveArrayToSystemHeap, array);
    const uint32_t bytes = arrayStorageSize(array->arrayType(), array->length);
    Object* copy = stSystemHeapAlloc(ee, array->length, bytes, array->arrayType());
    // A raw copy of the bytes suits primitive elements alone; references would have to be stored
    // through `storeReference`.
    std::memcpy(copy->data(), array->data(), bytes);
    keepAlive(array);
    return copy;
}

Object* stClonePrimitiveArrayNoop(ExecEnv*, Object* array) { return array; }

}  // namespace st

Object* stAllocSystemClassObject(ExecEnv* ee, uint32_t dataBytes, MethodTable* methodTable) {
    TRACE_CALL(stAllocSystemClassObject, dataBytes);
    return st::stSystemHeapAlloc(ee, addressOf(methodTable), dataBytes, ArrayType::None);
}
