// The atomic primitives of the lock words and the allocation bits. They are real calls, never inlined, so that one
// patch can take the lock prefix out of every use on a computer with a single processor.
#pragma once

#include <cstdint>

#include "support/ordering.h"

// 1 once start-up has found several processors. Code that needs a fence only then tests it.
extern int atomicMultiprocessor __attribute__((visibility("hidden")));
// 1 when the interpreter's release of a flat lock must fence itself: on several processors, unless start-up could
// enable the process barrier below, which a contender then puts on the owner in place of that fence.
extern int atomicFlatReleaseFences __attribute__((visibility("hidden")));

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

// Once, at start-up, on several processors: true when the system can make the process barrier, which then takes the
// place of the fence in the interpreter's release of a flat lock (atomicFlatReleaseFences is 0 from then on).
bool atomicEnableProcessBarrier();
// Once enabled, every thread of the process that is running passes a full fence before this returns; else it does
// nothing. A thread that is not running has drained its stores when the system switched it out.
void atomicProcessBarrier();

// Orders earlier stores before later loads.
inline void fenceIfMultiprocessor() {
    if (atomicMultiprocessor != 0) {
        fullFence();
    } else {
        compilerBarrier();
    }
}
