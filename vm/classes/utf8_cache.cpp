// One copy of every name and signature, so that the machine compares them by address.
//
// A text that only one class has been given is freed with that class. Once anybody else gets it, it is shared and lives
// for ever. Shared texts, which most requests find, are looked up without a lock; an owned text may be freed at any
// moment, so it is read only under its bucket's lock. Entries are never unlinked: a freed one waits to be reused.

#include "utf8_cache.h"

#include <cstring>

#include "instance.h"
#include "platform/atomic.h"
#include "platform/host.h"
#include "storage.h"
#include "trace/class_parser.h"

namespace {

constexpr uint32_t kFree = 0;
constexpr uint32_t kShared = 1;
constexpr uint32_t kOwned = 2;

struct UTF8CacheEntry {
    UTF8CacheEntry* next;
    uint32_t hash;
    uint32_t length;
    uint32_t kind;  // stored last
    ClassBlock* owner;
    char* text;

    uint32_t currentKind() const { return loadAcquire(kind); }
};

// The chain in which one text belongs.
class Bucket : NonCopyable {
public:
    Bucket(const char* bytes, size_t length)
        : bytes_(bytes),
          length_(length),
          hash_(clUTF8Hash(bytes, length)),
          head_(clData.sharedArea->utf8Buckets[hash_ % ClSharedArea::kUtf8BucketCount]) {}

    UTF8CacheEntry* findShared() const {
        return find([&](UTF8CacheEntry& entry) { return entry.currentKind() == kShared && holdsText(entry); });
    }

    bool tryLock() {
        lockedHead_ = loadRelaxed(head_) & ~kLockBit;
        return atomicCompareAndSwap(&head_, lockedHead_, lockedHead_ | kLockBit) != 0;
    }

    void lock() {
        while (!tryLock()) sysThreadYield();
    }

    // False if somebody has changed the head meanwhile, which the protocol forbids.
    bool unlock() {
        return atomicCompareAndSwap(&head_, lockedHead_ | kLockBit, newHead_ ? addressOf(newHead_) : lockedHead_);
    }

    // The rest needs the lock.

    // Notes the first free entry on the way, for `add`: the chain is walked once.
    UTF8CacheEntry* findAny() {
        return find([&](UTF8CacheEntry& entry) {
            if (entry.kind != kFree) return holdsText(entry);
            if (!firstFree_) firstFree_ = &entry;
            return false;
        });
    }

    // After findAny has found nothing.
    UTF8CacheEntry* add(ExecEnv* ee, ClassBlock* owner) {
        UTF8CacheEntry* entry = takeFreeEntry(ee);
        auto* text = static_cast<char*>(entry ? clAlloc(ee, PoolKind::Temporary, length_ + 1, false) : nullptr);
        if (!text) return nullptr;
        std::memcpy(text, bytes_, length_);
        text[length_] = '\0';
        entry->hash = hash_;
        entry->length = length_;
        entry->owner = owner;
        entry->text = text;
        storeRelease(entry->kind, owner ? kOwned : kShared);
        return entry;
    }

private:
    static constexpr uintptr_t kLockBit = 1;

    template <typename Predicate>
    UTF8CacheEntry* find(Predicate wanted) const {
        auto* entry = pointerTo<UTF8CacheEntry>(loadAcquire(head_) & ~kLockBit);
        while (entry && !wanted(*entry)) entry = entry->next;
        return entry;
    }

    bool holdsText(const UTF8CacheEntry& entry) const {
        return entry.hash == hash_ && entry.length == length_ && std::memcmp(entry.text, bytes_, length_) == 0;
    }

    UTF8CacheEntry* takeFreeEntry(ExecEnv* ee) {
        if (firstFree_ && jvm.mode == InstanceMode::Standalone) return firstFree_;
        newHead_ = static_cast<UTF8CacheEntry*>(clAlloc(ee, PoolKind::Temporary, sizeof(UTF8CacheEntry), false));
        if (newHead_) *newHead_ = {.next = pointerTo<UTF8CacheEntry>(lockedHead_)};
        return newHead_;
    }

    const char* const bytes_;
    const size_t length_;
    const uint32_t hash_;
    uintptr_t& head_;
    uintptr_t lockedHead_ = 0;
    UTF8CacheEntry* newHead_ = nullptr;  // joins the chain when the lock is released
    UTF8CacheEntry* firstFree_ = nullptr;
};

// `receiver` is null for a caller whose use of the text no class outlives.
const char* handOut(UTF8CacheEntry& entry, const ClassBlock* receiver) {
    if (entry.owner != receiver) storeRelease(entry.kind, kShared);
    return entry.text;
}

void reportLostLock(ExecEnv* ee, const char* code) {
    xeSignalFormatted(ee, "java/lang/InternalError", "%s Internal logic error unlocking UTF8 cache lock bit", code);
}

template <bool Traced>
const char* addString(ExecEnv* ee, const char* bytes, size_t length, ClassBlock* owner) {
    TRACE_CALL_IF(Traced, clAddUTF8String, static_cast<const void*>(bytes), length, owner);
    Bucket bucket(bytes, length);
    if (UTF8CacheEntry* shared = bucket.findShared()) return shared->text;

    bucket.lock();
    if (UTF8CacheEntry* found = bucket.findAny()) {
        const char* text = handOut(*found, owner);
        if (bucket.unlock()) return text;
        reportLostLock(ee, "JVMCL47.1");
        return nullptr;
    }
    UTF8CacheEntry* added = bucket.add(ee, owner);
    if (!bucket.unlock()) reportLostLock(ee, "JVMCL47.5");
    return added ? added->text : nullptr;
}

// Takes the text out of the cache if the class is the only one to have it; the caller then frees it. The holder of a
// locked bucket may be stopped for this very collection, so its text is left alone.
bool clReleaseUTF8String(const char* text, const ClassBlock* clazz) {
    Bucket bucket(text, std::strlen(text));
    if (!bucket.tryLock()) return false;
    UTF8CacheEntry* entry = bucket.findAny();
    bool owned = entry && entry->owner == clazz;
    bool released = owned && entry->kind == kOwned;
    if (owned) entry->owner = nullptr;
    if (released) {
        storeRelease(entry->kind, kFree);
        entry->text = nullptr;
    }
    bucket.unlock();
    return released;
}

}  // namespace

