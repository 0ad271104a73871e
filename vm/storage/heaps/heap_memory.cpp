// The address range of the heaps and of their bit vectors: reserving it, and committing and releasing its memory.
// Memory that the host has just committed is zero, so nothing here clears it, and untouched pages cost nothing.
#include "core/print.h"

#include "collection/verbose.h"
#include "heaps.h"
#include "shared_memory.h"

namespace st {
namespace {

constexpr uint32_t kSmallestReservation = 2 * kSliceSize;
constexpr uintptr_t kHighestLimit = 0xFFFF0000;
// What the rest of the machine maps once the heap is reserved, with a few threads of the program's own: their stacks,
// the collector's helpers, classes and the interpreter.
constexpr uint32_t kRoomForTheRest = 64 << 20;

// Memory that a reset gives back. Decommitting the pages of a large heap costs as much as collecting it, so the reset
// only takes them out of the heap and the slice map and leaves the rest to the release thread, which decommits them
// once the reset has answered. It keeps running while the world is stopped, and holds the monitor while it
// decommits, so that whoever commits memory of the range waits for it or decommits the range first itself: memory
// that is committed is always fresh.
struct PendingRelease {
    sys_mon_t* monitor;  // null until the thread runs
    uintptr_t from;
    uintptr_t to;
} pendingRelease;

// For the holder of the monitor.
void decommitPendingRelease() {
    PendingRelease& pending = pendingRelease;
    if (pending.from == pending.to) return;
    size_t released = 0;
    void* start = pointerTo<void>(pending.from);
    const size_t bytes = pending.to - pending.from;
    // Memory that stays committed is cleared instead, since nothing else clears it when it is committed again.
    if (!sysDecommitMem(start, bytes, &released)) std::memset(start, 0, bytes);
    pending.from = pending.to = 0;
}

void heapReleaseThread(Object*) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    SystemLock lock(ee, pendingRelease.monitor);
    for (;;) {
        while (pendingRelease.from == pendingRelease.to) waitOn(ee, pendingRelease.monitor);
        decommitPendingRelease();
    }
}

void settlePendingRelease(uintptr_t from, uintptr_t to) {
    if (!pendingRelease.monitor) return;
    SystemLock lock(eeGetCurrentExecEnv(), pendingRelease.monitor);
    if (from < pendingRelease.to && pendingRelease.from < to) decommitPendingRelease();
}

uint32_t commitSlices(uintptr_t from, uint32_t size, Slice owner, const char* failure) {
    size_t committed = 0;
    if (size == 0) return 0;
    settlePendingRelease(from, from + size);
    if (!sysCommitMem(pointerTo<void>(from), size, &committed)) panicNoMemory(failure);
    setSlices(space.sliceMap, from, from + size, owner);
    return size;
}

uint32_t releaseSlices(uintptr_t from, uint32_t size) {
    size_t released = 0;
    if (size == 0 || !sysDecommitMem(pointerTo<void>(from), size, &released)) return 0;
    setSlices(space.sliceMap, from, from + size, Slice::Unused);
    return size;
}

// As much of `size`, in whole slices, as lies between the two heaps.
uint32_t obtainable(uint32_t size) {
    const uint32_t gap = space.transientBottom - space.mainTop;
    return alignUp(smallerOf(size, gap), kSliceSize);
}

uint8_t* byteOf(const BitVector& vector, uint32_t offset) { return reinterpret_cast<uint8_t*>(vector.words) + offset; }

bool commitUpTo(BitVector& vector, uint32_t bytes) {
    if (bytes <= vector.committedBytes) return true;
    size_t committed = 0;
    if (!sysCommitMem(byteOf(vector, vector.committedBytes), bytes - vector.committedBytes, &committed)) return false;
    vector.committedBytes += committed;
    return true;
}

// The transient heap's bits lie at the far end, so a resettable machine commits everything at once.
void reserveVector(BitVector& vector, uint32_t bytes, const char* cannotMap, const char* cannotCommit) {
    size_t mapped = 0;
    vector.words = static_cast<uint32_t*>(sysMapMem(bytes, &mapped));
    if (!vector.words) panicNoMemory(cannotMap);
    vector.reservedBytes = mapped;
    if (storage.resettable && !commitUpTo(vector, bytes)) panicNoMemory(cannotCommit);
}

bool expandVector(BitVector& vector, const char* name, uint32_t heapBytes, uint32_t needed) {
    stVerboseGCPrintf("  <GC(%u): need to expand %s bits for %u-byte heap>\n", collection.count, name, heapBytes);
    const uint32_t before = vector.committedBytes;
    if (needed <= before) return true;
    if (needed > vector.reservedBytes) {
        stVerboseGCPrintf("  <GC(%u): tried to expand %s bits over limit>\n", collection.count, name);
        return false;
    }
    if (!commitUpTo(vector, needed)) {
        stVerboseGCPrintf("  <GC(%u): expansion of %s bits failed>\n", collection.count, name);
        return false;
    }
    stVerboseGCPrintf("  <GC(%u): expanded %s bits by %u to %u bytes>\n", collection.count, name,
                      vector.committedBytes - before, vector.committedBytes);
    return true;
}

// Bits that are given up but stay committed are cleared: the heap may grow over them again.
void shrinkVector(BitVector& vector, const char* name, uint32_t heapBytes, uint32_t needed, uint32_t usedBefore) {
    stVerboseGCPrintf("  <GC(%u): may need to shrink %s bits for %u-byte heap>\n", collection.count, name, heapBytes);
    const uint32_t kept = alignUp(needed, stGlobal().segment.pageSize);
    if (!storage.resettable && kept < vector.committedBytes) {
        const uint32_t surplus = vector.committedBytes - kept;
        size_t released = 0;
        if (sysDecommitMem(byteOf(vector, kept), surplus, &released)) {
            vector.committedBytes = kept;
            stVerboseGCPrintf("  <GC(%u): shrank %s bits to %u>\n", collection.count, name, kept);
        } else {
            stVerboseGCPrintf("  <GC(%u): shrinking of %s bits by %u failed>\n", collection.count, name, surplus);
        }
    }
    std::memset(byteOf(vector, needed), 0, smallerOf(usedBefore, vector.committedBytes) - needed);
}

// Whether a limited address space holds, beside a heap of this size, its bit vectors, its card table and the rest of
// the machine. Only the initial size is taken without this room.
bool leavesRoom(uint32_t heapBytes) {
    const uint32_t needed = 2 * chunkBitBytesFor(heapBytes) + frBitBytesFor(heapBytes) + cardTableBytesFor(heapBytes)
                            + kRoomForTheRest;
    size_t mapped = 0, unmapped = 0;
    void* probe = sysMapMem(needed, &mapped);
    if (probe) sysUnmapMem(probe, mapped, &unmapped);
    return probe != nullptr;
}

}  // namespace

