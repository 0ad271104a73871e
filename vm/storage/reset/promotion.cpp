// Promotion at a reset. Whatever survives the reset and still reaches a transient object must reach a copy of it in the
// main heap instead. Promotion is the marker with promotion switched on: its slot hook copies every transient object
// that it meets and leaves the copy's reference behind in the original's first word, with the original's allocation
// bit cleared and its flags marked as moved out (reusable.h), so that later slots follow it. The search before it
// looks only at the statics of the system classes, the reference words of the classes and the cards that the write
// barrier dirtied.
#include "classes/class_model.h"
#include "core/print.h"

#include "allocation/allocation.h"
#include "collection/collector.h"
#include "collection/verbose.h"
#include "compaction/compaction.h"
#include "concurrent/concurrent.h"
#include "dumps/dumps.h"
#include "heaps/heaps.h"
#include "mark/mark.h"
#include "reusable.h"
#include "tables/tables.h"

namespace st {
namespace {

bool findMode;     // the search runs, and stops at the first find
bool foundInWord;  // set by the search's callback

// ---- Excluded statics ----

// The list names fields separated by ';'. Only whole names count.
bool listsName(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* entry = list;; entry++) {
        const char* end = std::strchr(entry, ';');
        const size_t entryLength = end ? static_cast<size_t>(end - entry) : std::strlen(entry);
        if (entryLength == length && std::strncmp(entry, name, length) == 0) return true;
        if (!end) return false;
        entry = end;
    }
}

void reportFetchFailure(ExecEnv* ee, const char* format, const char* first, const char* second = nullptr) {
    char text[512];
    jio_snprintf(text, sizeof(text), format, first, second);
    jvm.xm.xmSetUnresettable(ee, kExcludedFieldsFailed, text);
}

// A class that declares kyxJVMGetExcludedFields is asked once which of its statics promotion must not follow; again
// at the next reset if the method threw.
void stFetchExcludedFields(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(stFetchExcludedFields, clazz->name);
    const WellKnownNames& names = jvm.cl.names;
    if (!jvm.cl.clFindStaticMethod(ee, clazz, names.getExcludedFields, names.returnsString)) {
        clazz->hasExcludedFields = 0;
        return reportFetchFailure(ee, "Method not found kyxJVMGetExcludedFields in class %s", clazz->name);
    }
    const bool wasPending = ee->exceptionPending;
    auto* list = pointerTo<Object>(jvm.xe.xeRunStaticMethod(ee, clazz, names.getExcludedFields, names.returnsString));
    if (ee->exceptionPending && !wasPending) {
        Object* exception = ee->pendingException;
        ee->exceptionPending = 0;
        ee->pendingException = nullptr;
        return reportFetchFailure(ee, "Exception %s returned from kyxJVMGetExcludedFields in class %s",
                                  exception ? exception->methodTable->clazz->name : "?", clazz->name);
    }
    clazz->hasExcludedFields = 0;
    if (!list)
        return reportFetchFailure(ee, "String not returned from kyxJVMGetExcludedFields in class %s", clazz->name);
    char* text = jvm.dc.dcJavaString2UTF(ee, list, nullptr, 0);
    if (!text) return;
    for (FieldBlock& field : clazz->declaredFields()) {
        if (field.isStatic() && listsName(text, field.name)) field.internalFlags |= FieldBlock::kExcludedFromPromotion;
    }
    sysFree(text);
}

// Calls `visit(Object**)` for the static reference fields of a system class that promotion follows.
template <typename Visitor>
void forEachFollowedStatic(ExecEnv* ee, ClassBlock* clazz, Visitor visit) {
    if (clazz->heapKind != LoaderShadowKind::System || clazz->fieldCount == 0 || !hasContext(ee, clazz)) return;
    if (clazz->hasExcludedFields == 1) stFetchExcludedFields(ee, clazz);
    for (FieldBlock& field : clazz->declaredFields()) {
        if (!field.isStatic() || !field.isReference() || (field.internalFlags & FieldBlock::kExcludedFromPromotion))
            continue;
        visit(staticAddress<Object*>(ee, &field));
    }
}

// ---- The pass ----

void promotionPass(ExecEnv* ee) {
    const uint32_t helpers = std::exchange(gcHelperCount, 0);
    reset.promoting = true;
    reset.promotionFailed = false;
    startParallelMark(ee);
    MarkStack& stack = rootStack();
    forEachClass(ee, stGetSystemClassList(), [&](ClassBlock* clazz) {
        forEachFollowedStatic(ee, clazz, [&](Object** slot) { markSlotTH(ee, slot, &stack); });
    });
    forEachClass(ee, stGetACSClassList(),
                 [&](ClassBlock* clazz) { jvm.cl.clScanClassRefWords(ee, clazz, markSlotTHAlways, &stack); });
    // Reference objects are traced like any other, since nothing decides their fate here.
    markToCompletion(ee, Discovery::Off);
    endParallelMark();
    reset.promoting = false;
    gcHelperCount = helpers;
}

// ---- The search ----

void noteTransientWord(ExecEnv*, Object** slot, void*) {
    if (isTransient(*slot)) foundInWord = true;
}

bool staticsReferToTransientHeap(ExecEnv* ee, ClassBlock* clazz) {
    bool found = false;
    forEachFollowedStatic(ee, clazz, [&](Object** slot) { found = found || isTransient(*slot); });
    return found;
}

bool classWordsReferToTransientHeap(ExecEnv* ee, ClassBlock* clazz) {
    foundInWord = false;
    jvm.cl.clScanClassRefWords(ee, clazz, noteTransientWord, nullptr);
    return foundInWord;
}

bool sharedClassesReferToTransientHeap(ExecEnv* ee) {
    return findSharedClassStoredInto(ee, [&](ClassBlock* clazz) {
        return (clazz->heapKind == LoaderShadowKind::Application && classWordsReferToTransientHeap(ee, clazz))
               || staticsReferToTransientHeap(ee, clazz);
    });
}

// What a main-heap slot into the transient heap should read now: the copy of a moved object, or null for a chunk that
// a collection has freed since, to which only a dead object still refers. The reset gives the objects carved from a
// cache their bits only when asked.
Object* currentTransientReference(Object* value) {
    if (hasMoved(value)) return followPromotion(value);
    if (!isAllocated(value)) completeTransientCaches(addressOf(value));
    return isAllocated(value) ? value : nullptr;
}

// Fixes the fields of a main-heap object that refer to moved objects; answers whether one still refers into the
// transient heap. A class object's words are seen to elsewhere, and a finalizer's referent by the reset.
bool keepsTransientReference(Object* object) {
    bool remains = false;
    auto fix = [&](Object** slot, bool exempt) {
        if (!isTransient(*slot)) return;
        *slot = currentTransientReference(*slot);
        remains = remains || (!exempt && isTransient(*slot));
    };
    if (object->isArray()) {
        if (!object->isReferenceArray()) return false;
        for (int32_t index = object->length - 1; index >= 0; index--) fix(&object->references()[index], false);
        return remains;
    }
    const ClassBlock* clazz = object->methodTable->clazz;
    if (clazz == jvm.cl.classes.classClass || !clazz->referenceOffsets) return false;
    const bool exempt = clazz->hasFlag(ClassBlock::kFinalReference);
    for (const uint16_t* offsets = clazz->referenceOffsets; *offsets != 0; offsets++) {
        fix(&object->fieldAt<Object*>(*offsets - 1), exempt);
    }
    return remains;
}

// The collector takes every word of this thread's stack for a possible reference. Before the reset traces, the words
// below the caller's frame are cleared: the search and the promotion left there the objects that they looked at, and a
// dead main-heap object among them whose fields refer into the transient heap would fail the reset.
[[gnu::noinline]] void forgetStaleWords() {
    char words[16 * kKilobyte];
    std::memset(words, 0, sizeof(words));
    asm volatile("" : : "r"(words) : "memory");
}

void cleanMainHeapCards(uintptr_t lastReference) { cleanCards(mainHeap.base + sizeof(uint32_t), lastReference); }

// Objects are found in a card by the card of their reference, which the write barrier dirties. Answers whether one
// keeps a reference into the transient heap, stopping at the first in the search.
[[gnu::noinline]] bool dirtyCardsReferToTransientHeap(uintptr_t scanLimit) {
    const CardTableView cards = cardTableView();
    constexpr uint32_t kReferenceOffset = offsetof(ObjectHeader, mptr);
    bool remains = false;
    for (uintptr_t card = mainHeap.base + kReferenceOffset; card < scanLimit; card += kCardSize) {
        if (*cards.cardOf(card) == kCardClean) continue;
        forEachAllocatedChunk(
            card - kReferenceOffset, smallerOf(card + kCardSize - kReferenceOffset, scanLimit),
            [&](ObjectHeader* header) { remains = keepsTransientReference(header->object()) || remains; });
        if (remains && findMode) return true;
    }
    return remains;
}

}  // namespace

