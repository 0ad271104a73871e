// The state that all of storage shares, and the address arithmetic that goes with it.
//
// One reserved range holds the main heap, which grows up from its bottom, and in a resettable machine the transient
// heap, which grows down from its top. Every byte of a heap belongs to a chunk that starts with its size, so a heap can
// be walked; a chunk is an object exactly if its allocation bit is set, or it was carved from a thread's cache that has
// not been flushed yet. The system and ACS heaps lie outside the range and are never collected.
//
// Unless a comment says otherwise, the Heap lock guards everything here.
#pragma once

#include "core/options.h"
#include "instance.h"
#include "platform/host.h"
#include "storage/object.h"
#include "support/basics.h"
#include "support/ordering.h"
#include "trace/storage.h"

#include "heaps/chunks.h"

namespace st {

constexpr uint32_t kKilobyte = 1024;
constexpr uint32_t kMegabyte = 1024 * kKilobyte;

constexpr uint32_t kDefaultLocalAllocationLimit = 512;
constexpr uint32_t kDefaultMinFreeChunk = kDefaultLocalAllocationLimit + sizeof(ObjectHeader);
constexpr uint32_t kLargestCacheRequest = 64 * kKilobyte;
constexpr uint32_t kUsualCacheSize = 32 * kKilobyte;

// The heap that an allocation, a collection or a sweep is for.
enum class HeapKind : uint32_t {
    None = 0,
    Transient = 8,
    MainByAllocBits = 16,  // only to the sweep: list the gaps between objects, whatever their marks
    PinnedReserve = 32,    // only to the allocation-failure manager
    Main = 64,
};

// The slice map has a byte for each 64 KB of the address space; memory is committed in the same units.
constexpr uint32_t kSliceShift = 16;
constexpr uint32_t kSliceSize = 1u << kSliceShift;
constexpr uint32_t kSliceCount = 1u << (32 - kSliceShift);
enum class Slice : uint8_t { Unused = 0, System = 1, Acs = 2, Main = 4, Transient = 8 };

struct AddressSpace {
    Slice* sliceMap;
    Slice* regionMap;  // tells the system and ACS heaps; it is the slice map, but a worker reads its master's
    uintptr_t reservedBase;
    uintptr_t reservedLimit;
    uintptr_t mainTop;          // the end of the memory committed to the main heap
    uintptr_t transientBottom;  // the start of that committed to the transient heap
    uintptr_t growthBoundary;   // up to which a resettable machine grows the main heap rather than collect it
    bool noRoomToGrow;

    uint32_t reservedBytes() const { return reservedLimit - reservedBase; }
    bool canGrow() const { return mainTop < transientBottom; }
};

struct Heap {
    uintptr_t base;  // the first chunk; base + 4 and limit + 4 are multiples of the card size
    uintptr_t limit;
    uintptr_t allocatableStart;
    uint32_t totalBytes;
    uint32_t initialBytes;
    uint32_t freeBytes;  // on the free lists, that of the large object area included
    uint32_t freeBeforeCollection;
    FreeList freeList;
    uint32_t minFreeChunk = kDefaultMinFreeChunk;  // smaller gaps are "dark matter": neither listed nor counted
    uint32_t allocationFailures;

