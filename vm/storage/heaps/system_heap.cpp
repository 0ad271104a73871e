// The two heaps that are never collected. The system heap holds objects that live as long as the machine, chiefly the
// class blocks of the boot loader; the ACS heap of a resettable machine holds the class objects of the classes that
// outlive a reset. Each is a chain of segments from the default sub-pool, filled by bumping a pointer under the "System
// Heap lock".
#include "classes/class_model.h"
#include "core/print.h"
#include "diagnostics/tool_events.h"

#include "allocation/allocation.h"
#include "collection/verbose.h"
#include "heaps.h"
#include "shared_memory.h"

namespace st {
namespace {

constexpr uint32_t kSmallestBlock = 2 * kSliceSize;  // a block loses up to a slice to alignment
constexpr uint32_t kLargestInitialSize = 8 * kMegabyte;
constexpr uint32_t kAcsGrowth = 2 * kSliceSize;
constexpr uint32_t kLargestInitialAcsSize = 4 * kMegabyte;
constexpr uint32_t kRefusedChunkSize = 131044;
constexpr uint32_t kFirstChunkOffset = sizeof(HeapSegment) + offsetof(ObjectHeader, mptr);
constexpr uint32_t kSegmentTail = sizeof(uint32_t);

// The objects of a shared heap cannot hold one machine's locks, and say so in their lock words.
constexpr uint32_t kSharedObjectLockWord = ~ObjectHeader::kFlagsMask;

// Makes the usable part of a block, whole slices, the heap's newest segment.
void addSegment(SegmentedHeap& heap, uintptr_t block, uint32_t size, Slice slice, const char* name) {
    const uintptr_t start = alignUp(block, kSliceSize);
    const uintptr_t end = alignDown(block + size, kSliceSize);
    setSlices(space.regionMap, start, end, slice);

    auto* segment = pointerTo<HeapSegment>(start);
    *segment = {start + kFirstChunkOffset, end - kSegmentTail, end, heap.newest};
    if (heap.newest) {
        heap.newest->top = heap.allocationPointer;
        stVerboseGCPrintf("  <GC[%u]: Expanded %s Heap by %d bytes\n", collection.count, name,
                          static_cast<int>(end - start));
    }
    heap = {segment->firstChunk, segment->top, end, heap.totalBytes + (end - start), segment};
}

void stExpandSystemHeap(ExecEnv* ee, uint32_t size) {
    TRACE_CALL(stExpandSystemHeap, size);
    size = largerOf(size, kSmallestBlock);
    const uintptr_t block = addressOf(stSubpoolAlloc(ee, size, subpoolHandle(kDefaultSubpool)));
    if (block == 0) {
        char message[100];
        jio_snprintf(message, sizeof(message),
                     "JVMST027: Cannot allocate memory for System Heap, request size %d bytes\n",
                     static_cast<int>(size));
        panicNoMemory(message);
    }
    addSegment(stGlobal().systemHeap, block, size, Slice::System, "System");
}

// False only for the initial segment; a later one that cannot be had ends the machine.
bool stExpandACSHeap(ExecEnv* ee, uint32_t size, bool initial) {
    TRACE_CALL(stExpandACSHeap, size, initial);
    size = largerOf(size, kAcsGrowth);
    const uintptr_t block = addressOf(stSubpoolAlloc(ee, size, subpoolHandle(kDefaultSubpool)));
    if (block == 0) {
        if (initial) return false;
        jio_fprintf(stderr, "Unable to allocate an ACS Heap area of %u bytes.\n", size);
        panicNoMemory("JVMST010: Cannot allocate memory for ACS area");
    }
    addSegment(stGlobal().acsHeap, block, size, Slice::Acs, "ACS");
    return true;
}

uint32_t blockSizeFor(uint32_t chunkSize) {
    return alignUp(kFirstChunkOffset + chunkSize + kSegmentTail, kSliceSize) + kSliceSize;
}

bool fits(const SegmentedHeap& heap, uint32_t size) { return heap.limit - heap.allocationPointer >= size; }

// The caller holds the System Heap lock.
Object* carve(SegmentedHeap& heap, uintptr_t mptr, uint32_t size, ArrayType type) {
    const uint32_t flags = typeFlagsFor(type) | (isSharedMode() ? kSharedObjectLockWord : 0);
    Object* object = formatClearedObject(heap.allocationPointer, size, mptr, flags);
    // A dump may walk up to the pointer without the lock.
    storeRelease(heap.allocationPointer, heap.allocationPointer + size);
    return object;
}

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
        if (!fits(heap, size)) stExpandSystemHeap(ee, blockSizeFor(size));
        object = carve(heap, mptr, size, type);
    }
    if (jvmpiWants(JvmpiEvent::ObjectAlloc)) jvmpiPostObjectAlloc(ee, object);
    return object;
}

}  // namespace

