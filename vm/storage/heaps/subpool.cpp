// Sub-pools. A sub-pool is a chain of extents, each a run of pages; its header lies at the start of the first.
//
// A permanent sub-pool bumps a cursor through its newest extent without a lock. A temporary one keeps a free list under
// the sub-pool's lock, which is always taken before the lock of the page map.
#include "shared_memory.h"

namespace st {

using Lifetime = SubpoolRequest::Lifetime;
using Elements = SubpoolRequest::Elements;

// Heads each run of pages; for the first run the record is the `first` member of the sub-pool's
// header. `end` is one past the last byte. Once a permanent sub-pool has been emptied, the same
// two links chain its spares.
struct Extent {
    Extent* previous;
    Extent* next;
    uintptr_t end;
    Subpool* owner;
    uint32_t pageCount;
};

// A variable block starts with its size, which covers that word too. A free fixed element uses only the link.
struct Block {
    uint32_t size;
    Block* next;

    uintptr_t end() const { return addressOf(this) + size; }
    void* data() { return &next; }
    static Block* fromData(void* data) { return pointerTo<Block>(addressOf(data) - offsetof(Block, next)); }
};

struct Subpool {
    char eyecatcher[8];
    uint32_t number;
    Extent* current;
    uint32_t increment;
    Lifetime lifetime;
    Elements elements;
    uint32_t alignment;
    uint32_t elementSize;
    uint32_t fillLimit;
    Block* freeList;   // of a temporary, variable sub-pool: by descending address
    uintptr_t cursor;  // of a permanent one; it leaves the current extent only while a new one is being added
    uint32_t totalBytes;
    uint32_t freeBytes;
    uint32_t extentsAdded;
    uint32_t timesEmptied;
    Extent* spares;  // what a permanent sub-pool had when it was emptied
    Extent first;

