// A concurrent cycle as the allocating threads drive it: the kickoff, the tax that each refill owes, and the work
// with which a thread pays it once it has given up the Heap lock.
//
// A thread that works is counted in `foregroundTracers` and cannot be suspended by another (its suspend word is 1). A
// collection raises the stop flag in the count and waits until the count falls to the flag, so tracers always leave
// before the world stops; a thread that needs the Heap lock leaves the count before it waits for it.
#include <bit>
#include <cstring>
#include <utility>

#include "core/print.h"

#include "collection/collector.h"
#include "collection/verbose.h"
#include "compaction/compaction.h"
#include "concurrent_roots.h"
#include "concurrent_trace.h"
#include "heaps/free_lists.h"
#include "heaps/heaps.h"
#include "mark/mark.h"

namespace st {
namespace {

// Negative taxes are tokens, not byte counts. They travel as uint32_t, and concurrentTrace casts
// them back. This one goes to the thread whose phase change started the cycle, and makes it the
// coordinator of the clearing.
constexpr int32_t kKickedOff = -1;
constexpr int32_t kScansRoots = -2;
// The same bound, 2^29 bytes, as an integer and as a double. It stays below 2^31, so a capped tax
// is still positive when concurrentTrace reads it as int32_t and cannot be mistaken for a token.
constexpr uint32_t kLargestTax = 0x20000000;
constexpr double kLargestTaxBytes = 536870912.0;
constexpr int32_t kNegativeTaxBytes = 100;
constexpr uint32_t kCoordinatorPiece = 64 * kKilobyte;
constexpr uint32_t kSmallestPiece = 32 * kKilobyte;
constexpr uint32_t kLeastRemainder = kKilobyte;
// Added to `initWorkers` to shut out new helpers while the count of those at work stays readable
// in the low part.
constexpr int32_t kClearingClosed = 10000;
constexpr int kPieceAttempts = 100;
constexpr uint32_t kFinalCollectionRequest = (kDefaultMinFreeChunk + 7) & ~7u;

bool hasBackgroundThreads() { return concurrent.bk_threads != nullptr && concurrent.bkMonitor != nullptr; }

// The free space that decides when a cycle starts: outside the large object area, unless the meter watches it.
uint32_t meteredFree() {
    if (concurrent.meterMode == 0) return mainHeap.freeList.isEmpty() ? 0 : mainHeap.freeBytes - loa.freeBytes;
    return conMeteredFree();
}

// type_identity keeps the value out of deduction: T comes from the word alone, so a literal or
// nullptr converts to the word's type.
template <typename T>
void atomicStore(T& word, std::type_identity_t<T> value) {
    __atomic_store_n(&word, value, __ATOMIC_SEQ_CST);
}

template <typename T>
bool swap(T& word, std::type_identity_t<T> expected, std::type_identity_t<T> desired) {
    // `expected` is a copy, so the value found on failure is dropped; a caller that wants to retry
    // must load the word again.
    return __atomic_compare_exchange_n(&word, &expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_RELAXED);
}


// Zero passes through unchanged, which is why taxForTracing tests its divisor before it divides.
double positiveOrOne(double expected) { return expected < 0 ? 1.0 : expected; }

float clampedRate(double rate) {
    return static_cast<float>(
        smallerOf<double>(largerOf<double>(rate, concurrent.minTraceRate), concurrent.maxTraceRate));
}

// A rate beyond the level is raised further, so that a late cycle catches up.
double amplified(double rate, int32_t level) { return rate > level ? rate + 2 * (rate - level) : rate; }

// Any number of threads may get here in the idle phase, but the change to CONCURRENT_INIT lets one
// through; the others owe nothing for this refill. The winner resets the counters after the
// change, while helpClearing still turns helpers away because `initWorkers` is not yet raised.
uint32_t kickOff(ExecEnv* ee, uint32_t free, double expected) {
    ConcurrentMarker& c = concurrent;
    const double needed = c.traceTarget / positiveOrOne(expected);
    if (statisticsWanted() && needed > c.maxTraceRate) __atomic_fetch_add(&c.statRateOverMax, 1, __ATOMIC_RELAXED);
    if (verboseGC.concurrentOn) {
        if (expected > 0) {
            stVerboseGCPrintf("\n<CONCURRENT GC Free= %u Expected free space=%10.0f Kickoff=%u>\n", free, expected,
                              c.kickoffThreshold);
        } else {
            stVerboseGCPrintf("\n<CONCURRENT GC Free= %u Expecting no free space.  Kickoff=%u>\n", free,
                              c.kickoffThreshold);
        }
        stVerboseGCPrintf("< Trace Target = %u Needed Trace rate is %6.2f>\n", c.traceTarget, clampedRate(needed));
    }
    collection.markedBytes = 0;
    if (jvmmiWants(JvmmiEventKind::GCMarkStart)) {
        jvmmiPostGCMarkStart(ee, free, static_cast<float>(expected), c.kickoffThreshold);
    }
    if (!changePhase(CONCURRENT_IDLE, CONCURRENT_INIT)) return 0;
    if (hasBackgroundThreads()) {
        c.expectedFreeAtAdjust = static_cast<float>(expected);
        // A twentieth of the expected free space: with 40,000,000 bytes expected, 2,000,000. It is
        // both the budget of one background tracing turn and the fall in free space after which
        // taxForTracing samples the background rate again.
        c.backgroundChunk = smallerOf(truncateToInt(expected * 0.05), static_cast<int32_t>(kLargestTax));
        c.bkProgressMark = 0;
        atomicStore(c.tracedByBackground, 0);
        atomicStore(c.cleanedByBackground, 0);
        c.backgroundRate = c.measuredRate = c.peakMeasuredRate = 0;
        c.totalTracedAtAdjust = 0;
    }
    // Once the expected free space drops below this mark, taxForTracing moves the cycle from
    // tracing to card cleaning. conAdvanceCardCleaning can raise it to bring that moment forward.
    c.cardCleaningWatermark = static_cast<uint32_t>(c.kickoffThreshold / c.cardCleaningDivisor);
    c.fastTracing = !incremental.icActive && !collection.measuresLiveBytes;
    atomicStore(c.cardCursor, 0);
    atomicStore(c.cardsCleaned, 0);
    atomicStore(c.cardPhase, 0);
    // Stack scanning stays closed until the coordinator has finished clearing and swaps this for
    // 0.
    atomicStore(c.stacksScanned, ConcurrentMarker::kStacksClosed);
    c.cardsToClean = -1;
    c.exhaustedBy = 0;
    return static_cast<uint32_t>(kKickedOff);
}

// The rate is the work left divided by the free space left, in bytes of tracing per byte
// allocated, so that tracing ends about when the space does. Cleared bytes count as work done too,
// since the clearing adds them to `tracedByMutators`.
uint32_t taxForTracing(ExecEnv* ee, uint32_t bytes, double expected) {
    ConcurrentMarker& c = concurrent;
    if (hasBackgroundThreads() && c.expectedFreeAtAdjust - expected > c.backgroundChunk) {
        concurrentSampleBackgroundRate(static_cast<float>(expected));
        wpReleaseDeferred(ee);
    }
    const double divisor = positiveOrOne(expected);
    const uint32_t remaining = c.traceTarget - loadRelaxed(c.cleanedByMutators) - loadRelaxed(c.tracedByMutators)
                               - loadRelaxed(c.tracedByBackground) - loadRelaxed(c.cleanedByBackground);
    const int32_t level = concurrentLevel();
    double rate;
    // No free space is left to spread the work over, so the rate jumps to the maximum while any
    // work remains.
    if (divisor == 0) {
        rate = remaining != 0 ? c.maxTraceRate : c.minTraceRate;
    } else {
        rate = remaining / divisor;
        // With a level of 8, a rate of 10 becomes 10 + 2 * (10 - 8) = 14, then is capped at the
        // maximum; a rate of 6 is left alone unless it is under the minimum.
        rate = rate > level ? smallerOf<double>(amplified(rate, level), c.maxTraceRate)
                            : largerOf<double>(rate, c.minTraceRate);
    }
    if (concurrentState == CONCURRENT_TRACING && c.cardCleaningWatermark > expected) {
        // The cursor is set before the phase, because a thread that saw card cleaning with a
        // cursor of 0 would find no cards to take. The swap from 0 leaves a cursor that another
        // thread has already placed.
        swap(c.cardCursor, 0, mainHeap.base + 4);
        if (!changePhase(CONCURRENT_TRACING, CONCURRENT_CARD_CLEANING)) return 0;
    }
    double amount = rate * bytes;
    if (hasBackgroundThreads()) {
        // What the background threads achieve is deducted from the rate. At a rate of 6 and a
        // background rate of 5.6 the rest is 0.4 bytes per byte, under the half below which no tax
        // is worth collecting.
        amount = (rate - c.backgroundRate) * bytes;
        if (amount < 0.5 * bytes) return 0;  // the background threads do enough
    }
    return amount > kLargestTaxBytes ? kLargestTax : static_cast<uint32_t>(amount);
}

// The tax while the cycle is still clearing. A rate over the maximum is capped as long as there
// are ranges to hand out; without any, the thread cannot help and yields until the phase has moved
// on.
uint32_t taxForClearing(double expected, uint32_t bytes) {
    const int32_t level = concurrentLevel();
    double rate =
        amplified((concurrent.traceTarget - loadRelaxed(concurrent.tracedByMutators)) / positiveOrOne(expected), level);
    if (rate > concurrent.maxTraceRate) {
        if (!conInitRangesLeft()) {
            // Nothing is left to hand out: the allocations wait for the coordinator to finish.
            stVerboseGCPrintf("<  Stop-the-allocations for initialization boost (trace rate %6.2f)>\n", rate);
            while (currentPhase() == CONCURRENT_INIT) sysThreadYield();
            return 0;
        }
        rate = concurrent.maxTraceRate;
    }
    // A rate that amplified() raised lies above the level, so this reaches just the rates that it
    // left alone.
    if (rate <= level) rate = largerOf<double>(rate, concurrent.minTraceRate);
    return static_cast<uint32_t>(truncateToInt(rate * bytes));
}

// ---- Paying the tax ----

// Held while a thread does concurrent work: it cannot be suspended by another, and it runs at no less than the
// normal priority, so that the packets or the clearing that it holds do not hold up the others.
class [[nodiscard]] ForegroundWork : NonCopyable {
public:
    // The suspend word is taken before the thread joins the count. In the other order it could be
    // suspended while counted, and a collection would wait for a tracer that cannot leave. If the
    // stop flag is up, the word is given back and entered() answers false.
    explicit ForegroundWork(ExecEnv* ee) : ee_(ee) {
        while (!vhCompareAndSwap(&ee->suspendWord, kSuspendWordFree, kSuspendWordMarking)) pauseFor(ee, 1);
        entered_ = joinTracers(concurrent.foregroundTracers);
        if (!entered_) {
            vhCompareAndSwap(&ee->suspendWord, kSuspendWordMarking, kSuspendWordFree);
            return;
        }
        if (ee->priority < kNormalThreadPriority) {
            if (statisticsWanted()) __atomic_fetch_add(&concurrent.statPriorityRaises, 1, __ATOMIC_RELAXED);
            raised_ = true;
            sysThreadSetPriority(ee->hostThread(), kNormalThreadPriority);
        }
    }

