// The verbose summary of a collection, and the lines that frame an allocation failure.
#include <ctime>

#include "core/print.h"

#include "collector.h"
#include "compaction/compaction.h"
#include "concurrent/concurrent.h"
#include "mark/mark.h"
#include "verbose.h"

namespace st {
namespace {

// Formats the results of a collection as verbose text and frames them with the lines of an
// allocation failure. noteCollectionStart has to run early in the collection, because it stores
// the time text that stVerboseGCCycle prints later. The figures are read from the collector's
// global state, so a report must be printed while that state still describes the collection.
// stVerboseAFStart opens a failure report and stVerboseAFEnd closes it; in between,
// failureReportOpen keeps stVerboseGCCycle from adding its blank lines, and one clock times both
// the failure and the pause before it.
constexpr uint32_t kSlowSuspensionMillis = 200;

char startTimeText[27];  // with its newline; empty if the time was not to be had
bool failureReportOpen;
uint32_t failureReportClock;

// Returns the milliseconds since the previous call and starts a new interval. Unsigned subtraction
// keeps the result right when the clock wraps once. The very first call measures from zero, so its
// result means nothing.
uint32_t restartFailureClock() {
    const uint32_t before = failureReportClock;
    failureReportClock = clockMillis();
    return failureReportClock - before;
}

uint32_t bytesFreedIn(const Heap& heap) {
    // The signed difference turns a loss into zero: 900 bytes free after 1000 gives -100, which is
    // reported as 0 freed.
    return largerOf(static_cast<int32_t>(heap.freeBytes - heap.freeBeforeCollection), 0);
}

void printStart() {
    if (startTimeText[0] != '\0') {
        // The format has no newline of its own, because the text from ctime_r ends with one.
        stVerboseGCPrintf("  <GC(%u): GC cycle started %s", collection.count, startTimeText);
    } else {
        stVerboseGCPrintf("  <GC(%u): GC cycle started at %u ms>\n", collection.count, collection.times.start);
    }
    if (storage.resettable) {
        stVerboseGCPrintf("  <GC(%u): freed %u bytes from Transient Heap %d%% free (%u/%u) and...>\n", collection.count,
                          bytesFreedIn(transientHeap), transientHeap.freePercent(), transientHeap.freeBytes,
                          transientHeap.totalBytes);
    }
    if (concurrent.tracerWaitMillis != 0) {
        stVerboseGCPrintf("  <GC(%u): wait for concurrent tracers: %u ms>\n", collection.count,
                          concurrent.tracerWaitMillis);
    }
}

void printMainHeap() {
    if (isLoaRatioGiven()) {
        stVerboseGCPrintf("  <GC(%u): heap layout:  (%u/%u) (%u/%u)  /%u>\n", collection.count,
                          mainHeap.freeBytes - loa.freeBytes, mainHeap.totalBytes - loa.size, loa.freeBytes, loa.size,
                          mainHeap.limit - loa.reserveBase);
    }
    // If this very collection shrank the heap, the percentage and the total refer to the size
    // before the shrink.
    const uint32_t total = history.lastShrink == collection.count ? history.totalBeforeShrink : mainHeap.totalBytes;
    // The factor 100.0 moves the calculation to floating point; in 32 bits the product would
    // overflow from about 43 million free bytes. The cast drops the fraction, so 2 free of 3 shows
    // as 66%.
    stVerboseGCPrintf("  <GC(%u): freed %u bytes, %d%% free (%u/%u), in %u ms>\n", collection.count,
                      bytesFreedIn(mainHeap), static_cast<int>(mainHeap.freeBytes * 100.0 / total), mainHeap.freeBytes,
                      total, collection.times.compactEnd - collection.times.start);
}

void printPhases() {
    const PhaseTimes& times = collection.times;
    stVerboseGCPrintf("  <GC(%u): mark: %u ms, sweep: %u ms, compact: %u ms>\n", collection.count, times.markMillis(),
                      times.sweepMillis(), times.compactMillis());
    if (vmOptions.parRoot) {
        stVerboseGCPrintf("  <GC(%u): In mark: root scan %u ms>\n", collection.count, times.rootsEnd - times.start);
    }
    // A cycle that was idle has no card figures to show, even with concurrent marking switched on.
    if (!isConcurrentMarkingOn() || concurrent.savedState == CONCURRENT_IDLE || !verboseGC.concurrentOn) return;
    // The scan times are printed only without helper threads; otherwise the line has just the card
    // count.
    if (gcHelperCount == 0) {
        stVerboseGCPrintf("  <GC(%u): In mark: Final dirty Cards scan: %u ms %u cards (total:%u ms)\n",
                          collection.count, concurrent.cardScanMillis, concurrent.finalDirtyCards,
                          concurrent.totalCardScanMillis);
    } else {
        stVerboseGCPrintf("  <GC(%u): In mark: Final dirty Cards scan: %u cards \n", collection.count,
                          concurrent.finalDirtyCards);
    }
}

void printMoves(const char* heap, const MoveStatistics& moved, const char* reasonKind, CompactionReason reason) {
    // The longest text, with a ten-digit number, takes 29 bytes with its terminator. Moved objects
    // grow when a word is added for their saved hash.
    char growth[32] = "";
    if (moved.addedBytes != 0) jio_snprintf(growth, sizeof(growth), ", used %u more bytes", moved.addedBytes);
    stVerboseGCPrintf("  <GC(%u): %smoved %u objects, %u bytes, %sreason=%u%s>\n", collection.count, heap,
                      moved.objects, moved.bytes, reasonKind, static_cast<uint32_t>(reason), growth);
}

void printCompaction() {
    const CompactionReason reason = collection.compactionReason;
    // For a step, the collection's own reason says only that it is a step, so the line shows the
    // reason for which the steps were scheduled.
    if (reason == CompactionReason::IncrementalStep) {
        printMoves("", collection.moved, "IC ", incremental.icReason);
    } else {
        printMoves("", collection.moved, "", reason);
    }
    if (storage.resettable) printMoves("TH ", collection.movedTransient, "", reason);
}

}  // namespace

void noteCollectionStart() {
    if (!verboseGC.on) return;
    // The time zone's lock may be held by a thread that a reset has stopped.
    const time_t now = reset.active ? -1 : std::time(nullptr);
    // An empty text makes printStart fall back to the millisecond clock, and also keeps an earlier
    // collection's time from being printed again.
    if (now == -1 || !ctime_r(&now, startTimeText)) startTimeText[0] = '\0';
}

void stVerboseGCCycle(HeapKind kind, uint32_t stopMillis, uint32_t startMillis) {
    if (!verboseGC.on) return;
    // Lines held back earlier go out first, to stay ahead of this report.
    if (!reset.active) writeHeldBackLines();
    if (!failureReportOpen && !isConcurrentMarkingOn()) stVerboseGCPrintf("\n");
    printStart();
    // With a resettable storage the main heap is reported whichever heap was collected, since the
    // line about the transient heap ends in "and...".
    if (kind == HeapKind::Main || storage.resettable) printMainHeap();
    printPhases();
    stVerboseGCPrintf("  <GC(%u): refs: soft %u (age >= %d), weak %u, final %u, phantom %u>\n", collection.count,
                      references.softCount, references.softRefAgeThreshold, references.weakCount, references.finalCount,
                      references.phantomCount);
    if (hasCompacted()) printCompaction();
    if (isTimingOn() && !reset.active) {
        printMarkStatistics();
        stPrintSweepStatistics();
    }
    // Either time must exceed the limit: 200 ms prints nothing, 201 ms prints both.
    if (stopMillis > kSlowSuspensionMillis || startMillis > kSlowSuspensionMillis) {
        stVerboseGCPrintf("  <GC(%u): stop threads time: %u, start threads time: %u>\n", collection.count, stopMillis,
                          startMillis);
    }
    if (!failureReportOpen) stVerboseGCPrintf("\n");
}

void stVerboseAFStart(uint32_t request) {
    // The clock is restarted even when the result is not shown, because stVerboseAFEnd measures
    // from here.
    const uint32_t sinceLast = restartFailureClock();
    // Until either counter reaches two there is no earlier event to measure from, so 0 is printed.
    const bool isFirst = mainHeap.allocationFailures < 2 && concurrent.exhaustions < 2;
    stVerboseGCPrintf("\n<AF[%u]: Allocation Failure. need %u bytes, %u ms since last %s>\n",
                      mainHeap.allocationFailures, request, isFirst ? 0 : sinceLast,
                      isConcurrentMarkingOn() ? "AF or CON" : "AF");
    failureReportOpen = true;
}

void stVerboseAFAction(FailureAction action) {
    // The split form subtracts the large object area from the heap: with 100 bytes free, 30 of
    // them in the area, it shows 70 and 30.
    if (action == FailureAction::Collect || isLoaRatioGiven()) {
        stVerboseGCPrintf("<AF[%u]: managing allocation failure, action=%d (%u/%u) (%u/%u)>\n",
                          mainHeap.allocationFailures, static_cast<int>(action), mainHeap.freeBytes - loa.freeBytes,
                          mainHeap.totalBytes - loa.size, loa.freeBytes, loa.size);
    } else {
        stVerboseGCPrintf("<AF[%u]: managing allocation failure, action=%d (%u/%u)>\n", mainHeap.allocationFailures,
                          static_cast<int>(action), mainHeap.freeBytes, mainHeap.totalBytes);
    }
}

void stVerboseAFEnd() {
    // This yields the time since stVerboseAFStart and also begins the interval that the next
    // failure reports as "since last".
    stVerboseGCPrintf("<AF[%u]: completed in %u ms>\n", mainHeap.allocationFailures, restartFailureClock());
    failureReportOpen = false;
    // Comes after the closing line, so that a rotation here does not cut the failure's report in
    // two.
    rotateVerboseLogIfDue();
}

}  // namespace st
