// Compaction of one section of the heap in each collection, so that a large heap never needs one long pause.
//
// The mark has recorded in the FR bits every slot of a live object that refers into the section, and has marked the
// targets of conservative roots unmovable. The section is divided into parts, within which objects slide down. Three
// parallel phases follow each other: work out each part's break table, which says how far each run of objects moves;
// fix the recorded slots and the roots; move. Fixing a slot twice would move it twice.
#include <span>

#include "collection/collector.h"
#include "compaction.h"
#include "reset/reusable.h"

namespace st {
namespace {

constexpr uint32_t kMostParts = 8;
constexpr uint32_t kSingleThreadSectionShift = 24;
constexpr uint32_t kBreakTableCapacity = 100000;
constexpr uint32_t kLargestMovable = 16 * kMegabyte;
constexpr uint32_t kFrRangesPerThread = 8;
constexpr uint32_t kReferenceOffset = offsetof(ObjectHeader, mptr);

// The objects from this chunk up to the next break move down by the displacement.
struct Break {
    uintptr_t chunk;
    uint32_t displacement;
};

struct IcThreadRange {
    uintptr_t start;  // the part holds the chunks that start in [start, end)
    uintptr_t end;
    MoveStatistics moved;
    uint32_t breakCount;
    Break* breaks;  // the first is at `start`, without displacement
};

IcThreadRange parts[kMostParts];
uint32_t icThreadCount;
uint32_t icSectionShift;
uint32_t icSectionIndex;  // of the section that icNextSection chooses: its address >> icSectionShift
WorkCounter unclaimed;

std::span<IcThreadRange> usedParts() { return {parts, icThreadCount}; }

// A hashed object would have to grow.
bool isMovable(const ObjectHeader* header) {
    constexpr uint32_t kFixedBits = ObjectHeader::kUnmovable | ObjectHeader::kPinned | ObjectHeader::kHashed;
    return (header->olink & kFixedBits) == 0 && header->chunkSize() <= kLargestMovable;
}

// The first chunk in [from, to) with its allocation bit, or `to`.
uintptr_t icFirstAllocatedChunk(uintptr_t from, uintptr_t to) { return nextSetBit(allocBits, from, to); }

// Parts start at words of allocation bits, so no two threads write the same one.
void icSplitSection() {
    const uint32_t partSize =
        alignDown((incremental.icTo - incremental.icFrom) / icThreadCount, BitVector::kBytesPerWord);
    uintptr_t start = incremental.icFrom - kReferenceOffset;
    for (IcThreadRange& part : usedParts()) {
        part.start = start;
        part.end = start += partSize;
        part.moved = {};
    }
    usedParts().back().end = smallerOf(incremental.icTo - kReferenceOffset, mainHeap.limit);
}

// The space before a part's first object may belong to an object of the part before, so it is not used. Once the table
// is full, the rest of the part stays.
void icBuildBreakTableTask(IcThreadRange& part) {
    Break* last = part.breaks;
    *last = {part.start, 0};
    uintptr_t packedEnd = icFirstAllocatedChunk(part.start, part.end);
    forEachAllocatedChunk(packedEnd, part.end, [&](ObjectHeader* header) {
        const uintptr_t chunk = addressOf(header);
        const bool hasRoom = last + 2 < part.breaks + kBreakTableCapacity;
        const uint32_t displacement = hasRoom && isMovable(header) ? chunk - packedEnd : 0;
        if (displacement != last->displacement) *++last = {chunk, displacement};
        packedEnd = chunk - displacement + header->chunkSize();
    });
    part.breakCount = last + 1 - part.breaks;
}

uint32_t icBreakTableLookup(const IcThreadRange& part, uintptr_t chunk) {
    const Break* found = part.breaks;
    for (uint32_t candidates = part.breakCount; candidates > 1;) {
        const uint32_t half = candidates / 2;
        if (found[half].chunk <= chunk) found += half;
        candidates -= half;
    }
    return found->displacement;
}

uint32_t icDisplacementOf(const Object* object) {
    const uintptr_t chunk = chunkOf(object);
    const IcThreadRange* part = parts;
    while (chunk >= part->end) part++;
    return icBreakTableLookup(*part, chunk);
}

void icFixReference(Object** slot) {
    const uintptr_t value = addressOf(*slot);
    if (incremental.contains(*slot) && value % kObjectAlignment == 0)
        *slot = pointerTo<Object>(value - icDisplacementOf(*slot));
}

void icMoveTask(IcThreadRange& part) {
    const Break* current = part.breaks;
    const Break* const last = part.breaks + part.breakCount - 1;
    forEachAllocatedChunk(part.start, part.end, [&](ObjectHeader* header) {
        const uintptr_t chunk = addressOf(header);
        if (current != last && current[1].chunk == chunk) current++;
        const uint32_t displacement = current->displacement;
        if (displacement == 0) {
            if ((header->olink & ObjectHeader::kUnmovable) != 0) header->olink &= ~ObjectHeader::kUnmovable;
            return;
        }
        const uint32_t size = header->chunkSize();
        relocateChunk(chunk, chunk - displacement, size);
        FreeChunk::format(chunk - displacement + size, displacement);  // keeps the heap walkable
        part.moved.objects++;
        part.moved.bytes += size;
    });
}

// The parts are claimed rather than assigned, since some helpers may not be active.
template <void (*work)(IcThreadRange&)>
void forEachPartInParallel(ExecEnv* ee) {
    unclaimed.restart(icThreadCount);
    runOnAllCollectorThreads(
        ee, [](ExecEnv*, uint32_t) { unclaimed.workOnEach([](uint32_t index) { work(parts[index]); }); });
}

void icBuildBreakTables(ExecEnv* ee) { forEachPartInParallel<icBuildBreakTableTask>(ee); }
void icMoveObjects(ExecEnv* ee) { forEachPartInParallel<icMoveTask>(ee); }

// ---- The recorded slots ----

uint32_t frRangeCount() { return kFrRangesPerThread * (gcHelperCount + 1); }

template <bool fixesSlots>
void icFixFrRange(const Heap& heap, uint32_t range) {
    const uint32_t step = heap.totalBytes / kBytesPerFrWord / frRangeCount() + 1;
    const uint32_t limit = frWordIndex(heap.limit);
    const uint32_t first = smallerOf(frWordIndex(heap.base) + range * step, limit);
    // Words that are zero are not written, so that untouched pages stay so.
    forEachFrBit(first, smallerOf(first + step, limit), [](uintptr_t slot) {
        if (fixesSlots) icFixReference(pointerTo<Object*>(slot));
        frBits.words[frWordIndex(slot)] = 0;
    });
}

// Each claimed range is done in both heaps.
template <bool fixesSlots>
void consumeClaimedFrRanges() {
    unclaimed.workOnEach([](uint32_t range) {
        icFixFrRange<fixesSlots>(mainHeap, range);
        if (hasTransientHeap()) icFixFrRange<fixesSlots>(transientHeap, range);
    });
}

void icFixFrTask(ExecEnv*, uint32_t) { consumeClaimedFrRanges<true>(); }
void icClearFrTask(ExecEnv*, uint32_t) { consumeClaimedFrRanges<false>(); }

void icFixClassRoots(ExecEnv* ee) {
    auto fixIfCollected = [&](ClassBlock* clazz) {
        if (isCollected(clazz)) forEachExactClassSlot(ee, clazz, icFixReference);
    };
    forEachPermanentClassSlot(ee, icFixReference);
    forEachClass(ee, stGetHeapClassList(), fixIfCollected);
    forEachPrimitiveClass(fixIfCollected);
}

void icFixOtherRoots(ExecEnv* ee) { forEachExactRoot(ee, icFixReference); }

void icFixReferences(ExecEnv* ee) {
    TRACE_CALL(icFixReferences);
    unclaimed.restart(frRangeCount());
    gcHelpersDispatch(ee, icFixFrTask);
    icFixClassRoots(ee);
    icFixOtherRoots(ee);
    icFixFrTask(ee, gcHelperCount);
    waitForHelpers(ee);
}

}  // namespace

namespace {

// The section that holds the heap's first reference.
uint32_t firstSectionIndex() { return (mainHeap.allocatableStart + kReferenceOffset) >> icSectionShift; }

}  // namespace

void initializeIncrementalCompaction() {
    TRACE_CALL(initializeIncrementalCompaction);
    for (IcThreadRange& part : usedParts()) sysFree(part.breaks);
    icThreadCount = smallerOf(gcHelperTarget + 1, kMostParts);
    icSectionShift = kSingleThreadSectionShift + (31 - __builtin_clz(icThreadCount));
    for (IcThreadRange& part : usedParts()) {
        part.breaks = static_cast<Break*>(sysMalloc(kBreakTableCapacity * sizeof(Break)));
        if (!part.breaks)
            panicNoMemory("JVMST065: Cannot allocate memory for break tables in initializeIncrementalCompaction()");
    }
    icSectionIndex = firstSectionIndex();
    icNextSection();
}

void icCountSections() {
    incremental.icSectionCount = ((mainHeap.limit - mainHeap.allocatableStart) >> icSectionShift) + 1;
}

// Sections are aligned to their size in the address space, so the heap's first and last may be partial. After the
// last, or when the heap's start has moved past the chosen one, the cycle goes back to the section of the start.
void icNextSection() {
    icCountSections();
    const uintptr_t firstReference = mainHeap.allocatableStart + kReferenceOffset;
    auto startOf = [](uint64_t index) { return index << icSectionShift; };
    if (startOf(icSectionIndex) > mainHeap.limit || startOf(icSectionIndex + 1) <= firstReference) {
        icSectionIndex = firstSectionIndex();
    }
    incremental.icFrom = largerOf<uint64_t>(startOf(icSectionIndex), firstReference);
    icSectionIndex++;
    incremental.icTo = smallerOf<uint64_t>(startOf(icSectionIndex), mainHeap.limit + kReferenceOffset);
    TRACE(icSectionChosen, incremental.icFrom, incremental.icTo);
}

bool icCompactSection(ExecEnv* ee, uint32_t request) {
    TRACE_CALL(icCompactSection, request, incremental.icFrom, incremental.icTo);
    incremental.icCompactions++;
    history.lastIncrementalCompaction = collection.count;
    if (!vmOptions.partialCompactGC) incremental.icPending--;
    if (tp::stCompactionCensusSwitch.isOn()) stPreCompactionCheck(ee);

    icSplitSection();
    icBuildBreakTables(ee);
    icFixReferences(ee);
    icMoveObjects(ee);

    collection.moved = {};
    for (const IcThreadRange& part : usedParts()) {
        collection.moved.objects += part.moved.objects;
        collection.moved.bytes += part.moved.bytes;
    }
    const bool satisfied = stParallelSweep(ee, request, HeapKind::MainByAllocBits);
    jvm.lk.lkRehashMonitorCache(ee);
    if (tp::stCompactionCensusSwitch.isOn()) stPostCompactionCheck(ee);
    return satisfied;
}

void icAddThreadBytes(ExecEnv* ee) {
    if (collection.measuresLiveBytes) collection.markedBytes += ee->markedBytes;
    ee->markedBytes = 0;
}

void icClearFrBits(ExecEnv* ee) {
    TRACE_CALL(icClearFrBits);
    unclaimed.restart(frRangeCount());
    runOnAllCollectorThreads(ee, icClearFrTask);
}

}  // namespace st
