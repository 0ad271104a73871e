// The numbers that pace concurrent marking: the rates set by the level, and the budget of each cycle, which follows
// what earlier cycles traced and cleaned.
//
// The level L asks allocating threads to trace L bytes for each byte that they allocate. A cycle starts when the free
// space is what its budget needs at that rate: kickoff = budget / L. The budget is smoothed from cycle to cycle, the
// bytes to trace by a fifth of the way to each new figure and the bytes of cards to clean by three tenths.
#include "collection/collector.h"
#include "concurrent.h"
#include "concurrent_roots.h"
#include "heaps/heaps.h"
#include "heaps/shared_memory.h"
#include "work_packets.h"

namespace st {
namespace {

// Rounds towards zero, and gives the most negative integer for what does not fit, as the platform's conversion does.
int32_t truncated(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A figure that may have gone below zero counts as none.
uint32_t truncatedBytes(double value) {
    if (!(value > 0)) return 0;
    return value < 4294967296.0 ? static_cast<uint32_t>(value) : UINT32_MAX;
}

uint32_t heapSpan() { return mainHeap.limit - mainHeap.base; }

bool hasFinishedCardPass() { return concurrent.cardPhase == concurrent.finalCardPhase; }

// The share of the heap's cards that the last pass found dirty, counting those that it did not reach.
float sampledCardFactor() {
    if (!hasFinishedCardPass()) return concurrent.maxCardCleaningFactor;
    double cards = concurrent.cardsCleaned;
    if (concurrent.cardCursor != 0 && concurrent.cardCursor > mainHeap.base) {
        cards *= static_cast<double>(mainHeap.limit - mainHeap.base) / (concurrent.cardCursor - mainHeap.base);
    }
    const double sample = cards * kCardSize / heapSpan();
    return static_cast<float>(smallerOf<double>(sample, concurrent.maxCardCleaningFactor));
}

bool cycleWasMeasured() {
    const bool completedOnRequest = !collection.inAllocationFailure && concurrentState == CONCURRENT_FINAL;
    return completedOnRequest || (hasFinishedCardPass() && concurrent.cardCursor == 0);
}

void resetForegroundCounters() {
    __atomic_store_n(&concurrent.tracedByMutators, 0, __ATOMIC_SEQ_CST);
    __atomic_store_n(&concurrent.cleanedByMutators, 0, __ATOMIC_SEQ_CST);
}

void cardRange(uintptr_t first, uintptr_t last, ByteRange& range) { range = {first, last}; }

}  // namespace

void concurrentInitTuning(int32_t level) {
    const double steps = level - 1;
    const double beyond = level - 8;
    const bool gentle = level <= 8;
    ConcurrentMarker& c = concurrent;
    c.maxTraceRate = static_cast<float>(level * (gentle ? 4 - steps * 2 / 7 : 2 - beyond * 0.1));
    c.minTraceRate = static_cast<float>(gentle ? level / (1 + steps / 7) : level / 2.0);
    c.cardCleaningFactor = static_cast<float>(gentle ? 0.5 - steps * 0.45 / 7 : 0.05);
    c.maxCardCleaningFactor = static_cast<float>(gentle ? 0.8 - steps * 0.6 / 7 : 0.2);
    c.cardCleaningDivisor = static_cast<float>(gentle ? 4 - steps * 2 / 7 : 2 - beyond * 0.25);
    c.logPhaseDivisor = static_cast<float>(gentle ? 8 - steps * 5 / 7 : 3 - beyond * 0.5);
    c.backgroundRate = 0;
    c.tracedByBackground = c.cleanedByBackground = 0;
    tuning.bytesToTrace = static_cast<uint32_t>(heapSpan() * 0.7);
    tuning.cardEstimate = static_cast<uint32_t>(tuning.bytesToTrace * static_cast<double>(c.cardCleaningFactor));
}

void concurrentInit(ExecEnv* ee, int32_t level, int32_t backgroundThreads) {
    TRACE_CALL(concurrentInit, level, backgroundThreads);
    if (level < 1) {
        setPhase(currentPhase(), CONCURRENT_OFF);
        concurrent.logCleaning = true;
        concurrent.finalCardPhase = 5;
        return;
    }
    if (statisticsWanted()) {
        concurrent.statSuspensions = concurrent.statPriorityRaises = concurrent.statPacketWaits = 0;
        concurrent.statRateOverMax = concurrent.statDeferredReleased = 0;
    }
    setPhase(currentPhase(), CONCURRENT_IDLE);
    wpClearBlockTable();
    concurrentInitTuning(level);
    concurrent.kickoffThreshold = 0;
    concurrent.concurrentLock = newMonitorOrPanic("JVMST012: Cannot allocate memory in concurrentInit()");
    lkRankLock(concurrent.concurrentLock, LockRank::ConcurrentMarker);
    concurrent.initWorkers = 0;
    concurrent.exhaustedBy = 0;
    concurrent.tracerMonitor = newMonitorOrPanic("JVMST061: Cannot allocate memory in concurrentInit()");
    concurrent.foregroundTracers = concurrent.backgroundTracers = 0;
    concurrent.bkRegistered = 0;
    concurrent.bk_threads = nullptr;
    if (backgroundThreads >= 1) {
        concurrent.bk_threads = static_cast<sys_thread_t**>(sysCalloc(backgroundThreads, sizeof(sys_thread_t*)));
        if (!concurrent.bk_threads) {
            jvm.xm.xmPanic(ee, kPanicFatal,
                           "JVMST060: Cannot allocate memory in concurrentInit() - bk_threads-sysCalloc");
        }
    }
    concurrent.stackScanOwner = concurrent.cardPrepOwner = nullptr;
    concurrent.stacksScanned = ConcurrentMarker::kStacksDone;
    concurrent.cardsToClean = -1;
    concurrent.logCleaning = false;
    concurrent.finalCardPhase = 2;
    initConcurrentRoots();
}

// The heap exists now, and its first estimates can be made.
void concurrentInitLateTuning(ExecEnv* ee) {
    concurrentInitTuning(concurrentLevel());
    concurrentRetune(ee, HeapKind::None, false);
}

uint32_t concurrentSetUpCardRanges(ExecEnv*) {
    ConcurrentMarker& c = concurrent;
    for (ByteRange& range : c.initRanges) range = {};
    const CardTableView cards = cardTableView();
    uint8_t* first = cards.cardOf(mainHeap.base + 4);
    uint8_t* last = cards.cardOf(mainHeap.limit - 4);
    if (last < first) {
        cardRange(addressOf(cards.base), addressOf(last), c.initRanges[1]);
        cardRange(addressOf(first), addressOf(cards.lastCard()), c.initRanges[2]);
        c.initCursor = addressOf(cards.base);
    } else {
        cardRange(addressOf(first), addressOf(last), c.initRanges[2]);
        c.initCursor = addressOf(first);
    }
    const uintptr_t firstMarks = addressOf(&bitWord(markBits, mainHeap.base));
    const uintptr_t lastMarks = addressOf(&bitWord(markBits, mainHeap.limit - 1)) + sizeof(uint32_t) - 1;
    cardRange(firstMarks, lastMarks, c.initRanges[3]);
    uint32_t total = 0;
    for (const ByteRange& range : c.initRanges) total += range.size();
    return total;
}

void concurrentRetune(ExecEnv* ee, HeapKind kind, bool afterCollection) {
    TRACE_CALL(concurrentRetune, kind, afterCollection);
    ConcurrentMarker& c = concurrent;
    if (kind == HeapKind::Main && afterCollection && collection.inAllocationFailure) {
        c.cardCleaningFactor = static_cast<float>(0.7 * c.cardCleaningFactor + 0.3 * sampledCardFactor());
    }
    const uint32_t ranges = concurrentSetUpCardRanges(ee);
    double traced;
    double cleaned;
    if (cycleWasMeasured()) {
        traced = static_cast<double>(c.tracedByBackground) - tuning.cardCount + c.tracedByMutators;
        cleaned = static_cast<double>(c.cleanedByBackground) + c.cleanedByMutators;
    } else {
        traced = static_cast<double>(heapSpan()) - mainHeap.freeBytes;
        cleaned = static_cast<double>(truncatedBytes(traced * c.cardCleaningFactor));
    }
    tuning.bytesToTrace = truncatedBytes(0.8 * tuning.bytesToTrace + 0.2 * largerOf(traced, 0.0));
    tuning.cardEstimate = truncatedBytes(0.7 * tuning.cardEstimate + 0.3 * cleaned);
    c.traceTarget = tuning.cardEstimate + tuning.bytesToTrace + ranges;
    tuning.cardCount = ranges;
    c.kickoffThreshold = c.traceTarget / static_cast<uint32_t>(largerOf(concurrentLevel(), 1));
    if (c.meterMode == ConcurrentMarker::kMeterDynamically) conMeterRecord(2);
    resetForegroundCounters();
}

void concurrentSampleBackgroundRate(float freeBytes) {
    ConcurrentMarker& c = concurrent;
    if (!(freeBytes < c.expectedFreeAtAdjust)) return;
    const double allocated = c.expectedFreeAtAdjust - freeBytes;
    const uint32_t background = loadRelaxed(c.tracedByBackground) + loadRelaxed(c.cleanedByBackground);
    c.backgroundRate = static_cast<float>(0.6 * c.backgroundRate + 0.4 * (background - c.bkProgressMark) / allocated);
    c.bkProgressMark = background;
    const uint32_t total = background + loadRelaxed(c.tracedByMutators) + loadRelaxed(c.cleanedByMutators);
    c.measuredRate = static_cast<float>((total - c.totalTracedAtAdjust) / allocated);
    c.peakMeasuredRate = largerOf(c.peakMeasuredRate, c.measuredRate);
    c.totalTracedAtAdjust = total;
    c.expectedFreeAtAdjust = freeBytes;
}

int32_t truncateToInt(double value) { return truncated(value); }

int32_t concurrentLevel() { return storage.global ? storage.global->concurrentLevel : 0; }

}  // namespace st