    bool contains(const void* reference) const { return addressOf(reference) > base && addressOf(reference) < limit; }
    int freePercent() const { return static_cast<int>(freeBytes * 100.0 / totalBytes); }
};

// The top of the main heap, kept for large requests. See heaps/large_object_area.cpp.
struct LargeObjectArea {
    uintptr_t base;         // the heap's limit when there is no area
    uintptr_t reserveBase;  // chunks from here up are not given out without a collection
    uint32_t size;
    uint32_t freeBytes;
    FreeList freeList;
    uint32_t usedBytes;    // after the last sweep
    uint32_t freeFloor;    // what -Xminf asked to be free at the last sizing
    uint32_t freeMark;     // the free bytes beyond that
    uint32_t ratioRises;   // in a row
    uint32_t reserveUses;  // sweeps in a row that had to use the reserve
    bool reserveTouched;
    bool vanished;
};

struct Settings {
    uint32_t initialHeapSize;
    uint32_t maxHeapSize;
    float minFreeRatio;
    float maxFreeRatio;
    uint32_t minExpansion;
    uint32_t maxExpansion;  // 0 for no bound
    uint32_t transientMinExpansion;
    uint32_t transientMaxExpansion;
    uint32_t transientCacheSize;
    uint32_t classClusterSize;  // class blocks
    uint32_t pinnedClusterInitialSize;
    uint32_t pinnedClusterOverflowSize;
    int32_t allocationThreshold;  // requests from this size on are reported
    uint32_t maxCacheRequest = kLargestCacheRequest;
};

// Since the last collection that an allocation failure or a request caused.
struct AllocationStatistics {
    uint32_t cacheRefills;
    uint32_t cacheBytes;
    uint32_t unusedCacheBytes;
    uint32_t heapAllocations;
    uint32_t heapBytes;
    uint32_t darkMatterBytes;
    uint32_t loaAllocations;
};

// The numbers are shown by verbose output and given to tools.
enum class CompactionReason : uint32_t {
    None = 0,
    RequestUnmet = 1,
    SmallCaches = 2,
    AvoidExpansion = 3,
    Explicit = 4,
    LowPercentage = 5,
    FewBytes = 6,
    Always = 7,
    TransientHeapLow = 8,
    IncrementalStep = 10,
    AidShrinking = 11,
    DarkMatter = 12,
    AlwaysIncremental = 13,
    LoaGrew = 14,
    LoaReserveUsed = 15,
    LittleFreed = 16,
    LowOutsideLoa = 17,
};

struct MoveStatistics {
    uint32_t objects;
    uint32_t bytes;
    uint32_t addedBytes;  // for saved hashes
};

// Readings of the host's millisecond clock.
struct PhaseTimes {
    uint32_t start;
    uint32_t rootsEnd;
    uint32_t markEnd;
    uint32_t sweepEnd;
    uint32_t compactEnd;

    uint32_t markMillis() const { return markEnd - start; }
    uint32_t sweepMillis() const { return sweepEnd - markEnd; }
    uint32_t compactMillis() const { return compactEnd - sweepEnd; }
};

// The running collection, or the last one.
struct Collection {
    bool possible;  // only once stInitLate has finished
    bool active;
    uint32_t count;
    HeapKind kind;  // None outside the collection's body
    uintptr_t rangeBase;
    uintptr_t rangeLimit;
    bool clearAllSoftRefs;
    bool compactionForbidden;
    bool inAllocationFailure;
    bool profilerWantsDump;
    bool measuresLiveBytes;
    uint32_t markedBytes;  // of the main heap, while live bytes are measured
    CompactionReason compactionReason;
    MoveStatistics moved;
    MoveStatistics movedTransient;
    PhaseTimes times;
    int32_t endTime;
};

// What earlier collections did. An event is remembered by the collection count at which it happened.
struct History {
    uint32_t lastMainHeapCollection;
    uint32_t lastFailureCollection;
    uint32_t lastCompaction;
    uint32_t lastIncrementalCompaction;
    uint32_t lastExpansion;
    uint32_t lastShrink;
    uint32_t compactions;
    uint32_t totalBeforeShrink;
    uint32_t averageCacheRefill = kUsualCacheSize;
    int32_t netExpansion;  // since the last collection
    int32_t heapGrowthHistory[4];
    uint32_t growthIndex;
};

// What the reset of a resettable machine is doing; all false at any other time.
struct ResetState {
    uint32_t active;  // any thread may read this one
    bool mainHeapSwept;
    bool runningAppFinalizers;
    bool tracingTransientRefs;
    bool checkingStacks;
    bool fixingGlobalRefs;
    bool promoting;
    bool promotionFailed;
    bool livenessByHeap;  // exactly the objects outside the transient heap count as live
    bool unloadingClasses;
    bool collectedSinceReset;
    bool compactedSinceReset;
    bool forwarding;  // promoted transient objects hold their copies' references, which a compaction would overwrite
    bool movedOut;    // and some were moved out since the reset began
    Object* unfinalizedList;
};

// A bit for each 8 bytes of the reserved range, counted from the main heap's base. The bit of an object can be asked
// for by its chunk or by its reference. Bits beyond the heaps are always clear.
struct BitVector {
    static constexpr uint32_t kBytesPerWord = 32 * kObjectAlignment;  // of heap

