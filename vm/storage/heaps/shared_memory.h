// The part of the anchor block that storage owns, and the pages from which sub-pools are made. In the reusable mode
// both lie in a segment that a master shares with its workers, so these layouts are fixed.
#pragma once

#include "state.h"

namespace st {
struct Subpool;
}

struct SubpoolTable {
    static constexpr uint32_t kCapacity = 8;

    struct {
        SubpoolHandle handle;
        st::Subpool* pool;
    } entries[kCapacity];
};

namespace st {

// A sub-pool's handle is its number under this tag; its header begins its first extent.
constexpr SubpoolHandle kSubpoolHandleTag = 0xFF000000;
constexpr size_t kSubpoolHeaderSize = 88;

constexpr uint32_t kDefaultSubpool = 1;
constexpr uint32_t kInternSubpool = 2;
constexpr uint32_t kInternBucketCount = 503;

struct InternEntry;

// Heads each piece of the system heap and of the ACS heap.
struct HeapSegment {
    uintptr_t firstChunk;
    uintptr_t top;  // the end of the last chunk; provisional in the newest segment
    uintptr_t end;
    HeapSegment* older;
};

struct SegmentedHeap {
    uintptr_t allocationPointer;
    uintptr_t limit;
    uintptr_t segmentEnd;
    uint32_t totalBytes;
    HeapSegment* newest;
};

// All zero in a machine that runs alone, but for the page size.
struct SharedSegment {
    uintptr_t start;
    uintptr_t lastByte;
    uint32_t pageSize;
    uint8_t* pageMap;  // for each page: 0 when it is free, else the number of its sub-pool
    uint8_t* pageMapLastByte;
    uint32_t pageCount;
    uint32_t pagesInUse;
    uintptr_t firstPage;
};

struct StGlobal {
    uint32_t incrementalCompactionOn;
    int32_t concurrentLevel;
    int32_t concurrentBackgroundThreads;
    uint32_t maxSharedClasses;
    uintptr_t machineLibrary;  // where the creator has the machine's code, which its workers must have there too
    SegmentedHeap systemHeap;
    SegmentedHeap acsHeap;
    Slice* regionMap;
    SharedSegment segment;
    SubpoolTable subpools;
    InternEntry* internBuckets[kInternBucketCount];
};
static_assert(offsetof(StGlobal, subpools) == 24 * 4);
static_assert(sizeof(StGlobal) == kAnchorStorageEnd - kAnchorStorageStart);

inline StGlobal& stGlobal() { return *storage.global; }
inline SubpoolHandle subpoolHandle(uint32_t number) { return stGlobal().subpools.entries[number].handle; }

// Both answer 0 or a JNI error code, after a message.
int initializeSharedMemory(JvmInstance* instance, uint32_t size, uint32_t creationWord, uint32_t* token);
int openSharedMemory(uint32_t token);

// Null when there is no run of that length, or the segment is fuller than `fillLimit` percent.
void* allocatePages(ExecEnv* ee, uint32_t count, SubpoolRequest::Lifetime lifetime, uint32_t owner, uint32_t fillLimit);
void releasePages(ExecEnv* ee, void* run, uint32_t count);

// Zeroes for a sub-pool that does not exist.
HeapArea describeSubpool(uint32_t number);

}  // namespace st
