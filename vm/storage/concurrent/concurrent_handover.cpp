// The collector's side of taking over from the concurrent marker: stopping its tracers, closing the cycle's books,
// handing the packets' work to the mark stacks, and rescanning the cards that are still dirty.
//
// A cycle that has begun tracing is never thrown away: the collection keeps its marks, and completes them from the
// roots, the dirty cards and what is left in the packets. A cycle that has not yet traced is abandoned.
#include <utility>

#include "java_objects.h"

#include "collection/collector.h"
#include "collection/verbose.h"
#include "compaction/compaction.h"
#include "concurrent_trace.h"
#include "mark/mark.h"

namespace st {
namespace {

constexpr int kTracerPollMillis = 10;
constexpr uint32_t kTransferLimit = 1360;  // entries; a third of a mark stack
constexpr uint32_t kCardClaim = 1024;      // cards, at a boundary of the table's address
constexpr uint32_t kRescanLimit = 2040;    // entries of the mark stack at which a card's rescan stops
// Either bit is enough, because the test is a nonzero AND: 0x01, 0x10 and 0x11 all call for a
// scan.
constexpr uint8_t kCardNeedsScan = 0x11;

// The count is read anew on each pass, so a thread that registers while the loop runs still gets
// the priority.
void setBackgroundPriority(int priority) {
    for (int32_t index = 0; index < loadAcquire(concurrent.bkRegistered); index++)
        sysThreadSetPriority(concurrent.bk_threads[index], priority);
}

// The caller must have added kStopRequested to the count first. With three tracers at work the
// count is then kStopRequested + 3, and the wait ends when it is down to kStopRequested itself.
// The wait is timed, so the count is looked at again even if no notification arrives.
void awaitTracers(ExecEnv* ee, const uint32_t& count) {
    SystemLock lock(ee, concurrent.tracerMonitor);
    while (loadAcquire(count) > ConcurrentMarker::kStopRequested)
        waitOn(ee, concurrent.tracerMonitor, kTracerPollMillis);
}

// The exchange takes the stack and empties the field in one step, so of two threads that try, only
// one gets the stack and releases it. A field that is already null is left alone.
void reclaimPackets(ExecEnv* ee, WorkPacketStack*& owner) {
    if (WorkPacketStack* stack = __atomic_exchange_n(&owner, nullptr, __ATOMIC_SEQ_CST)) wpReleaseWorkStack(ee, stack);
}

uint8_t* cardCursor;  // the next card to claim in the final rescan; null when all are claimed

void printBytesTraced(int32_t state) {
    const ConcurrentMarker& c = concurrent;
    if (!c.collectionRunning) stVerboseGCPrintf("\n");
    const uint32_t foreground = c.tracedByMutators + c.cleanedByMutators;
    const uint32_t background = c.tracedByBackground + c.cleanedByBackground;
    stVerboseGCPrintf("<GC(%u): Bytes Traced =%u (Foreground: %u+ Background: %u) State = %d >\n", collection.count,
                      foreground + background, foreground, background, state);
}

void printCardCleaning() {
    const ConcurrentMarker& c = concurrent;
    // cardsToClean is -1 after a main collection ends, so a value below 1 covers a missing
    // estimate as well as an empty one. Of the phase only the remainder by 3 counts: 2 and 5 go on
    // to the report, 3 and 4 do not.
    if (c.cardsToClean < 1 || c.cardPhase % 3 != 2) {
        stVerboseGCPrintf("  <GC(%u): No Dirty Cards cleaned (Factor %5.3f)>\n", collection.count,
                          c.cardCleaningFactor);
        return;
    }
    const bool active = c.cardCursor != 0;
    // Clamped at zero, since cleaning may pass the estimate: 120 cards cleaned against an estimate
    // of 100 leaves 0, not -20.
    const int32_t left = active && c.cardsCleaned < c.cardsToClean ? c.cardsToClean - c.cardsCleaned : 0;
    stVerboseGCPrintf("  <GC(%u): Card Cleaning %s. Cleaned:%d (%d %s). Estimation %d (Factor %5.3f)>\n",
                      collection.count, active ? "Active" : "Done", c.cardsCleaned, left,
                      active ? "skipped or not reached yet" : "skipped", c.cardsToClean, c.cardCleaningFactor);
}

void traceStatistics() {
    if (!statisticsWanted()) return;
    char text[64];
    if ((concurrentState & CONCURRENT_EXHAUSTED) != 0) {
        jio_snprintf(text, sizeof(text), "CONCURRENT_EXHAUSTED");
    } else {
        jio_snprintf(text, sizeof(text), "%s, concurrent state: %d",
                     collection.inAllocationFailure ? "AF" : "System.gc", static_cast<int>(concurrentState));
    }
    const ConcurrentMarker& c = concurrent;
    TRACE(stConcurrentStatistics, c.statSuspensions, c.statPriorityRaises, c.statPacketWaits,
          static_cast<uint64_t>(c.tracerWaitMillis), c.statRateOverMax, c.statDeferredReleased,
          static_cast<const char*>(text));
}

void clearStatistics() {
    ConcurrentMarker& c = concurrent;
    c.statSuspensions = c.statPriorityRaises = c.statPacketWaits = c.statRateOverMax = c.statDeferredReleased = 0;
}

// With FR-bit upkeep, a link that is cleared loses its bit.
void clearLink(JavaReference* reference) {
    reference->next = nullptr;
    icForgetSlot(&reference->next);
}

void setLink(JavaReference* reference, Object* next) {
    reference->next = next;
    icRecordSlot(&reference->next);
}

// A reference whose referent the program has cleared meanwhile needs no decision.
void transferReferences(WorkPacket& packet, MarkStack& stack) {
    // The surviving references keep their order and go in front of the stack's own list. With A,
    // B, C in the packet, B's referent cleared and D on the stack, the result is A, C, D. If none
    // survives, the stack's list stays as it was.
    JavaReference* first = nullptr;
    JavaReference* last = nullptr;
    for (Object* entry = packet.discovered; entry != references.refEnd;) {
        auto* reference = JavaReference::from(entry);
        // The successor must be read before clearLink, which overwrites the link that the walk
        // depends on.
        entry = reference->next;
        if (!reference->referent) {
            clearLink(reference);
            continue;
        }
        if (last) {
            setLink(last, reference);
        } else {
            first = reference;
        }
        last = reference;
    }
    if (last) {
        setLink(last, stack.discoveredRefs);
        stack.discoveredRefs = first;
    }
    packet.discovered = references.refEnd;
}

// A packet holds a partly scanned array as three words, from the top down: the array, a zero and
// the index. The zero tells it from plain entries, and the first test keeps the look below the top
// inside the packet.
bool isRangeTop(const WorkPacket& packet, const uintptr_t* entry) {
    if (entry - packet.slots < 2 || entry[-1] != 0) return false;
    const Object* array = pointerTo<Object>(*entry);
    return isCollected(array) && array->isArray() && array->isReferenceArray();
}

// The collector's own marker of an array whose remaining elements wait on its stack.
void pushRange(MarkStack& stack, Object* array, uintptr_t index) {
    // The two words go on together or not at all. Without room for both, the array is remembered
    // as overflowed and its header stays unchanged. The index is stored with its lowest bit set,
    // so 6 and 7 both become 7.
    if (MarkStack::kCapacity - stack.depth() < 2) return rememberOverflowed(array);
    *stack.top++ = (index >> 1) * 2 + 1;
    *stack.top++ = addressOf(array);
    array->locknflags = (array->locknflags & ~ObjectHeader::kTypeMask) | typeFlagsFor(ArrayType::ReferenceInScan);
}

// Moves entries from the top down until the packet is empty or the stack has reached the limit. In
// the latter case resume keeps the first entry not yet moved, and the next call goes on from
// there. The depth is tested before each entry, so a range of two words can overshoot: from 1359
// to 1361.
bool conTransferPacket(WorkPacket& packet, MarkStack& stack, uint32_t limit) {
    if (!packet.resume && packet.discovered != references.refEnd) transferReferences(packet, stack);
    uintptr_t* entry = packet.resume ? packet.resume : packet.top - 1;
    while (entry >= packet.slots) {
        if (stack.depth() >= limit) {
            packet.resume = entry;
            return false;
        }
        if (isRangeTop(packet, entry)) {
            pushRange(stack, pointerTo<Object>(entry[0]), entry[-2]);
            entry -= 3;
        } else {
            pushMarked(stack, pointerTo<Object>(*entry));
            entry--;
        }
    }
    // Only now does the packet count as empty. Until then top is untouched and resume alone holds
    // the progress.
    packet.resume = nullptr;
    packet.top = packet.slots;
    return true;
}

// The thread's count is zeroed as it is read, so a second flush adds nothing twice.
void conFlushMarkedBytes(ExecEnv* thread) { collection.markedBytes += std::exchange(thread->markedBytes, 0); }

}  // namespace

// The stop request must be in both counts before the waits, which compare against it. Raising the
// priority lets background threads get to their exit sooner. The shared packet stacks are taken
// back last, when no tracer is counted as running any more.
void stopConcurrentTracers(ExecEnv* ee) {
    const uint32_t start = clockMillis();
    __atomic_fetch_add(&concurrent.foregroundTracers, ConcurrentMarker::kStopRequested, __ATOMIC_SEQ_CST);
    __atomic_fetch_add(&concurrent.backgroundTracers, ConcurrentMarker::kStopRequested, __ATOMIC_SEQ_CST);
    setBackgroundPriority(kNormalThreadPriority);
    awaitTracers(ee, concurrent.foregroundTracers);
    awaitTracers(ee, concurrent.backgroundTracers);
    concurrent.tracerWaitMillis = clockMillis() - start;
    reclaimPackets(ee, concurrent.stackScanOwner);
    reclaimPackets(ee, concurrent.cardPrepOwner);
}

// Takes back exactly what stopConcurrentTracers added, so the two must be called in pairs.
void releaseConcurrentTracers() {
    __atomic_fetch_sub(&concurrent.foregroundTracers, ConcurrentMarker::kStopRequested, __ATOMIC_SEQ_CST);
    __atomic_fetch_sub(&concurrent.backgroundTracers, ConcurrentMarker::kStopRequested, __ATOMIC_SEQ_CST);
    setBackgroundPriority(kMinimumThreadPriority);
}

// Does one portion of work on a range prepared by stInitCardRange. The caller repeats it until
// stCardRangeDone, emptying the mark stack in between, because a scan may stop early with current
// still set. Only when no claim is left does last become null.
void stCleanCardRange(ExecEnv* ee, MarkStack& stack, CardRange& range) {
    TRACE_CALL(stCleanCardRange);
    if (!range.current) stClaimCardRange(ee, range);
    if (!range.current) {
        range.last = nullptr;
        return;
    }
    const uint32_t start = clockMillis();
    stScanDirtyCards(ee, stack, range);
    __atomic_fetch_add(&concurrent.cardScanMillis, clockMillis() - start, __ATOMIC_RELAXED);
}

// Moves the packets' entries to the root stack in portions and marks from each before fetching the
// next. Before the roots are done it may stop early; the transfer cursor then keeps the place for
// a later call.
void stFinalCardClean(ExecEnv* ee, bool afterRoots) {
    TRACE_CALL(stFinalCardClean, afterRoots);
    auto makeRoom = [&] { afterRoots ? markToCompletion(ee, Discovery::On) : drainRootMarkStack(ee); };
    makeRoom();
    if (!afterRoots) wpReleaseDeferred(ee);
    while (!conTransferPackets(ee, rootStack(), kTransferLimit)) {
        makeRoom();
        // If draining has not brought the stack below the limit, another transfer could move
        // nothing, and the loop would never end.
        if (rootStack().depth() >= kTransferLimit) break;  // the rest waits until the roots are done
    }
    makeRoom();
}

void concurrentGCStart(ExecEnv* ee, HeapKind kind) {
    TRACE_CALL(concurrentGCStart, kind);
    ConcurrentMarker& c = concurrent;
    // Kept for concurrentGCEnd, which returns to this state after a collection of a heap other
    // than the main one.
    c.savedState = concurrentState;
    traceStatistics();
    if (concurrentState == CONCURRENT_IDLE) {
        if (kind != HeapKind::Main) return;
        conDiscardPacketReferences(ee);
        if (verboseGC.on) printBytesTraced(ConcurrentMarker::kNoCycle);
        c.finalDirtyCards = 0;
        wpReleaseDeferred(ee);
        return;
    }
    // A null cursor means that the transfer is complete, which is also right for a pool without
    // blocks.
    c.transferCursor = packetPool.blockCount > 0 ? pointerTo<WorkPacket>(packetPool.blockStart[0]) : nullptr;
    forEachThread(conFlushMarkedBytes);
    if (verboseGC.on) {
        printBytesTraced(c.exhaustedBy);
        if (verboseGC.concurrentOn) printCardCleaning();
    }
    setPhase(c.savedState, CONCURRENT_FINAL);
}

void concurrentGCEnd(ExecEnv*, HeapKind kind) {
    TRACE_CALL(concurrentGCEnd, kind);
    ConcurrentMarker& c = concurrent;
    if (statisticsWanted()) clearStatistics();
    c.overflowCardsUsed = false;
    if (kind != HeapKind::Main) {
        setPhase(CONCURRENT_FINAL, c.savedState);
        return;
    }
    setPhase(CONCURRENT_FINAL, CONCURRENT_IDLE);
    concurrentCollections++;
    c.cardPhase = 0;
    c.cardCursor = 0;
    c.tracedByMutators = c.cleanedByMutators = c.tracedByBackground = c.cleanedByBackground = 0;
    c.stacksScanned = ConcurrentMarker::kStacksDone;
    c.cardsCleaned = 0;
    c.cardsToClean = -1;
}

bool conTransferPackets(ExecEnv*, MarkStack& stack, uint32_t limit) {
    TRACE_CALL(conTransferPackets, limit);
    WorkPacket* cursor = concurrent.transferCursor;
    if (!cursor) return true;
    // The packet's number gives its block: with 64 packets to a block, number 130 lies in block 2.
    // That block is entered at the cursor, later ones at their start.
    const int32_t firstBlock = cursor->number / packetPool.perBlock;
    for (int32_t block = firstBlock; block < packetPool.blockCount; block++) {
        const uintptr_t from = block == firstBlock ? addressOf(cursor) : packetPool.blockStart[block];
        for (uintptr_t at = from; at < packetPool.blockEnd[block]; at += sizeof(WorkPacket)) {
            auto& packet = *pointerTo<WorkPacket>(at);
            if (!conTransferPacket(packet, stack, limit)) {
                // The cursor stays on the packet that was moved in part, whose resume field holds
                // the exact entry.
                concurrent.transferCursor = &packet;
                return false;
            }
        }
    }
    concurrent.transferCursor = nullptr;
    return true;
}

bool conPacketsTransferred() { return concurrent.transferCursor == nullptr; }

void conDiscardPacketReferences(ExecEnv*) {
    TRACE_CALL(conDiscardPacketReferences);
    forEachPacket([](WorkPacket& packet) {
        // A packet's list ends in refEnd, not in null, so an empty list is refEnd as well.
        for (Object* entry = packet.discovered; entry != references.refEnd;) {
            auto* reference = JavaReference::from(entry);
            entry = std::exchange(reference->next, nullptr);
        }
        packet.discovered = references.refEnd;
    });
}

// ---- The final rescan of the dirty cards, in claims that the collector's threads share ----

void stResetCardCursor() { storeRelease(cardCursor, cardTableView().cardOf(mainHeap.base + 4)); }

void stInitCardRange(ExecEnv*, CardRange& range) {
    range.current = nullptr;
    // stCardRangeDone looks only for null, so any other value keeps a fresh range from seeming
    // finished. The first claim replaces it before it is used as an address.
    range.last = pointerTo<uint8_t>(1);  // nothing claimed, and more to come
}

bool stCardRangeDone(const CardRange& range) { return range.last == nullptr; }

// Claims run from the card of the heap's base up to the table's end, wrap to its base if need be,
// and finish at the heap's last card. No lock is taken: a thread that loses the exchange works out
// a new range from the cursor's new value.
void stClaimCardRange(ExecEnv*, CardRange& range) {
    TRACE_CALL(stClaimCardRange);
    const CardTableView cards = cardTableView();
    uint8_t* const lastHeapCard = cards.cardOf(mainHeap.limit - 4);
    uint8_t* const tableEnd = cards.lastCard();
    for (;;) {
        uint8_t* claimed = loadAcquire(cardCursor);
        range.current = claimed;
        if (!claimed) return;
        // The first claim may be short, the later ones start at a boundary. From 0x10300 the next
        // boundary is 0x10400, which gives 256 cards.
        uint8_t* next = pointerTo<uint8_t>(alignDown(addressOf(claimed) + kCardClaim, kCardClaim));
        uint8_t* following;
        // The heap's last card is taken along even when it lies exactly on the boundary, so this
        // claim can have 1025 cards.
        if (claimed <= lastHeapCard && lastHeapCard <= next) {
            range.last = lastHeapCard;
            following = nullptr;
        } else if (claimed <= tableEnd && tableEnd < next) {
            range.last = tableEnd;
            following = cards.base;
        } else {
            range.last = next - 1;
            following = next;
        }
        if (__atomic_compare_exchange_n(&cardCursor, &claimed, following, false, __ATOMIC_SEQ_CST, __ATOMIC_RELAXED)) {
            return;
        }
    }
}

// Between cards the scan stops at 1360 entries, within a card at 2040. Each card after the first
// thus starts with at least 681 entries to fill.
void stScanDirtyCards(ExecEnv* ee, MarkStack& stack, CardRange& range) {
    TRACE_CALL(stScanDirtyCards);
    const CardTableView cards = cardTableView();
    uint8_t* const stop = cards.after(range.last);
    const uintptr_t* const limit = stack.entries + kRescanLimit;
    for (uint8_t* card = range.current; card != stop; card = cards.after(card)) {
        if ((*card & kCardNeedsScan) != 0) {
            const uintptr_t address = cards.addressOfCard(card);
            const bool whole = concurrent.fastTracing ? conFinalRescanCardFast(ee, stack, address, limit)
                                                      : conFinalRescanCard(ee, stack, address, limit);
            if (!whole) {
                // The card stays dirty and is rescanned from its start by the next call; cleaning
                // it now would lose the objects not yet reached.
                range.current = card;
                return;
            }
            *card = kCardClean;
        }
        if (stack.depth() >= kTransferLimit) {
            // After the range's last card, current becomes null so that the next call claims a new
            // range.
            range.current = card == range.last ? nullptr : cards.after(card);
            return;
        }
    }
    range.current = nullptr;
}

}  // namespace st