bool initializeSliceMap(ExecEnv* ee) {
    if (jvm.mode == InstanceMode::Master) {
        space.sliceMap = static_cast<Slice*>(stSubpoolAlloc(ee, kSliceCount, subpoolHandle(kDefaultSubpool)));
        if (space.sliceMap) std::memset(space.sliceMap, 0, kSliceCount);
    } else {
        space.sliceMap = static_cast<Slice*>(sysCalloc(kSliceCount, sizeof(Slice)));
    }
    if (!isWorker()) stGlobal().regionMap = space.sliceMap;
    space.regionMap = stGlobal().regionMap;
    return space.sliceMap != nullptr;
}

void setSlices(Slice* map, uintptr_t from, uintptr_t to, Slice value) {
    std::memset(map + (from >> kSliceShift), static_cast<int>(value), (to - from) >> kSliceShift);
}

void stReserveHeap(uint32_t maximum, uint32_t initial) {
    TRACE_CALL(stReserveHeap, maximum, initial);
    maximum = largerOf(maximum, kSmallestReservation);
    initial = largerOf(initial, kSmallestReservation);

    size_t mapped = 0, unmapped = 0;
    uint32_t size = maximum;
    void* start = vmOptions.largePages ? sysMapLargeMem(size, &mapped) : sysMapMem(size, &mapped);
    while (!start || (size > initial && !leavesRoom(mapped))) {
        if (start) sysUnmapMem(start, mapped, &unmapped);
        if (size <= initial) {
            jio_fprintf(stderr, "Unable to allocate an initial java heap of %u bytes.\n", initial);
            panicNoMemory("JVMST016: Cannot allocate memory for initial java heap");
        }
        size = largerOf(size - size / 100, initial);
        start = sysMapMem(size, &mapped);
    }
    if (size < maximum) {
        stVerboseGCPrintf("  <GC: Reduced max java heap size to %u bytes due to memory contraints>\n", mapped);
    }

    const uintptr_t end = addressOf(start) + mapped;
    space.mainTop = space.reservedBase = alignUp(addressOf(start), kSliceSize);
    space.transientBottom = space.reservedLimit = end != 0 ? alignDown(end, kSliceSize) : kHighestLimit;
}

