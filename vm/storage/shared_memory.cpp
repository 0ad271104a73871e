// The anchor block and the page map of the shared segment.
#include "shared_memory.h"

#include "core/print.h"

namespace st {
namespace {

// Sets up the block that holds storage's global state and hands out whole pages to sub-pools. In a
// shared mode one segment holds the header, the page map and the pages, in that order; a
// standalone machine has just a zeroed anchor block and takes its pages from the host's allocator.
// Set-up must come first, because the page calls find their state through stGlobal(). In a segment
// the map has a byte for each page, and it changes together with pagesInUse under the Pam lock.
constexpr uint32_t kDefaultSegmentSize = kMegabyte;
constexpr uint8_t kFreePage = 0;
constexpr uint8_t kReservedPage = 0xFF;

// With it a worker attaches to its master's segment.
uint32_t segmentToken = ~0u;

struct VersionStamp {
    char version[54];
    char buildType[4];
};

// The page map follows, and then the pages.
struct SegmentHeader {
    char eyecatcher[8];
    uint8_t anchorBlock[kAnchorBlockSize];
    VersionStamp stamps[2];  // workers compare the second
};
// The eyecatcher's 8 bytes and two stamps of 58 leave 35716 for the anchor block. The members are
// all byte arrays, so there is no padding, and the page map starts exactly at this size.
static_assert(sizeof(SegmentHeader) == 35840);

void adoptAnchorBlock(JvmInstance* instance, void* anchorBlock) {
    instance->sharedPropertyArea = static_cast<SharedPropertyArea*>(anchorBlock);
    storage.global = pointerTo<StGlobal>(addressOf(anchorBlock) + kAnchorStorageStart);
}

// For 1 MB, 4 KB pages and an aligned start, the header ends at 35840, the first page lies at
// 36864, and 247 pages fit. Their map takes 248 bytes, the last of them padding.
void layOutPages(SharedSegment& segment, uintptr_t start, uint32_t size, uint32_t pageSize) {
    segment.start = start;
    segment.lastByte = start + size - 1;
    segment.firstPage = alignUp(start + sizeof(SegmentHeader), pageSize);
    segment.pageCount = (start + size - segment.firstPage) / pageSize;

    const uint32_t mapBytes = alignUp(segment.pageCount, sizeof(uint32_t));
    segment.pageMap = pointerTo<uint8_t>(start + sizeof(SegmentHeader));
    segment.pageMapLastByte = segment.pageMap + mapBytes - 1;
    std::memset(segment.pageMap, kFreePage, segment.pageCount);
    // findFreePages scans to the map's last byte, so the padding must look taken.
    std::memset(segment.pageMap + segment.pageCount, kReservedPage, mapBytes - segment.pageCount);

    // A long map runs on into the first pages.
    const uintptr_t mapEnd = addressOf(segment.pageMapLastByte);
    if (mapEnd >= segment.firstPage) {
        // With 8 MB and 4 KB pages the last byte of the map is at offset 1015 of the first page,
        // so one page is reserved.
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
    for (VersionStamp& stamp : header->stamps) {
        // The copy stops a byte short, and the zeroed header supplies the terminator.
        std::strncpy(stamp.version, instance->versionText, sizeof(stamp.version) - 1);
        std::strncpy(stamp.buildType, instance->buildTypeText, sizeof(stamp.buildType) - 1);
    }
    // The anchor block is adopted first, because the layout is written through stGlobal().
    adoptAnchorBlock(instance, header->anchorBlock);
    layOutPages(stGlobal().segment, addressOf(header), obtained, pageSize);
    return JNI_OK;
}

// Permanent sub-pools fill the segment from the bottom and temporary ones from the top. Answers the run's lowest map
// byte, or null.
uint8_t* findFreePages(const SharedSegment& segment, uint32_t count, bool fromBottom) {
    const uint32_t mapBytes = segment.pageMapLastByte - segment.pageMap + 1;
    uint32_t runLength = 0;
    for (uint32_t step = 0; step < mapBytes; step++) {
        uint8_t* page = fromBottom ? segment.pageMap + step : segment.pageMapLastByte - step;
        runLength = *page == kFreePage ? runLength + 1 : 0;
        // Going up, a run of 3 that ends at index 6 starts at 4; going down, the page just met is
        // already the lowest.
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
    // Needed without a segment too: allocatePages multiplies by it for sysMalloc.
    stGlobal().segment.pageSize = pageSize;
    return JNI_OK;
}

void* allocatePages(ExecEnv* ee, uint32_t count, SubpoolRequest::Lifetime lifetime, uint32_t owner,
                    uint32_t fillLimit) {
    SharedSegment& segment = stGlobal().segment;
    if (!isSharedMode()) return sysMalloc(count * segment.pageSize);
    // Read without the lock, as an early way out. The request itself is not counted: of 247 pages
    // with a limit of 90, 222 in use still pass (89) and 223 do not (90).
    if (loadRelaxed(segment.pagesInUse) * 100 / segment.pageCount >= fillLimit) return nullptr;

    GlobalLock pageMapLock(ee, GlobalLockId::Pam);
    uint8_t* run = findFreePages(segment, count, lifetime == SubpoolRequest::Lifetime::Permanent);
    if (!run) return nullptr;
    // The map keeps the low byte of the owner, which must not be 0, the mark of a free page.
    std::memset(run, static_cast<int>(owner), count);
    segment.pagesInUse += count;
    return pointerTo<void>(segment.firstPage + (run - segment.pageMap) * segment.pageSize);
}

// The map does not record where a run ends, so `count` must be the number that was allocated.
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
    if (instance->mode == InstanceMode::Worker) return openSharedMemory(segmentToken);
    return initializeSharedMemory(instance, kDefaultSegmentSize, 0, &segmentToken);
}