    uint32_t* words;
    uint32_t committedBytes;  // whole pages
    uint32_t reservedBytes;
};

struct StGlobal;

struct StorageFields {
    FacadeHeader header;
    char eyecatcher[8];
    StGlobal* global;
    bool resettable;
    AddressSpace space;
    Heap mainHeap;
    Heap transientHeap;
    LargeObjectArea loa;
    BitVector markBits;
    BitVector allocBits;
    BitVector
        frBits;  // a bit for each word: objects that overflowed a mark stack, and slots that a compaction must fix
    Settings settings;
    AllocationStatistics allocationStatistics;
    Collection collection;
    History history;
    ResetState reset;
};

}  // namespace st

// Tools are told the address and the size of this block.
struct StorageDataArea : st::StorageFields {
    static constexpr uint32_t kSize = 3760;
    uint8_t spare[kSize - sizeof(StorageFields)];
};
static_assert(sizeof(StorageDataArea) == StorageDataArea::kSize);

namespace st {

inline constinit StorageDataArea storage{};
inline constinit StorageLinkBlock linkBlock{};

inline constexpr AddressSpace& space = storage.space;
inline constexpr Heap& mainHeap = storage.mainHeap;
inline constexpr Heap& transientHeap = storage.transientHeap;
inline constexpr LargeObjectArea& loa = storage.loa;
inline constexpr BitVector& markBits = storage.markBits;
inline constexpr BitVector& allocBits = storage.allocBits;
inline constexpr BitVector& frBits = storage.frBits;
inline constexpr Settings& settings = storage.settings;
inline constexpr AllocationStatistics& allocationStatistics = storage.allocationStatistics;
inline constexpr Collection& collection = storage.collection;
inline constexpr History& history = storage.history;
inline constexpr ResetState& reset = storage.reset;

inline bool isSharedMode() { return jvm.mode != InstanceMode::Standalone; }
inline bool isWorker() { return jvm.mode == InstanceMode::Worker; }
inline bool hasTransientHeap() { return space.transientBottom < space.reservedLimit; }

// ---- Where an address lies ----

inline Slice sliceOf(const void* address) { return space.sliceMap[addressOf(address) >> kSliceShift]; }
inline Slice regionOf(const void* address) { return space.regionMap[addressOf(address) >> kSliceShift]; }

// In the system heap or the ACS heap.
inline bool isPermanent(const void* address) {
    return regionOf(address) == Slice::System || regionOf(address) == Slice::Acs;
}

// For a word that is known to be a reference or null: is its object subject to collection?
inline bool isCollected(const void* reference) {
    return addressOf(reference) - space.reservedBase < space.reservedBytes();
}

// ---- The bit vectors ----

inline uint32_t bitWordIndex(uintptr_t chunk) { return (chunk - mainHeap.base) / BitVector::kBytesPerWord; }
inline uint32_t bitMask(uintptr_t chunk) { return 1u << ((chunk - mainHeap.base) / kObjectAlignment % 32); }
inline uint32_t& bitWord(const BitVector& vector, uintptr_t chunk) { return vector.words[bitWordIndex(chunk)]; }
inline bool testBit(const BitVector& vector, uintptr_t chunk) { return (bitWord(vector, chunk) & bitMask(chunk)) != 0; }
inline void setBit(BitVector& vector, uintptr_t chunk) { bitWord(vector, chunk) |= bitMask(chunk); }
inline void clearBit(BitVector& vector, uintptr_t chunk) { bitWord(vector, chunk) &= ~bitMask(chunk); }

inline uintptr_t chunkOfBit(uint32_t wordIndex, uint32_t bit) {
    return mainHeap.base + wordIndex * BitVector::kBytesPerWord + bit * kObjectAlignment;
}

// The first chunk in [from, to) whose bit is set, or `to`.
inline uintptr_t nextSetBit(const BitVector& vector, uintptr_t from, uintptr_t to) {
    if (from >= to) return to;
    uint32_t index = bitWordIndex(from);
    uint32_t bits = vector.words[index] & -bitMask(from);
    for (const uint32_t last = bitWordIndex(to - 1); bits == 0; bits = vector.words[++index]) {
        if (index == last) return to;
    }
    return smallerOf(chunkOfBit(index, __builtin_ctz(bits)), to);
}

// The last chunk in [from, to) whose bit is set, or 0.
inline uintptr_t previousSetBit(const BitVector& vector, uintptr_t from, uintptr_t to) {
    if (from >= to) return 0;
    const uint32_t first = bitWordIndex(from);
    uint32_t index = bitWordIndex(to - 1);
    uint32_t bits = vector.words[index] & (bitMask(to - 1) | (bitMask(to - 1) - 1));
    while (bits == 0) {
        if (index == first) return 0;
        bits = vector.words[--index];
    }
    const uintptr_t chunk = chunkOfBit(index, 31 - __builtin_clz(bits));
    return chunk >= from ? chunk : 0;
}

inline bool isAllocated(const void* object) { return testBit(allocBits, addressOf(object)); }
inline bool isMarked(const void* object) { return testBit(markBits, addressOf(object)); }

// Between the mark and the sweep. Null and permanent objects never die.
inline bool isDead(const void* reference) { return isCollected(reference) && !isMarked(reference); }

// Calls `visit(ObjectHeader*)` for the objects that start in [from, to). The visitor may move its object downwards.
template <typename Visitor>
void forEachAllocatedChunk(uintptr_t from, uintptr_t to, Visitor visit) {
    for (uintptr_t chunk = nextSetBit(allocBits, from, to); chunk < to;) {
        const uintptr_t end = chunk + headerAt(chunk)->chunkSize();
        visit(headerAt(chunk));
        chunk = nextSetBit(allocBits, end, to);
    }
}

// The same from the top down. The visitor may move its object upwards.
template <typename Visitor>
void forEachAllocatedChunkDownwards(uintptr_t from, uintptr_t to, Visitor visit) {
    for (uintptr_t chunk = previousSetBit(allocBits, from, to); chunk != 0;) {
        visit(headerAt(chunk));
        chunk = previousSetBit(allocBits, from, chunk);
    }
}

// ---- The host ----

// Ends the machine for want of memory that it cannot do without.
[[noreturn]] void panicNoMemory(const char* message);

sys_mon_t* newMonitor();  // null when there is no memory for it
sys_mon_t* newMonitorOrPanic(const char* message);

template <typename T>
T* allocateOrPanic(size_t count, const char* message) {
    void* block = sysCalloc(count, sizeof(T));
    if (!block) panicNoMemory(message);
    return static_cast<T*>(block);
}

// Storage's waits leave a thread's interrupt for its Java code to find.
inline void waitOn(ExecEnv* ee, sys_mon_t* monitor, int64_t milliseconds = kSysWaitForever) {
    sysMonitorWaitFor(ee->hostThread(), monitor, milliseconds, kSysWakeOnNothingElse);
}

inline uint32_t clockMillis() { return static_cast<uint32_t>(sysGetMilliTicks()); }

// Calls `visit(ExecEnv*)` for every thread that the host knows.
template <typename Visitor>
void forEachThread(Visitor visit) {
    sysThreadEnumerateOver(
        [](sys_thread_t* thread, void* visitor) {
            (*static_cast<Visitor*>(visitor))(ExecEnv::of(thread));
            return 0;
        },
        &visit);
}

}  // namespace st
