// A check of every structure that storage keeps: it walks the heaps chunk by chunk, follows each object's references,
// and compares the free lists, the class lists and the allocation bits with what it found. Each inconsistency is one
// line.
#include "collection/collector.h"

#include "allocation/allocation.h"
#include "collection/verbose.h"
#include "concurrent/concurrent.h"
#include "heaps/free_lists.h"
#include "heaps/heaps.h"
#include "heaps/shared_memory.h"
#include "mark/mark.h"
#include "reset/reusable.h"
#include "tables/tables.h"

namespace st {
namespace {

// Beyond this number an object's bad references are just counted, and one closing line gives the
// total, so that a wrecked object does not flood the output.
constexpr uint32_t kMostReportsPerObject = 10;
constexpr uint32_t kMostSpuriousBitReports = 9;

// Set at the start of each check. It decides where the lines go and which comparisons are fair at
// that moment.
CheckLevel checkLevel;
uint32_t errorCount;

// The allocation bits as the walk finds them; without words if the host has no memory for them.
BitVector shadowBits;

// Every line passes through here and counts as an error, whatever it says. The tallies of a sound
// heap use it too, so the verdict must be taken from `errorCount` before they are printed.
[[gnu::format(printf, 1, 2)]] void stReportCheckError(const char* format, ...) {
    char line[500];
    va_list arguments;
    va_start(arguments, format);
    formatLine(line, sizeof(line), format, arguments);
    va_end(arguments);
    // A check on request writes to the verbose stream. The checks around a collection go to the
    // trace, with "-" before it and "+" after it.
    if (checkLevel == CheckLevel::OnRequest) {
        printToVerboseStream("  GC(%u++): %s\n", collection.count, line);
    } else {
        TRACE(stStructureCheck, collection.count, checkLevel == CheckLevel::BeforeCollection ? "-" : "+", line);
    }
    errorCount++;
}

void* asAddress(uintptr_t word) { return pointerTo<void>(word); }

struct Tally {
    uint32_t chunks;
    uint32_t bytes;

