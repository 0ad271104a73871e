// Where the allocators and the stop-the-world collector meet concurrent marking.
#pragma once

#include "state.h"

namespace st {

struct MarkStack;
struct WorkPacketStack;

enum ConcurrentPhase : uint32_t {
    CONCURRENT_OFF = 1,  // for good
    CONCURRENT_IDLE = 2,
    CONCURRENT_INIT = 4,
    CONCURRENT_SCAN_GLOBALS = 0x10,
    CONCURRENT_SCAN_CLASSES = 0x20,
    CONCURRENT_TRACING = 0x40,
    CONCURRENT_CARD_CLEANING = 0x80,
    CONCURRENT_EXHAUSTED = 0x100,  // the next allocation runs the final collection
    CONCURRENT_FINAL = 0x200,      // a collection is completing the cycle's marks
};

inline constinit ConcurrentPhase concurrentState = CONCURRENT_OFF;

inline bool isConcurrentMarkingOn() { return concurrentState != CONCURRENT_OFF; }
inline bool allocationsPayTax() { return isConcurrentMarkingOn() && concurrentState != CONCURRENT_FINAL; }
inline bool hasConcurrentMarks() { return concurrentState >= CONCURRENT_TRACING; }

// The words of the concurrent marker that the rest of storage reads or changes.
struct ConcurrentMarker {
    // In both tracer counts: no tracer may enter.
    static constexpr uint32_t kStopRequested = 0x10000000;
    static constexpr int32_t kMeterDynamically = 2;

    sys_mon_t* concurrentLock;
    sys_mon_t* tracerMonitor;
    sys_mon_t* workPacketMonitor;
    uint32_t foregroundTracers;
    uint32_t backgroundTracers;
    sys_thread_t** bk_threads;
    int32_t bkRegistered;
    WorkPacketStack* stackScanOwner;  // both belong to a thread that is blocked on the Heap lock
    WorkPacketStack* cardPrepOwner;
    ConcurrentPhase savedState;  // at the start of the last collection
    int32_t meterMode;
    bool overflowCardsUsed;
    uint32_t exhaustions;
    uint32_t finalDirtyCards;
    uint32_t cardScanMillis;
    uint32_t totalCardScanMillis;
    uint32_t tracerWaitMillis;
};
inline constinit ConcurrentMarker concurrent{};

// The cards that one marking thread has claimed.
struct CardRange {
    uint8_t* current;  // null when the range is used up
    uint8_t* last;     // null when no cards are left to claim
};

// ---- The collector's side (concurrent_handover.cpp) ----

void stopConcurrentTracers(ExecEnv* ee);
void releaseConcurrentTracers();
void stCleanCardRange(ExecEnv* ee, MarkStack& stack, CardRange& range);
// Takes over the work that the tracers left in their packets.
void stFinalCardClean(ExecEnv* ee, bool afterRoots);

// ---- The concurrent marker's side ----

void concurrentInit(ExecEnv* ee, int32_t level, int32_t backgroundThreads);
void concurrentInitLateTuning(ExecEnv* ee);
void initWorkPackets(ExecEnv* ee);
void initConBKHelpers(ExecEnv* ee);

// Called under the Heap lock. A non-zero token must be paid with `concurrentTrace` once the lock is released.
uint32_t conKickoffAndTax(ExecEnv* ee, bool largeObjectArea, uint32_t bytes);
void concurrentTrace(ExecEnv* ee, uint32_t token);
void concurrentFinalCollection(ExecEnv* ee);
void conMeterRecord(int32_t occasion);

void concurrentGCStart(ExecEnv* ee, HeapKind kind);
void concurrentGCEnd(ExecEnv* ee, HeapKind kind);
void concurrentRetune(ExecEnv* ee, HeapKind kind, bool afterCollection);
// False if it stopped because the stack holds `limit` entries.
bool conTransferPackets(ExecEnv* ee, MarkStack& stack, uint32_t limit);
bool conPacketsTransferred();
void conRescanClassSlot(ExecEnv* ee, Object** slot, void* stack);
void conRescanDoubtfulClassSlot(ExecEnv* ee, Object** slot, void* stack);

void wpReleaseWorkStack(ExecEnv* ee, WorkPacketStack* stack);
void wpReleaseDeferred(ExecEnv* ee);
void wpResetAll(ExecEnv* ee);

void stResetCardCursor();
void stInitCardRange(ExecEnv* ee, CardRange& range);
bool stCardRangeDone(const CardRange& range);
void stClaimCardRange(ExecEnv* ee, CardRange& range);
void stScanDirtyCards(ExecEnv* ee, MarkStack& stack, CardRange& range);

// The tax of an allocation of `bytes`, for a thread that holds the Heap lock.
inline uint32_t concurrentTaxFor(ExecEnv* ee, uint32_t bytes) {
    return allocationsPayTax() && concurrentState != CONCURRENT_EXHAUSTED ? conKickoffAndTax(ee, false, bytes) : 0;
}

}  // namespace st
