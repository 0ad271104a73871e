// Sliding compaction of the whole main heap, without a forwarding table.
//
// The references to an object are "threaded" into a chain that starts in its `mptr` word and ends with that word's
// former value. When the object's new address is known, the chain is walked and every slot gets that address.
//
// Two passes go up the heap and take the same decisions: an object is lifted into an earlier hole that fits it, or
// slides down over the gap before it, or stays. The first pass resolves the references threaded so far, which are those
// from below, and threads the object's own. The roots are threaded between the passes. The second pass resolves them
// and the references from above, and moves the objects. Before them a walk takes the same decisions up to the first
// object that moves, without threading: the objects below it stay, and when none moves, nothing is threaded at all.
#include "compaction.h"

#include <span>
#include <utility>

#include "collection/collector.h"
#include "heaps/free_lists.h"
#include "reset/reusable.h"

namespace st {
namespace {

constexpr uint32_t kFixedBits = ObjectHeader::kPinned | ObjectHeader::kUnmovable;

// In the link to the first slot that was threaded, which holds the object's own `mptr`.
constexpr uintptr_t kLastLink = 1;

bool isFixed(const ObjectHeader* header) { return (header->olink & kFixedBits) != 0; }
bool isThreaded(const ObjectHeader* header) { return (header->olink & ObjectHeader::kThreaded) != 0; }
uintptr_t& slotAt(uintptr_t link) { return *pointerTo<uintptr_t>(link & ~kLastLink); }

// ---- Threading ----

void stThreadReference(Object** slot) {
    if (!isCollected(*slot)) return;
    ObjectHeader* header = (*slot)->header();
    if (isFixed(header)) return;
    slotAt(addressOf(slot)) = header->mptr;
    header->mptr = addressOf(slot) | (isThreaded(header) ? 0 : kLastLink);
    header->olink |= ObjectHeader::kThreaded;
}

// Threading a reference of the object to itself replaces its `mptr`, so that is read first.
void stThreadObjectFields(ExecEnv* ee, Object* object) {
    if (object->isArray()) {
        if (!object->isReferenceArray()) return;
        for (Object*& element : std::span(object->references(), object->length)) stThreadReference(&element);
    } else if (isClassObject(object)) {
        forEachExactClassSlot(ee, ClassBlock::from(object), stThreadReference);
    } else if (const uint16_t* offsets = object->methodTable->clazz->referenceOffsets) {
        for (; *offsets != 0; offsets++) stThreadReference(&object->fieldAt<Object*>(*offsets - 1));
    }
}

void stUnthread(ObjectHeader* header, const Object* newReference) {
    if (!isThreaded(header)) return;
    uintptr_t link;
    do {
        link = header->mptr;
        header->mptr = std::exchange(slotAt(link), addressOf(newReference));
    } while ((link & kLastLink) == 0);
    header->olink &= ~ObjectHeader::kThreaded;
}

uintptr_t stThreadedMptr(const ObjectHeader* header) {
    if (!isThreaded(header)) return header->mptr;
    uintptr_t link = header->mptr;
    while ((link & kLastLink) == 0) link = slotAt(link);
    return slotAt(link);
}

// ---- Deciding ----

// Small gaps behind the pass, into which later objects may be lifted. It is sorted by size only as holes come in: both
// passes must make the same choices, and they do as long as they treat it alike.
class HoleTable {
public:
    // `leaveFree` gets the space that no object will take.
    explicit HoleTable(void (*leaveFree)(uintptr_t start, uint32_t size)) : leaveFree_(leaveFree) {}

    ~HoleTable() {
        for (const Hole& hole : std::span(holes_, count_)) leaveFree_(hole.start, hole.size);
    }

    void record(uintptr_t start, uint32_t size) {
        if (size < kSmallestHole || size > kLargestHole) return leaveFree_(start, size);
        Hole inHand{start, size};
        for (Hole& hole : std::span(holes_, count_)) {
            if (hole.size > inHand.size) std::swap(hole, inHand);
        }
        if (count_ < kCapacity) {
            holes_[count_++] = inHand;
        } else {
            leaveFree_(inHand.start, inHand.size);
        }
    }