int stInitSystemHeap(ExecEnv* ee) {
    TRACE_CALL(stInitSystemHeap);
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

int stInitACSHeap(ExecEnv* ee) {
    TRACE_CALL(stInitACSHeap);
    const uint32_t size = vmOptions.initialAcsHeapSize != 0 ? vmOptions.initialAcsHeapSize : kAcsGrowth;
    if (size < kAcsGrowth) {
        jio_fprintf(stderr, "The specified initial ACS Heap size is too small. (%u bytes required.)\n", kAcsGrowth);
        return JNI_EINVAL;
    }
    if (size > kLargestInitialAcsSize) {
        jio_fprintf(stderr, "The specified initial ACS Heap size is too large. It must not exceed %u bytes\n",
                    kLargestInitialAcsSize);
        return JNI_EINVAL;
    }
    if (!stExpandACSHeap(ee, size, true)) {
        jio_fprintf(stderr, "Unable to allocate an initial ACS Heap area of %u bytes.\n", size);
        return JNI_EINVAL;
    }
    return JNI_OK;
}

// A block of the usual size may lose so much to alignment that the chunk does not fit; a second, larger one always
// holds it.
Object* stAllocACSClassObject(ExecEnv* ee, uint32_t dataBytes, MethodTable* methodTable) {
    TRACE_CALL(stAllocACSClassObject, dataBytes, methodTable);
    const uint32_t size = chunkSizeFor(dataBytes);
    TRACE(stAllocate, size);
    if (size >= kRefusedChunkSize) {
        jvm.xm.xmPanic(ee, kPanicFatal, "Illegal allocation request from the ACS Heap of x%p bytes",
                       pointerTo<void>(size));
    }
    Object* object;
    {
        GlobalLock lock(ee, GlobalLockId::SystemHeap);
        SegmentedHeap& heap = stGlobal().acsHeap;
        if (!fits(heap, size)) stExpandACSHeap(ee, kAcsGrowth, false);
        if (!fits(heap, size)) stExpandACSHeap(ee, blockSizeFor(size), false);
        object = carve(heap, addressOf(methodTable), size, ArrayType::None);
    }
    if (jvmpiWants(JvmpiEvent::ObjectAlloc)) jvmpiPostObjectAlloc(ee, object);
    TRACE(stObjectAllocated, collection.count, object, "*ClassClass*");
    return object;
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
    if (static_cast<uint32_t>(length) > kMaxArrayLength) return nullptr;
    return stSystemHeapAlloc(ee, length, arrayStorageSize(type, length), type);
}
template ArrayAllocator stAllocSystemArray<false>;
template ArrayAllocator stAllocSystemArray<true>;

Object* stClonePrimitiveArrayToSystemHeap(ExecEnv* ee, Object* array) {
    TRACE_CALL(stClonePrimitiveArrayToSystemHeap, array);
    const uint32_t bytes = arrayStorageSize(array->arrayType(), array->length);
    Object* copy = stSystemHeapAlloc(ee, array->length, bytes, array->arrayType());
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