    bool isPermanent() const { return lifetime == Lifetime::Permanent; }
    bool isFixed() const { return elements == Elements::Fixed; }
};
// The check of table entries in isSubpoolEntry bounds a header by this constant, so the two must
// agree: 68 bytes of fields and 20 for `first`, with pointers of four bytes.
static_assert(sizeof(Subpool) == kSubpoolHeaderSize);

namespace {

constexpr uint32_t kSizeWord = offsetof(Block, next);
// Less than this is not split off a free block, and a variable block of a temporary sub-pool is
// never made smaller.
constexpr uint32_t kSmallestBlock = 64;
constexpr uint32_t kLargestRequest = 1u << 30;  // keeps the roundings from wrapping

// The key is the number and not the header, so stCreateSubpool can hold the lock before there is a
// header.
class [[nodiscard]] SubpoolLock : NonCopyable {
public:
    SubpoolLock(ExecEnv* ee, uint32_t number) : ee_(ee), key_(static_cast<int>(number)) {
        jvm.lk.lkGlobalPoolLockObtain(ee, kSubpoolLockPool, key_, 1);
    }
    ~SubpoolLock() { jvm.lk.lkGlobalPoolLockRelease(ee_, kSubpoolLockPool, key_); }

private:
    ExecEnv* ee_;
    // A copy, because stDestroySubpool gives back the pages of the header while it still holds the
    // lock.
    int key_;
};

uint32_t pageSize() { return stGlobal().segment.pageSize; }

// Strips the tag to get the table index: 0xFF000002 selects entry 2. The handle must be that of a
// sub-pool that exists.
Subpool& subpoolOf(SubpoolHandle handle) { return *stGlobal().subpools.entries[handle & ~kSubpoolHandleTag].pool; }

// 0 for a code that means nothing.
uint32_t alignmentFor(SubpoolRequest::Alignment code) {
    switch (code) {
        case SubpoolRequest::Alignment::Word: return 4;
        case SubpoolRequest::Alignment::DoubleWord: return 8;
        case SubpoolRequest::Alignment::Page: return pageSize();
    }
    return 0;
}

// Atomic even for callers that hold the lock, since bumpCursor changes the count without it.
void addFreeBytes(Subpool& pool, uint32_t bytes) { __atomic_fetch_add(&pool.freeBytes, bytes, __ATOMIC_RELAXED); }
void takeFreeBytes(Subpool& pool, uint32_t bytes) { __atomic_fetch_sub(&pool.freeBytes, bytes, __ATOMIC_RELAXED); }

// The record of the first extent is the last member of the header, so this serves that extent too.
uintptr_t firstAllocatable(const Subpool& pool, const Extent& extent) {
    // In a variable sub-pool the data is aligned, not the size word before it. With alignment 8
    // and a header at page address P, P + 88 + 4 rounds up to P + 96, so the block starts at P +
    // 92 and its data at P + 96.
    const uint32_t prefix = pool.isFixed() ? 0 : kSizeWord;
    return alignUp(addressOf(&extent + 1) + prefix, pool.alignment) - prefix;
}

// Keeps the list in order and merges the block with free neighbours.
void insertFreeBlock(Subpool& pool, Block* block) {
    Block** link = &pool.freeList;
    Block** linkToAbove = nullptr;
    // The list descends and a null link counts as address 0, so the loop also stops at the end.
    // `linkToAbove` is then the link that holds the nearest higher block.
    for (; addressOf(*link) > addressOf(block); link = &(*link)->next) linkToAbove = link;

    Block* below = *link;
    // Absorbing the block above means storing through the link that held it, which drops it from
    // the list. If blocks of 64 bytes at 0x100 and 0x180 are free and the one at 0x140 comes back,
    // it grows to 128 here and is then swallowed by the lower one, leaving 192 bytes at 0x100.
    // Blocks of adjacent extents never meet, as an extent's record lies between them.
    if (linkToAbove && block->end() == addressOf(*linkToAbove)) {
        block->size += (*linkToAbove)->size;
        link = linkToAbove;
    }
    if (below && below->end() == addressOf(block)) {
        below->size += block->size;
        *link = below;
    } else {
        block->next = below;
        *link = block;
    }
}

Block* formatBlock(const Subpool& pool, uintptr_t from, uintptr_t to) {
    Block* block = pointerTo<Block>(from);
    // Sizes stay multiples of the alignment, so that a block split off later has aligned data too.
    // From P + 92 to P + 4096 are 4004 bytes; with alignment 8 the block gets 4000 and the last 4
    // are left out.
    block->size = alignDown(to - from, pool.alignment);
    return block;
}

// Hands all of an extent to the free list of a temporary sub-pool.
void listExtent(Subpool& pool, const Extent& extent) {
    const uintptr_t from = firstAllocatable(pool, extent);
    // Page alignment can leave a one-page extent with no room behind its record; it then adds
    // nothing to the list.
    if (from + sizeof(Block) > extent.end) return;
    if (!pool.isFixed()) return insertFreeBlock(pool, formatBlock(pool, from, extent.end));

    // Runs from the last element to the first, so that the lowest address ends up at the head.
    for (uint32_t count = (extent.end - from) / pool.elementSize; count > 0; count--) {
        Block* element = pointerTo<Block>(from + (count - 1) * pool.elementSize);
        element->next = pool.freeList;
        pool.freeList = element;
    }
}

// Forgets the later extents, so the caller must first have released them or made them spares.
// Needs `totalBytes` to be up to date.
void restartInFirstExtent(Subpool& pool) {
    pool.first.next = nullptr;
    pool.current = &pool.first;
    pool.freeList = nullptr;
    // The cursor must not pass the end: extendPermanent subtracts it from the end in unsigned
    // arithmetic.
    pool.cursor = pool.isPermanent() ? smallerOf(firstAllocatable(pool, pool.first), pool.first.end) : 0;
    // The total of a permanent sub-pool still includes its spares, so they count as free here, and
    // addExtent adds nothing when it takes one back.
    pool.freeBytes = pool.totalBytes - sizeof(Subpool);
    if (!pool.isPermanent()) listExtent(pool, pool.first);
}

Extent* takeSpareExtent(Subpool& pool, uint32_t pageCount) {
    for (Extent* spare = pool.spares; spare; spare = spare->next) {
        // Only an exact match will do, since addExtent rewrites the record with the count it asked
        // for, and releasePages later goes by that count.
        if (spare->pageCount != pageCount) continue;
        (spare->previous ? spare->previous->next : pool.spares) = spare->next;
        if (spare->next) spare->next->previous = spare->previous;
        return spare;
    }
    return nullptr;
}

// Makes an extent with room for `need` bytes the current one.
Extent* addExtent(ExecEnv* ee, Subpool& pool, uint32_t need) {
    // Covers the record, the size word and what rounding to the alignment may lose at either end.
    // With alignment 8 and pages of 4096 bytes, a need of 4096 becomes 4128 and so two pages,
    // unless the increment is larger.
    const uint32_t overhead = sizeof(Extent) + (pool.isFixed() ? 0 : kSizeWord) + pool.alignment;
    const uint32_t bytes = largerOf(alignUp(need + overhead, pageSize()), pool.increment);
    const uint32_t pageCount = bytes / pageSize();

    Extent* extent = takeSpareExtent(pool, pageCount);
    if (!extent) {
        extent = static_cast<Extent*>(allocatePages(ee, pageCount, pool.lifetime, pool.number, pool.fillLimit));
        if (!extent) return nullptr;
        pool.totalBytes += bytes;
        addFreeBytes(pool, bytes - sizeof(Extent));
        pool.extentsAdded++;
    }
    *extent = {pool.current, nullptr, addressOf(extent) + bytes, &pool, pageCount};
    pool.current->next = extent;
    // Published only after the record is filled in, because bumpCursor reads `end` through this
    // pointer without the lock.
    storeRelease(pool.current, extent);
    return extent;
}

// First fit. A block is split at its end, so that its front keeps its place in the list.
Block* takeFreeBlock(Subpool& pool, uint32_t need) {
    Block** link = &pool.freeList;
    while (*link && (*link)->size < need) link = &(*link)->next;
    Block* block = *link;
    if (!block) return nullptr;

    // A remainder under 64 bytes goes along with the block, whose size word keeps the full size so
    // that freeing returns all of it. For a need of 72, a block of 128 is handed out whole, while
    // one of 200 keeps 128 in the list and gives up its last 72.
    if (block->size - need < kSmallestBlock) {
        *link = block->next;
    } else {
        block->size -= need;
        block = pointerTo<Block>(block->end());
        block->size = need;
    }
    takeFreeBytes(pool, block->size);
    return block;
}

// Answers 0 when the current extent has no room, and also while another thread is adding one.
uintptr_t bumpCursor(Subpool& pool, uint32_t need) {
    for (;;) {
        const Extent* extent = loadAcquire(pool.current);
        const uintptr_t cursor = loadAcquire(pool.cursor);
        // The two loads may straddle the adding of an extent, and then the cursor lies outside
        // this one. Equality with the extent's address is refused as well: it is what a cursor at
        // the end of the extent just below looks like.
        if (cursor <= addressOf(extent) || cursor > extent->end || extent->end - cursor < need) return 0;
        // Fails when another thread has moved the cursor since it was loaded; the loop then starts
        // over with fresh values.
        if (vhCompareAndSwap(&pool.cursor, cursor, cursor + need)) {
            takeFreeBytes(pool, need);
            return cursor;
        }
    }
}

bool extendPermanent(ExecEnv* ee, Subpool& pool, uint32_t need) {
    SubpoolLock lock(ee, pool.number);
    const uintptr_t oldEnd = pool.current->end;
    // Another thread may have added an extent while this one waited for the lock; the caller then
    // just tries again.
    if (oldEnd - loadAcquire(pool.cursor) >= need) return true;

    const Extent* extent = addExtent(ee, pool, need);
    if (!extent) return false;
    // Other threads may bump the old cursor up to this moment. The exchange ends that and yields
    // its final value, so what lies between it and the old end belongs to this thread alone.
    const uintptr_t oldCursor = __atomic_exchange_n(&pool.cursor, firstAllocatable(pool, *extent), __ATOMIC_SEQ_CST);
    if (!pool.isFixed() && oldEnd - oldCursor >= largerOf(kSmallestBlock, pool.alignment)) {
        Block* remainder = formatBlock(pool, oldCursor, oldEnd);
        // Goes to the head, whatever its address: a permanent sub-pool's list is unordered, as
        // nothing is ever merged into it. Its bytes are still in `freeBytes`, so the count needs
        // no change.
        remainder->next = pool.freeList;
        pool.freeList = remainder;
    }
    return true;
}

void* allocatePermanent(ExecEnv* ee, Subpool& pool, uint32_t need) {
    do {
        // A hint read without the lock, which spares the usual case the lock; takeFreeBlock reads
        // the list again under it.
        if (loadRelaxed(pool.freeList)) {
            SubpoolLock lock(ee, pool.number);
            if (Block* block = takeFreeBlock(pool, need)) return block->data();
        }
        // The size word of a block cut by the cursor stays unwritten: stSubpoolFree returns before
        // it would read one from a permanent sub-pool.
        if (uintptr_t start = bumpCursor(pool, need)) return pointerTo<void>(start + (pool.isFixed() ? 0 : kSizeWord));
    } while (extendPermanent(ee, pool, need));
    return nullptr;
}

void* takeFromFreeList(Subpool& pool, uint32_t need) {
    if (!pool.isFixed()) {
        Block* block = takeFreeBlock(pool, need);
        return block ? block->data() : nullptr;
    }
    Block* element = pool.freeList;
    if (element) {
        pool.freeList = element->next;
        takeFreeBytes(pool, need);
    }
    return element;
}

void* allocateTemporary(ExecEnv* ee, Subpool& pool, uint32_t need) {
    SubpoolLock lock(ee, pool.number);
    if (void* memory = takeFromFreeList(pool, need)) return memory;
    const Extent* extent = addExtent(ee, pool, need);
    if (!extent) return nullptr;
    listExtent(pool, *extent);
    // addExtent sized the extent for this need, so the second try finds room.
    return takeFromFreeList(pool, need);
}

void releaseExtents(ExecEnv* ee, Extent* chain) {
    while (Extent* extent = chain) {
        // Read before the release, since the record lies in the pages that are given back.
        chain = extent->next;
        releasePages(ee, extent, extent->pageCount);
    }
}

void keepLaterExtentsAsSpares(Subpool& pool) {
    Extent* second = pool.first.next;
    if (!second) return;
    // takeSpareExtent takes a null `previous` to mean the head of the spares.
    second->previous = nullptr;
    // The current extent is the last of the chain, so the whole chain from the second on is put
    // before the older spares.
    pool.current->next = pool.spares;
    if (pool.spares) pool.spares->previous = pool.current;
    pool.spares = second;
}

}  // namespace

// Takes no lock, so the two figures may stem from different moments.
HeapArea describeSubpool(uint32_t number) {
    const Subpool* pool = stGlobal().subpools.entries[number].pool;
    return {HeapArea::Kind::SharedMemory, number, pool ? pool->freeBytes : 0, pool ? pool->totalBytes : 0};
}

}  // namespace st

