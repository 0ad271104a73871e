// The table of interned strings. Readers take no lock: entries are never unlinked, and a writer, who holds the "Intern
// String Table lock", stores an entry's string last. The collector empties the entries of dead strings for reuse.
#include "java_objects.h"

#include "heaps.h"
#include "shared_memory.h"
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
    const Object* array = loadRelaxed(string->value);
    const uint16_t* text = array->data<uint16_t>() + string->offset;
    uint32_t hash = 0;
    for (int32_t index = 0; index < string->count; index++) hash = hash * 37 + text[index];
    keepAlive(array);
    return hash;
}

bool stInternEquals(const JavaString* first, const JavaString* second) {
    if (first->count != second->count) return false;
    const Object* firstArray = loadRelaxed(first->value);
    const Object* secondArray = loadRelaxed(second->value);
    const bool equal = std::memcmp(firstArray->data<uint16_t>() + first->offset,
                                   secondArray->data<uint16_t>() + second->offset, first->count * sizeof(uint16_t))
                       == 0;
    keepAlive(firstArray);
    keepAlive(secondArray);
    return equal;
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
    Object* array = newArray(ee, ArrayType::Char, original->count);
    if (!array) return nullptr;
    const Object* source = loadRelaxed(original->value);
    std::memcpy(array->data(), source->data<uint16_t>() + original->offset, original->count * sizeof(uint16_t));
    keepAlive(source);

    JavaString* copy = JavaString::from(newObject(ee, jvm.cl.classes.string));
    if (!copy) return nullptr;
    storeReference(ee, copy, &copy->value, array);
    copy->count = original->count;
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