    void add(uint32_t size) {
        chunks++;
        bytes += size;
    }
};

// Chunks are sorted by allocation bit and size: dark matter is what is unallocated and smaller
// than the heap's `minFreeChunk`. If `walkable` is false, the tallies stop at the corrupt chunk
// and must not be compared with anything.
struct HeapWalk {
    Tally allocated;
    Tally free;
    Tally darkMatter;
    bool walkable;
};

// The messages have two names for the main heap.
struct CheckedHeap {
    const Heap& heap;
    const char* walkName;
    const char* listName;
};

// ---- Objects ----

// During a reset, a transient object that was promoted has lost its allocation bit, and objects that the reset has not
// reached yet still refer to it.
bool isValidReference(const void* reference) {
    if (!reference) return true;
    if (!stIsValidObject(nullptr, reference)) return false;
    return isPermanent(reference) || isAllocated(reference)
           || (reset.active && sliceOf(reference) == Slice::Transient
               && stIsValidObject(nullptr, pointerTo<Object>(reinterpret_cast<const Object*>(reference)->mptr)));
}

void stCheckClassReference(ExecEnv*, Object** slot, void* clazz) {
    if (!isValidReference(*slot))
        stReportCheckError("Class block %p contains an invalid reference at %p to %p", clazz, slot, *slot);
}

// The offsets are stored plus one so that zero can end the list: an entry of 9 means the field at
// offset 8, and 1 means offset 0. A class without a list has a null pointer and passes at once.
void checkFields(Object* object, const uint16_t* offsets) {
    uint32_t invalid = 0;
    for (; offsets && *offsets != 0; offsets++) {
        Object*& field = object->fieldAt<Object*>(*offsets - 1);
        // The counter moves for invalid fields alone. With 12 of them, ten are reported one by one
        // and the closing line says 12; with exactly ten there is no closing line.
        if (isValidReference(field) || ++invalid > kMostReportsPerObject) continue;
        stReportCheckError("Normal Object %p contains an invalid reference at %p to %p", object, &field, field);
    }
    if (invalid > kMostReportsPerObject)
        stReportCheckError("Object %p contains a total of %i invalid references", object, invalid);
}

void checkInstance(ExecEnv* ee, Object* object) {
    // A method table is not itself a heap object, so a pointer that does pass as one is reported
    // just like null. The class is read from the table, which is why the check returns here.
    if (!object->methodTable || stIsValidObject(ee, object->methodTable)) {
        return stReportCheckError("Normal object %p contains invalid method table pointer %p", object,
                                  object->methodTable);
    }
    ClassBlock* clazz = object->methodTable->clazz;
    // The class block is tested before its contents are used, since the branches below read its
    // fields or compare its identity.
    if (!clazz || !isValidReference(clazz)) {
        stReportCheckError("Normal Object %p references an invalid class block %p", object, clazz);
    } else if (clazz == jvm.cl.classes.classClass) {
        // A class object is also a class block, with references that the ordinary offsets do not
        // describe. Its soundness is checked first, then the class loader's own scan hands each
        // reference to `stCheckClassReference`. A fault does not prevent the scan.
        if (const char* fault = clFindClassBlockFault(ClassBlock::from(object))) {
            stReportCheckError("Class block %p is unsound: %s", ClassBlock::from(object), fault);
        }
        jvm.cl.clScanClassForGC(ee, ClassBlock::from(object), stCheckClassReference, ignoreSlot, object, false);
    } else {
        checkFields(object, clazz->referenceOffsets);
    }
}

void checkReferenceArray(Object* array) {
    // During a reset, the array that lies at `marker.stackEnd` is excused from having a valid
    // element class.
    if (!isValidReference(array->elementClass()) && !(reset.active && array == marker.stackEnd)) {
        stReportCheckError("T_CLASS array object %p references an invalid class block %p", array,
                           array->elementClass());
    }
    uint32_t invalid = 0;
    // Runs from the last slot down, so the ten slots reported are the highest bad ones. An empty
    // array starts at -1 and is skipped.
    for (int32_t index = static_cast<int32_t>(array->length) - 1; index >= 0; index--) {
        Object* element = array->references()[index];
        if (isValidReference(element) || ++invalid > kMostReportsPerObject) continue;
        stReportCheckError("T_CLASS array object %p contains an invalid reference in slot %i to %p", array, index,
                           element);
    }
    if (invalid > kMostReportsPerObject) {
        stReportCheckError("T_CLASS array Object %p contains a total of %i invalid references", array, invalid);
    }
}

// Arrays of primitives match neither test, as they hold no references to follow.
void stCheckObject(ExecEnv* ee, Object* object) {
    if (object->arrayType() == ArrayType::None) checkInstance(ee, object);
    if (object->isReferenceArray()) checkReferenceArray(object);
}

// ---- Heaps ----

void reportInvalidChunk(const ObjectHeader* header, const char* heapName) {
    stReportCheckError("Invalid object found at %p walking %s heap[olink=%p,mptr=%p,locknflags=%p]", header, heapName,
                       asAddress(header->olink), asAddress(header->mptr), asAddress(header->locknflags));
}

void traceWalkOutcome(const char* heapName, bool walkable) {
    TRACE(stCheckOutcome, heapName, walkable ? "walkable" : "corrupt - no longer walkable");
}

// Steps through the heap from chunk to chunk, by size alone, so each size must be proved before it
// is used. On the way it builds the shadow bits and the tallies that the later checks compare with
// the allocation bits and the free lists.
HeapWalk stWalkCheckHeap(ExecEnv* ee, const CheckedHeap& checked) {
    const Heap& heap = checked.heap;
    HeapWalk walk{.walkable = true};
    const ObjectHeader* previous = nullptr;
    for (uintptr_t chunk = heap.base; chunk < heap.limit; chunk += previous->chunkSize()) {
        ObjectHeader* header = headerAt(chunk);
        const uint32_t size = header->chunkSize();
        // A size of zero would keep the walk on the same chunk for ever, and one beyond the
        // remaining space would carry it past the limit. Nothing after such a chunk can be
        // located, so the walk ends.
        if (size == 0 || size > heap.limit - chunk) {
            reportInvalidChunk(header, checked.walkName);
            // The chunk before is shown too, since its size led the walk here.
            if (previous) {
                stReportCheckError("... Previous object in heap at %p [olink= %p, mptr=%p, locknflags=%p]", previous,
                                   asAddress(previous->olink), asAddress(previous->mptr),
                                   asAddress(previous->locknflags));
            }
            walk.walkable = false;
            break;
        }
        if (isAllocated(header)) {
            stCheckObject(ee, header->object());
            // The shadow gets a bit just where a real chunk begins and is allocated. An allocation
            // bit anywhere else therefore has no counterpart in it.
            if (shadowBits.words) setBit(shadowBits, chunk);
            walk.allocated.add(size);
        } else {
            (size >= heap.minFreeChunk ? walk.free : walk.darkMatter).add(size);
        }
        previous = header;
    }
    traceWalkOutcome(checked.walkName, walk.walkable);
    return walk;
}

// Segments have no free chunks, so every chunk up to `top` is checked as an object without asking
// for an allocation bit. Any of the collector's pin bits in `olink` counts as corruption here.
bool walkCheckSegment(ExecEnv* ee, uintptr_t chunk, uintptr_t top, const char* heapName) {
    constexpr uint32_t kCollectorBits = ObjectHeader::kMultiPinned | ObjectHeader::kUnmovable | ObjectHeader::kPinned;
    for (; chunk < top; chunk += headerAt(chunk)->chunkSize()) {
        ObjectHeader* header = headerAt(chunk);
        if (header->chunkSize() == 0 || (header->olink & kCollectorBits) != 0 || header->chunkSize() > top - chunk) {
            reportInvalidChunk(header, heapName);
            return false;
        }
        stCheckObject(ee, header->object());
    }
    return true;
}

// The newest segment is filled up to the heap's allocation pointer; its own `top` gets the fill
// level when the next segment is added. The walk goes from newest to oldest and gives up at the
// first corrupt segment.
void stWalkCheckSegmentedHeap(ExecEnv* ee, const SegmentedHeap& heap, const char* heapName) {
    bool walkable = true;
    for (const HeapSegment* segment = heap.newest; segment && walkable; segment = segment->older) {
        walkable = walkCheckSegment(ee, segment->firstChunk,
                                    segment == heap.newest ? heap.allocationPointer : segment->top, heapName);
    }
    traceWalkOutcome(heapName, walkable);
}

// ---- Allocation bits ----

void stAllocShadowAllocBits() {
    size_t obtained = 0;
    const uint32_t bytes = chunkBitBytesFor(space.reservedBytes());
    void* block = sysMapMem(bytes, &obtained);
    if (!block) return;
    if (sysCommitMem(block, bytes, &obtained)) {
        shadowBits.words = static_cast<uint32_t*>(block);
    } else {
        sysUnmapMem(block, bytes, &obtained);
    }
}

// Needs a walk that reached the end of the heap, since objects beyond a corrupt chunk would have
// no shadow bit and look spurious.
void stCheckSpuriousAllocBits(const CheckedHeap& checked) {
    uint32_t spurious = 0;
    for (uint32_t index = bitWordIndex(checked.heap.base); index < bitWordIndex(checked.heap.limit); index++) {
        // The exclusive or leaves the bits that differ, and each round clears the lowest. With
        // 1011 set and 1001 in the shadow, 0010 remains, and its index 1 gives the chunk's
        // address.
        for (uint32_t bits = allocBits.words[index] ^ shadowBits.words[index]; bits != 0; bits &= bits - 1) {
            if (++spurious > kMostSpuriousBitReports) continue;
            stReportCheckError("Alloc bit for %s heap address %p but no valid object at this address", checked.walkName,
                               asAddress(chunkOfBit(index, __builtin_ctz(bits))));
        }
    }
    // The total follows even a single spurious bit, and with 12 of them it comes after nine
    // separate lines.
    if (spurious != 0) stReportCheckError("A total of %i spurious ALLOC bits set", spurious);
    TRACE(stCheckOutcome, checked.walkName,
          spurious == 0 ? "No spurious alloc bits found" : "Spurious alloc bits found");
}

uint32_t stCountAllocBits(const Heap& heap) {
    uint32_t count = 0;
    for (uint32_t index = bitWordIndex(heap.base); index < bitWordIndex(heap.limit); index++) {
        count += __builtin_popcount(allocBits.words[index]);
    }
    return count;
}

// Without the shadow a difference can be noticed but not located: 101 bits against 100 objects
// gives one line with both counts.
void checkAllocBitCount(const CheckedHeap& checked, uint32_t objectCount) {
    const uint32_t bitCount = stCountAllocBits(checked.heap);
    if (bitCount == objectCount) return;
    stReportCheckError(
        "No shadow alloc bits. %i alloc bits set for %s heap but only %i live objects found walking heap", bitCount,
        checked.listName, objectCount);
}

HeapWalk checkHeapAndBits(ExecEnv* ee, const CheckedHeap& checked) {
    // Just this heap's part is cleared, and it must be done before the walk, or bits from an
    // earlier check would pass for objects found now.
    if (shadowBits.words)
        std::memset(&bitWord(shadowBits, checked.heap.base), 0, chunkBitBytesFor(checked.heap.totalBytes));
    const HeapWalk walk = stWalkCheckHeap(ee, checked);
    // After a broken walk both the shadow and the object count are incomplete, so neither
    // comparison is made.
    if (walk.walkable)
        shadowBits.words ? stCheckSpuriousAllocBits(checked) : checkAllocBitCount(checked, walk.allocated.chunks);
    return walk;
}

// ---- Lists ----

bool canTrustElement(const char* name, const Heap& heap, const FreeChunk* chunk, const FreeChunk* previous) {
    // The tests run from the address to the contents, so that the size is read after the place has
    // been accepted. An element exactly at the limit passes this one and fails the size test, as
    // it has no room left.
    if (chunk->start() < heap.base || chunk->start() > heap.limit) {
        stReportCheckError("%s free list element at %p outside heap (heapbase=%p, heaplimit=%p)", name, chunk,
                           asAddress(heap.base), asAddress(heap.limit));
    } else if ((chunk->start() - heap.base) % kObjectAlignment != 0) {
        stReportCheckError("%s free list element at %p incorrectly aligned", name, chunk);
    } else if (chunk->size == 0 || chunk->size > heap.limit - chunk->start()) {
        // A free chunk must end within the heap: one of 64 bytes that starts 48 bytes before the
        // limit is refused.
        stReportCheckError("%s free list element at %p contains invalid free length of %i (heaplimit= %p)", name, chunk,
                           chunk->size, asAddress(heap.limit));
    } else if (!storage.resettable && chunk->start() <= addressOf(previous)) {
        // The order is required just when storage is not resettable. The first element is compared
        // with a null predecessor, so any address will do. Strictly rising addresses also mean
        // that such a list cannot loop.
        stReportCheckError("%s free list chunk at %p not in address order (prev= %p)", name, chunk, previous);
    } else {
        return true;
    }
    return false;
}

// Clears `valid` if the list cannot be followed to its end.
Tally stCheckFreeList(const char* name, const FreeList& list, const Heap& heap, bool& valid) {
    Tally tally{};
    const FreeChunk* previous = nullptr;
    const FreeChunk* chunk = list.head;
    // Stops at the end of the list or at the first element that cannot be trusted, whose `next` is
    // then not followed. A `chunk` left over after the loop thus means a corrupt list.
    for (; chunk && canTrustElement(name, heap, chunk, previous); previous = chunk, chunk = chunk->next) {
        // An allocated element is an error but does not break the list. It is left out of the
        // tally and the walk goes on, so `valid` stays set.
        if (isAllocated(chunk)) {
            stReportCheckError("%s free list element at %p has alloc bit ON", name, chunk);
        } else {
            tally.add(chunk->size);
        }
    }
    if (chunk) valid = false;
    // The tail is compared after a collection alone, and just for a list that was followed to its
    // end and is not empty.
    if (!chunk && previous && checkLevel == CheckLevel::AfterCollection && list.tail != previous) {
        stReportCheckError("%s free list tail is %p but last element on free list is %p", name, list.tail, previous);
    }
    TRACE(stCheckOutcome, name, chunk ? "corrupted" : "valid");
    return tally;
}

void checkClassesLieIn(ExecEnv* ee, ClassBlock* clazz, Slice region, const char* heapName) {
    while (clazz && regionOf(clazz) == region) clazz = classLinkOf(ee, clazz);
    // The loop stops at the first class outside the region, so at most one is reported for each
    // list and its link is not used.
    if (clazz) stReportCheckError("Class block %p not in %s heap", clazz, heapName);
}

void stCheckClassLists(ExecEnv* ee) {
    // Earlier checks may already have counted errors, so the outcome for the class lists is judged
    // by the difference.
    const uint32_t errorsBefore = errorCount;
    checkClassesLieIn(ee, stGetSystemClassList(), Slice::System, "SYSTEM");
    checkClassesLieIn(ee, stGetACSClassList(), Slice::Acs, "ACS");

    ClassBlock* clazz = stGetHeapClassList();
    // Null lies in neither heap and ends the loop like a stray class does; the test after the loop
    // tells the two apart.
    for (; mainHeap.contains(clazz) || transientHeap.contains(clazz); clazz = classLinkOf(ee, clazz)) {
        if (!isAllocated(clazz)) stReportCheckError("Alloc bit for class block %p(%s) is not ON", clazz, clazz->name);
    }
    if (clazz) stReportCheckError("Class block %p not in %s", clazz, storage.resettable ? "MW or TH" : "MW heap");
    TRACE(stCheckOutcome, "class lists", errorCount == errorsBefore ? "All class lists OK" : "Errors found");
}

// ---- Totals ----

// Between collections the walk also finds the threads' caches, which are on no list.
bool listsMustMatchWalk() { return checkLevel == CheckLevel::AfterCollection && !reset.tracingTransientRefs; }

// Creating one of these performs the checks: the initializers run in the order of declaration, and
// each may report errors. `valid` has to stay first, because the three list checks take it by
// reference and clear it on failure.
struct MainHeapLists {
    bool valid = true;
    Tally ordinary = stCheckFreeList("MH", mainHeap.freeList, mainHeap, valid);
    Tally deferred = stCheckFreeList("MH(deferred)", loa.freeList, mainHeap, valid);
    Tally pinned = stCheckFreeList("MH(pinned)", stPinnedReserve.chunks, mainHeap, valid);
};

// The walk cannot tell which list a free chunk belongs to, so the three lists are added up first.
// If they hold 3, 1 and 0 chunks and the walk found 5, the line says 5 against 4. Dark matter is
// on no list and takes no part.
void compareWithWalk(const MainHeapLists& lists, const HeapWalk& walk) {
    if (!listsMustMatchWalk() || !lists.valid || !walk.walkable) return;
    const uint32_t bytes = lists.ordinary.bytes + lists.deferred.bytes + lists.pinned.bytes;
    const uint32_t chunks = lists.ordinary.chunks + lists.deferred.chunks + lists.pinned.chunks;
    if (bytes != walk.free.bytes) {
        stReportCheckError(
            "%i free bytes found walking the MH heap whereas a total %i bytes found on free lists "
            "(free, pinned and deferred)",
            walk.free.bytes, bytes);
    }
    if (chunks != walk.free.chunks) {
        stReportCheckError(
            "%i free chunks found walking the MH heap whereas a total %i chunks found on free lists"
            "(free, pinned and deferred)",
            walk.free.chunks, chunks);
    }
}

// The collections of a reset do not sweep the transient heap, so its list leaves out what they found dead.
Tally checkTransientList(const HeapWalk& walk) {
    bool valid = true;
    const Tally listed = stCheckFreeList("TH", transientHeap.freeList, transientHeap, valid);
    // The tally is returned even if it cannot be compared, because the closing report prints it.
    if (!listsMustMatchWalk() || reset.active || !valid || !walk.walkable) return listed;
    if (listed.bytes != walk.free.bytes) {
        stReportCheckError("%i free bytes found walking the TH heap whereas a total %i bytes found on freelist",
                           walk.free.bytes, listed.bytes);
    }
    if (listed.chunks != walk.free.chunks) {
        stReportCheckError("%i free chunks found walking the TH heap whereas a total %i chunks found on freelist",
                           walk.free.chunks, listed.chunks);
    }
    return listed;
}

void reportTally(const char* heapName, const char* what, const Tally& tally) {
    stReportCheckError("%s heap- %s chunks=%i %s bytes=%i", heapName, what, tally.chunks, what, tally.bytes);
}

void reportMainHeap(const HeapWalk& walk, const MainHeapLists& lists) {
    reportTally("MH", "allocated", walk.allocated);
    reportTally("MH", "free", lists.ordinary);
    // The pinned and deferred lists are mentioned when they hold something; the other tallies are
    // printed even at zero.
    if (lists.pinned.chunks != 0) reportTally("MH", "free pinned", lists.pinned);
    if (lists.deferred.chunks != 0) reportTally("MH", "deferred", lists.deferred);
    reportTally("MH", "DM", walk.darkMatter);
}

void reportTransientHeap(const HeapWalk& walk, const Tally& listed) {
    reportTally("TH", "allocated", walk.allocated);
    reportTally("TH", "free", listed);
    reportTally("TH", "DM", walk.darkMatter);
}

void checkThreads() {
    forEachThread([](ExecEnv* thread) {
        if (const char* fault = eeFindFault(thread)) stReportCheckError("Thread %p is unsound: %s", thread, fault);
    });
}

// Both of a thread's caches: the objects carved from either have no allocation bits until then.
bool flushAllCaches() {
    bool sound = true;
    forEachThread([&](ExecEnv* thread) {
        // After the first failure the remaining threads are passed over without a flush, since the
        // verification will be abandoned anyway. The transient cache is touched only if there is a
        // transient heap.
        sound = sound && stFlushThreadAllocCacheChecked(thread)
                && (!hasTransientHeap() || flushTransientCacheChecked(thread));
    });
    return sound;
}

}  // namespace

// Expects a stopped world and flushed caches, which `verifyHeap` arranges. The heaps are walked
// first, because the list checks compare their tallies with those of the walks. Returns true if no
// error was counted.
bool stCheckStructures(ExecEnv* ee, CheckLevel level) {
    checkLevel = level;
    errorCount = 0;
    if (!shadowBits.words) stAllocShadowAllocBits();

    const HeapWalk mainWalk = checkHeapAndBits(ee, {mainHeap, "MW", "MH"});
    // The empty result has `walkable` false and zero tallies, and it is not used unless storage is
    // resettable.
    const HeapWalk transientWalk = storage.resettable ? checkHeapAndBits(ee, {transientHeap, "TH", "TH"}) : HeapWalk{};
    stWalkCheckSegmentedHeap(ee, stGlobal().systemHeap, "SYSTEM");
    if (storage.resettable) stWalkCheckSegmentedHeap(ee, stGlobal().acsHeap, "ACS");
    const MainHeapLists mainLists;
    compareWithWalk(mainLists, mainWalk);
    const Tally transientList = storage.resettable ? checkTransientList(transientWalk) : Tally{};
    stCheckClassLists(ee);
    checkThreads();
    if (const char* fault = conFindFault()) stReportCheckError("The concurrent marker is unsound: %s", fault);

    // Fixed before the tallies below, each of which raises `errorCount`. They are printed for a
    // sound heap alone, so a faulty one shows just its errors.
    const bool sound = errorCount == 0;
    if (sound) reportMainHeap(mainWalk, mainLists);
    if (sound && storage.resettable) reportTransientHeap(transientWalk, transientList);
    TRACE(stCheckOutcome, "storage", sound ? "All ST structures OK" : "Errors found");
    return sound;
}

}  // namespace st

