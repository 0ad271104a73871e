// The GC helper threads, which share a collection's parallel phases with the collecting thread.
#pragma once

#include "state.h"

namespace st {

// The helpers that take part in a phase: 0 until all have started, and while their number is being changed.
inline constinit uint32_t gcHelperCount = 0;
inline constinit uint32_t gcHelperTarget = 0;
inline constinit uint32_t gcHelperCeiling = 0;  // threads created, or about to be
inline constinit uint32_t gcProcessorCount = 1;
inline constinit sys_mon_t* gcHelperMonitor = nullptr;

// Helpers are numbered from 0, and the collecting thread comes after them.
using HelperTask = void (*)(ExecEnv* ee, uint32_t index);

void initGcHelpers(ExecEnv* ee);
void stTerminateGcHelpers(ExecEnv* ee);
// Follows a change in the number of processors, if the host asked for that.
void gcCheckProcessorCount(ExecEnv* ee);

// The rest is for the holder of the Heap lock.
void gcHelpersDispatch(ExecEnv* ee, HelperTask task);
void waitForHelpers(ExecEnv* ee);

inline void runOnAllCollectorThreads(ExecEnv* ee, HelperTask task) {
    gcHelpersDispatch(ee, task);
    task(ee, gcHelperCount);
    waitForHelpers(ee);
}

// Hands out the pieces of a phase, each to the first thread that asks.
class WorkCounter {
public:
    void restart(uint32_t pieces) {
        next_ = 0;
        pieces_ = pieces;
    }

    template <typename Work>
    void workOnEach(Work work) {
        for (uint32_t piece; (piece = __atomic_fetch_add(&next_, 1, __ATOMIC_RELAXED)) < pieces_;) work(piece);
    }

private:
    uint32_t next_ = 0;
    uint32_t pieces_ = 0;
};

}  // namespace st
