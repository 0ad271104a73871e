#include <gtest/gtest.h>

#include <cstdlib>

#include "concurrent/concurrent.h"
#include "heaps/heaps.h"
#include "heaps/shared_memory.h"
#include "platform/host.h"

namespace {

using namespace st;

constexpr uint32_t kReserved = 1u << 20;

// The table's memory comes from the host; here from the C library, committed from the start.
void* mapZeroed(size_t bytes, size_t* mapped) {
    *mapped = bytes;
    return calloc(1, bytes);
}

void* commitMapped(void* start, size_t bytes, size_t* committed) {
    *committed = bytes;
    return start;
}

class CardTable : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static StGlobal global{};
        static HpiMemoryTable memory{};
        memory.sysMapMem = mapZeroed;
        memory.sysCommitMem = commitMapped;
        hpi.memory = &memory;
        storage.global = &global;
        space.reservedBase = 0x20000000;
        space.reservedLimit = space.reservedBase + kReserved;
        mainHeap.base = space.reservedBase + kCardSize - 4;
        initializeCardTable();
    }

    static uint8_t card(uintptr_t address) { return *cardTableView().cardOf(address); }
};

// A flush cleans the cards from that of `first` to that of `last`, and when it learns that it was taken over it must
// dirty every one of them again, however the range lies across the cards.
TEST_F(CardTable, DirtyingARangeCoversEveryCardThatItTouches) {
    struct Case {
        const char* name;
        uint32_t first;  // offsets from the reservation's start
        uint32_t last;
    };
    const Case cases[] = {
        {"card-aligned", 2 * kCardSize, 5 * kCardSize - 8},
        {"from the middle of a card to near the start of another", 2 * kCardSize + 400, 5 * kCardSize + 8},
        {"from near a card's end to the middle of another", 3 * kCardSize - 12, 6 * kCardSize + 300},
        {"within one card", 7 * kCardSize + 100, 7 * kCardSize + 200},
        {"across one boundary", 8 * kCardSize + 500, 9 * kCardSize + 4},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const uintptr_t first = space.reservedBase + each.first;
        const uintptr_t last = space.reservedBase + each.last;
        cleanCards(space.reservedBase, space.reservedLimit - 1);
        stDirtyCards(nullptr, first, last + kObjectAlignment);

        for (uintptr_t address = space.reservedBase; address < space.reservedBase + 12 * kCardSize;
             address += kCardSize) {
            const bool touched = address + kCardSize > first && address < last + kObjectAlignment;
            EXPECT_EQ(card(address), touched ? kCardDirty : kCardClean) << "card at offset "
                                                                         << address - space.reservedBase;
        }
    }
}

}  // namespace
