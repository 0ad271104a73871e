// The card table and the write barrier. Concurrent marking and the reset of a resettable machine learn from the cards
// which objects were stored into; any other machine leaves them alone.
#include "concurrent.h"
#include "heaps/heaps.h"
#include "heaps/shared_memory.h"

bool stBarrierEnabled;

namespace st {
namespace {

// Ends every scan of the table.
constexpr uint8_t kCardSentinel = 0xFF;

// Every thread gets a copy. The mask spans at least the reserved range, so each address of that has a card of its own,
// although the range may wrap round the table's end.
WriteBarrierWords tables;

uint8_t& cardOf(const WriteBarrierWords& words, uintptr_t address) {
    return words.cardTable[(address & words.addressMask) >> kCardShift];
}

void* obtainTable(uint32_t bytes, const char* cannotMap, const char* cannotCommit) {
    size_t obtained = 0;
    void* table = sysMapMem(bytes, &obtained);
    if (!table) panicNoMemory(cannotMap);
    if (!sysCommitMem(table, bytes, &obtained) || obtained < bytes) panicNoMemory(cannotCommit);
    return table;
}

}  // namespace

uint8_t* stGetBiasedCardTable(ExecEnv*) {
    return pointerTo<uint8_t>(addressOf(tables.cardTable) - (mainHeap.base >> kCardShift));
}

uint32_t cardTableBytesFor(uint32_t reservedBytes) { return ((~0u >> __builtin_clz(reservedBytes)) >> kCardShift) + 2; }

void initializeCardTable() {
    TRACE_CALL(initializeCardTable);
    tables.addressMask = ~0u >> __builtin_clz(space.reservedBytes());
    const uint32_t cardCount = (tables.addressMask >> kCardShift) + 1;
    tables.cardTable =
        static_cast<uint8_t*>(obtainTable(cardTableBytesFor(space.reservedBytes()), "JVMST030: Cannot allocate memory in initializeCardTable",
                                          "JVMST031: Cannot commit memory in initializeCardTable"));
    tables.cardTable[cardCount] = kCardSentinel;
    tables.biasedCardTable = stGetBiasedCardTable(nullptr);
    tables.subpools = &stGlobal().subpools;
    stBarrierEnabled = storage.resettable || isConcurrentMarkingOn();
}

void initializeSCCardTable() {
    TRACE_CALL(initializeSCCardTable);
    const uint32_t wordCount = stGlobal().maxSharedClasses / 32 + 2;
    tables.sharedClassCards = static_cast<uint32_t*>(
        obtainTable(wordCount * sizeof(uint32_t), "JVMST088: Cannot allocate memory in initializeSCCardTable",
                    "JVMST089: Cannot commit memory in initializeSCCardTable"));
    tables.sharedClassCards[wordCount - 1] = ~0u;
}

CardTableView cardTableView() {
    const uint32_t cardCount = (tables.addressMask >> kCardShift) + 1;
    return {tables.cardTable, tables.cardTable + cardCount, tables.addressMask};
}

void stDirtyCards(ExecEnv*, uintptr_t from, uintptr_t to) {
    TRACE_CALL(stDirtyCards, from, to);
    for (uintptr_t address = alignDown(from, kCardSize); address < to; address += kCardSize) {
        cardOf(tables, address) = kCardDirty;
    }
}

void cleanCards(uintptr_t first, uintptr_t last) {
    for (uintptr_t address = alignDown(first, kCardSize); address <= last; address += kCardSize) {
        cardOf(tables, address) = kCardClean;
    }
}

template <bool Traced>
int stWriteBarrierNeeded(ExecEnv* ee) {
    TRACE_ENTRY_IF(Traced, stWriteBarrierNeeded);
    const int needed = ee->resettable != 0 || isConcurrentMarkingOn();
    TRACE_EXIT_IF(Traced, stWriteBarrierNeeded, needed);
    return needed;
}
template BarrierQuery stWriteBarrierNeeded<false>;
template BarrierQuery stWriteBarrierNeeded<true>;

}  // namespace st

using namespace st;

void stInitThreadWriteBarrier(ExecEnv* ee) {
    TRACE_CALL(stInitThreadWriteBarrier);
    ee->barrier = tables;
    ee->flushCardLow = ee->flushCardHigh = 0;
    ee->allocCache.flushProgress = 0;
    ee->markedBytes = ee->stackScanned = 0;
}

void stGetBarrierModes(BarrierModes* modes) {
    TRACE_CALL(stGetBarrierModes);
    modes->resettable = storage.resettable;
    modes->concurrent = isConcurrentMarkingOn();
}

void stMarkCard(ExecEnv* ee, const Object* holder) {
    compilerBarrier();  // a tracer that cleans the card must find the stores done
    cardOf(ee->barrier, addressOf(holder)) = kCardDirty;
}

void stStoreWithBarrier(ExecEnv* ee, Object* holder, Object** slot, Object* value) {
    jvm.st.stCheckCrossHeapReference(ee, slot, value, 1);
    *slot = value;
    if (value) stMarkCard(ee, holder);
    keepAlive(value);
}