void initializeMarkAndAllocBits() {
    const uint32_t bytes = chunkBitBytesFor(space.reservedBytes());
    reserveVector(markBits, bytes, "JVMST017: Cannot allocate memory in initializeMarkAndAllocBits(markbits1)",
                  "JVMST033: Cannot allocate memory in initializeMarkAndAllocBits(markbits2)");
    reserveVector(allocBits, bytes, "JVMST018: Cannot allocate memory for initializeMarkAndAllocBits(allocbits1)",
                  "JVMST034: Cannot allocate memory in initializeMarkAndAllocBits(allocbits2)");
}

void initializeFRBits() {
    reserveVector(frBits, frBitBytesFor(space.reservedBytes()),
                  "JVMST062: Cannot allocate memory in initializeFRBits()",
                  "JVMST063: Cannot allocate memory in initializeFRBits()");
}

void commitInitialBits() {
    if (!commitUpTo(markBits, chunkBitBytesFor(mainHeap.totalBytes))) {
        panicNoMemory("JVMST035: Cannot allocate memory in initializeMiddlewareHeap (markbits)");
    }
    if (!commitUpTo(allocBits, chunkBitBytesFor(mainHeap.totalBytes))) {
        panicNoMemory("JVMST036: Cannot allocate memory in initializeMiddlewareHeap (allocbits)");
    }
    if (!commitUpTo(frBits, frBitBytesFor(mainHeap.totalBytes))) {
        panicNoMemory("JVMST064: Cannot allocate memory in initializeMiddlewareHeap (FR_bits)");
    }
}

uint32_t allocateToMiddlewareHeap(uint32_t size, bool atStart) {
    TRACE_CALL(allocateToMiddlewareHeap, size);
    const char* failure = atStart ? "JVMST040: Cannot initialize Java heap in allocateToMiddlewareHeap"
                                  : "JVMST019: Cannot allocate memory in allocateToMiddlewareHeap";
    const uint32_t committed = commitSlices(space.mainTop, obtainable(size), Slice::Main, failure);
    space.mainTop += committed;
    return committed;
}

uint32_t allocateToTransientHeap(uint32_t size) {
    TRACE_CALL(allocateToTransientHeap, size);
    const uint32_t bytes = obtainable(size);
    space.transientBottom -= bytes;
    return commitSlices(space.transientBottom, bytes, Slice::Transient,
                        "JVMST020: Cannot allocate memory in allocateToTransientHeap");
}

uint32_t releaseFromMiddlewareHeap(uint32_t size) {
    TRACE_CALL(releaseFromMiddlewareHeap, size);
    const uint32_t bytes = alignDown(size, kSliceSize);
    const uint32_t released = releaseSlices(space.mainTop - bytes, bytes);
    space.mainTop -= released;
    return released;
}

uint32_t releaseFromTransientHeap(uint32_t size) {
    TRACE_CALL(releaseFromTransientHeap, size);
    const uint32_t released = releaseSlices(space.transientBottom, alignDown(size, kSliceSize));
    space.transientBottom += released;
    return released;
}

