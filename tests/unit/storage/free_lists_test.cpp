/*
 * Feeds hand-made free runs to the code that shares them out between the ordinary list and the
 * large object area, then reads both lists and their byte counts. The heap is a vector of 400000
 * bytes whose second half is the area, and everything else lives in globals, which SetUp puts back
 * before each test. Later tests allocate from the area and fill the pinned reserve from the lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "heaps/free_lists.h"

namespace {

using namespace st;
using Sizes = std::vector<uint32_t>;

constexpr uint32_t kHeapSize = 400000;
constexpr uint32_t kAreaOffset = 200000;

Sizes sizesOn(const FreeList& list) {
    Sizes sizes;
    for (const FreeChunk* chunk = list.head; chunk; chunk = chunk->next) sizes.push_back(chunk->size);
    return sizes;
}

class FreeLists : public testing::Test {
protected:
    void SetUp() override {
        // The base lies 4 bytes past an eight-byte boundary. The extra element of memory_ makes up
        // for that shift, so the limit stays inside the vector.
        mainHeap.base = addressOf(memory_.data()) + 4;
        mainHeap.limit = mainHeap.base + kHeapSize;
        loa.base = mainHeap.base + kAreaOffset;
        loa.reserveBase = loa.base + 100000;
        ciParsedOptions.loaRatio = -1;
        collection.count = 1;
        stResetFreeLists(HeapKind::Main);
    }

    // Tells whether this one run met the need, since each call starts with a new Refill.
    static bool add(uint32_t offset, uint32_t size, uint32_t need) {
        Refill refill{HeapKind::Main, need, false};
        stAddFreeChunk(mainHeap.base + offset, size, refill);
        return refill.satisfied;
    }

private:
    std::vector<uint64_t> memory_ = std::vector<uint64_t>(kHeapSize / 8 + 1);
};

TEST_F(FreeLists, ARunIsDividedAtTheAreaUnlessThePendingRequestNeedsMore) {
    struct Case {
        const char* name;
        bool ratioGiven;
        uint32_t offset, size, need;
        Sizes ordinary, large;
    };
    // The area begins at 200000, so the 3000 bytes at 199000 divide into 1000 and 2000. A need of
    // 1600 widens the low part to 1600, and one of 2600 would leave just 400, so the whole run
    // becomes ordinary.
    const Case cases[] = {
        {"below", false, 0, 528, 528, {528}, {}},
        {"across", false, kAreaOffset - 1000, 3000, 800, {1000}, {2000}},
        {"across, widened", false, kAreaOffset - 1000, 3000, 1600, {1600}, {1400}},
        {"across, rest too small", false, kAreaOffset - 1000, 3000, 2600, {3000}, {}},
        {"across, for System.gc()", false, kAreaOffset - 8, 3000, 1, {528}, {2472}},
        {"across, low part too small", true, kAreaOffset - 8, 3000, 1, {}, {2992}},
        {"inside, for System.gc()", false, kAreaOffset, 3000, 1, {528}, {2472}},
        {"inside, for the pinned reserve", false, kAreaOffset, 3000, 524, {528}, {2472}},
        {"inside, too small", false, kAreaOffset, 3000, 3008, {}, {3000}},
        {"inside, kept for large requests", true, kAreaOffset, 90000, 65528, {}, {90000}},
        {"inside, large request", true, kAreaOffset, 90000, 65536, {65536}, {24464}},
        {"across, not quite large", true, kAreaOffset - 1000, 90000, 65536, {1000}, {89000}},
        {"across, for the profiler", false, kAreaOffset - 1000, 3000, 0xFFFFFFFF, {3000}, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        stResetFreeLists(HeapKind::Main);
        ciParsedOptions.loaRatio = each.ratioGiven ? 0.5f : -1;
        const bool satisfied = add(each.offset, each.size, each.need);

        EXPECT_EQ(sizesOn(mainHeap.freeList), each.ordinary);
        EXPECT_EQ(sizesOn(loa.freeList), each.large);
        const uint32_t ordinary = each.ordinary.empty() ? 0 : each.ordinary[0];
        // Bytes that go to the area do not count towards the request, even when there would be
        // enough of them.
        EXPECT_EQ(satisfied, ordinary >= each.need);
        EXPECT_EQ(loa.freeBytes, each.large.empty() ? 0 : each.large[0]);
        // The main heap's count includes the area's bytes.
        EXPECT_EQ(mainHeap.freeBytes, ordinary + loa.freeBytes);
    }
}

TEST_F(FreeLists, TheAreasReserveIsNotGivenOut) {
    add(kAreaOffset, 160000, 0xFFFFFFFF);
    // The reserve starts 100000 bytes into the area: 100008 would reach into it, 100000 fits
    // exactly, and after that even 528 is refused though 60000 bytes are free.
    EXPECT_EQ(stAllocFromLargeObjectArea(100008), nullptr);
    EXPECT_NE(stAllocFromLargeObjectArea(100000), nullptr);
    EXPECT_EQ(stAllocFromLargeObjectArea(528), nullptr);
    EXPECT_EQ(loa.freeBytes, 60000u);
}

TEST_F(FreeLists, ThePinnedReserveSparesThePendingRequestAndTheLastChunk) {
    uint32_t offset = 0;
    // The exchange passes the old offset and moves on by 10000, so no two chunks touch.
    for (uint32_t size : {600, 4096, 5000, 2000}) add(std::exchange(offset, offset + 10000), size, 0);
    stPinnedReserve.target = 51200;
    stFillPinnedReserve(4096);
    // The 4096 chunk is the first that can hold the pending request and 2000 is the last one, so
    // these two stay although the target is far from met.
    EXPECT_EQ(sizesOn(stPinnedReserve.chunks), (Sizes{600, 5000}));
    EXPECT_EQ(sizesOn(mainHeap.freeList), (Sizes{4096, 2000}));
    EXPECT_EQ(mainHeap.freeBytes, 6096u);
}

}  // namespace
