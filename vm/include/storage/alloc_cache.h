// The words that storage keeps in every ExecEnv.
#pragma once

#include <cstdint>

struct SubpoolTable;

// A stretch of heap from whose top the owning thread carves objects without any lock:
//
//     filler header | base ... free ... | base + remaining ... carved objects ... | base + capacity
//
// A collection can stop the owner at any instruction, so a carve goes in exactly this order:
//
//     busy = kCarving            from here on the collector leaves `base` and `remaining` alone
//     read remaining and base    the chunk is base + remaining - size; give up (busy = 0) if size > remaining
//     write the header, clear the data, and bring the reference (chunk + 4) into a register
//     remaining -= size
//     busy = 0
//
// `remaining` is 0 while the thread has no cache.
struct AllocCache {
    static constexpr uint32_t kCarving = 1u << 0;
    static constexpr uint32_t kTakenOver = 1u << 1;  // a collection or a heap check flushed the cache meanwhile

    uint32_t busy;
    uint32_t remaining;
    uintptr_t base;     // data of the cache's chunk; 0 without a cache
    uint32_t capacity;  // `remaining` when the cache was taken or last flushed
    uint32_t unused;
    uint32_t request;         // bytes to ask for at the next refill
    uintptr_t flushProgress;  // the next chunk of a flush that runs outside the Heap lock, else 0

    // The carved objects lie between base + remaining and base + capacity.
    bool isSound() const { return remaining <= capacity && (base != 0 || (remaining == 0 && capacity == 0)); }
};
static_assert(sizeof(AllocCache) == 28);

// Filled at attach by `stInitThreadWriteBarrier`. The card of a reference r is
// cardTable[(r & addressMask) >> kCardShift]. The biased table is only for compiled code.
struct WriteBarrierWords {
    uintptr_t addressMask;
    uint8_t* cardTable;
    uint8_t* biasedCardTable;
    SubpoolTable* subpools;
    uint32_t* sharedClassCards;  // one bit for each shared class whose statics were stored into
};
static_assert(sizeof(WriteBarrierWords) == 20);

// Objects whose chunk is smaller than this always come from the cache; 0 while caches are switched off.
extern uint32_t stLocalAllocationLimit;