// Four bytes at a time, with the powers of 37 that the bytes one at a time would have multiplied them by: the same sum,
// with one multiplication in the chain for every four bytes instead of for every byte.
uint32_t clUTF8Hash(const char* bytes, size_t length) {
    constexpr uint32_t k37 = 37;
    constexpr uint32_t k37Squared = k37 * k37;
    constexpr uint32_t k37Cubed = k37Squared * k37;
    constexpr uint32_t k37ToTheFourth = k37Cubed * k37;
    auto byteAt = [&](size_t index) { return static_cast<uint32_t>(static_cast<int8_t>(bytes[index])); };
    uint32_t hash = 0;
    size_t index = 0;
    for (; index + 4 <= length; index += 4) {
        hash = hash * k37ToTheFourth + byteAt(index) * k37Cubed + byteAt(index + 1) * k37Squared
               + byteAt(index + 2) * k37 + byteAt(index + 3);
    }
    for (; index < length; index++) hash = hash * k37 + byteAt(index);
    return hash;
}

const char* clAddUTF8String(ExecEnv* ee, const char* bytes, size_t length, ClassBlock* owner) {
    return addString<false>(ee, bytes, length, owner);
}

const char* clAddUTF8StringHighUse(ExecEnv* ee, const char* bytes, size_t length, ClassBlock* owner) {
    return addString<true>(ee, bytes, length, owner);
}

const char* clFindUTF8String(ExecEnv*, const char* bytes, size_t length) {
    Bucket bucket(bytes, length);
    if (UTF8CacheEntry* shared = bucket.findShared()) return shared->text;
    bucket.lock();
    UTF8CacheEntry* found = bucket.findAny();
    const char* text = found ? handOut(*found, nullptr) : nullptr;
    bucket.unlock();
    return text;
}

int clFindUTF8NameAndSig(ExecEnv* ee, const char* name, const char* signature, NameAndSignature* interned) {
    TRACE_CALL(clFindUTF8NameAndSig, name, signature);
    interned->name = clFindUTF8String(ee, name, std::strlen(name));
    interned->signature = clFindUTF8String(ee, signature, std::strlen(signature));
    return !interned->name || !interned->signature;
}

const char* clJavaString2UTF8Cached(ExecEnv* ee, Object* nameString, ClassBlock* owner) {
    TRACE_CALL(clJavaString2UTF8Cached, nameString, owner);
    char buffer[256];
    char* name = jvm.dc.dcJavaString2ClassName(ee, nameString, buffer, sizeof(buffer));
    if (!name) return nullptr;
    const char* interned = jvm.cl.clAddUTF8String(ee, name, std::strlen(name), owner);
    if (name != buffer) sysFree(name);
    return interned;
}

void clReleaseUTF8Strings(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clReleaseUTF8Strings, clazz);
    auto forEachText = [&](auto visit) {
        for (size_t index = 1; index < clazz->constantPoolCount; index++) {
            if (clazz->constantPool->tag(index) == ConstantTag::Utf8) visit(clazz->constantPool->entry(index).utf8);
        }
    };
    // A pool may hold a text twice, so nothing is freed until every entry has been looked up.
    forEachText([&](const char*& text) {
        if (!clReleaseUTF8String(text, clazz)) text = nullptr;
    });
    forEachText([&](const char* text) { clFree(ee, PoolKind::Temporary, const_cast<char*>(text)); });
}

bool clInitUTF8Cache(ExecEnv* ee) {
    TRACE_CALL(clInitUTF8Cache);
    if (jvm.mode == InstanceMode::Worker) {
        jvm.cl.names = clData.sharedArea->names;
        return true;
    }
    static constexpr struct {
        const char* WellKnownNames::*word;
        const char* text;
    } kNames[] = {
#define NAME_ROW(member, text) {&WellKnownNames::member, text},
        CL_WELL_KNOWN_NAMES(NAME_ROW)
#undef NAME_ROW
    };
    for (auto [word, text] : kNames) {
        jvm.cl.names.*word = clAddUTF8String(ee, text, std::strlen(text), nullptr);
        if (!(jvm.cl.names.*word)) return false;
    }
    clData.sharedArea->names = jvm.cl.names;
    return true;
}