    // 0 if no hole fits.
    uintptr_t take(uint32_t size) {
        for (Hole& hole : std::span(holes_, count_)) {
            if (hole.size < size) continue;
            const uintptr_t start = hole.start;
            hole = {start + size, hole.size - size};
            if (hole.size < kSmallestHole) remove(hole);
            return start;
        }
        return 0;
    }

private:
    static constexpr uint32_t kCapacity = 128;
    static constexpr uint32_t kSmallestHole = chunkSizeFor(0);
    static constexpr uint32_t kLargestHole = 16 * kKilobyte;

    struct Hole {
        uintptr_t start;
        uint32_t size;
    };

    void remove(Hole& hole) {
        leaveFree_(hole.start, hole.size);
        std::memmove(&hole, &hole + 1, (holes_ + --count_ - &hole) * sizeof(Hole));
    }

    void (*const leaveFree_)(uintptr_t, uint32_t);
    Hole holes_[kCapacity];
    uint32_t count_ = 0;
};

struct Placement {
    uintptr_t chunk;
    uint32_t size;
    bool lifted;
};

// Where the object goes: into an earlier hole that fits it, down over the gap before it, or nowhere.
[[gnu::always_inline]] inline Placement placementOf(ObjectHeader* header, HoleTable& holes, uintptr_t& gapStart) {
    const uintptr_t chunk = addressOf(header);
    if (!isFixed(header)) {
        const uint32_t size =
            (header->olink & ObjectHeader::kHashed) != 0 ? stSizeAfterMove(header) : header->chunkSize();
        if (const uintptr_t hole = holes.take(size)) return Placement{hole, size, true};
        if (gapStart < chunk) return Placement{std::exchange(gapStart, gapStart + size), size, false};
    }
    if (gapStart < chunk) holes.record(gapStart, chunk - gapStart);
    gapStart = chunk + header->chunkSize();
    return Placement{chunk, header->chunkSize(), false};
}

// Calls `place(header, placement)` for every object of the heap, from the bottom up, until it answers false. It may
// move the object.
template <typename Place>
void decidePlacements(HoleTable holes, Place place) {
    uintptr_t gapStart = mainHeap.allocatableStart;
    for (uintptr_t chunk = nextSetBit(allocBits, gapStart, mainHeap.limit); chunk < mainHeap.limit;) {
        ObjectHeader* header = headerAt(chunk);
        const uintptr_t end = chunk + header->chunkSize();
        if (!place(header, placementOf(header, holes, gapStart))) return;
        chunk = nextSetBit(allocBits, end, mainHeap.limit);
    }
    holes.record(gapStart, mainHeap.limit - gapStart);
}

// Decides up to the first object that would move, threading nothing, and marks the objects below it to stay before
// anything is threaded to them, which spares the passes the references to them. Their decisions stay as they were: one
// that stays without being fixed has no gap before it, so fixing it changes nothing after it. False when there is
// nothing to compact: no object moves, as an explicit collection of a heap that it compacted before often finds, and
// the objects lose the mark that kept them in place for this compaction.
bool stFindCompactionStart() {
    uintptr_t firstMove = mainHeap.limit;
    decidePlacements(HoleTable([](uintptr_t, uint32_t) {}), [&](ObjectHeader* header, const Placement& placement) {
        if (placement.chunk != addressOf(header)) {
            firstMove = addressOf(header);
            return false;
        }
        // Most objects were never marked, and their headers are only read.
        if ((header->olink & ObjectHeader::kUnmovable) != 0) header->olink &= ~ObjectHeader::kUnmovable;
        return true;
    });
    // Objects of the transient heap may refer to those of a main heap that is compact already.
    if (firstMove == mainHeap.limit && !storage.resettable) return false;
    forEachAllocatedChunk(mainHeap.allocatableStart, firstMove,
                          [](ObjectHeader* header) { header->olink |= ObjectHeader::kUnmovable; });
    return true;
}

// ---- The passes ----

void stCompactForwardPass(ExecEnv* ee) {
    TRACE_CALL(stCompactForwardPass);
    forEachPermanentClassSlot(ee, stThreadReference);
    decidePlacements(HoleTable([](uintptr_t, uint32_t) {}), [&](ObjectHeader* header, const Placement& placement) {
        stUnthread(header, headerAt(placement.chunk)->object());
        if (placement.chunk == addressOf(header)) header->olink |= ObjectHeader::kUnmovable;
        stThreadObjectFields(ee, header->object());
        return true;
    });
}

[[gnu::cold]] void traceMove(const ObjectHeader* from, const Placement& placement, uint32_t oldSize) {
    const Object* object = headerAt(placement.chunk)->object();
    TRACE(stObjectMoved, placement.lifted ? "lift" : "slide", collection.count, from, oldSize, placement.chunk,
          placement.size, object->isArray() ? "array" : object->methodTable->clazz->name);
}

// The transient heap's moves are not told to the profiler.
void moveObject(ObjectHeader* from, const Placement& placement, MoveStatistics& moved = collection.moved) {
    ObjectHeader* to = headerAt(placement.chunk);
    const uint32_t oldSize = from->chunkSize();
    stUnthread(from, to->object());
    relocateChunk(addressOf(from), placement.chunk, oldSize);

    if ((to->olink & ObjectHeader::kHashed) != 0) {
        to->olink = (to->olink & ~ObjectHeader::kHashed) + (placement.size - oldSize);
        to->locknflags |= ObjectHeader::kHashSavedFlag;
        savedHashBase(to) = hashBaseOf(from->object());
    }
    moved.objects++;
    moved.bytes += oldSize;
    moved.addedBytes += placement.size - oldSize;
    if (tp::stObjectMoved.isOn()) traceMove(from, placement, oldSize);
    if (&moved == &collection.moved && jvmpiWants(JvmpiEvent::ObjectMove)) {
        jvmpiPostObjectMove(from->object(), to->object());
    }
}

// The free bytes counted here are what the large object area is sized by.
void stCompactMovePass() {
    TRACE_CALL(stCompactMovePass);
    stResetFreeLists(HeapKind::Main);
    auto leaveFree = [](uintptr_t start, uint32_t size) {
        formatFreeSpace(start, start + size);
        mainHeap.freeBytes += size;
    };
    decidePlacements(HoleTable(leaveFree), [](ObjectHeader* header, const Placement& placement) {
        if (placement.chunk == addressOf(header)) {
            header->olink &= ~ObjectHeader::kUnmovable;
        } else {
            moveObject(header, placement);
        }
        return true;
    });
}

// ---- The transient heap ----
//
// It is compacted towards its top, in the same run as the main heap: its passes go down the heap and take the same
// decisions, an object being lifted into a hole above it, sliding up under the gap above it, or staying. The deciding
// pass runs once the roots are threaded, the moving pass after the main heap's.

template <typename Place>
void decideTransientPlacements(HoleTable holes, Place place) {
    uintptr_t gapEnd = transientHeap.limit;
    forEachAllocatedChunkDownwards(transientHeap.base, transientHeap.limit, [&](ObjectHeader* header) {
        const uintptr_t chunk = addressOf(header);
        const uintptr_t end = chunk + header->chunkSize();
        if (!isFixed(header)) {
            const uint32_t size = stSizeAfterMove(header);
            if (const uintptr_t hole = holes.take(size)) return place(header, Placement{hole, size, true});
            if (gapEnd - size > chunk) return place(header, Placement{gapEnd -= size, size, false});
        }
        if (end < gapEnd) holes.record(end, gapEnd - end);
        gapEnd = chunk;
        place(header, Placement{chunk, header->chunkSize(), false});
    });
    holes.record(transientHeap.base, gapEnd - transientHeap.base);
}

void stTransientForwardPass(ExecEnv* ee) {
    TRACE_CALL(stTransientForwardPass);
    decideTransientPlacements(HoleTable([](uintptr_t, uint32_t) {}),
                              [&](ObjectHeader* header, const Placement& placement) {
                                  stUnthread(header, headerAt(placement.chunk)->object());
                                  if (placement.chunk == addressOf(header)) header->olink |= ObjectHeader::kUnmovable;
                                  stThreadObjectFields(ee, header->object());
                              });
}

// The free list is rebuilt afterwards, so free space only needs its size words.
void stTransientMovePass() {
    TRACE_CALL(stTransientMovePass);
    auto leaveFree = [](uintptr_t start, uint32_t size) { formatFreeSpace(start, start + size); };
    decideTransientPlacements(HoleTable(leaveFree), [](ObjectHeader* header, const Placement& placement) {
        if (placement.chunk == addressOf(header)) {
            header->olink &= ~ObjectHeader::kUnmovable;
        } else {
            moveObject(header, placement, collection.movedTransient);
        }
    });
}

}  // namespace

void stCompactTransientPlan(ExecEnv* ee) {
    reset.compactedSinceReset = true;
    stTransientForwardPass(ee);
}

bool stCompactTransientMove(ExecEnv* ee, uint32_t request) {
    stTransientMovePass();
    const bool satisfied = stRebuildTransientFreeList(request);
    if (satisfied) stShrinkTransientHeap(ee, request, false);
    return satisfied;
}

// The promotion pass of a reset forwards the roots itself.
void stThreadRoots(ExecEnv* ee) {
    if (!reset.promoting) forEachExactRoot(ee, stThreadReference);
}

uint32_t stSizeAfterMove(ObjectHeader* header) {
    const uint32_t size = header->chunkSize();
    if ((header->olink & ObjectHeader::kHashed) == 0) return size;
    const Object* object = header->object();
    const uintptr_t mptr = stThreadedMptr(header);
    const uint32_t dataBytes = object->isArray() ? arrayStorageSize(object->arrayType(), mptr)
                                                 : pointerTo<MethodTable>(mptr)->clazz->instanceSize;
    return largerOf(size, chunkSizeFor(dataBytes + sizeof(uint32_t)));
}

namespace {

// Answers whether the request can be met in the transient heap afterwards.
bool moveObjects(ExecEnv* ee, uint32_t request, HeapKind kind) {
    stCompactForwardPass(ee);
    stThreadRoots(ee);
    if (storage.resettable) stCompactTransientPlan(ee);

    stCompactMovePass();
    const bool inTransientHeap =
        storage.resettable && stCompactTransientMove(ee, kind == HeapKind::Transient ? request : 0);
    jvm.lk.lkRehashMonitorCache(ee);
    return inTransientHeap;
}

}  // namespace

// A compaction that finds nothing to move leaves the heap as it is, at the cost of one walk, but lists its free space
// and sizes the large object area as one that moved objects would.
bool stCompactHeap(ExecEnv* ee, uint32_t request, HeapKind kind) {
    TRACE_CALL(stCompactHeap, request, kind);
    history.lastCompaction = collection.count;
    history.compactions++;
    collection.moved = collection.movedTransient = {};
    if (!vmOptions.partialCompactGC) incremental.icPending = 0;
    if (tp::stCompactionCensusSwitch.isOn()) stPreCompactionCheck(ee);
    icDoseRoots(ee);
    const bool moves = stFindCompactionStart();

    stPotClearPinBits();
    const bool inTransientHeap = moves && moveObjects(ee, request, kind);
    const bool inMainHeap = stRebuildFreeLists(ee, request);
    if (tp::stCompactionCensusSwitch.isOn()) stPostCompactionCheck(ee);
    stPotSetPinBits();
    return kind == HeapKind::None || (kind == HeapKind::Main ? inMainHeap : inTransientHeap);
}

}  // namespace st
