// Pins that native code holds on arrays. A single pin is one bit in the header and takes no lock. An array with several
// has a second bit and a count in the Pinned Object Table; the "JNI Pinning lock" guards both.
#include "platform/atomic.h"

#include "tables/tables.h"

namespace st {
namespace {

constexpr uint32_t kBucketCount = 151;
constexpr uint32_t kMostSpareEntries = 11;

constexpr uint32_t kUnpinned = 0;
constexpr uint32_t kPinnedOnce = ObjectHeader::kPinned;
constexpr uint32_t kPinnedOften = ObjectHeader::kPinned | ObjectHeader::kMultiPinned;

struct PinEntry {
    uint32_t holders;  // at least 2
    void* data;
    PinEntry* next;
};

PinEntry* buckets[kBucketCount];
PinEntry* spareEntries;
uint32_t spareCount;
PinEntry* deferredEntries;  // removed by a collection, and not yet given back to the host

uint32_t& olinkOf(void* data) { return Object::fromData(data)->header()->olink; }
uint32_t pinStateOf(void* data) { return loadRelaxed(olinkOf(data)) & kPinnedOften; }

// False if the object is not in the state `from`. Other bits of the word may change meanwhile.
bool changePinState(void* data, uint32_t from, uint32_t to) {
    for (;;) {
        const uint32_t olink = loadRelaxed(olinkOf(data));
        if ((olink & kPinnedOften) != from) return false;
        const bool changed = atomicCompareAndSwap(&olinkOf(data), olink, (olink & ~kPinnedOften) | to);
        keepAlive(data);
        if (changed) return true;
    }
}

// The link that points at the entry of `data`, or the null at the end of its chain.
PinEntry** findEntry(void* data) {
    PinEntry** link = &buckets[addressOf(data) % kBucketCount];
    while (*link && (*link)->data != data) link = &(*link)->next;
    return link;
}

void push(PinEntry*& list, PinEntry* entry) {
    entry->next = list;
    list = entry;
}

PinEntry* pop(PinEntry*& list) {
    PinEntry* entry = list;
    list = entry->next;
    return entry;
}

PinEntry* newEntry() {
    if (!spareEntries) return static_cast<PinEntry*>(sysMalloc(sizeof(PinEntry)));
    spareCount--;
    return pop(spareEntries);
}

bool keepAsSpare(PinEntry* entry) {
    if (spareCount == kMostSpareEntries) return false;
    spareCount++;
    push(spareEntries, entry);
    return true;
}

// The fast paths of other threads may still take an object from no pin to one and back.
bool stPinObjectSlow(ExecEnv* ee, void* data) {
    TRACE_CALL(stPinObjectSlow, data);
    SystemLock lock(ee, systemMonitors.pinning);
    PinEntry** link = findEntry(data);
    if (*link) {
        (*link)->holders++;
        return true;
    }
    while (!changePinState(data, kPinnedOnce, kPinnedOften)) {
        if (changePinState(data, kUnpinned, kPinnedOnce)) return true;
    }
    *link = newEntry();
    if (*link) {
        **link = {2, data, nullptr};
    } else {
        changePinState(data, kPinnedOften, kPinnedOnce);
    }
    return *link != nullptr;
}

bool unpin_object_multi(ExecEnv* ee, void* data) {
    TRACE_CALL(unpin_object_multi, data);
    SystemLock lock(ee, systemMonitors.pinning);
    if (pinStateOf(data) != kPinnedOften) return changePinState(data, kPinnedOnce, kUnpinned);

    PinEntry** link = findEntry(data);
    if (!*link) {
        jvm.xm.xmPanic(ee, kPanicFatal, "unpin_object_multi can't find the Pinned Object Table entry for %x\n",
                       addressOf(data));
    }
    if (--(*link)->holders > 1) return true;
    PinEntry* entry = pop(*link);
    if (!keepAsSpare(entry)) sysFree(entry);
    return changePinState(data, kPinnedOften, kPinnedOnce);
}

void setPinStateOfListed(uint32_t state) {
    for (PinEntry* bucket : buckets) {
        for (PinEntry* entry = bucket; entry; entry = entry->next) {
            olinkOf(entry->data) = (olinkOf(entry->data) & ~kPinnedOften) | state;
        }
    }
}

bool needsNoPin(void* data) { return !data || isPermanent(Object::fromData(data)); }

}  // namespace

void stPotRemoveDead() {
    for (PinEntry*& bucket : buckets) {
        for (PinEntry** link = &bucket; *link;) {
            if (!isDead(Object::fromData((*link)->data))) {
                link = &(*link)->next;
            } else if (PinEntry* entry = pop(*link); !keepAsSpare(entry)) {
                push(deferredEntries, entry);
            }
        }
    }
}

void stPotClearPinBits() { setPinStateOfListed(kPinnedOnce); }
void stPotSetPinBits() { setPinStateOfListed(kPinnedOften); }

void stPotFreeDeferred() {
    while (deferredEntries) sysFree(pop(deferredEntries));
}

}  // namespace st

using namespace st;

bool stPinObject(ExecEnv* ee, void* data) {
    TRACE_CALL(stPinObject, data);
    return needsNoPin(data) || changePinState(data, kUnpinned, kPinnedOnce) || stPinObjectSlow(ee, data);
}

bool stUnpinObject(ExecEnv* ee, void* data) {
    TRACE_CALL(stUnpinObject, data);
    return needsNoPin(data) || changePinState(data, kPinnedOnce, kUnpinned) || unpin_object_multi(ee, data);
}