    // Undoes the constructor with the count first and the suspend word last, so that the thread
    // cannot be suspended while it still counts as a tracer. A thread that did not enter has
    // nothing to undo.
    ~ForegroundWork() {
        if (!entered_) return;
        leaveTracers(ee_, concurrent.foregroundTracers);
        if (raised_) sysThreadSetPriority(ee_->hostThread(), ee_->priority);
        vhCompareAndSwap(&ee_->suspendWord, kSuspendWordMarking, kSuspendWordFree);
    }

    bool entered() const { return entered_; }

private:
    ExecEnv* const ee_;
    bool entered_ = false;
    bool raised_ = false;
};

// The packets of one step, given back when it ends, unless a collection has taken them.
class [[nodiscard]] Packets : NonCopyable {
public:
    explicit Packets(ExecEnv* ee) : ee_(ee) {}
    ~Packets() { release(); }

    bool obtainForOutput() { return held_ = wpInitWorkStack(ee_, stack); }
    // Passes on the three answers of wpInitConsumerStack: 1 when there is a packet with work, 0
    // when there is none for this thread, -1 when no packet anywhere holds work. Packets are held,
    // and later released, just for 1.
    int obtainForInput() {
        const int got = wpInitConsumerStack(ee_, stack);
        held_ = got == 1;
        return got;
    }
    // The flag is cleared as it is read, so a second call, such as the destructor's after an
    // explicit release, does nothing.
    void release() {
        if (std::exchange(held_, false)) wpReleaseWorkStack(ee_, &stack);
    }
    // For packets that a collection has taken back: releasing them as well would return them
    // twice.
    void forget() { held_ = false; }

