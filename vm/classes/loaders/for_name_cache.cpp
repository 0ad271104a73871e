// The most recent answers of Class.forName, in a ring that is read and written without a lock. Its references are not
// roots: classes and loaders never move, and are taken out before they go away.
#include "loaders/loaders.h"

namespace {

ForNameEntry read(ForNameEntry& entry) {
    ForNameEntry pair;
    __atomic_load(&entry, &pair, __ATOMIC_ACQUIRE);
    return pair;
}

void write(ForNameEntry& entry, ForNameEntry pair) { __atomic_store(&entry, &pair, __ATOMIC_RELEASE); }

// `steps` places on from `entry`, round the ring.
ForNameEntry* advance(const ForNameEntry* entry, size_t steps) {
    size_t position = entry - clData.forNameCache + steps;
    return &clData.forNameCache[position % ClDataArea::kForNameCacheSize];
}

template <typename Matches>
void removeEntries(Matches matches) {
    for (ForNameEntry& entry : clData.forNameCache) {
        if (matches(read(entry))) write(entry, {});
    }
}

// From the newest entry backwards. The oldest, at the cursor, is about to be overwritten and is left out.
ClassBlock* search(Object* nameString, Object* loader) {
    ForNameEntry* cursor = loadAcquire(clData.forNameCursor);
    for (size_t steps = ClDataArea::kForNameCacheSize - 1; steps > 0; steps--) {
        auto [clazz, initiator] = read(*advance(cursor, steps));
        if (!clazz || initiator != loader || clazz->hasFlag(ClassBlock::kBeingUnloaded)) continue;
        if (clHasNameString(clazz, nameString)) return clazz;
    }
    return nullptr;
}

bool namesAnArray(Object* nameString) {
    StringChars chars(nameString);
    return !chars.empty() && chars.front() == '[';
}

template <bool Traced>
ClassBlock* searchForNameCache(ExecEnv* ee, Object* nameString, Object* loader, bool initialize) {
    TRACE_CALL_IF(Traced, clSearchForNameCache, nameString, loader, initialize);
    ClassBlock* clazz = namesAnArray(nameString) ? nullptr : search(nameString, loader);
    if (clazz && initialize) clEnsureInitialized(ee, clazz);
    return clazz;
}

}  // namespace

void clInitLookupGlobals() { clData.forNameCursor = clData.forNameCache; }

ClassBlock* clSearchForNameCache(ExecEnv* ee, Object* nameString, Object* loader, bool initialize) {
    return searchForNameCache<false>(ee, nameString, loader, initialize);
}

ClassBlock* clSearchForNameCacheHighUse(ExecEnv* ee, Object* nameString, Object* loader, bool initialize) {
    return searchForNameCache<true>(ee, nameString, loader, initialize);
}

void clAddToForNameCache(ExecEnv*, ClassBlock* clazz, Object* loader, Object* nameString) {
    TRACE_CALL(clAddToForNameCache, clazz, loader, nameString);
    ForNameEntry* oldest = loadAcquire(clData.forNameCursor);
    while (!clCompareAndSwap(clData.forNameCursor, oldest, advance(oldest, 1))) continue;
    write(*oldest, {clazz, loader});
}

void clRemoveFromForNameCache(ClassBlock* clazz) {
    removeEntries([&](ForNameEntry entry) { return entry.clazz == clazz; });
}

void clRemoveLoaderFromForNameCache(Object* loader) {
    removeEntries([&](ForNameEntry entry) { return entry.loader == loader; });
}
