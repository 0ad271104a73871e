// Concurrent marking: the main heap's marks are made while the program runs, so that a collection only finishes them.
//
// A cycle goes through the phases below, each step taken by one compare-and-swap of `concurrentState` in
// `changePhase`, which checks it against `legalNextPhases` in the debug preset:
//
//     IDLE -> INIT           an allocation finds the metered free space at the kickoff threshold
//     INIT -> SCAN_GLOBALS   the kicking thread has cleared the cards and the mark bits, with help from others
//          -> SCAN_CLASSES   the next allocating thread scans the JNI global references,
//          -> TRACING        and the next one the system classes
//     TRACING -> CARD_CLEANING -> EXHAUSTED   free space falls below the watermark; later no work is left anywhere
//     any -> FINAL -> IDLE   a collection takes the cycle's marks, if it has begun tracing, and completes them
//
// Work is found by allocating threads, which pay a tax of tracing after each refill (concurrent_cycle.cpp), and by
// low-priority background threads (concurrent_background.cpp). Marked objects wait in work packets
// (work_packets.cpp) until a tracer scans them (concurrent_trace.cpp). Every store of a reference dirties the card of
// the object stored into, and the cards are rescanned, first while the program runs and at last with the world
// stopped; the stacks of the threads are scanned once while they run and again by the collection
// (concurrent_roots.cpp). A collection stops the tracers before it stops the world (concurrent_handover.cpp).
//
// Tracers share only the mark bits, which are set atomically and only ever set, the card bytes, and the counters
// below. Lock order: the Heap lock, `concurrentLock`, the collector's other world locks.
#pragma once

#include "state.h"

namespace st {

struct MarkStack;
struct WorkPacket;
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

// Sets of phases.
constexpr uint32_t kTracingPhases = CONCURRENT_TRACING | CONCURRENT_CARD_CLEANING;
constexpr uint32_t kRootScanPhases = CONCURRENT_SCAN_GLOBALS | CONCURRENT_SCAN_CLASSES;
constexpr uint32_t kWorkingPhases = kRootScanPhases | kTracingPhases;
constexpr uint32_t kPacketPhases = kWorkingPhases | CONCURRENT_INIT;

inline constinit ConcurrentPhase concurrentState = CONCURRENT_OFF;
// The collections of the main heap that ended a concurrent cycle, for the text dump.
inline constinit uint32_t concurrentCollections = 0;

inline bool isConcurrentMarkingOn() { return concurrentState != CONCURRENT_OFF; }
inline bool allocationsPayTax() { return isConcurrentMarkingOn() && concurrentState != CONCURRENT_FINAL; }
inline bool hasConcurrentMarks() { return concurrentState >= CONCURRENT_TRACING; }
inline ConcurrentPhase currentPhase() { return loadAcquire(concurrentState); }
inline bool isIn(uint32_t phases) { return (currentPhase() & phases) != 0; }

// The phases that each phase may become: the steps drawn above, and three of the collector's. Start-up, which a
// failed creation may repeat, sets OFF or IDLE; a collection drops a cycle that has not begun to trace, and one that
// collects another heap than the main one gives the cycle back the phase that it took over.
constexpr uint32_t kPhasesOfACycle = CONCURRENT_INIT | kWorkingPhases | CONCURRENT_EXHAUSTED;
constexpr uint32_t legalNextPhases(ConcurrentPhase from) {
    switch (from) {
        case CONCURRENT_OFF: return CONCURRENT_OFF | CONCURRENT_IDLE;
        case CONCURRENT_IDLE: return CONCURRENT_OFF | CONCURRENT_IDLE | CONCURRENT_INIT;
        case CONCURRENT_INIT: return CONCURRENT_SCAN_GLOBALS | CONCURRENT_IDLE | CONCURRENT_FINAL;
        case CONCURRENT_SCAN_GLOBALS: return CONCURRENT_SCAN_CLASSES | CONCURRENT_IDLE | CONCURRENT_FINAL;
        case CONCURRENT_SCAN_CLASSES: return CONCURRENT_TRACING | CONCURRENT_IDLE | CONCURRENT_FINAL;
        case CONCURRENT_TRACING: return CONCURRENT_CARD_CLEANING | CONCURRENT_FINAL;
        case CONCURRENT_CARD_CLEANING: return CONCURRENT_EXHAUSTED | CONCURRENT_FINAL;
        case CONCURRENT_EXHAUSTED: return CONCURRENT_FINAL;
        case CONCURRENT_FINAL: return CONCURRENT_IDLE | kPhasesOfACycle;
    }
    return 0;
}
constexpr bool isLegalPhaseChange(ConcurrentPhase from, ConcurrentPhase to) {
    return (legalNextPhases(from) & to) == to && to != 0;
}

// Every change of phase goes through here. It answers whether this thread made the change: another may have made
// it, or another change, first. `setPhase` is for the changes that no other thread can race: start-up's, and those
// that a collection makes with the world stopped.
bool changePhase(ConcurrentPhase from, ConcurrentPhase to);
void setPhase(ConcurrentPhase from, ConcurrentPhase to);

// The check routine of the marker's state, which the structure check reports: null when it is sound, else what is
// wrong with it.
const char* conFindFault();

// A range of bytes, both ends included; empty when `first` is 0.
struct ByteRange {
    uintptr_t first;
    uintptr_t last;

