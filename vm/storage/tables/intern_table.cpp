// The table of interned strings. Readers take no lock: entries are never unlinked, and a writer, who holds the "Intern
// String Table lock", stores an entry's string last. The collector empties the entries of dead strings for reuse.
#include <algorithm>

#include "java_objects.h"

#include "heaps/heaps.h"
#include "heaps/shared_memory.h"
#include "tables.h"

namespace st {

struct InternEntry {
    InternEntry* next;
    uint32_t hash;
    Object* string;  // null in a free entry
};

namespace {

// The functions that read a string's text hold on to its array, which keeps the text where it is.

uint32_t stInternHash(const JavaString* string) {
    uint32_t hash = 0;
    for (uint16_t character : StringChars(string)) hash = hash * 37 + character;
    return hash;
}

bool stInternEquals(const JavaString* first, const JavaString* second) {
    const StringChars firstChars(first), secondChars(second);
    return std::ranges::equal(firstChars, secondChars);
}

Object* findInterned(InternEntry* const& bucket, const JavaString* string, uint32_t hash) {
    for (const InternEntry* entry = loadAcquire(bucket); entry; entry = entry->next) {
        Object* interned = loadAcquire(entry->string);
        if (interned == string) return interned;
        if (interned && entry->hash == hash && stInternEquals(JavaString::from(interned), string)) return interned;
    }
    return nullptr;
}

JavaString* copyString(ExecEnv* ee, const JavaString* original, ArrayAllocator* newArray, ObjectAllocator* newObject) {
    const int32_t length = static_cast<int32_t>(StringChars(original).size());
    Object* array = newArray(ee, ArrayType::Char, length);
    if (!array) return nullptr;
    // The allocation may have moved the original's array, and its fields may have changed meanwhile.
    const StringChars chars(original);
    std::copy_n(chars.begin(), std::min<size_t>(chars.size(), length), array->data<uint16_t>());

    JavaString* copy = JavaString::from(newObject(ee, jvm.cl.classes.string));
    if (!copy) return nullptr;
    storeReference(ee, copy, &copy->value, array);
    copy->count = length;
    return copy;
}

// An interned string must be visible to every machine that shares the table, and must outlast a reset.
JavaString* lastingFormOf(ExecEnv* ee, JavaString* string) {
    if (isSharedMode() && isCollected(string)) {
        return copyString(ee, string, stAllocSystemArray<false>, stAllocSystemObject<false>);
    }
    if (sliceOf(string) == Slice::Transient)
        return copyString(ee, string, jvm.st.stAllocHeapArray, jvm.st.stAllocHeapObject);
    return string;
}

bool insert(ExecEnv* ee, InternEntry*& bucket, Object* string, uint32_t hash) {
    for (InternEntry* entry = bucket; entry; entry = entry->next) {
        if (entry->string) continue;
        entry->hash = hash;
        storeRelease(entry->string, string);
        return true;
    }
    auto* entry = static_cast<InternEntry*>(stSubpoolAlloc(ee, sizeof(InternEntry), subpoolHandle(kInternSubpool)));
    if (!entry) return false;
    *entry = {bucket, hash, string};
    storeRelease(bucket, entry);
    return true;
}

}  // namespace

void forEachInternedString(SlotVisitor visit) {
    for (InternEntry* bucket : stGlobal().internBuckets) {
        for (InternEntry* entry = bucket; entry; entry = entry->next) visit(&entry->string);
    }
}

void stCleanInternTable() {
    TRACE_CALL(stCleanInternTable);
    forEachInternedString(clearIfDead);
}

}  // namespace st

Object* stInternString(ExecEnv* ee, Object* string) {
    using namespace st;
    TRACE_CALL(stInternString, string);
    const uint32_t hash = stInternHash(JavaString::from(string));
    InternEntry*& bucket = stGlobal().internBuckets[hash % kInternBucketCount];
    if (Object* interned = findInterned(bucket, JavaString::from(string), hash)) return interned;

    JavaString* candidate = lastingFormOf(ee, JavaString::from(string));
    if (!candidate) return nullptr;
    GlobalLock lock(ee, GlobalLockId::InternTable);
    if (Object* interned = findInterned(bucket, candidate, hash)) return interned;
    const bool inserted = insert(ee, bucket, candidate, hash);
    TRACE(stStringInterned, candidate, inserted);
    return inserted ? candidate : nullptr;
}
