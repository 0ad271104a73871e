// The memory table: blocks from the C library's heap, and reservations of address space, on Linux and on Windows.
//
// A stopped thread may hold the heap's lock. So while the world is stopped each new block is a mapping of its own, and
// heap blocks that are freed wait in a list. Neither needs a lock.
#include "allocation.h"

#include <malloc.h>
#ifndef _WIN32
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kernel.h"
#include "tables.h"

namespace host {
namespace {

constexpr uintptr_t kReservationAlignment = 64 * 1024;

// ---- The system's calls ----

#ifdef _WIN32
void* mapReadWrite(size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }
void unmapWhole(void* start, size_t) { VirtualFree(start, 0, MEM_RELEASE); }
size_t heapBlockCapacity(void* block) { return _msize(block); }

// A reservation is given back whole, so a range that is not one is only decommitted.
bool unmapPages(void* start, size_t size) {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(start, &region, sizeof region) != sizeof region) return false;
    if (region.AllocationBase == start) return VirtualFree(start, 0, MEM_RELEASE) != 0;
    return VirtualFree(start, size, MEM_DECOMMIT) != 0;
}

// The system reserves on 64 KB boundaries by itself.
void* reserveAligned(size_t size) { return VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS); }
void adviseLargePages(void*, size_t) {}
bool commitPages(void* start, size_t size) { return VirtualAlloc(start, size, MEM_COMMIT, PAGE_READWRITE) != nullptr; }
bool decommitPages(void* start, size_t size) { return VirtualFree(start, size, MEM_DECOMMIT) != 0; }
#else
void* mapReadWrite(size_t bytes) {
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

void unmapWhole(void* start, size_t bytes) { munmap(start, bytes); }
size_t heapBlockCapacity(void* block) { return malloc_usable_size(block); }
bool unmapPages(void* start, size_t size) { return munmap(start, size) == 0; }

// The mapping is padded so that an aligned range lies within it, and the padding given back.
void* reserveAligned(size_t size) {
    const size_t padded = size + kReservationAlignment - kPageSize;
    void* memory = mmap(nullptr, padded, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    const uintptr_t start = alignUp(addressOf(memory), kReservationAlignment);
    const uintptr_t end = addressOf(memory) + padded;
    if (start > addressOf(memory)) munmap(memory, start - addressOf(memory));
    if (end > start + size) munmap(pointerTo(start + size), end - start - size);
    return pointerTo(start);
}

void adviseLargePages(void* start, size_t bytes) { madvise(start, bytes, MADV_HUGEPAGE); }
bool commitPages(void* start, size_t size) { return mprotect(start, size, PROT_READ | PROT_WRITE) == 0; }

bool decommitPages(void* start, size_t size) {
    return madvise(start, size, MADV_DONTNEED) == 0 && mprotect(start, size, PROT_NONE) == 0;
}
#endif

// Starts the first page of a mapped block. A heap block can have the same offset in its page, and then the bytes
// before it can be read as well, but they do not make up this seal.
struct alignas(16) MappedBlock {
    size_t mappedBytes;
    uint64_t seal;

    uint64_t expectedSeal() const { return (uint64_t{addressOf(this)} << 32 | mappedBytes) ^ 0x9E3779B97F4A7C15; }
};

struct DeferredBlock {
    DeferredBlock* next;
};

std::atomic<bool> heapIsOffLimits;
std::atomic<DeferredBlock*> deferredBlocks;

bool mayUseHeap() { return !heapIsOffLimits.load(std::memory_order_relaxed); }

void* newMappedBlock(size_t bytes) {
    if (bytes > PTRDIFF_MAX) return nullptr;
    const size_t mappedBytes = alignUp(sizeof(MappedBlock) + bytes, kPageSize);
    void* memory = mapReadWrite(mappedBytes);
    if (memory == nullptr) return nullptr;
    auto* header = static_cast<MappedBlock*>(memory);
    header->mappedBytes = mappedBytes;
    header->seal = header->expectedSeal();
    return header + 1;
}

// Null for a block of the heap.
MappedBlock* headerIfMapped(void* block) {
    if (addressOf(block) % kPageSize != sizeof(MappedBlock)) return nullptr;
    MappedBlock* header = static_cast<MappedBlock*>(block) - 1;
    return header->seal == header->expectedSeal() ? header : nullptr;
}

void deferFree(void* block) {
    auto* deferred = static_cast<DeferredBlock*>(block);
    deferred->next = deferredBlocks;
    while (!deferredBlocks.compare_exchange_weak(deferred->next, deferred)) {
    }
}

// No block is smaller than the link that a deferred free writes into it, and a size of 0 is no failure.
size_t blockSizeFor(size_t bytes) { return std::max(bytes, sizeof(DeferredBlock)); }

void* sysMalloc(size_t bytes) { return mayUseHeap() ? malloc(blockSizeFor(bytes)) : newMappedBlock(bytes); }

void* sysCalloc(size_t count, size_t size) {
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) return nullptr;
    return mayUseHeap() ? calloc(1, blockSizeFor(bytes)) : newMappedBlock(bytes);
}

void sysFree(void* block) {
    if (MappedBlock* header = headerIfMapped(block)) {
        unmapWhole(header, header->mappedBytes);
    } else if (mayUseHeap()) {
        free(block);
    } else if (block != nullptr) {
        deferFree(block);
    }
}

void* sysRealloc(void* block, size_t bytes) {
    if (block == nullptr) return sysMalloc(bytes);
    const MappedBlock* header = headerIfMapped(block);
    if (header == nullptr && mayUseHeap()) return realloc(block, blockSizeFor(bytes));

    const size_t capacity = header ? header->mappedBytes - sizeof(MappedBlock) : heapBlockCapacity(block);
    if (bytes <= capacity) return block;
    void* grown = sysMalloc(bytes);
    if (grown == nullptr) return nullptr;
    memcpy(grown, block, capacity);
    sysFree(block);
    return grown;
}

char* sysStrdup(const char* text) {
    const size_t size = strlen(text) + 1;
    void* copy = sysMalloc(size);
    return copy ? static_cast<char*>(memcpy(copy, text, size)) : nullptr;
}

// ---- Address space ----

struct Pages {
    uintptr_t start;
    uintptr_t end;

    static Pages covering(void* start, size_t bytes) {
        return {alignDown(addressOf(start), kPageSize), alignUp(addressOf(start) + bytes, kPageSize)};
    }
    static Pages within(void* start, size_t bytes) {
        return {alignUp(addressOf(start), kPageSize), alignDown(addressOf(start) + bytes, kPageSize)};
    }

    void* address() const { return pointerTo(start); }
    size_t size() const { return end > start ? end - start : 0; }

    void* reportIf(bool succeeded, size_t* reportedSize) const {
        if (reportedSize != nullptr) *reportedSize = succeeded ? size() : 0;
        return succeeded ? address() : nullptr;
    }
};

bool unmap(Pages pages) { return pages.size() == 0 || unmapPages(pages.address(), pages.size()); }

void* sysMapMem(size_t bytes, size_t* mapped) {
    if (bytes == 0 || bytes > SIZE_MAX - 2 * kReservationAlignment) return Pages{}.reportIf(false, mapped);
    const size_t size = alignUp(bytes, kPageSize);
    void* start = reserveAligned(size);
    if (start == nullptr) return Pages{}.reportIf(false, mapped);
    return Pages{addressOf(start), addressOf(start) + size}.reportIf(true, mapped);
}

void* sysMapLargeMem(size_t bytes, size_t* mapped) {
    void* start = sysMapMem(bytes, mapped);
    if (start != nullptr) adviseLargePages(start, bytes);
    return start;
}

void* sysUnmapMem(void* start, size_t bytes, size_t* unmapped) {
    const Pages pages = Pages::covering(start, bytes);
    return pages.reportIf(unmap(pages), unmapped);
}

void* sysCommitMem(void* start, size_t bytes, size_t* committed) {
    const Pages pages = Pages::covering(start, bytes);
    return pages.reportIf(commitPages(pages.address(), pages.size()), committed);
}

void* sysDecommitMem(void* start, size_t bytes, size_t* released) {
    const Pages pages = Pages::within(start, bytes);
    const bool succeeded = pages.size() != 0 && decommitPages(pages.address(), pages.size());
    return pages.reportIf(succeeded, released);
}

}  // namespace

void avoidCLibraryHeap() { heapIsOffLimits = true; }

void returnToCLibraryHeap() { heapIsOffLimits = false; }

void freeDeferredBlocks() {
    for (DeferredBlock* block = deferredBlocks.exchange(nullptr); block != nullptr;) {
        DeferredBlock* next = block->next;
        sysFree(block);
        block = next;
    }
}

HpiMemoryTable memoryTable = {
    .sysMalloc = sysMalloc,
    .sysRealloc = sysRealloc,
    .sysFree = sysFree,
    .sysCalloc = sysCalloc,
    .sysStrdup = sysStrdup,
    .sysMapMem = sysMapMem,
    .sysMapLargeMem = sysMapLargeMem,
    .sysUnmapMem = sysUnmapMem,
    .sysCommitMem = sysCommitMem,
    .sysDecommitMem = sysDecommitMem,
};

}  // namespace host
