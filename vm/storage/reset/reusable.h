// The transient and ACS heaps of the reusable mode, as the rest of storage calls them.
#pragma once

#include "state.h"

#include "classes/class_model.h"
#include "engine/java_stack.h"

namespace st {

// ---- The ACS heap (heaps/system_heap.cpp) ----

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
// Gives the objects carved from the threads' transient caches their bits, and the threads keep using the caches; only
// the cache whose carved objects take in the address, when one is given.
void completeTransientCaches(uintptr_t holding = 0);
// For a walk: false if the carved objects are damaged.
bool flushTransientCacheChecked(ExecEnv* thread);

// Answers whether a free chunk of need + 12 bytes was added.
bool stExpandTransientHeap(ExecEnv* ee, uint32_t need);
// Gives memory back from the bottom: after a compaction down to the recorded size, keeping what `bytes` needs; for the
// main heap, `bytes` in whole slices. Answers whether any was given back.
bool stShrinkTransientHeap(ExecEnv* ee, uint32_t bytes, bool forMainHeap);
// Gives the heap back the size that it had after the last reset, and lays it out; false if the size could not be
// given back, which makes the machine unresettable. The heap is laid out either way.
bool restoreTransientHeap(ExecEnv* ee);
// Lists the gaps between the allocated chunks; answers whether one has `need` bytes.
bool stRebuildTransientFreeList(uint32_t need);
// The free bytes after the last layout, less what shrinking gave back since.
uint32_t transientFreeBaseline();

// ---- Compaction (compaction/compaction.cpp) ----

void stCompactTransientPlan(ExecEnv* ee);
// Answers whether a free chunk of `request` bytes exists afterwards.
bool stCompactTransientMove(ExecEnv* ee, uint32_t request);

// ---- The reset (transient_reset.cpp) and promotion (promotion.cpp) ----

// The reasons that make a machine unresettable, as storage reports them.
constexpr uint32_t kApplicationObjectReached = 0x1000d;
constexpr uint32_t kMainHeapRefersToTransient = 0x1000e;
constexpr uint32_t kStaticRefersToTransient = 0x1000f;
constexpr uint32_t kRootRefersToTransient = 0x10010;
constexpr uint32_t kPinnedObjectReached = 0x10011;
constexpr uint32_t kTransientSizeNotRestored = 0x10012;
constexpr uint32_t kExcludedFieldsFailed = 0x10018;
constexpr uint32_t kClassObjectReached = 0x1001a;
constexpr uint32_t kNoRoomToPromote = 0x1001c;
constexpr uint32_t kOwnStackRefersToTransient = 0x1001e;
constexpr uint32_t kStackRefersToTransient = 0x1001f;

// Answers 1 when the heap was emptied, 0 when the machine became unresettable.
int stResetTransientHeap(ExecEnv* ee);
void checkTransientRefsOfThread(ExecEnv* ee, ExecEnv* thread);

// For a slot that refers into the transient heap: forwards it, promotes its object, or reports it.
void visitTransientSlot(ExecEnv* ee, Object** slot);
// The reason, with the object seen from `from`; a reference that the reset's trace found is a reset event too.
void reportUnresettable(ExecEnv* ee, uint32_t reason, Object* object, const void* from, bool foundByTrace = false);
// The copy in the main heap, or the object itself when it cannot or may not move.
Object* stPromoteObject(ExecEnv* ee, Object** from, Object* object);
// True when some structure that survives the reset refers into the transient heap.
bool stFindTransientReferences(ExecEnv* ee);
// False when the machine became unresettable.
bool stPromoteTransientReferences(ExecEnv* ee);
// True when no main-heap object in a dirty card refers into the transient heap; the cards are cleaned then.
bool stScanCardsForTransientRefs(ExecEnv* ee);
// Traces from all roots, reporting every reference from the main heap to a live transient object. True if none.
bool traceTransientHeapRefs(ExecEnv* ee);

inline bool isTransient(const void* reference) { return sliceOf(reference) == Slice::Transient; }

// A transient object that the reset has moved out holds its new address in its first word, has no allocation bit, and
// carries flags that no object has: an element type without the array flag. The flags, not the missing bit, tell it
// from an object that the reset leaves where it is, since the objects carved from a thread's cache get their bits only
// when the cache is completed, and the reset completes none that nothing asks it to.
constexpr uint32_t kMovedOutFlags = typeFlagsFor(ArrayType::Reference) & ~ObjectHeader::kArrayFlag;
inline bool isMovedOut(const ObjectHeader* header) { return header->locknflags == kMovedOutFlags; }
inline bool hasMoved(const Object* reference) { return isTransient(reference) && isMovedOut(reference->header()); }

// In the modes of a shared segment, the shared classes whose statics were stored into since the cards were cleared:
// bit b of word w stands for the class with shared index 32w + b + 1. Stops at the first class for which `visit`
// answers true, and answers whether there was one.
template <typename Visitor>
bool findSharedClassStoredInto(ExecEnv* ee, Visitor visit) {
    const uint32_t* cards = ee->barrier.sharedClassCards;
    for (uint32_t word = 0; cards && cards[word] != ~0u; word++) {
        for (uint32_t bits = cards[word]; bits != 0; bits &= bits - 1) {
            const ClassShadow* mirror = ee->classTables.mirrors[32 * word + __builtin_ctz(bits) + 1];
            if (mirror && mirror->context.self && visit(mirror->context.self)) return true;
        }
    }
    return false;
}

// Answers the reference as it should read now.
inline Object* followPromotion(Object* reference) {
    if (!hasMoved(reference)) return reference;
    Object* copy = pointerTo<Object>(reference->mptr);
    return stIsValidObject(nullptr, copy) ? copy : nullptr;
}

// ---- Heap walks for tools ----

void stDumpProfilerHeap(ExecEnv* ee);

}  // namespace st
