// The collector, from the request down to the sweep.
//
// A collection runs on the thread that needs it, which holds the Heap lock:
//
//     stManageAllocFailure, stRequestGC   decide to collect, and afterwards whether to expand or to give up
//       gc0                               takes the locks, stops the world, restarts it, unloads classes, reports
//         stMarkSweepCompact              marks (mark.h), sweeps, compacts if need be (compaction.h), may shrink
#pragma once

#include "diagnostics/tool_events.h"

#include "helpers.h"
#include "state.h"

namespace st {

// As the "requested bytes" of a collection: a program called System.gc().
constexpr uint32_t kExplicitRequest = static_cast<uint32_t>(GCRequest::Explicit);

// Timing statistics are printed while this trace point is on.
inline bool isTimingOn() { return tp::stTimingSwitch.isOn(); }

// Objects must not move under a profiler's heap dump.
inline bool isProfilerDumping() { return jvmpiIsAttached() && collection.profilerWantsDump; }

// ---- Locks (locks.cpp) ----

struct [[nodiscard]] HeapLock : SystemLock {
    explicit HeapLock(ExecEnv* ee) : SystemLock(ee, systemMonitors.heap) {}
};

bool initCollectorMonitors();  // false, having taken nothing, when there is no memory
bool stIsGCEnabled(ExecEnv* ee);
void pauseFor(ExecEnv* ee, int milliseconds);

// Every lock whose data the collector reads or changes; taken after the Heap lock. Waits while collection is disabled.
void stLockWorldForGC(ExecEnv* ee);
void stUnlockWorldForGC(ExecEnv* ee);

struct [[nodiscard]] WorldLock : NonCopyable {
    explicit WorldLock(ExecEnv* owner) : ee(owner) { stLockWorldForGC(ee); }
    ~WorldLock() { stUnlockWorldForGC(ee); }
    ExecEnv* const ee;
};

// Suspends the other threads, none of them while it holds a lock that printing or tracing needs.
bool stopTheWorld(ExecEnv* ee);

// ---- Collecting. The answer is whether a chunk of `request` bytes is on the free list afterwards. ----

// `kind` is Main, or PinnedReserve. An answer of true obliges the caller to find its chunk. A request that is not
// `final` is followed by another when it fails, so its failure takes no dumps. A cache's refill is final: the
// allocation that falls back on the free list does not manage the same failure again.
bool stManageAllocFailure(ExecEnv* ee, uint32_t request, HeapKind kind, bool final = true);
bool gc0(ExecEnv* ee, uint32_t request, bool clearSoftReferences, HeapKind kind);
bool stMarkSweepCompact(ExecEnv* ee, uint32_t request, HeapKind kind);
bool stSweepMainHeap(ExecEnv* ee, uint32_t request);

inline bool hasCompacted() {
    return history.lastCompaction == collection.count || history.lastIncrementalCompaction == collection.count;
}

// ---- What both kinds of requester do round a collection (requests.cpp) ----

JvmmiHeapInfo describeMainHeap();
void stResetLoaStatistics();
void stTraceLoaUse();
// Tells tools and triggers.
void announceCollectionEnd(ExecEnv* ee);

// ---- The share of time spent collecting (gc_time.cpp) ----

struct GcTime {
    float ratio;               // of collecting to running, over the last three allocation failures
    uint32_t unloadingMillis;  // spent on freeing classes during the current one
};
inline constinit GcTime gcTime{};

void stGcTimeStart();
void stGcTimeAfterAFCollection();
void stGcTimeAfterRetry();
void stGcTimeEnd();
void stClearGcTimeSamples();
bool stGcTimeIsHigh();
bool stGcTimeIsLow();
float stGcTimePercentOverall();
float stGcTimePercentRecent();

// ---- The sweep (sweep.cpp) ----

void initParallelSweep();
// Lists the gaps between the marked objects, whose marks then become the allocation bits.
bool stParallelSweep(ExecEnv* ee, uint32_t request, HeapKind kind);
void stClearMarkBits(ExecEnv* ee);
void stPrintSweepStatistics();

// ---- Verification (verification.cpp) ----

enum class CheckLevel { BeforeCollection = 1, AfterCollection = 2, OnRequest = 3 };

// With the world stopped and the caches flushed; true if nothing is wrong.
bool stCheckStructures(ExecEnv* ee, CheckLevel level);

}  // namespace st