// ---- The slot hook ----

void visitTransientSlot(ExecEnv* ee, Object** slot) {
    Object* value = *slot;
    if (hasMoved(value)) {
        *slot = followPromotion(value);
    } else if (reset.promoting) {
        *slot = stPromoteObject(ee, slot, value);
    } else if (reset.tracingTransientRefs && mainHeap.contains(slot)) {
        reportUnresettable(ee, kMainHeapRefersToTransient, value, slot, true);
    }
}

void reportUnresettable(ExecEnv* ee, uint32_t reason, Object* object, const void* from, bool foundByTrace) {
    char text[300];
    stDescribeObject(text, sizeof(text), object, from, nullptr, nullptr, nullptr);
    if (foundByTrace) jvm.dg.dgPostEvent(ee, "ResetTraceEvent", 1, text, 0);
    jvm.xm.xmSetUnresettable(ee, reason, text);
}

Object* stPromoteObject(ExecEnv* ee, Object** from, Object* object) {
    ObjectHeader* header = object->header();
    header->olink &= ~ObjectHeader::kUnmovable;
    uint32_t refusal = 0;
    if (header->isPinned()) {
        refusal = kPinnedObjectReached;
    } else if (!object->isArray() && object->methodTable->clazz == jvm.cl.classes.classClass) {
        refusal = kClassObjectReached;
    } else if (!object->isArray() && object->methodTable->clazz->heapKind == LoaderShadowKind::Application) {
        refusal = kApplicationObjectReached;
    }
    if (refusal != 0) {
        reportUnresettable(ee, refusal, object, from);
        return object;
    }

    const uint32_t size = header->chunkSize();
    const uint32_t copySize = stSizeAfterMove(header);
    Object* copy = stAllocateInArea(ee, object->mptr, copySize - sizeof(ObjectHeader), ArrayType::None);
    if (!copy) {
        reset.promotionFailed = true;
        return object;
    }
    ObjectHeader* to = copy->header();
    std::memcpy(to, header, size);
    object->mptr = addressOf(copy);
    header->locknflags = kMovedOutFlags;
    reset.movedOut = true;
    clearBit(allocBits, chunkOf(object));
    setBit(allocBits, chunkOf(copy));
    to->olink += copySize - size;
    if ((to->olink & ObjectHeader::kHashed) != 0) {
        to->olink &= ~ObjectHeader::kHashed;
        to->locknflags |= ObjectHeader::kHashSavedFlag;
        savedHashBase(to) = hashBaseOf(object);
    }
    TRACE(stObjectPromoted, object, copy, size);
    char text[160];
    jio_snprintf(text, sizeof(text),
                 "0x%p in transient heap (length 0x%p) promoted to 0x%p - originally referenced from 0x%p", object,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(size)), copy, from);
    jvm.dg.dgPostEvent(ee, "ResetTraceEvent", 3, text, 0);
    return copy;
}

