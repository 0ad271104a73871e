#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "heaps/shared_memory.h"

namespace {

using Request = SubpoolRequest;
constexpr uint32_t kPage = 4096;
constexpr uint32_t kPool = 3;

// A master's segment in ordinary memory, for one thread.
class Subpools : public testing::Test {
protected:
    void SetUp() override { createSegment(64 * kPage); }

    static void createSegment(uint32_t size) {
        static VhSystemInfo system{.pageSize = kPage};
        static char version[] = "test";
        vhal.vhGetSystemInfo = []() -> const VhSystemInfo* { return &system; };
        vhal.vhCreateSharedMemory = [](size_t bytes, uint32_t, uint32_t*, size_t* obtained) {
            // Reports the size through `obtained` and allocates that same size in one expression.
            // The page alignment matches the page size that the system information gives.
            return std::aligned_alloc(kPage, *obtained = bytes);
        };
        vhal.vhCompareAndSwap = [](volatile void* word, uint32_t expected, uint32_t desired) -> int {
            return __sync_bool_compare_and_swap(static_cast<volatile uint32_t*>(word), expected, desired);
        };
        // With one thread there is nobody to exclude, so the locks do nothing.
        jvm.lk.lkGlobalLockObtain = [](ExecEnv*, GlobalLockId, int) {};
        jvm.lk.lkGlobalLockRelease = [](ExecEnv*, GlobalLockId) {};
        jvm.lk.lkGlobalPoolLockObtain = [](ExecEnv*, int, int, int) {};
        jvm.lk.lkGlobalPoolLockRelease = [](ExecEnv*, int, int) {};
        jvm.mode = InstanceMode::Master;
        jvm.versionText = jvm.buildTypeText = version;
        uint32_t token = 0;
        ASSERT_EQ(st::initializeSharedMemory(&jvm, size, 0, &token), JNI_OK);
    }

    static SubpoolHandle create(Request::Lifetime lifetime, uint32_t elementSize = 0, uint32_t fillLimit = 100) {
        // An element size of 0 asks for blocks of varying size.
        const auto elements = elementSize ? Request::Elements::Fixed : Request::Elements::Variable;
        const Request request{kPool, kPage, kPage, lifetime, elements, elementSize, Request::Alignment::DoubleWord, fillLimit};
        return stCreateSubpool(nullptr, &request);
    }

    static char* allocate(SubpoolHandle pool, uint32_t size) { return static_cast<char*>(stSubpoolAlloc(nullptr, size, pool)); }
    static uint32_t pagesInUse() { return st::stGlobal().segment.pagesInUse; }
};

TEST_F(Subpools, EveryKindHandsOutAlignedDisjointMemoryUntilTheSegmentIsFull) {
    for (auto lifetime : {Request::Lifetime::Permanent, Request::Lifetime::Temporary}) {
        for (uint32_t elementSize : {0u, 20u}) {
            const SubpoolHandle pool = create(lifetime, elementSize);
            std::vector<std::pair<char*, uint32_t>> blocks;
            for (uint32_t count = 0;; count++) {
                // The variable sizes run from 1 to 5000 (1, 398, 795 and so on), so some blocks
                // need more than one page of 4096 bytes.
                const uint32_t size = elementSize ? elementSize : 1 + count * 397 % 5000;
                char* block = allocate(pool, size);
                if (!block) break;
                ASSERT_EQ(addressOf(block) % 8, 0u);
                // Each block is filled with the low byte of its number. They are compared only
                // after the last allocation, so a block that overlaps an earlier one shows up as a
                // changed fill.
                std::memset(block, static_cast<char>(count), size);
                blocks.emplace_back(block, size);
            }
            // One page may stay unused, because the request that failed can have needed two.
            EXPECT_GE(pagesInUse() + 1, st::stGlobal().segment.pageCount);
            for (size_t index = 0; index < blocks.size(); index++) {
                const auto [block, size] = blocks[index];
                ASSERT_EQ(std::string(block, size), std::string(size, static_cast<char>(index)));
            }
            stDestroySubpool(nullptr, pool);
            EXPECT_EQ(pagesInUse(), 0u);
        }
    }
}

TEST_F(Subpools, FreedNeighboursMergeInAnyOrder) {
    const SubpoolHandle pool = create(Request::Lifetime::Temporary);
    for (const auto& order : {std::vector{0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}}) {
        char* blocks[] = {allocate(pool, 1200), allocate(pool, 1200), allocate(pool, 1200)};
        for (int index : order) stSubpoolFree(nullptr, blocks[index], pool);
        // Three blocks of 1200 make 3600 bytes, so 3900 fits into their page only if all three
        // have merged with each other and with the rest of the page.
        stSubpoolFree(nullptr, allocate(pool, 3900), pool);
        EXPECT_EQ(pagesInUse(), 1u);
    }
}

TEST_F(Subpools, EmptyingKeepsPermanentExtentsForReuseAndReturnsTemporaryOnes) {
    for (auto lifetime : {Request::Lifetime::Permanent, Request::Lifetime::Temporary}) {
        const SubpoolHandle pool = create(lifetime);
        // Asking again with the same request gives the existing pool, not a second one.
        EXPECT_EQ(create(lifetime), pool);
        for (int round = 0; round < 3; round++) {
            for (uint32_t size : {3000, 3000, 9000, 3000}) ASSERT_NE(allocate(pool, size), nullptr);
            // The four blocks take at most 1 + 1 + 3 + 1 pages. Later rounds stay within the same
            // bound, which a permanent pool manages only by using its emptied extents again.
            EXPECT_LE(pagesInUse(), 6u);
            stEmptySubpool(nullptr, pool);
            // An emptied temporary pool keeps a single page; a permanent one keeps more.
            EXPECT_EQ(pagesInUse() == 1, lifetime == Request::Lifetime::Temporary);
        }
        stDestroySubpool(nullptr, pool);
        EXPECT_EQ(pagesInUse(), 0u);
    }
}

TEST_F(Subpools, FillLimitLeavesPagesForOthers) {
    const SubpoolHandle pool = create(Request::Lifetime::Permanent, 0, 50);
    while (allocate(pool, 4000)) continue;
    // Blocks of 4000 take a page each, so the pool stops at half of the pages, rounded up: 32 if
    // there were 63.
    EXPECT_EQ(pagesInUse(), (st::stGlobal().segment.pageCount + 1) / 2);
}

TEST_F(Subpools, PagesUnderALongPageMapAreNeverHandedOut) {
    createSegment(2000 * kPage);
    // The very first block must already lie beyond the map's last byte, which with 2000 pages is
    // further into the segment than in the other tests.
    EXPECT_GT(addressOf(allocate(create(Request::Lifetime::Permanent), 8)), addressOf(st::stGlobal().segment.pageMapLastByte));
}

}  // namespace