// Returns 1 if the heap is sound. Zero stands both for errors found and for a verification that
// was abandoned, and the printed line tells which.
int verifyHeap(ExecEnv* ee) {
    using namespace st;
    if (jvm.xm.xmAllThreadsSuspended(ee)) {
        jvm.xm.xmPanic(ee, kPanicFatal, "JVMST086: verifyHeap() not supported in single thread mode\n");
    }
    HeapLock heapLock(ee);
    WorldLock worldLock(ee);
    // If some thread cannot be stopped, the heap may still change under a walk, so nothing is
    // checked. This path leaves without `xmResumeAll`.
    if (!stopTheWorld(ee)) {
        stVerboseGCPrintf("\n  GC(%u++): Heap verification abandoned as unable to suspend all threads\n",
                          collection.count);
        writeHeldBackLines();
        return 0;
    }
    const bool flushed = flushAllCaches();
    // Objects in an unflushed cache have no allocation bits yet, and references to them would be
    // reported as invalid. The check is therefore skipped if the flush failed, which also leaves
    // `sound` false.
    const bool sound = flushed && stCheckStructures(ee, CheckLevel::OnRequest);
    // The threads run again before the verdict is written; the results needed for it are already
    // in local variables.
    jvm.xm.xmResumeAll(ee);

    const char* verdict = !flushed ? "abandoned as unable to process all TLH's"
                          : sound  ? "has found no errors"
                                   : "found the following errors:";
    printToVerboseStream("\n  GC(%u++): Heap verification %s\n", collection.count, verdict);
    writeHeldBackLines();
    TRACE(stCheckOutcome, "verifyHeap", sound ? "successful" : "failed");
    return sound;
}
