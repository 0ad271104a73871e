// The sweep turns the gaps between marked objects into free chunks, touching only the bits and the object before each
// gap. The range is cut into sections that the collector's threads sweep in parallel, each chaining the gaps that lie
// wholly inside; one thread then stitches the chains together with the gaps that cross the borders.
//
// A gap that is worth listing covers at least one whole word of bits, so runs of non-zero words are skipped unread. The
// dead objects in smaller gaps keep their headers, and with them the heap stays walkable.
#include <span>
#include <utility>

#include "core/print.h"

#include "collector.h"
#include "heaps/free_lists.h"

namespace st {
namespace {

constexpr uint32_t kSectionsPerThread = 32;
constexpr uint32_t kLargestSection = 16 * kMegabyte;      // when there are helpers to share them
constexpr uint32_t kSmallestSharedRange = 6 * kMegabyte;  // a smaller one is done before a helper would be awake

static_assert(kDefaultMinFreeChunk >= 2 * BitVector::kBytesPerWord);

struct SweepSection {
    uintptr_t firstLive;  // 0 if no marked chunk starts in the section
    uintptr_t liveEnd;    // of the last one that does; it may lie in a later section
    FreeChain chain;
};

struct SweepThreadStats {
    uint32_t busyMillis;
    uint32_t sections;
};

SweepSection* sections;
uint32_t sectionCapacity;
SweepThreadStats* threadStats;
uint32_t parallelMillis;
uint32_t stitchMillis;

// The range that is being swept or cleared.
struct {
    uintptr_t start;
    uintptr_t end;
    const BitVector* bits;
    uint32_t minFreeChunk;
    uint32_t count;
    uint32_t wordsPerSection;
    WorkCounter unclaimed;