    bool isEmpty() const { return first == 0; }
    uint32_t size() const { return isEmpty() ? 0 : last - first + 1; }
};

// What the concurrent marker keeps between its steps. The words that tracers change while the program runs are changed
// atomically; the rest belongs to the Heap lock or to the stopped world.
struct ConcurrentMarker {
    // In both tracer counts: no tracer may enter.
    static constexpr uint32_t kStopRequested = 0x10000000;
    static constexpr int32_t kMeterDynamically = 2;
    static constexpr int32_t kInitRangeCount = 5;
    static constexpr int32_t kMeterVotes = 5;

    // Values of `stacksScanned` besides the count of threads that have scanned their own.
    static constexpr int32_t kStacksDone = -1;
    static constexpr int32_t kStacksClosed = -2;  // not yet allowed, or one thread scans all that are left

    // Values of `exhaustedBy`, which the verbose line shows as its state, and of the state of no cycle.
    static constexpr int32_t kExhaustedByAllocation = 1;
    static constexpr int32_t kExhaustedInBackground = 2;
    static constexpr int32_t kNoCycle = 3;

    sys_mon_t* concurrentLock;
    sys_mon_t* tracerMonitor;
    sys_mon_t* workPacketMonitor;
    sys_mon_t* bkMonitor;
    uint32_t foregroundTracers;
    uint32_t backgroundTracers;
    sys_thread_t** bk_threads;
    int32_t bkRegistered;
    WorkPacketStack* initOwner;
    WorkPacketStack* stackScanOwner;  // both belong to a thread that is blocked on the Heap lock
    WorkPacketStack* cardPrepOwner;
    ConcurrentPhase savedState;  // at the start of the last collection

    // The budget of a cycle, in bytes.
    uint32_t kickoffThreshold;
    uint32_t traceTarget;
    uint32_t tracedByMutators;
    uint32_t cleanedByMutators;
    uint32_t tracedByBackground;
    uint32_t cleanedByBackground;

    // Pacing.
    float maxTraceRate;
    float minTraceRate;
    float cardCleaningFactor;
    float maxCardCleaningFactor;
    float cardCleaningDivisor;
    float logPhaseDivisor;
    float backgroundRate;
    float measuredRate;
    float peakMeasuredRate;
    float expectedFreeAtAdjust;
    uint32_t bkProgressMark;
    uint32_t totalTracedAtAdjust;
    int32_t backgroundChunk;
    uint32_t cardCleaningWatermark;
    bool fastTracing;

    // The clearing at the start of a cycle.
    uintptr_t initCursor;
    ByteRange initRanges[kInitRangeCount];
    int32_t initWorkers;
    int32_t stacksScanned;

    // Card cleaning.
    int32_t cardPhase;
    int32_t finalCardPhase;
    uintptr_t cardCursor;
    int32_t cardsToClean;
    int32_t cardsCleaned;
    bool logCleaning;

    // Metering.
    int32_t meterMode;
    int32_t meterDynamicChoice;
    int32_t meterHistory[kMeterVotes];
    int32_t meterHistoryIndex;
    uint32_t freeAtFailureRegular;
    uint32_t freeAtFailureLarge;

    // Hand-over and reports.
    int32_t exhaustedBy;
    WorkPacket* transferCursor;
    bool overflowCardsUsed;
    uint32_t exhaustions;
    uint32_t finalDirtyCards;
    uint32_t cardScanMillis;
    uint32_t totalCardScanMillis;
    uint32_t tracerWaitMillis;
    bool collectionRunning;  // a concurrent collection has printed its opening line
    uint32_t lastEventMillis;

