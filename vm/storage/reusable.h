// The transient and ACS heaps of the reusable mode, as the rest of storage calls them.
#pragma once

#include "state.h"

#include "engine/java_stack.h"

namespace st {

// ---- The ACS heap (system_heap.cpp) ----

int stInitACSHeap(ExecEnv* ee);
ClassObjectAllocator stAllocACSClassObject;

// ---- The transient heap (transient_heap.cpp) ----

bool initializeTransientHeap(ExecEnv* ee, uint32_t initialSize);
// Makes the heap one free chunk between its bounds, rounded to cards.
void layOutTransientHeap();
void stCreateTransientPinnedCluster(ExecEnv* ee);
// The filler from which pinned objects are carved, or null.
Object* stTransientPinnedCluster();

ClassObjectAllocator stAllocTransientClassObject;
template <bool Traced>
Object* stAllocTransientObject(ExecEnv* ee, ClassBlock* clazz);
template <bool Traced>
Object* stAllocTransientArray(ExecEnv* ee, ArrayType type, int32_t length);
void prepareThreadTransientCache(ExecEnv* thread);
// For a walk: false if the carved objects are damaged.
bool flushTransientCacheChecked(ExecEnv* thread);

// Answers whether a free chunk of need + 12 bytes was added.
bool stExpandTransientHeap(ExecEnv* ee, uint32_t need);
// Gives memory back from the bottom: after a compaction down to the recorded size, keeping what `bytes` needs; for the
// main heap, `bytes` in whole slices. Answers whether any was given back.
bool stShrinkTransientHeap(ExecEnv* ee, uint32_t bytes, bool forMainHeap);
// Lists the gaps between the allocated chunks; answers whether one has `need` bytes.
bool stRebuildTransientFreeList(uint32_t need);
// The free bytes after the last layout, less what shrinking gave back since.
uint32_t transientFreeBaseline();

void stCompactTransientPlan(ExecEnv* ee);
bool stCompactTransientMove(ExecEnv* ee, uint32_t request);
int stResetTransientHeap(ExecEnv* ee);

// For a slot that refers into the transient heap: forwards it, promotes its object, or reports it.
void visitTransientSlot(ExecEnv* ee, Object** slot);
void checkTransientRefsOfThread(ExecEnv* ee, ExecEnv* thread);

// A transient object that the reset has moved out has no allocation bit, and holds its new address. Answers the
// reference as it should read now.
inline Object* followPromotion(Object* reference) {
    if (sliceOf(reference) != Slice::Transient || isAllocated(reference)) return reference;
    Object* copy = pointerTo<Object>(reference->mptr);
    return stIsValidObject(nullptr, copy) ? copy : nullptr;
}

// ---- Heap walks for tools ----

void stDumpProfilerHeap(ExecEnv* ee);

}  // namespace st