    // All but the first start at a word of bits, so that no two threads share one.
    uintptr_t sectionStart(uint32_t index) const {
        if (index == count) return end;
        return index == 0 ? start : chunkOfBit(bitWordIndex(start) + index * wordsPerSection, 0);
    }
} range;

void stSetUpSweepSections(HeapKind kind) {
    const Heap& heap = kind == HeapKind::Transient ? transientHeap : mainHeap;
    range.start = kind == HeapKind::MainByAllocBits ? heap.allocatableStart : heap.base;
    range.end = heap.limit;
    range.bits = kind == HeapKind::MainByAllocBits ? &allocBits : &markBits;
    range.minFreeChunk = heap.minFreeChunk;

    const uint32_t words = bitWordIndex(range.end) - bitWordIndex(range.start);
    range.count = smallerOf(sectionCapacity, largerOf(words, 1u));
    range.wordsPerSection = words / range.count;
    range.unclaimed.restart(range.count);
}

// The last marked chunk of the run of non-zero words in which `chunk` lies.
uintptr_t lastOfRun(uintptr_t chunk, uintptr_t end) {
    const uint32_t* words = range.bits->words;
    const uint32_t lastIndex = bitWordIndex(end) - 1;
    uint32_t index = bitWordIndex(chunk);
    while (index < lastIndex && words[index + 1] != 0) index++;
    return chunkOfBit(index, 31 - __builtin_clz(words[index]));
}

SweepSection sweepSection(uintptr_t start, uintptr_t end) {
    SweepSection section{};
    uintptr_t live = nextSetBit(*range.bits, start, end);
    if (live == end) return section;
    section.firstLive = live;

    for (;;) {
        const uintptr_t last = lastOfRun(live, end);
        live = nextSetBit(*range.bits, last + kObjectAlignment, end);
        if (live != end && live - last <= range.minFreeChunk) continue;

        section.liveEnd = last + headerAt(last)->chunkSize();
        if (live == end) return section;
        const uint32_t gap = live - section.liveEnd;
        if (gap >= range.minFreeChunk) section.chain.add(FreeChunk::format(section.liveEnd, gap));
    }
}

size_t bitBytesBetween(uintptr_t start, uintptr_t end) {
    return (bitWordIndex(end) - bitWordIndex(start)) * sizeof(uint32_t);
}

// A resettable machine sweeps its two heaps apart, so it cannot just exchange the vectors.
bool copiesMarks() { return storage.resettable && range.bits == &markBits; }

void stSweepSections(ExecEnv*, uint32_t threadIndex) {
    const uint32_t startTime = isTimingOn() ? clockMillis() : 0;
    uint32_t swept = 0;
    range.unclaimed.workOnEach([&](uint32_t index) {
        const uintptr_t start = range.sectionStart(index);
        const uintptr_t end = range.sectionStart(index + 1);
        sections[index] = sweepSection(start, end);
        if (copiesMarks())
            std::memcpy(&bitWord(allocBits, start), &bitWord(markBits, start), bitBytesBetween(start, end));
        swept++;
    });
    if (isTimingOn()) threadStats[threadIndex] = {clockMillis() - startTime, swept};
}

void stitchSections(Refill& refill) {
    uintptr_t gapStart = range.start;
    auto listGapUpTo = [&](uintptr_t gapEnd) {
        if (gapEnd - gapStart >= range.minFreeChunk) stAddFreeChunk(gapStart, gapEnd - gapStart, refill);
    };
    for (const SweepSection& section : std::span(sections, range.count)) {
        if (section.firstLive == 0) continue;
        listGapUpTo(section.firstLive);
        stAddFreeChain(section.chain, refill);
        gapStart = section.liveEnd;
    }
    listGapUpTo(range.end);
}

void stClearMarkBitSections(ExecEnv*, uint32_t) {
    range.unclaimed.workOnEach([](uint32_t index) {
        const uintptr_t start = range.sectionStart(index);
        std::memset(&bitWord(markBits, start), 0, bitBytesBetween(start, range.sectionStart(index + 1)));
    });
}

void runOnSections(ExecEnv* ee, HeapKind kind, HelperTask task) {
    stSetUpSweepSections(kind);
    if (range.end - range.start < kSmallestSharedRange) return task(ee, gcHelperCount);
    runOnAllCollectorThreads(ee, task);
}

}  // namespace

void initParallelSweep() {
    TRACE_CALL(initParallelSweep);
    const uint32_t span = space.reservedBytes();
    const uint32_t threads = gcHelperCeiling + 1;
    sectionCapacity = threads == 1 ? 1 : largerOf(kSectionsPerThread * threads, span / kLargestSection);
    sectionCapacity = largerOf(sectionCapacity, span / kMaxChunkSize + 1);  // no gap inside a section needs cutting

    sysFree(sections);
    sysFree(threadStats);
    sections = allocateOrPanic<SweepSection>(sectionCapacity, "JVMST055: Cannot allocate memory in initParallelSweep");
    threadStats = allocateOrPanic<SweepThreadStats>(threads, "JVMST047: Cannot allocate memory ininitParallelSweep");
}

bool stParallelSweep(ExecEnv* ee, uint32_t request, HeapKind kind) {
    TRACE_CALL(stParallelSweep, request, kind);
    const uint32_t startTime = clockMillis();
    std::memset(threadStats, 0, (gcHelperCount + 1) * sizeof(SweepThreadStats));
    runOnSections(ee, kind, stSweepSections);
    const uint32_t sweptTime = clockMillis();

    Refill refill{kind == HeapKind::Transient ? kind : HeapKind::Main, request, false};
    stResetFreeLists(refill.kind);
    stitchSections(refill);
    if (range.bits == &markBits && !copiesMarks()) std::swap(markBits, allocBits);

    parallelMillis = sweptTime - startTime;
    stitchMillis = clockMillis() - sweptTime;
    return refill.satisfied;
}

void stClearMarkBits(ExecEnv* ee) {
    TRACE_CALL(stClearMarkBits);
    if (hasTransientHeap()) runOnSections(ee, HeapKind::Transient, stClearMarkBitSections);
    runOnSections(ee, HeapKind::Main, stClearMarkBitSections);
}

void stPrintSweepStatistics() {
    jio_fprintf(stderr, "Sweep:  busy   idle sections %u  merge %u\n", range.count, stitchMillis);
    for (uint32_t index = 0; index <= gcHelperCount; index++) {
        const SweepThreadStats& stats = threadStats[index];
        jio_fprintf(stderr, " %3u:%7u%7u%9u\n", index, stats.busyMillis, parallelMillis - stats.busyMillis,
                    stats.sections);
    }
}

}  // namespace st
