// Setting up the heaps and changing their size.
#pragma once

#include "state.h"

namespace st {

// ---- Options (heap_options.cpp). The checks answer 0 or a JNI error code, after a message. ----

constexpr uint32_t kSmallestIncrementalHeap = 128 * kMegabyte;

void stDefaultHeapSizes();
int stCheckGCOptions();
void adoptTuningOptions();
// Settles the initial sizes into `settings`, beside the maximum that stDefaultHeapSizes chose.
int settleHeapSizes();
uint32_t initialTransientHeapSize();

// In heaps/memory_md.cpp.
uint64_t physicalMemoryBytes();

// ---- Memory (heap_memory.cpp) ----

bool initializeSliceMap(ExecEnv* ee);
void setSlices(Slice* map, uintptr_t from, uintptr_t to, Slice value);
void stReserveHeap(uint32_t maximum, uint32_t initial);
void initializeMarkAndAllocBits();
void initializeFRBits();
void commitInitialBits();

// These work in whole slices and answer the bytes committed or released.
uint32_t allocateToMiddlewareHeap(uint32_t size, bool atStart);
uint32_t allocateToTransientHeap(uint32_t size);
uint32_t releaseFromMiddlewareHeap(uint32_t size);
uint32_t releaseFromTransientHeap(uint32_t size);
// The same, with the memory decommitted by the release thread once it runs (at once when there is none).
uint32_t releaseFromTransientHeapLater(uint32_t size);
// A resettable machine's, before any reset. Making a thread runs Java code, so no lock of the collector may be held.
void startHeapReleaseThread(ExecEnv* ee);

constexpr uint32_t chunkBitBytesFor(uint32_t heapBytes) {
    return heapBytes / BitVector::kBytesPerWord * sizeof(uint32_t);
}
// The FR bits end with a guard word.
constexpr uint32_t frBitBytesFor(uint32_t heapBytes) { return 2 * chunkBitBytesFor(heapBytes) + sizeof(uint32_t); }

// Fit all three bit vectors to a main heap of this size.
bool expandBitVectors(uint32_t heapBytes);
void shrinkBitVectors(uint32_t heapBytes);

// ---- Resizing (heap_resizing.cpp) ----

// Answers whether a chunk of `request` bytes is on the free list afterwards; false too if the heap did not grow.
bool stExpandHeap(ExecEnv* ee, uint32_t request, bool forGcTime, bool requestMet);
uint32_t stShrinkAmount();
// Keeps `request` bytes of the free chunk at the top.
void stShrinkHeap(ExecEnv* ee, uint32_t amount, uint32_t request);

// ---- The system heap (system_heap.cpp) ----

int stInitSystemHeap(ExecEnv* ee);
template <bool Traced>
Object* stAllocSystemObject(ExecEnv* ee, ClassBlock* clazz);
template <bool Traced>
Object* stAllocSystemArray(ExecEnv* ee, ArrayType type, int32_t length);
ArrayCloner stClonePrimitiveArrayToSystemHeap;
ArrayCloner stClonePrimitiveArrayNoop;

// ---- Cards (concurrent/card_table.cpp) ----

// One byte a card over a span of a power of two that covers the reservation, and the sentinel.
uint32_t cardTableBytesFor(uint32_t reservedBytes);
// The table less the card index of the heap's base, for code that indexes it with an unmasked address.
uint8_t* stGetBiasedCardTable(ExecEnv* ee);
void initializeCardTable();
void initializeSCCardTable();
// Dirties every card that holds a byte of [from, to).
void stDirtyCards(ExecEnv* ee, uintptr_t from, uintptr_t to);
// From the card of `first` to that of `last`, inclusive.
void cleanCards(uintptr_t first, uintptr_t last);
template <bool Traced>
int stWriteBarrierNeeded(ExecEnv* ee);

// ---- Queries (queries.cpp) ----

void stSetCurrentHeapRange(HeapKind kind);
template <bool Traced>
int stIsObjectLive(ExecEnv* ee, Object* object);

}  // namespace st