bool stPromoteTransientReferences(ExecEnv* ee) {
    TRACE_CALL(stPromoteTransientReferences);
    promotionPass(ee);
    if (jvm.xm.xmIsUnresettable(ee)) return false;
    if (reset.promotionFailed) {
        gc0(ee, 1, false, HeapKind::Main);
        stClearMarkBits(ee);
        promotionPass(ee);
        if (jvm.xm.xmIsUnresettable(ee)) return false;
        if (reset.promotionFailed) {
            jvm.xm.xmSetUnresettable(ee, kNoRoomToPromote, "Insufficient middleware heap space");
            return false;
        }
    }
    jvm.lk.lkForEachMonitor(
        ee, [](sys_mon_t*, Object** slot, int32_t, void*) { *slot = followPromotion(*slot); }, nullptr);
    jvm.cl.clEnumerateLoaderCache(
        ee, [](ExecEnv*, Object** slot, void*) { *slot = followPromotion(*slot); }, nullptr);
    return true;
}

bool stFindTransientReferences(ExecEnv* ee) {
    TRACE_CALL(stFindTransientReferences);
    findMode = true;
    bool found = false;
    if (!isSharedMode()) {
        for (ClassBlock* clazz = stGetSystemClassList(); clazz && !found; clazz = classLinkOf(ee, clazz)) {
            found = staticsReferToTransientHeap(ee, clazz);
        }
        for (ClassBlock* clazz = stGetACSClassList(); clazz && !found; clazz = classLinkOf(ee, clazz)) {
            found = classWordsReferToTransientHeap(ee, clazz);
        }
    } else {
        found = sharedClassesReferToTransientHeap(ee);
    }
    if (!found) found = !stScanCardsForTransientRefs(ee);
    findMode = false;
    return found;
}

bool stScanCardsForTransientRefs(ExecEnv* ee) {
    const FreeChunk* top = stLastFreeChunkAtTop();
    const uintptr_t scanLimit = top ? top->start() : mainHeap.limit;
    // The trace runs once the frame of the scan, which held the objects that it looked at, is gone.
    if (!dirtyCardsReferToTransientHeap(scanLimit)) {
        cleanMainHeapCards((reset.collectedSinceReset ? mainHeap.limit : scanLimit) - sizeof(uint32_t));
        return true;
    }
    if (findMode) return false;
    traceTransientHeapRefs(ee);
    cleanMainHeapCards(mainHeap.limit - sizeof(uint32_t));
    return false;
}

bool traceTransientHeapRefs(ExecEnv* ee) {
    TRACE_CALL(traceTransientHeapRefs);
    forgetStaleWords();
    collection.count++;
    reset.tracingTransientRefs = true;
    stVerboseGCPrintf("  <GC(%u): Tracing references to the Transient Heap:\n", collection.count);
    gc0(ee, 0, false, HeapKind::None);
    const bool found = jvm.xm.xmIsUnresettable(ee) != 0;
    stVerboseGCPrintf(found ? "  <GC(%u): References to the Transient Heap found.\n"
                            : "  <GC(%u): No references to the Transient Heap found.\n",
                      collection.count);
    reset.tracingTransientRefs = false;
    return !found;
}

}  // namespace st