    // Kept only while the statistics trace point is on.
    uint32_t statSuspensions;
    uint32_t statPriorityRaises;
    uint32_t statPacketWaits;
    uint32_t statRateOverMax;
    uint32_t statDeferredReleased;
};
inline constinit ConcurrentMarker concurrent{};

// The estimates from which the budget of each cycle is made (concurrent_tuning.cpp).
struct ConcurrentTuning {
    uint32_t bytesToTrace;
    uint32_t cardEstimate;
    uint32_t cardCount;  // the bytes that a cycle clears before it traces
};
inline constinit ConcurrentTuning tuning{};

// The cards that one marking thread has claimed.
struct CardRange {
    uint8_t* current;  // null when the range is used up
    uint8_t* last;     // null when no cards are left to claim
};

// The card table as the cleaners walk it: circular over the reserved range, with a sentinel after its last card.
struct CardTableView {
    uint8_t* base;
    uint8_t* end;  // the sentinel
    uint32_t addressMask;

    uint8_t* cardOf(uintptr_t address) const { return base + ((address & addressMask) >> kCardShift); }
    uint8_t* lastCard() const { return end - 1; }
    // The address in the reserved range at which the card's 512 bytes begin.
    uintptr_t addressOfCard(const uint8_t* card) const {
        const uintptr_t offset = static_cast<uintptr_t>(card - base) << kCardShift;
        return space.reservedBase + ((offset - (space.reservedBase & addressMask)) & addressMask);
    }
    // The next card, going round at the end.
    uint8_t* after(uint8_t* card) const { return card + 1 == end ? base : card + 1; }
};
CardTableView cardTableView();

// Rounds towards zero, and gives the most negative integer for what does not fit.
int32_t truncateToInt(double value);

inline bool isStopRequested() { return loadAcquire(concurrent.foregroundTracers) >= ConcurrentMarker::kStopRequested; }
inline bool statisticsWanted() { return tp::stConcurrentStatistics.isOn(); }
// -Xconcurrentlevel, or what the policy chose; 0 when concurrent marking is off.
int32_t concurrentLevel();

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
uint32_t conMeteredFree();
// Moves the watermark up to the free space, so that the next tax turns the cycle to card cleaning.
void conAdvanceCardCleaning();

void concurrentGCStart(ExecEnv* ee, HeapKind kind);
void concurrentGCEnd(ExecEnv* ee, HeapKind kind);
void concurrentRetune(ExecEnv* ee, HeapKind kind, bool afterCollection);
// False if it stopped because the stack holds `limit` entries.
bool conTransferPackets(ExecEnv* ee, MarkStack& stack, uint32_t limit);
bool conPacketsTransferred();
void conDiscardPacketReferences(ExecEnv* ee);
// The final collection scans again each marked class that a cycle scanned: callbacks for class words that hold a
// reference or null, and for those that only may; their argument is the mark stack.
void conFinalMarkRef(ExecEnv* ee, Object** slot, void* stack);
void conFinalMarkMaybeRef(ExecEnv* ee, Object** slot, void* stack);

void wpReleaseWorkStack(ExecEnv* ee, WorkPacketStack* stack);
void wpReleaseDeferred(ExecEnv* ee);
void wpResetAll(ExecEnv* ee);

void stResetCardCursor();
void stInitCardRange(ExecEnv* ee, CardRange& range);
bool stCardRangeDone(const CardRange& range);
void stClaimCardRange(ExecEnv* ee, CardRange& range);
void stScanDirtyCards(ExecEnv* ee, MarkStack& stack, CardRange& range);

// ---- Tuning (concurrent_tuning.cpp) ----

void concurrentInitTuning(int32_t level);
// The ranges that a cycle clears before it traces; answers their total size.
uint32_t concurrentSetUpCardRanges(ExecEnv* ee);
void concurrentSampleBackgroundRate(float freeBytes);
inline bool concurrentLevelBelow5() { return concurrentLevel() < 5; }

// The tax of an allocation of `bytes`, for a thread that holds the Heap lock.
inline uint32_t concurrentTaxFor(ExecEnv* ee, uint32_t bytes) {
    return allocationsPayTax() && concurrentState != CONCURRENT_EXHAUSTED ? conKickoffAndTax(ee, false, bytes) : 0;
}

}  // namespace st
