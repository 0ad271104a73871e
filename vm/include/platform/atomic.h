// The atomic primitives of the lock words and the allocation bits. They are real calls, never inlined, so that one
// patch can take the lock prefix out of every use on a computer with a single processor.
#pragma once

#include <cstdint>

#include "support/ordering.h"

// 1 once start-up has found several processors. Code that needs a fence only then tests it.
extern int atomicMultiprocessor __attribute__((visibility("hidden")));

#pragma GCC visibility push(hidden)
extern "C" {
// 1 when the word held `expected` and now holds `desired`, else 0.
int atomicCompareAndSwap(volatile uint32_t* word, uint32_t expected, uint32_t desired);
void atomicOr(volatile uint32_t* word, uint32_t bits);
void atomicAnd(volatile uint32_t* word, uint32_t mask);
void atomicAdd(volatile uint32_t* word, uint32_t addend);
}
#pragma GCC visibility pop

// Only while no other thread uses the primitives.
void atomicUnlockPrefixes();
void atomicRestoreLockPrefixes();

// Orders earlier stores before later loads.
inline void fenceIfMultiprocessor() {
    if (atomicMultiprocessor != 0) {
        fullFence();
    } else {
        compilerBarrier();
    }
}