uint32_t releaseFromTransientHeapLater(uint32_t size) {
    const uint32_t bytes = alignDown(size, kSliceSize);
    if (!pendingRelease.monitor || bytes == 0) return releaseFromTransientHeap(size);
    TRACE_CALL(releaseFromTransientHeap, size);
    const uintptr_t from = space.transientBottom, to = from + bytes;
    {
        SystemLock lock(eeGetCurrentExecEnv(), pendingRelease.monitor);
        if (pendingRelease.to == from) {
            pendingRelease.to = to;
        } else if (pendingRelease.from == to) {
            pendingRelease.from = from;
        } else {
            decommitPendingRelease();
            pendingRelease.from = from;
            pendingRelease.to = to;
        }
        sysMonitorNotify(eeGetCurrentExecEnv()->hostThread(), pendingRelease.monitor);
    }
    setSlices(space.sliceMap, from, to, Slice::Unused);
    space.transientBottom = to;
    return bytes;
}

void startHeapReleaseThread(ExecEnv* ee) {
    sys_mon_t* monitor = newMonitorOrPanic("Cannot allocate memory for the heap release thread");
    pendingRelease.monitor = monitor;
    if (!jvm.xm.xmAllocThreadObject(ee, "Heap Release Thread", kNormalThreadPriority,
                                    jvm.xm.xmGetNativeStackSize(ee), heapReleaseThread, kServiceThreadFlags)) {
        panicNoMemory("Cannot allocate memory for the heap release thread");
    }
}

namespace {

bool stExpandMarkBits(uint32_t heapBytes) {
    return expandVector(markBits, "mark", heapBytes, chunkBitBytesFor(heapBytes));
}
bool stExpandAllocBits(uint32_t heapBytes) {
    return expandVector(allocBits, "alloc", heapBytes, chunkBitBytesFor(heapBytes));
}
bool stExpandFRBits(uint32_t heapBytes) { return expandVector(frBits, "FR", heapBytes, frBitBytesFor(heapBytes)); }

// `before` is the heap's size before the collection shrank it.
void stShrinkMarkBits(uint32_t heapBytes, uint32_t before) {
    shrinkVector(markBits, "mark", heapBytes, chunkBitBytesFor(heapBytes), chunkBitBytesFor(before));
}
void stShrinkAllocBits(uint32_t heapBytes, uint32_t before) {
    shrinkVector(allocBits, "alloc", heapBytes, chunkBitBytesFor(heapBytes), chunkBitBytesFor(before));
}
void stShrinkFRBits(uint32_t heapBytes, uint32_t before) {
    shrinkVector(frBits, "FR", heapBytes, frBitBytesFor(heapBytes), frBitBytesFor(before));
}

}  // namespace

bool expandBitVectors(uint32_t heapBytes) {
    return stExpandMarkBits(heapBytes) && stExpandAllocBits(heapBytes) && stExpandFRBits(heapBytes);
}

void shrinkBitVectors(uint32_t heapBytes) {
    const uint32_t before = history.totalBeforeShrink;
    stShrinkMarkBits(heapBytes, before);
    stShrinkAllocBits(heapBytes, before);
    stShrinkFRBits(heapBytes, before);
}

void panicNoMemory(const char* message) {
    jvm.xm.xmPanic(eeGetCurrentExecEnv(), kPanicOutOfMemory, "%s", message);
    // The launcher's out-of-memory hook has returned, but there is no way to go on.
    jvm.xm.xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "%s", message);
    __builtin_trap();
}

sys_mon_t* newMonitor() {
    auto* monitor = static_cast<sys_mon_t*>(sysCalloc(1, sysMonitorSizeof()));
    if (monitor) sysMonitorInit(monitor);
    return monitor;
}

sys_mon_t* newMonitorOrPanic(const char* message) {
    sys_mon_t* monitor = newMonitor();
    if (!monitor) panicNoMemory(message);
    return monitor;
}

}  // namespace st