using namespace st;

SubpoolHandle stCreateSubpool(ExecEnv* ee, const SubpoolRequest* request) {
    TRACE_CALL(stCreateSubpool, request->number, request->initialSize);
    const uint32_t alignment = alignmentFor(request->alignment);
    if (alignment == 0 || request->number >= SubpoolTable::kCapacity) return 0;

    SubpoolLock lock(ee, request->number);
    auto& entry = stGlobal().subpools.entries[request->number];
    // A second request for the same number gets the existing sub-pool, even if it asks for other
    // properties.
    if (entry.handle != 0) return entry.handle;

    // An initial size of 0 still gets one page, which holds the header.
    const uint32_t bytes = largerOf(alignUp(request->initialSize, pageSize()), pageSize());
    const uint32_t pageCount = bytes / pageSize();
    auto* pool =
        static_cast<Subpool*>(allocatePages(ee, pageCount, request->lifetime, request->number, request->fillLimit));
    if (!pool) return 0;

    // A free element of a temporary sub-pool must hold its link.
    const uint32_t smallestElement = request->lifetime == Lifetime::Temporary ? sizeof(Block) : 1;
    const uint32_t elementSize = alignUp(largerOf(request->elementSize, smallestElement), alignment);
    *pool = {
        .eyecatcher = {'S', 'T', 'S', 'M', 'S', 'U', 'B', 'P'},
        .number = request->number,
        .increment = alignUp(request->increment, pageSize()),
        .lifetime = request->lifetime,
        .elements = request->elements,
        .alignment = alignment,
        .elementSize = request->elements == Elements::Fixed ? elementSize : 0,
        .fillLimit = request->fillLimit,
        .totalBytes = bytes,
        .first = {nullptr, nullptr, addressOf(pool) + bytes, pool, pageCount},
    };
    restartInFirstExtent(*pool);
    // Entered only when the header is complete, as the handle leads straight to it.
    entry = {request->number | kSubpoolHandleTag, pool};
    return entry.handle;
}

