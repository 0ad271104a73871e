// Compaction, of the whole heap or of one section at a time. Both run after the sweep, when an object is live exactly
// if it has its allocation bit. Every reference to an object that moves is updated exactly once; an object with a
// reference that cannot be updated is marked unmovable first, for one compaction.
#pragma once

#include "platform/atomic.h"

#include "state.h"
#include "tables/tables.h"

namespace st {

inline void relocateChunk(uintptr_t from, uintptr_t to, uint32_t size) {
    std::memmove(pointerTo<void>(to), pointerTo<void>(from), size);
    clearBit(allocBits, from);
    setBit(allocBits, to);
}

// ---- Whether to compact (compaction_policy.cpp) ----

CompactionReason decideOnCompaction(bool requestMet, uint32_t request);

// ---- The whole heap (compaction.cpp) ----

// The chunk that the object needs once it moves: one more word for a hash that was taken at its present address.
uint32_t stSizeAfterMove(ObjectHeader* header);
// Threads the roots that can be updated between the two passes.
void stThreadRoots(ExecEnv* ee);

// Whether the request can be met afterwards.
bool stCompactHeap(ExecEnv* ee, uint32_t request, HeapKind kind);

// ---- Views for debugging the collector (dumps/heap_census.cpp) ----

// A line for every chunk of the heaps on standard error.
void stDebugPrintHeap();
// A census of the chunks as trace points, with the world stopped round a compaction of either kind.
void stPreCompactionCheck(ExecEnv* ee);
void stPostCompactionCheck(ExecEnv* ee);

// ---- The roots that both compactors see (compaction_roots.cpp) ----

// Marks the targets of all conservative roots unmovable.
void icDoseRoots(ExecEnv* ee);
// The slots outside the heaps and outside the classes that hold nothing but references or null, each once.
void forEachExactRoot(ExecEnv* ee, SlotVisitor visit);
// The same of one class.
void forEachExactClassSlot(ExecEnv* ee, ClassBlock* clazz, SlotVisitor visit);
// Those of the system, ACS and primitive classes.
void forEachPermanentClassSlot(ExecEnv* ee, SlotVisitor visit);
// A class that is still being defined is on no list, so the walks over classes miss it; the stack of the thread that
// defines it does not. If the object may be such a class, this visits all its slots.
void forUnlistedClass(Object* object, ReferenceVisitor visit);

// ---- Sections (incremental_compaction.cpp) ----

struct IncrementalCompaction {
    bool icActive;       // the running collection records slots for a step
    uint32_t icPending;  // steps left in the cycle
    CompactionReason icReason;
    uint32_t icSectionCount;
    uint32_t icCompactions;
    uintptr_t icFrom;  // the references into the section
    uintptr_t icTo;

    bool contains(const void* reference) const { return addressOf(reference) - icFrom < icTo - icFrom; }
};
inline constinit IncrementalCompaction incremental{};

void initializeIncrementalCompaction();
void icCountSections();
void icNextSection();
bool icCompactSection(ExecEnv* ee, uint32_t request);
// At the end of a thread: the bytes that it marked count towards the live bytes of a measuring collection.
void icAddThreadBytes(ExecEnv* ee);
// Forgets the recorded slots.
void icClearFrBits(ExecEnv* ee);

// ---- The FR bits ----

constexpr uint32_t kBytesPerFrWord = 32 * sizeof(Object*);

inline uint32_t frWordIndex(uintptr_t address) { return (address - mainHeap.base) / kBytesPerFrWord; }
inline uint32_t frMask(uintptr_t address) { return 1u << ((address - mainHeap.base) / sizeof(Object*) % 32); }
inline void setFrBit(uintptr_t address) { atomicOr(&frBits.words[frWordIndex(address)], frMask(address)); }
inline void clearFrBit(uintptr_t address) { atomicAnd(&frBits.words[frWordIndex(address)], ~frMask(address)); }

// Calls `visit(uintptr_t address)` for the bits that are set in these words.
template <typename Visitor>
void forEachFrBit(uint32_t firstIndex, uint32_t endIndex, Visitor visit) {
    const uint32_t* words = frBits.words;
    for (uint32_t index = firstIndex; index < endIndex; index++) {
        for (uint32_t bits = loadRelaxed(words[index]); bits != 0; bits &= bits - 1) {
            visit(mainHeap.base + index * kBytesPerFrWord + __builtin_ctz(bits) * sizeof(Object*));
        }
    }
}

// For the marker: a slot of a live object, whose value may need fixing if it refers into the section.
inline void icRecordSlot(Object** slot) {
    if (incremental.icActive && incremental.contains(*slot) && isCollected(slot)) setFrBit(addressOf(slot));
}

// For reference processing: a slot that it sets to null needs no fixing.
inline void icForgetSlot(Object** slot) {
    if (incremental.icActive && isCollected(slot)) clearFrBit(addressOf(slot));
}

// For the marker: the target of a conservative root.
inline void icKeepInPlace(Object* object) {
    if (incremental.icActive && incremental.contains(object))
        atomicOr(&object->header()->olink, ObjectHeader::kUnmovable);
}

}  // namespace st