    // Its address also identifies the holder, in `initOwner` and `stackScanOwner`, so the object
    // must outlive those entries.
    WorkPacketStack stack{};

private:
    ExecEnv* const ee_;
    bool held_ = false;
};

// False when a collection has taken the packets back meanwhile.
bool scanRemainingStacks(ExecEnv* ee, int& result) {
    Packets packets(ee);
    // Without packets `result` keeps the caller's initial value, so that value decides how the
    // caller goes on.
    if (!packets.obtainForOutput()) return true;
    result = conScanRemainingStacks(ee, packets.stack, -1);
    if (result == 3) packets.forget();
    return result != 3;
}

void cleanCards(ExecEnv* ee, int32_t amount) {
    Packets packets(ee);
    // The pass is tested first, so that no packets are taken when there is nothing to clean.
    if (!cardPassMayRun() || !packets.obtainForOutput()) return;
    uint32_t cleaned = 0;
    if (conCleanCards(ee, packets.stack, true, amount, cleaned)) {
        __atomic_fetch_add(&concurrent.cleanedByMutators, cleaned, __ATOMIC_SEQ_CST);
    }
}

// A cursor of 0 alone is not enough, since it is also 0 before a pass has begun; the card phase
// tells the two apart.
bool isPassComplete() {
    return loadAcquire(concurrent.cardCursor) == 0 && loadAcquire(concurrent.cardPhase) == concurrent.finalCardPhase;
}

// One payment tries its sources in order: the thread's own stack, a packet with work, the stacks
// of the other threads, then dirty cards. If all are dry, it brings card cleaning forward or
// declares the cycle exhausted. Most branches return as soon as one source has given work.
void traceOrClean(ExecEnv* ee, int32_t amount) {
    int stacks = 1;
    if (loadAcquire(ee->stackScanned) == 0) {
        // This inner scope returns the output packets before the thread asks for input, so what
        // the stack scan found can be picked up as work.
        Packets packets(ee);
        if (packets.obtainForOutput()) {
            stacks = conScanOwnStack(ee, packets.stack);
            if (stacks == 0) return;  // this payment went on the stack
        }
    }
    Packets packets(ee);
    const int work = packets.obtainForInput();
    if (amount < 0) amount = kNegativeTaxBytes;
    if (work == 1) {
        int32_t traced;
        concurrent.fastTracing ? conTraceFast(ee, packets.stack, amount, traced) : conTrace(ee, packets.stack, amount, traced);
        __atomic_fetch_add(&concurrent.tracedByMutators, traced, __ATOMIC_SEQ_CST);
        return;
    }
    const ConcurrentPhase phase = currentPhase();
    const int32_t scanned = loadAcquire(concurrent.stacksScanned);
    // Other threads still hold work, so this branch may help with stacks and cards but must not
    // declare exhaustion.
    if (work == 0) {
        if (scanned >= 0) {
            // Starts at 2 so that a failure to get packets falls through to the card work below.
            int result = 2;
            if (!scanRemainingStacks(ee, result) || result == 0) return;
        }
        if (phase == CONCURRENT_TRACING) {
            // The background threads have fallen below a quarter of their best rate, for example
            // 0.9 against a peak of 4, which suggests that tracing is running dry.
            if (hasBackgroundThreads() && concurrent.measuredRate < 0.25 * concurrent.peakMeasuredRate) {
                conAdvanceCardCleaning();
            }
        } else if (phase == CONCURRENT_CARD_CLEANING) {
            cleanCards(ee, amount);
        }
        return;
    }
    if (scanned == ConcurrentMarker::kStacksDone) {
        stacks = 2;
    } else if (scanned != ConcurrentMarker::kStacksClosed) {
        if (!scanRemainingStacks(ee, stacks) || stacks == 0) return;
    }
    // The phase is read afresh, because the stack scan may have waited for the Heap lock while
    // other threads moved the cycle on.
    if (currentPhase() == CONCURRENT_CARD_CLEANING && cardPassMayRun()) return cleanCards(ee, amount);
    // While stack scanning is closed or could not be done, the stacks may still yield objects to
    // trace, so empty packets do not yet mean that the marking is complete.
    if (loadAcquire(concurrent.stacksScanned) == ConcurrentMarker::kStacksClosed || stacks == 1) return;
    if (phase == CONCURRENT_TRACING) {
        conAdvanceCardCleaning();
    } else if (phase == CONCURRENT_CARD_CLEANING && isPassComplete()
               && changePhase(CONCURRENT_CARD_CLEANING, CONCURRENT_EXHAUSTED) && verboseGC.on) {
        concurrent.exhaustedBy = ConcurrentMarker::kExhaustedByAllocation;
    }
}

// The phase change is the claim: the one thread that makes it does the scan, and the others
// already see the next phase while it runs.
void scanRootSet(ExecEnv* ee, ConcurrentPhase from, ConcurrentPhase to, void (*scan)(ExecEnv*, WorkPacketStack&)) {
    if (!changePhase(from, to)) return;
    Packets packets(ee);
    if (packets.obtainForOutput()) scan(ee, packets.stack);
}

// `last` is inclusive, as conInitNextRange hands it out.
void zero(uintptr_t first, uintptr_t last) { std::memset(pointerTo<void>(first), 0, last - first + 1); }

// Clears up to `amount` bytes of what the cycle must clear, if the clearing is open.
void helpClearing(int32_t amount) {
    int32_t workers = loadAcquire(concurrent.initWorkers);
    do {
        // Below 1 the coordinator has not opened the clearing or has finished it; from
        // kClearingClosed up it is waiting for the helpers to leave.
        if (workers < 1 || workers >= kClearingClosed) return;
    } while (!__atomic_compare_exchange_n(&concurrent.initWorkers, &workers, workers + 1, false, __ATOMIC_SEQ_CST,
                                          __ATOMIC_ACQUIRE));
    uint32_t cleared = 0;
    uintptr_t first;
    uintptr_t last;
    // Pieces are at least 32 KB, so a helper can clear more than it owes: a tax of 10,000 bytes
    // clears one such piece and stops.
    while (cleared < static_cast<uint32_t>(amount) && conInitNextRange(amount - cleared, first, last) >= 0) {
        zero(first, last);
        cleared += last - first + 1;
    }
    // The bytes are added before the helper signs off, so the total includes them by the time the
    // coordinator sees the last helper gone.
    if (cleared != 0) __atomic_fetch_add(&concurrent.tracedByMutators, cleared, __ATOMIC_SEQ_CST);
    __atomic_fetch_sub(&concurrent.initWorkers, 1, __ATOMIC_SEQ_CST);
}

void keepStackEndMarked() {
    Object* stackEnd = marker.stackEnd;
    if (!mainHeap.contains(stackEnd)) return;
    const uintptr_t chunk = chunkOf(stackEnd);
    const bool wasSet =
        (__atomic_fetch_or(&bitWord(markBits, chunk), bitMask(chunk), __ATOMIC_SEQ_CST) & bitMask(chunk)) != 0;
    if (!wasSet && collection.measuresLiveBytes) collection.markedBytes += stackEnd->header()->chunkSize();
}

void clearForCycle() {
    // The coordinator counts as the first worker, and this value opens the clearing to helpers.
    atomicStore(concurrent.initWorkers, 1);
    uintptr_t first;
    uintptr_t last;
    while (conInitNextRange(kCoordinatorPiece, first, last) >= 0) {
        zero(first, last);
        __atomic_fetch_add(&concurrent.tracedByMutators, last - first + 1, __ATOMIC_SEQ_CST);
    }
    // With two helpers at work the count becomes 1 + 2 + 10000 = 10003 and must fall to 10001. The
    // wait is needed because a helper may still be zeroing a piece after the cursor has passed it;
    // marking before that could be wiped out.
    __atomic_fetch_add(&concurrent.initWorkers, kClearingClosed, __ATOMIC_SEQ_CST);
    while (loadAcquire(concurrent.initWorkers) != kClearingClosed + 1) sysThreadYield();
    atomicStore(concurrent.initWorkers, 0);
    keepStackEndMarked();
}

// Takes a cycle from its kickoff to the scan of the global roots. `initOwner` admits one
// coordinator at a time and is cleared on both ways out once taken. Without a packet the cycle is
// called off, and a later refill may start one again.
void coordinateInitialisation(ExecEnv* ee) {
    Packets packets(ee);
    if (!swap(concurrent.initOwner, nullptr, &packets.stack)) return;
    if (!packets.obtainForOutput()) {
        atomicStore(concurrent.initOwner, nullptr);
        changePhase(CONCURRENT_INIT, CONCURRENT_IDLE);
        return;
    }
    {
        SystemLock lock(ee, concurrent.concurrentLock);
        // The phase is checked again under the lock, because the cycle may have been ended since
        // the kickoff. In that case the change below fails too, and no background thread is woken.
        if (currentPhase() == CONCURRENT_INIT) clearForCycle();
        swap(concurrent.stacksScanned, ConcurrentMarker::kStacksClosed, 0);
    }
    // The phase moves before the notification, since a background thread that wakes in a phase
    // where it has no work goes straight back to waiting.
    if (changePhase(CONCURRENT_INIT, CONCURRENT_SCAN_GLOBALS) && hasBackgroundThreads()) {
        SystemLock lock(ee, concurrent.bkMonitor);
        sysMonitorNotifyAll(ee->hostThread(), concurrent.bkMonitor);
    }
    atomicStore(concurrent.initOwner, nullptr);
}

// The phase is read anew and may differ from the one for which the tax was computed, so every case
// must cope with any amount. A token of -2 that arrives during tracing, for example, is paid as
// 100 bytes.
void doConcurrentWork(ExecEnv* ee, int32_t amount) {
    switch (currentPhase()) {
        case CONCURRENT_TRACING:
        case CONCURRENT_CARD_CLEANING: return traceOrClean(ee, amount);
        case CONCURRENT_SCAN_GLOBALS:
            return scanRootSet(ee, CONCURRENT_SCAN_GLOBALS, CONCURRENT_SCAN_CLASSES, conScanGlobalRefs);
        case CONCURRENT_SCAN_CLASSES:
            if (concurrent.logCleaning) return void(changePhase(CONCURRENT_SCAN_CLASSES, CONCURRENT_TRACING));
            return scanRootSet(ee, CONCURRENT_SCAN_CLASSES, CONCURRENT_TRACING, conScanSystemClasses);
        case CONCURRENT_INIT:
            if (amount > 0) return helpClearing(amount);
            // An amount of 0 or a root-scan token does nothing here; only the thread that kicked
            // off may coordinate.
            if (amount == kKickedOff) return coordinateInitialisation(ee);
            return;
        default: return;
    }
}

// Three or more votes of 1 select the large object area; with fewer, the regular space is metered.
uint32_t meterChoice() {
    int32_t ones = 0;
    for (int32_t vote : concurrent.meterHistory) ones += vote;
    return ones > 2 ? 1 : 0;
}

// A phase is a single bit that has at least one legal successor, so a stray bit outside the
// transition table is refused.
bool isOnePhase(uint32_t phase) {
    return std::has_single_bit(phase) && (legalNextPhases(static_cast<ConcurrentPhase>(phase)) != 0);
}

}  // namespace

// False means that another thread changed the phase first, and the caller must not do the work
// that belongs to the change. The assertion checks that the step is legal, not that the cycle is
// in `from`.
bool changePhase(ConcurrentPhase from, ConcurrentPhase to) {
    VM_ASSERT(isLegalPhaseChange(from, to));
    return swap(concurrentState, from, to);
}

// For changes that no other thread can contest: losing the swap is an error here, not an outcome.
void setPhase(ConcurrentPhase from, ConcurrentPhase to) {
    [[maybe_unused]] const bool changed = changePhase(from, to);
    VM_ASSERT(changed);
}

// Answers the first inconsistency found, or null when there is none.
const char* conFindFault() {
    const ConcurrentMarker& c = concurrent;
    if (!isOnePhase(currentPhase())) return "its phase is none of the phases";
    if (c.savedState != 0 && !isOnePhase(c.savedState)) return "the phase that it saved is none of the phases";
    if (currentPhase() == CONCURRENT_OFF && c.bkRegistered != 0) return "it is off for good but has background threads";
    const uintptr_t cursor = loadAcquire(c.cardCursor);
    // One card beyond the limit is allowed, because conNextDirtyCard leaves the cursor just after
    // the card that it takes.
    if (cursor != 0 && (cursor < space.reservedBase || cursor > space.reservedLimit + kCardSize)) {
        return "its card cursor lies outside the heap";
    }
    if (loadAcquire(c.stacksScanned) < ConcurrentMarker::kStacksClosed) return "its count of scanned stacks is out of range";
    if (c.meterHistoryIndex < 0 || c.meterHistoryIndex >= ConcurrentMarker::kMeterVotes) {
        return "its place in the meter's history is out of range";
    }
    if (c.exhaustedBy < 0 || c.exhaustedBy > ConcurrentMarker::kNoCycle) return "it names no cause of exhaustion";
    return nullptr;
}

// The stop flag and the count share one word, so a single exchange both tests the flag and joins:
// no tracer can slip in after the flag is raised.
bool joinTracers(uint32_t& count) {
    uint32_t value = loadAcquire(count);
    do {
        if (value >= ConcurrentMarker::kStopRequested) return false;
    } while (!__atomic_compare_exchange_n(&count, &value, value + 1, false, __ATOMIC_SEQ_CST, __ATOMIC_ACQUIRE));
    return true;
}

// The count drops under the monitor, so the notification cannot fall between a waiter's check of
// the count under that monitor and its wait. Equality with the bare flag means that a stop is
// wanted and that this was the last tracer.
void leaveTracers(ExecEnv* ee, uint32_t& count) {
    SystemLock lock(ee, concurrent.tracerMonitor);
    if (__atomic_sub_fetch(&count, 1, __ATOMIC_SEQ_CST) == ConcurrentMarker::kStopRequested) {
        sysMonitorNotifyAll(ee->hostThread(), concurrent.tracerMonitor);
    }
}

// Modulo 3, card phase 0 means that a pass can begin and 2 that one is under way, which is worth
// joining only while the cursor is not 0.
bool cardPassMayRun() {
    const int32_t phase = loadAcquire(concurrent.cardPhase) % 3;
    return phase == 0 || (loadAcquire(concurrent.cardCursor) != 0 && phase == 2);
}

uint32_t conKickoffAndTax(ExecEnv* ee, bool, uint32_t bytes) {
    TRACE_CALL(conKickoffAndTax, bytes);
    const uint32_t free = meteredFree();
    // The space left after this allocation, as a double because it can be negative. With 1,050,000
    // bytes free, a request of 64,000 leaves 986,000, which starts a cycle if the threshold is
    // 1,000,000.
    const double expected = static_cast<double>(free) - bytes;
    switch (currentPhase()) {
        case CONCURRENT_IDLE: return concurrent.kickoffThreshold < expected ? 0 : kickOff(ee, free, expected);
        case CONCURRENT_TRACING:
        case CONCURRENT_CARD_CLEANING: return taxForTracing(ee, bytes, expected);
        case CONCURRENT_SCAN_GLOBALS:
        case CONCURRENT_SCAN_CLASSES: return static_cast<uint32_t>(kScansRoots);
        case CONCURRENT_INIT: return taxForClearing(expected, bytes);
        default: return 0;
    }
}

void concurrentTrace(ExecEnv* ee, uint32_t token) {
    const auto amount = static_cast<int32_t>(token);
    if (amount == INT32_MIN || sysMonitorEntered(ee->hostThread(), systemMonitors.heap)) return;
    TRACE_CALL(concurrentTrace, amount);
    ForegroundWork work(ee);
    // If a collection has asked the tracers to stop, the thread does not enter and this payment is
    // dropped.
    if (work.entered()) doConcurrentWork(ee, amount);
}

// Claims the next piece to clear by moving the shared cursor, without a lock. It answers twice the
// index of the range, or -1 with `first` and `last` untouched; both bounds are inclusive.
int32_t conInitNextRange(uint32_t size, uintptr_t& first, uintptr_t& last) {
    TRACE_CALL(conInitNextRange, size);
    size = largerOf(size, kSmallestPiece);
    const ByteRange* ranges = concurrent.initRanges;
    for (int attempt = 0; attempt < kPieceAttempts; attempt++) {
        const uintptr_t cursor = loadAcquire(concurrent.initCursor);
        int32_t index = 0;
        while (index < ConcurrentMarker::kInitRangeCount
               && (ranges[index].isEmpty() || cursor < ranges[index].first || cursor >= ranges[index].last)) {
            index++;
        }
        if (index == ConcurrentMarker::kInitRangeCount) return -1;
        const ByteRange& range = ranges[index];
        uintptr_t end = cursor + size - 1;
        uintptr_t next = cursor + size;
        // The first test catches an address that wraps around. The second lets a piece absorb a
        // short tail: in a range from 0x10000 to 0x1FFFF, 32 KB pieces give 0x10000 to 0x17FFF,
        // and then the rest up to 0x1FFFF.
        if (end < cursor || end >= range.last - kLeastRemainder) {
            end = range.last;
            next = 0;
            // The cursor goes on to the next range that has a start; if there is none it becomes
            // 0, which lies in no range and ends the handout.
            for (int32_t later = index + 1; later < ConcurrentMarker::kInitRangeCount && next == 0; later++) {
                next = ranges[later].first;
            }
        }
        if (swap(concurrent.initCursor, cursor, next)) {
            first = cursor;
            last = end;
            return 2 * index;
        }
    }
    return -1;
}

// Applies the same test as conInitNextRange but claims nothing, so another thread may take the
// last piece right after a true answer.
bool conInitRangesLeft() {
    const uintptr_t cursor = loadAcquire(concurrent.initCursor);
    for (const ByteRange& range : concurrent.initRanges) {
        if (!range.isEmpty() && cursor >= range.first && cursor < range.last) return true;
    }
    return false;
}

int conScanRemainingStacks(ExecEnv* ee, WorkPacketStack& stack, int32_t limit) {
    TRACE_CALL(conScanRemainingStacks, limit);
    int32_t scanned = loadAcquire(concurrent.stacksScanned);
    if (scanned == ConcurrentMarker::kStacksDone) return 2;
    // Closing the count claims the sweep: a second thread finds it closed and gets 1.
    if (scanned == ConcurrentMarker::kStacksClosed
        || !swap(concurrent.stacksScanned, scanned, ConcurrentMarker::kStacksClosed)) {
        return 1;
    }
    swap(concurrent.stackScanOwner, nullptr, &stack);
    // A collection that holds the Heap lock waits for the tracers, so this thread leaves them while it waits.
    leaveTracers(ee, concurrent.foregroundTracers);
    HeapLock lock(ee);
    // The thread must be counted again before any return, because ForegroundWork will take it off
    // the count once more. No test of the stop flag is needed while it owns the Heap lock.
    __atomic_fetch_add(&concurrent.foregroundTracers, 1, __ATOMIC_SEQ_CST);
    // If the entry is no longer this stack, a collection took the packets during the wait; 3 tells
    // the caller to forget them.
    if (!swap(concurrent.stackScanOwner, &stack, nullptr)) return 3;
    if (!isIn(kPacketPhases)) return 1;
    if (!stIsGCEnabled(ee)) {
        // Collection is disabled for now, so the old count is put back and a later payment can try
        // again.
        swap(concurrent.stacksScanned, ConcurrentMarker::kStacksClosed, scanned);
        return 1;
    }
    WorldLock world(ee);
    if (!stopTheWorld(ee)) return 2;
    // A stopped thread may hold the lock that guards the pool's growth; the sweep takes only packets that are free.
    stack.withoutLocks = true;
    const int32_t remaining = scanAllStacks(ee, stack);
    stack.withoutLocks = false;
    const int32_t after = remaining == 0 ? scanned + limit : ConcurrentMarker::kStacksDone;
    swap(concurrent.stacksScanned, ConcurrentMarker::kStacksClosed, after);
    jvm.xm.xmResumeAll(ee);
    return static_cast<uint32_t>(remaining) < static_cast<uint32_t>(limit) ? 0 : 2;
}

// Raising the mark to the present free space makes the next taxed allocation expect less than the
// mark, and so switch to card cleaning. The mark is not lowered here.
void conAdvanceCardCleaning() {
    TRACE_CALL(conAdvanceCardCleaning);
    const uint32_t free = meteredFree();
    if (concurrent.cardCleaningWatermark < free && currentPhase() == CONCURRENT_TRACING) {
        concurrent.cardCleaningWatermark = free;
    }
}

uint32_t conMeteredFree() {
    if (concurrent.meterMode != 1 && concurrent.meterDynamicChoice == 0) {
        return mainHeap.freeList.isEmpty() ? 0 : mainHeap.freeBytes - loa.freeBytes;
    }
    return loa.freeList.isEmpty() ? 0 : loa.freeBytes;
}

// Occasion 1 stores the free space of both areas at a failure; a later call compares it with what
// is free then and casts a vote on which area to meter.
void conMeterRecord(int32_t occasion) {
    TRACE_CALL(conMeterRecord, occasion);
    ConcurrentMarker& c = concurrent;
    const uint32_t regular = mainHeap.freeBytes - loa.freeBytes;
    if (occasion == 1) {
        c.freeAtFailureRegular = regular;
        c.freeAtFailureLarge = loa.freeBytes;
        c.meterDynamicChoice = c.meterMode;
        stVerboseGCPrintf(">> %d modes = %d,%d free at GC (reg,wild):%u,%u \n", 1, c.meterMode, c.meterMode, regular,
                          loa.freeBytes);
        return;
    }
    if (c.meterDynamicChoice != c.meterMode) return;
    int32_t vote;
    // The two zero tests keep the divisions below from dividing by 0, and an exhausted regular
    // space takes precedence.
    if (c.freeAtFailureRegular == 0) {
        vote = 0;
    } else if (c.freeAtFailureLarge == 0) {
        vote = 1;
    } else {
        const double large = static_cast<double>(loa.freeBytes) / c.freeAtFailureLarge;
        // If the large area grew from 2 MB to 4 MB and the regular space from 10 MB to 30 MB, the
        // ratios are 2 and 3, so the vote is 0.
        vote = large >= static_cast<double>(regular) / c.freeAtFailureRegular ? 1 : 0;
    }
    c.meterHistory[c.meterHistoryIndex] = vote;
    c.meterHistoryIndex = (c.meterHistoryIndex + 1) % ConcurrentMarker::kMeterVotes;
    c.meterDynamicChoice = static_cast<int32_t>(meterChoice());
    stVerboseGCPrintf(">> %d modes = %d,%d (%d) free After GC (reg,wild):%u,%u \n", 2, c.meterMode,
                      c.meterDynamicChoice, vote, c.freeAtFailureRegular, c.freeAtFailureLarge);
}

// Takes dirty cards one at a time until `cleaned`, in bytes, reaches `amount`, the pass runs out
// or a stop is requested. The work found goes to `stack`, and the caller adds `cleaned` to its own
// counter.
bool conCleanCards(ExecEnv* ee, WorkPacketStack& stack, bool, int32_t amount, uint32_t& cleaned) {
    TRACE_CALL(conCleanCards, amount);
    ConcurrentMarker& c = concurrent;
    cleaned = 0;
    int32_t count = 0;
    if (loadAcquire(c.cardPhase) % 3 == 0) {
        atomicStore(c.cardsCleaned, 0);
        c.cardsToClean = truncateToInt(static_cast<double>(mainHeap.totalBytes) * c.cardCleaningFactor / kCardSize);
        // The thread that moves the card phase from 0 to 2 starts the pass; one that loses returns
        // with nothing cleaned.
        if (!swap(c.cardPhase, 0, 2)) return true;
    }
    while (amount > 0 && loadAcquire(c.cardCursor) != 0 && loadAcquire(c.cardPhase) % 3 == 2) {
        const uintptr_t card = conNextDirtyCard(ee);
        if (card == 0) break;
        const bool whole = concurrent.fastTracing ? conRescanCardFast(ee, stack, card, cleaned)
                                                  : conRescanCard(ee, stack, card, cleaned);
        if (!whole) break;
        count++;
        // The stop is honoured after the rescan, not before: the card has been claimed and may
        // already be marked clean, so dropping it would lose its references. Lowering the amount
        // makes the next test leave the loop.
        if (isStopRequested()) amount = static_cast<int32_t>(cleaned);
        if (static_cast<int32_t>(cleaned) >= amount) break;
    }
    __atomic_fetch_add(&c.cardsCleaned, count, __ATOMIC_SEQ_CST);
    return true;
}

// Finds a dirty card from the shared cursor on and claims it by moving the cursor past it. An
// answer of 0 means either that a stop was requested, with the cursor left for later, or that the
// pass is over, with the cursor set to 0.
uintptr_t conNextDirtyCard(ExecEnv*) {
    TRACE_CALL(conNextDirtyCard);
    ConcurrentMarker& c = concurrent;
    const CardTableView cards = cardTableView();
    uint8_t* const lastCard = cards.cardOf(mainHeap.limit - 8);
    uintptr_t cursor = loadAcquire(c.cardCursor);
    while (cursor != 0 && cursor <= mainHeap.limit - 4) {
        uint8_t* card = cards.cardOf(cursor);
        bool moved = false;
        for (;; card = cards.after(card)) {
            // Another thread has claimed a card meanwhile, so the search starts again from the new
            // cursor.
            if (loadAcquire(c.cardCursor) != cursor) {
                moved = true;
                break;
            }
            if ((loadRelaxed(*card) & kCardDirty) != 0) break;
            if (card == lastCard) {
                card = nullptr;
                break;
            }
        }
        if (!moved && !card) break;
        if (!moved) {
            const uintptr_t address = cards.addressOfCard(card);
            // The flag is polled just at card addresses divisible by 16, to keep the check cheap.
            // The card has not been claimed yet, so it stays dirty and ahead of the cursor.
            if (addressOf(card) % 16 == 0 && isStopRequested()) return 0;
            if (swap(c.cardCursor, cursor, address + kCardSize)) {
                // A card with other bits set besides the dirty one is left as it is, though it is
                // still handed out for rescanning.
                if (loadRelaxed(*card) == kCardDirty) {
                    storeRelaxed(*card, kCardClean);
                    // The rescan's loads must not pass the store, or a mutator's mark made meanwhile is lost.
                    fullFence();
                }
                return address;
            }
        }
        if (isStopRequested()) return 0;
        cursor = loadAcquire(c.cardCursor);
    }
    uintptr_t current = loadAcquire(c.cardCursor);
    while (current != 0 && !swap(c.cardCursor, current, 0)) current = loadAcquire(c.cardCursor);
    return 0;
}

void concurrentFinalCollection(ExecEnv* ee) {
    TRACE_CALL(concurrentFinalCollection);
    ConcurrentMarker& c = concurrent;
    stApplyVerboseGCSettings();
    if (verboseGC.on) {
        c.exhaustions++;
        const uint32_t now = clockMillis();
        const bool isFirst = c.exhaustions < 2 && mainHeap.allocationFailures < 2;
        // Unsigned subtraction gives the right interval even when the millisecond clock has
        // wrapped.
        const uint32_t since = isFirst ? 0 : now - c.lastEventMillis;
        stVerboseGCPrintf("\n<CON[%u]: Concurrent collection, (%u/%u) (%u/%u), %u ms since last CON or AF>\n",
                          c.exhaustions, mainHeap.freeBytes - loa.freeBytes, mainHeap.totalBytes - loa.size,
                          loa.freeBytes, loa.size, since);
        c.collectionRunning = true;
        c.lastEventMillis = now;
    }
    // The collection goes through the same path as a failed allocation, with the smallest free
    // chunk, rounded up to a multiple of 8, as the request.
    stManageAllocFailure(ee, kFinalCollectionRequest, HeapKind::Main);
    if (verboseGC.on) {
        const uint32_t now = clockMillis();
        stVerboseGCPrintf("<CON[%u]: completed in %u ms>\n", c.exhaustions, now - c.lastEventMillis);
        c.collectionRunning = false;
        // Until here the field held the start of this collection; from now on it holds its end,
        // from which the next event measures its distance.
        c.lastEventMillis = now;
        rotateVerboseLogIfDue();
    }
}

}  // namespace st

void stCountThreadSuspension(ExecEnv*) {
    TRACE_CALL(stCountThreadSuspension);
    if (st::statisticsWanted()) __atomic_fetch_add(&st::concurrent.statSuspensions, 1, __ATOMIC_RELAXED);
}
