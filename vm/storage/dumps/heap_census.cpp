// The collector's own views of the heap, for whoever debugs it: a line for every chunk on standard error, and a census
// of the chunks before and after each compaction as trace points. Both run inside a collection and change nothing.
//
// A chunk's collector bits mean different things at the two ends of a compaction. Before it, bit 2 marks a pinned
// object and bit 1 one that a conservative root has dosed. After it, no object should be dosed any more, and bit 0 set
// without either of the others is a chain of references that the compaction threaded through the header and never
// undid.
#include "text/text.h"

#include "collection/collector.h"
#include "compaction/compaction.h"
#include "tables/tables.h"

namespace st {
namespace {

constexpr size_t kDescriptionSize = 100;

// Where the heap print goes. `jio_fprintf` flushes every line, or in a stopped world writes it unbuffered, so nothing
// here flushes the stream itself: a stopped thread may hold its lock.
FILE* debugStream() { return stderr; }

struct ChunkRange {
    uintptr_t start;
    uintptr_t limit;
};

ChunkRange rangeOf(const Heap& heap, bool fromBase) {
    return {fromBase ? heap.base : heap.allocatableStart, heap.limit};
}

// The main heap, then the transient heap of a resettable machine: all of each, or what may be collected.
template <typename Visitor>
void forEachHeapRange(bool fromBase, Visitor visit) {
    visit(rangeOf(mainHeap, fromBase));
    if (hasTransientHeap()) visit(rangeOf(transientHeap, fromBase));
}

// Calls `visit(ObjectHeader*)` for every chunk of the range. These views are for a heap that may be broken, so they
// stop at a chunk whose size would not lead to the next one.
template <typename Visitor>
void forEachChunk(ChunkRange range, Visitor visit) {
    for (uintptr_t chunk = range.start; chunk < range.limit;) {
        ObjectHeader* header = headerAt(chunk);
        const uint32_t size = header->chunkSize();
        visit(header);
        if (size == 0 || size > range.limit - chunk) return;
        chunk += size;
    }
}

const char* describe(ObjectHeader* header, char (&text)[kDescriptionSize]) {
    return obj2cstr(header->object(), text, sizeof text);
}

bool isDosed(const ObjectHeader* header) { return (header->olink & ObjectHeader::kUnmovable) != 0; }

void printHeapRange(ChunkRange range) {
    forEachChunk(range, [](ObjectHeader* header) {
        char text[kDescriptionSize];
        const bool allocated = isAllocated(header);
        jio_fprintf(debugStream(), "  *DH(%d)* %p %s x%p %s\n", collection.count, header, allocated ? "a" : "f",
                    pointerTo<void>(header->chunkSize()), allocated ? describe(header, text) : "");
    });
}

struct FreeChunkCount {
    uint32_t chunks;
    uint32_t bytes;
    uint32_t largest;

    void add(uint32_t size) {
        chunks++;
        bytes += size;
        largest = largerOf(largest, size);
    }
    uint32_t average() const { return chunks != 0 ? bytes / chunks : 0; }
};

struct CensusBefore {
    FreeChunkCount free;
    uint32_t pinned;
    uint32_t dosed;
    uint32_t classes;
    uint32_t others;

    void count(ObjectHeader* header) {
        if (!isAllocated(header)) return free.add(header->chunkSize());
        char text[kDescriptionSize];
        if (header->isPinned()) {
            pinned++;
            TRACE(stCensusPinned, header->object(), describe(header, text));
        } else if (isClassObject(header->object())) {
            classes++;
            TRACE(stCensusClass, header->object());
        } else if (isDosed(header)) {
            dosed++;
            TRACE(stCensusDosed, header->object());
        } else {
            others++;
        }
    }
};

void censusAfter(ChunkRange range, FreeChunkCount& largeFree) {
    constexpr uint32_t kCollectorBits = ObjectHeader::kThreaded | ObjectHeader::kUnmovable | ObjectHeader::kPinned;
    forEachChunk(range, [&](ObjectHeader* header) {
        if (!isAllocated(header)) {
            if (header->chunkSize() >= kDefaultMinFreeChunk) largeFree.add(header->chunkSize());
        } else if (isDosed(header)) {
            TRACE(stCensusStillDosed, header->object());
        } else if ((header->olink & kCollectorBits) == ObjectHeader::kThreaded) {
            TRACE(stCensusStillThreaded, header->object());
        }
    });
}

// The objects that follow free space, each with the size of the gap before it.
void traceHoles(ChunkRange range) {
    uint32_t gap = 0;
    uintptr_t gapStart = range.start;
    forEachChunk(range, [&](ObjectHeader* header) {
        if (!isAllocated(header)) {
            if (gap == 0) gapStart = addressOf(header);
            gap += header->chunkSize();
            return;
        }
        if (gap == 0) return;
        char text[kDescriptionSize];
        TRACE(stHole, collection.count, header->object(), gap, header->isPinned() ? "p" : "-",
              isDosed(header) ? "d" : "-", header->chunkSize(), describe(header, text));
        gap = 0;
    });
    if (gap != 0) TRACE(stHoleAtEnd, collection.count, gapStart, gap);
}

}  // namespace

void stDebugPrintHeap() { forEachHeapRange(true, printHeapRange); }

void stPreCompactionCheck(ExecEnv*) {
    if (tp::stHeapPrintSwitch.isOn()) stDebugPrintHeap();
    if (!isAllocated(pointerTo<void>(mainHeap.allocatableStart))) TRACE(stCensusStartIsFree, mainHeap.allocatableStart);
    CensusBefore census{};
    forEachHeapRange(
        false, [&](ChunkRange range) { forEachChunk(range, [&](ObjectHeader* header) { census.count(header); }); });
    TRACE(stCensusObjects, census.pinned, census.classes, 0, census.dosed, census.others, census.free.chunks);
    TRACE(stCensusFreeChunks, census.free.largest, census.free.average(), census.free.bytes, census.free.chunks);
}

void stPostCompactionCheck(ExecEnv*) {
    if (tp::stHeapPrintSwitch.isOn()) stDebugPrintHeap();
    FreeChunkCount largeFree{};
    forEachHeapRange(false, [&](ChunkRange range) { censusAfter(range, largeFree); });
    TRACE(stCensusLargeFreeChunks, largeFree.chunks, largeFree.bytes, largeFree.largest, largeFree.average());
    if (tp::stHoleSwitch.isOn()) forEachHeapRange(false, traceHoles);
}

}  // namespace st
