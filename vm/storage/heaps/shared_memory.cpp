// The anchor block and the page map of the shared segment.
#include "shared_memory.h"

#include <algorithm>

#include "core/print.h"

namespace st {
namespace {

// A master's segment must hold the classes of the boot class path, which start-up loads before any program runs, and
// what its workers add. Only the pages that are touched take memory.
constexpr uint32_t kMasterSegmentSize = 64 * kMegabyte;
constexpr uint32_t kDefaultSegmentSize = kMegabyte;
constexpr uint8_t kFreePage = 0;
constexpr uint8_t kReservedPage = 0xFF;

// With it a worker attaches to its master's segment.
uint32_t segmentToken = ~0u;

constexpr char kBuildType[] = "INT";

struct VersionStamp {
    char version[54];
    char buildType[4];

    void write(const char* versionText) {
        std::strncpy(version, versionText, sizeof(version) - 1);
        std::memcpy(buildType, kBuildType, sizeof(kBuildType));
    }
    bool matches(const char* versionText) const {
        return std::strncmp(version, versionText, sizeof(version)) == 0
               && std::strncmp(buildType, kBuildType, sizeof(buildType)) == 0;
    }
};

// The page map follows, and then the pages.
struct SegmentHeader {
    char eyecatcher[8];
    uint8_t anchorBlock[kAnchorBlockSize];
    VersionStamp stamps[2];  // workers compare the second
};
static_assert(sizeof(SegmentHeader) == 35840);

// Where this process has the machine's code, which every process of a set must have at the same address.
uintptr_t machineLibraryAddress() { return reinterpret_cast<uintptr_t>(&stInitSharedStorage); }

void adoptAnchorBlock(JvmInstance* instance, void* anchorBlock) {
    instance->sharedPropertyArea = static_cast<SharedPropertyArea*>(anchorBlock);
    storage.global = pointerTo<StGlobal>(addressOf(anchorBlock) + kAnchorStorageStart);
}

// The words that describe a segment of `size` bytes at `start`, with no page in use.
SharedSegment layoutOf(uintptr_t start, uint32_t size, uint32_t pageSize) {
    SharedSegment segment{};
    segment.start = start;
    segment.lastByte = start + size - 1;
    segment.pageSize = pageSize;
    segment.firstPage = alignUp(start + sizeof(SegmentHeader), pageSize);
    segment.pageCount = (start + size - segment.firstPage) / pageSize;
    segment.pageMap = pointerTo<uint8_t>(start + sizeof(SegmentHeader));
    segment.pageMapLastByte = segment.pageMap + alignUp(segment.pageCount, sizeof(uint32_t)) - 1;
    return segment;
}

void layOutPages(SharedSegment& segment, uintptr_t start, uint32_t size, uint32_t pageSize) {
    segment = layoutOf(start, size, pageSize);
    const uint32_t mapBytes = segment.pageMapLastByte - segment.pageMap + 1;
    std::memset(segment.pageMap, kFreePage, segment.pageCount);
    std::memset(segment.pageMap + segment.pageCount, kReservedPage, mapBytes - segment.pageCount);

    // A long map runs on into the first pages.
    const uintptr_t mapEnd = addressOf(segment.pageMapLastByte);
    if (mapEnd >= segment.firstPage) {
        std::memset(segment.pageMap, kReservedPage, (mapEnd - segment.firstPage) / pageSize + 1);
    }
}

int createSegment(JvmInstance* instance, uint32_t size, uint32_t creationWord, uint32_t* token, uint32_t pageSize) {
    size_t obtained = 0;
    auto* header = static_cast<SegmentHeader*>(vhCreateSharedMemory(size, creationWord, token, &obtained));
    if (!header) {
        jio_fprintf(stderr, "JVMST039:Cannot allocate Shared Memory segment in initializeSharedMemory\n");
        return JNI_ENOMEM;
    }
    std::memset(header, 0, sizeof(SegmentHeader));
    std::memcpy(header->eyecatcher, "STSHRMEM", sizeof(header->eyecatcher));
    for (VersionStamp& stamp : header->stamps) stamp.write(instance->versionText);
    adoptAnchorBlock(instance, header->anchorBlock);
    stGlobal().machineLibrary = machineLibraryAddress();
    layOutPages(stGlobal().segment, addressOf(header), obtained, pageSize);
    jio_fprintf(stderr, "Workers join this machine with -Xjvmset:worker=%08X\n", *token);
    return JNI_OK;
}

// What a worker needs to know of the segment that its token names, before it takes it for its master's.
struct MasterFacts {
    SegmentHeader* header;
    VersionStamp stamp;
    bool laidOutHere;
};

bool isInside(const SharedSegment& segment, uintptr_t address, size_t bytes) {
    return address >= segment.start && address <= segment.lastByte && bytes <= segment.lastByte - address + 1;
}

// A sub-pool's header lies in the pages, where its table entry says, under the handle of its own number.
bool isSubpoolEntry(const SharedSegment& segment, uint32_t number, SubpoolHandle handle, const Subpool* pool) {
    if (handle == 0 && pool == nullptr) return true;
    return handle == (number | kSubpoolHandleTag) && addressOf(pool) >= segment.firstPage
           && isInside(segment, addressOf(pool), kSubpoolHeaderSize);
}

// The master lays its segment out for the address and the size that it has here: a segment that was cut short, or
// copied to where another token maps it, has words that say otherwise. Addresses that the storage words hold lie
// inside it, and this process has the machine's code where the master has it, since shared blocks hold addresses of
// that code too.
bool isLaidOutHere(const StGlobal& global, uintptr_t start, size_t size, uint32_t pageSize) {
    const SharedSegment& segment = global.segment;
    const SharedSegment expected = layoutOf(start, static_cast<uint32_t>(size), pageSize);
    if (segment.start != expected.start || segment.lastByte != expected.lastByte || segment.pageSize != pageSize
        || segment.pageMap != expected.pageMap || segment.pageMapLastByte != expected.pageMapLastByte
        || segment.pageCount != expected.pageCount || segment.firstPage != expected.firstPage
        || segment.pagesInUse > segment.pageCount || global.machineLibrary != machineLibraryAddress()) {
        return false;
    }
    for (uint32_t number = 0; number < SubpoolTable::kCapacity; number++) {
        const auto& entry = global.subpools.entries[number];
        if (!isSubpoolEntry(segment, number, entry.handle, entry.pool)) return false;
    }
    const auto isNoneOrInside = [&](uintptr_t address) { return address == 0 || isInside(segment, address, 1); };
    const auto isHeapInside = [&](const SegmentedHeap& heap) {
        return isNoneOrInside(heap.allocationPointer) && isNoneOrInside(heap.limit)
               && isNoneOrInside(addressOf(heap.newest))
               && (heap.segmentEnd == 0 || isInside(segment, heap.segmentEnd - 1, 1));
    };
    return isHeapInside(global.systemHeap) && isHeapInside(global.acsHeap)
           && isNoneOrInside(addressOf(global.regionMap))
           && std::ranges::all_of(global.internBuckets,
                                  [&](const InternEntry* entry) { return isNoneOrInside(addressOf(entry)); });
}

// A bad token may name memory that ends early, or that is none of ours, so the segment is read under a guard; but the
// guard may not be armed yet this early, so nothing is read beyond the size that the host reports.
bool readSegment(uint32_t token, MasterFacts& facts) {
    facts.header = nullptr;
    int fault = callCatchingFaults(vmOptions.sigcatchEnabled, [&] {
        auto* mapped = static_cast<SegmentHeader*>(vhOpenSharedMemory(token));
        const size_t size = vhSharedMemorySize(mapped);
        if (!mapped || size < sizeof(SegmentHeader) || size > UINT32_MAX - addressOf(mapped)
            || std::memcmp(mapped->eyecatcher, "STSHRMEM", sizeof(mapped->eyecatcher)) != 0) {
            return;
        }
        facts.stamp = mapped->stamps[1];
        const auto* global = pointerTo<StGlobal>(addressOf(mapped->anchorBlock) + kAnchorStorageStart);
        facts.laidOutHere = isLaidOutHere(*global, addressOf(mapped), size, vhGetSystemInfo()->pageSize);
        facts.header = mapped;
    });
    if (fault != 0) {
        jio_fprintf(stderr, "JVMST066: Exception %d received during openSharedMemory with token %p \n", fault,
                    pointerTo<void>(token));
        facts.header = nullptr;
    }
    return facts.header != nullptr;
}

// Permanent sub-pools fill the segment from the bottom and temporary ones from the top. Answers the run's lowest map
// byte, or null.
uint8_t* findFreePages(const SharedSegment& segment, uint32_t count, bool fromBottom) {
    const uint32_t mapBytes = segment.pageMapLastByte - segment.pageMap + 1;
    uint32_t runLength = 0;
    for (uint32_t step = 0; step < mapBytes; step++) {
        uint8_t* page = fromBottom ? segment.pageMap + step : segment.pageMapLastByte - step;
        runLength = *page == kFreePage ? runLength + 1 : 0;
        if (runLength == count) return fromBottom ? page - (count - 1) : page;
    }
    return nullptr;
}

}  // namespace

int initializeSharedMemory(JvmInstance* instance, uint32_t size, uint32_t creationWord, uint32_t* token) {
    TRACE_CALL(initializeSharedMemory, size);
    const uint32_t pageSize = vhGetSystemInfo()->pageSize;
    if (instance->mode != InstanceMode::Standalone) {
        if (int status = createSegment(instance, size, creationWord, token, pageSize)) return status;
    } else if (void* anchorBlock = sysCalloc(1, kAnchorBlockSize)) {
        adoptAnchorBlock(instance, anchorBlock);
    } else {
        jio_fprintf(stderr, "JVMST046:Cannot allocate storage for standalone jab in initializeSharedMemory\n");
        return JNI_ENOMEM;
    }
    stGlobal().segment.pageSize = pageSize;
    return JNI_OK;
}

int openSharedMemory(uint32_t token) {
    constexpr char kNoAccess[] = "JVMST048: Could not establish access to shared storage in openSharedMemory\n";
    MasterFacts master;
    if (!readSegment(token, master)) {
        jio_fprintf(stderr, kNoAccess);
        return JNI_ENOMEM;
    }
    if (!master.stamp.matches(jvm.versionText)) {
        jio_fprintf(stderr, "JVMST049: Worker and Master JVM versions differ\n");
        jio_fprintf(stderr, "JVMST049: Worker JVM version is %s build type is %s\n", jvm.versionText, kBuildType);
        jio_fprintf(stderr, "JVMST049: Master JVM version is %.*s build type is %.*s\n",
                    static_cast<int>(sizeof(master.stamp.version)), master.stamp.version,
                    static_cast<int>(sizeof(master.stamp.buildType)), master.stamp.buildType);
        return JNI_ERR;
    }
    if (!master.laidOutHere) {
        jio_fprintf(stderr, kNoAccess);
        return JNI_ENOMEM;
    }
    adoptAnchorBlock(&jvm, master.header->anchorBlock);
    return JNI_OK;
}

void* allocatePages(ExecEnv* ee, uint32_t count, SubpoolRequest::Lifetime lifetime, uint32_t owner,
                    uint32_t fillLimit) {
    SharedSegment& segment = stGlobal().segment;
    if (!isSharedMode()) return sysMalloc(count * segment.pageSize);
    if (loadRelaxed(segment.pagesInUse) * 100 / segment.pageCount >= fillLimit) return nullptr;

    GlobalLock pageMapLock(ee, GlobalLockId::Pam);
    uint8_t* run = findFreePages(segment, count, lifetime == SubpoolRequest::Lifetime::Permanent);
    if (!run) return nullptr;
    std::memset(run, static_cast<int>(owner), count);
    segment.pagesInUse += count;
    return pointerTo<void>(segment.firstPage + (run - segment.pageMap) * segment.pageSize);
}

void releasePages(ExecEnv* ee, void* run, uint32_t count) {
    if (!isSharedMode()) return sysFree(run);
    SharedSegment& segment = stGlobal().segment;
    GlobalLock pageMapLock(ee, GlobalLockId::Pam);
    std::memset(segment.pageMap + (addressOf(run) - segment.firstPage) / segment.pageSize, kFreePage, count);
    segment.pagesInUse -= count;
}

}  // namespace st

int stInitSharedStorage(JvmInstance* instance) {
    using namespace st;
    if (instance->mode == InstanceMode::Worker) return openSharedMemory(vmOptions.workerToken);
    const uint32_t size = instance->mode == InstanceMode::Master ? kMasterSegmentSize : kDefaultSegmentSize;
    return initializeSharedMemory(instance, size, 0, &segmentToken);
}