void* stSubpoolAlloc(ExecEnv* ee, uint32_t size, SubpoolHandle handle) {
    TRACE_CALL(stSubpoolAlloc, size, handle);
    Subpool& pool = subpoolOf(handle);
    // Near the top of the range the sum below would wrap: 0xFFFFFFFE plus 4 gives 2, and a tiny
    // block would be handed out. A fixed sub-pool ignores the size.
    if (!pool.isFixed() && size > kLargestRequest) return nullptr;
    const uint32_t need = pool.isFixed() ? pool.elementSize : alignUp(size + kSizeWord, pool.alignment);
    if (pool.isPermanent()) return allocatePermanent(ee, pool, need);
    // With alignment 8, a request for 10 bytes needs 16 in a permanent sub-pool but takes 64 in a
    // temporary one.
    return allocateTemporary(ee, pool, pool.isFixed() ? need : largerOf(need, kSmallestBlock));
}

void stSubpoolFree(ExecEnv* ee, void* address, SubpoolHandle handle) {
    TRACE_CALL(stSubpoolFree, address, handle);
    Subpool& pool = subpoolOf(handle);
    // Blocks of a permanent sub-pool come back only when it is emptied or destroyed.
    if (pool.isPermanent() || !address) return;

    SubpoolLock lock(ee, pool.number);
    if (pool.isFixed()) {
        Block* element = static_cast<Block*>(address);
        element->next = pool.freeList;
        pool.freeList = element;
        addFreeBytes(pool, pool.elementSize);
    } else {
        Block* block = Block::fromData(address);
        // Must come before the insertion, which may add a neighbour's size, already counted as
        // free, to this block's.
        addFreeBytes(pool, block->size);
        insertFreeBlock(pool, block);
    }
}

void stEmptySubpool(ExecEnv* ee, SubpoolHandle handle) {
    TRACE_CALL(stEmptySubpool, handle);
    Subpool& pool = subpoolOf(handle);
    SubpoolLock lock(ee, pool.number);
    if (pool.isPermanent()) {
        keepLaterExtentsAsSpares(pool);
    } else {
        releaseExtents(ee, pool.first.next);
        // restartInFirstExtent derives the free bytes from this total, so it has to shrink first.
        pool.totalBytes = pool.first.pageCount * pageSize();
    }
    restartInFirstExtent(pool);
    pool.timesEmptied++;
}

void stDestroySubpool(ExecEnv* ee, SubpoolHandle handle) {
    TRACE_CALL(stDestroySubpool, handle);
    Subpool& pool = subpoolOf(handle);
    SubpoolLock lock(ee, pool.number);
    stGlobal().subpools.entries[pool.number] = {};
    releaseExtents(ee, pool.first.next);
    releaseExtents(ee, pool.spares);
    // Last, because the chain and the spares are reached through the header that lies in these
    // pages.
    releasePages(ee, &pool, pool.first.pageCount);
}
