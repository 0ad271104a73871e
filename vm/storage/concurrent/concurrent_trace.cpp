// Tracing while the program runs.
//
// An object is marked by the tracer whose atomic operation sets its bit, and that tracer queues it; every object that
// is marked is scanned later, either from a packet, or through its card when no packet had room. A tracer that is asked
// to stop puts back what it holds: a half-scanned instance goes back into a packet, a half-scanned array stays behind
// as a range entry, {index * 2 + 1, 0, array} from the bottom up, whose odd first word no reference can have.
//
// The program stores into objects meanwhile. A store into an object that was scanned dirties its card, so the object is
// scanned again by card cleaning or by the final collection. An object that lies in an allocation cache that its owner
// has not closed is not scanned: it is set aside until it has its allocation bit.
#include "concurrent_trace.h"

#include "classes/class_model.h"
#include "java_objects.h"

#include "collection/verbose.h"
#include "compaction/compaction.h"
#include "mark/mark.h"
#include "tables/tables.h"

namespace st {
namespace {

constexpr int32_t kLargestSlice = 252;  // elements of an array that one turn of the full tracer scans
constexpr int32_t kRangeWords = 3;
constexpr uint32_t kLargeObject = 512;

[[gnu::cold]] void describePushed(Object* object) {
    if (object == marker.stackEnd) return;
    char description[100];
    TRACE(stObjectMarked, object, obj2cstr(object, description, sizeof(description)));
}

bool isUnclosed(const Object* object) { return sliceOf(object) == Slice::Main && !isAllocated(object); }

uint8_t& cardByte(uintptr_t address) { return *cardTableView().cardOf(address); }
void dirtyCard(const void* object) { storeRelaxed(cardByte(addressOf(object)), kCardDirty); }

// Counts for the thread that set the bit.
bool setMarkCounted(ExecEnv* ee, Object* object, bool counts) {
    const uintptr_t chunk = chunkOf(object);
    if (conSetMarkBits(&bitWord(markBits, chunk), bitMask(chunk))) return false;
    if (counts && collection.measuresLiveBytes && mainHeap.contains(object)) {
        ee->markedBytes += object->header()->chunkSize();
    }
    return true;
}

bool isPlausible(const Object* object) { return addressOf(object) % kObjectAlignment == 0 && isCollected(object); }

// For a reference object of a class that has the flag: whether it is set aside, with its referent left unmarked.
template <bool Fast>
bool discover(JavaReference* reference, const ClassBlock* clazz, WorkPacket* packet) {
    Object* referent = loadRelaxed(reference->referent);
    if (loadRelaxed(reference->next) || !referent) return false;
    if (Fast ? !mainHeap.contains(referent) : !isCollected(referent)) return false;
    if (isMarked(referent) || keepSoftReference(reference, clazz)) return false;
    if (!Fast) icRecordSlot(&reference->referent);
    reference->next = packet->discovered;
    packet->discovered = reference;
    if (!Fast) icRecordSlot(&reference->next);
    return true;
}

template <bool Fast>
class Tracer : NonCopyable {
public:
    Tracer(ExecEnv* ee, WorkPacketStack& stack) : ee_(ee), stack_(stack) {}

    // The room is asked for before the bit is set, so that the thread that sets it can always queue the object or
    // dirty its card.
    [[gnu::always_inline]] void markAndPush(Object* object) {
        if (!isPlausible(object) || isMarked(object)) return;
        const bool room = stack_.output->hasRoom() || wpRefreshOutput(ee_, stack_, 1);
        if (!setMarkCounted(ee_, object, !Fast)) return;
        if (!Fast && tp::stObjectMarked.isOn()) describePushed(object);
        if (room) {
            __builtin_prefetch(object);
            stack_.output->push(addressOf(object));
        } else {
            conMarkOverflow(ee_, stack_.output, object);
        }
    }

    [[gnu::always_inline]] void markSlot(Object** slot) {
        if (!Fast) icRecordSlot(slot);
        markAndPush(loadRelaxed(*slot));
    }

    int32_t run(int32_t budget) {
        int32_t left = budget;
        while (left > 0 && isIn(kTracingPhases) && hasInput() && !isStopRequested()) {
            const uintptr_t entry = *--stack_.input->top;
            Object* object = pointerTo<Object>(entry);
            prefetchNext();
            if (isUnclosed(object)) {
                if (!wpPushDeferred(ee_, stack_, entry)) break;
                left -= sizeof(Object*);
                continue;
            }
            const bool skip =
                skipsDirty_ && sliceOf(object) == Slice::Main && (loadRelaxed(cardByte(entry)) & kCardDirty) != 0;
            if (object->isArray()) {
                scanArray(object, skip, left);
            } else {
                scanInstance(object, skip, left);
            }
        }
        stack_.input->spare = prefetched_;
        return budget - left;
    }

private:
    bool hasInput() { return !stack_.input->isEmpty() || wpRefreshInput(ee_, stack_); }

    // The next object to pop is fetched into the cache while this one is scanned.
    void prefetchNext() {
        WorkPacket* input = stack_.input;
        if (input->isEmpty()) return;
        prefetched_ = input->top[-1];
        __builtin_prefetch(pointerTo<void>(prefetched_));
    }

    void scanInstance(Object* object, bool skip, int32_t& left) {
        left -= object->header()->chunkSize();
        ClassBlock* clazz = object->methodTable->clazz;
        markAndPush(clazz->asObject());
        if (clazz == jvm.cl.classes.classClass) return conScanClass(ee_, stack_, object);
        const uint16_t* offsets = clazz->referenceOffsets;
        if (!offsets) return;
        Object** referent = nullptr;
        if (clazz->hasFlag(ClassBlock::kReferenceClass)) {
            auto* reference = JavaReference::from(object);
            if (!discover<Fast>(reference, clazz, stack_.output)) referent = &reference->referent;
            offsets++;
        }
        const bool polls = !Fast || object->header()->chunkSize() > kLargeObject;
        for (; !skip && *offsets != 0; offsets++) {
            markSlot(&object->fieldAt<Object*>(*offsets - 1));
            if (polls && addressOf(offsets) % 16 == 0 && isStopRequested()) {
                conPushBack(object);
                break;
            }
        }
        if (referent) markSlot(referent);
    }

    void conPushBack(Object* object) { st::conPushBack(ee_, stack_, object); }

    // Elements from the highest index down, in slices that fit the output packet with a range entry below them.
    void scanArray(Object* array, bool skip, int32_t& left) {
        if (!array->isReferenceArray()) {
            left -= array->header()->chunkSize();
            return;
        }
        int32_t start;
        WorkPacket* input = stack_.input;
        if (input->usedSlots() >= 2 && input->top[-1] == 0) {
            start = static_cast<int32_t>(input->top[-2]) >> 1;
            input->top -= 2;
        } else {
            Object** elementClass = reinterpret_cast<Object**>(&array->elementClass());
            if (isCollected(*elementClass)) markSlot(elementClass);
            start = static_cast<int32_t>(array->length) - 1;
            if (start < 0) {
                left -= array->header()->chunkSize();
                return;
            }
            left += 4 * static_cast<int32_t>(array->length) - static_cast<int32_t>(array->header()->chunkSize());
            if (left <= 0) left = 4;
        }
        if (skip) return;

        const int32_t want = start + 1;
        int32_t count = sliceLength(left);
        uintptr_t* range = nullptr;
        if (count < want) {
            const int32_t free = stack_.output->freeSlots();
            if (free < count + kRangeWords) count = free - kRangeWords;
            if (count < 1) {
                if (!wpRefreshOutput(ee_, stack_, kRangeWords + 1)) return conMarkOverflow(ee_, stack_.input, array);
                count = sliceLength(left);
                if (count < want) {
                    if (stack_.output->freeSlots() < count + kRangeWords) count -= kRangeWords;
                    count = largerOf(count, 1);
                }
            }
        }
        if (count >= want) {
            count = want;
        } else {
            range = stack_.output->top;
            pushRange(start, array);
        }
        left -= 4 * count;
        scanElements(array, start, count, range);
    }

    int32_t sliceLength(int32_t left) const {
        const int32_t free = stack_.output->freeSlots();
        if (Fast) return free;
        return smallerOf(smallerOf(free, kLargestSlice), left / 4 + 1);
    }

    void pushRange(int32_t index, Object* array) {
        stack_.output->push(2 * index + 1);
        stack_.output->push(0);
        stack_.output->push(addressOf(array));
    }

    void scanElements(Object* array, int32_t start, int32_t count, uintptr_t* range) {
        Object** elements = array->references();
        const int32_t end = start - count;
        for (int32_t index = start; index > end; index--) {
            Object** slot = &elements[index];
            if (isCollected(loadRelaxed(*slot))) markSlot(slot);
            if (Fast || addressOf(slot) % 16 != 0 || !isStopRequested()) continue;
            if (range) {
                __atomic_store_n(range, static_cast<uintptr_t>(2 * index + 1), __ATOMIC_RELEASE);
                return;
            }
            if (stack_.output->freeSlots() > kRangeWords) return pushRange(index, array);
        }
        if (range) __atomic_store_n(range, static_cast<uintptr_t>(2 * end + 1), __ATOMIC_RELEASE);
    }

    ExecEnv* const ee_;
    WorkPacketStack& stack_;
    const bool skipsDirty_ = concurrentLevelBelow5();
    uintptr_t prefetched_ = 0;
};

// Rescans one card's marked objects, visiting each reference slot with `visit`, which answers false to stop. `polls`
// says, for an object and a slot, whether to look for a reason to stop there.
//
// The referent is not visited, except that of a reference on no list: it may have been traced before its constructor
// stored the referent, a store that only dirtied its card. That referent is kept for this cycle. Discovering the
// reference here instead could put it on two lists, as its tracer may be discovering it at the same time.
bool isInCollectionRange(const Object* value) {
    return addressOf(value) > collection.rangeBase && addressOf(value) < collection.rangeLimit;
}

template <typename Visit, typename Stop>
bool rescanCard(uintptr_t card, bool finalPhase, Visit visit, Stop stopBefore, uint32_t* traced) {
    const uintptr_t from = card - offsetof(ObjectHeader, mptr);
    const uintptr_t to = from + kCardSize;
    for (uintptr_t chunk = nextSetBit(markBits, from, to); chunk < to; chunk = nextSetBit(markBits, chunk + 8, to)) {
        Object* object = headerAt(chunk)->object();
        if (stopBefore(object)) return false;
        // An object of a cache that is still open may not be scanned yet; the card stays dirty for a later rescan.
        if (!finalPhase && isUnclosed(object)) {
            dirtyCard(pointerTo<void>(card));
            continue;
        }
        if (traced) *traced += object->header()->chunkSize();
        if (!object->isArray()) {
            const ClassBlock* clazz = object->methodTable->clazz;
            const uint16_t* offsets = clazz->referenceOffsets;
            if (clazz == jvm.cl.classes.classClass || !offsets)
                continue;  // classes are scanned again by the collection
            if (clazz->hasFlag(ClassBlock::kReferenceClass)) {
                offsets++;
                auto* reference = JavaReference::from(object);
                if (!loadRelaxed(reference->next) && loadRelaxed(reference->referent)
                    && !visit(object, &reference->referent, true)) {
                    return false;
                }
            }
            for (; *offsets != 0; offsets++) {
                if (!visit(object, &object->fieldAt<Object*>(*offsets - 1), addressOf(offsets) % 16 == 0)) return false;
            }
            continue;
        }
        const ArrayType type = object->arrayType();
        if (type != ArrayType::Reference && !(finalPhase && type == ArrayType::ReferenceInScan)) continue;
        Object** elements = object->references();
        for (int32_t index = static_cast<int32_t>(object->length) - 1; index >= 0; index--) {
            if (!visit(object, &elements[index], addressOf(&elements[index]) % 16 == 0)) return false;
        }
    }
    return true;
}

template <bool Fast>
bool rescanCardConcurrently(ExecEnv* ee, WorkPacketStack& stack, uintptr_t card, uint32_t& traced) {
    Tracer<Fast> tracer(ee, stack);
    auto stop = [&](const Object*) {
        if (Fast || !isStopRequested()) return false;
        dirtyCard(pointerTo<void>(card));
        return true;
    };
    auto visit = [&](Object* object, Object** slot, bool polls) {
        Object* value = loadRelaxed(*slot);
        if (!Fast) icRecordSlot(slot);
        tracer.markAndPush(value);
        const bool large =
            !Fast || (object->isArray() ? object->length > 513 : object->header()->chunkSize() > kLargeObject);
        if (!polls || !large || !isStopRequested()) return true;
        dirtyCard(pointerTo<void>(card));
        return false;
    };
    return rescanCard(card, false, visit, stop, &traced);
}

// The final rescans mark into the collector's stack and give up the card when its top reaches `limit`. The full
// variant tests after each field that it marks into, and after each element that it marked; the fast one tests before
// each object, and then only within an object whose references could carry the stack past the limit.
template <bool Fast>
bool rescanCardFinally(MarkStack& stack, uintptr_t card, const uintptr_t* limit) {
    auto reaches = [&](int32_t moreBytes) {
        return static_cast<int64_t>(addressOf(stack.top)) + moreBytes >= static_cast<int64_t>(addressOf(limit));
    };
    bool testsWithin = true;
    auto stop = [&](const Object* object) {
        if (!Fast) return false;
        if (reaches(0)) return true;
        testsWithin = reaches(object->isArray() ? 4 * (static_cast<int32_t>(object->length) - 1)
                                                : static_cast<int32_t>(object->header()->chunkSize()));
        return false;
    };
    auto visit = [&](Object* object, Object** slot, bool) {
        Object* value = loadRelaxed(*slot);
        if (!Fast) icRecordSlot(slot);
        if (!isInCollectionRange(value)) return true;
        const bool marked = markAndPush(stack, value);
        if (Fast ? !testsWithin || (object->isArray() && (slot - object->references()) % 128 != 0)
                 : object->isArray() && !marked) {
            return true;
        }
        return !reaches(0);
    };
    if (!rescanCard(card, true, visit, stop, nullptr)) return false;
    if (!Fast || verboseGC.on) __atomic_fetch_add(&concurrent.finalDirtyCards, 1, __ATOMIC_RELAXED);
    return true;
}

// Marks what a rescan of the object's card would not visit: its class, and the referent of a reference that is not set
// aside, which is answered when this call marked it.
Object* followOverflowed(ExecEnv* ee, WorkPacket* packet, Object* object) {
    auto markUnqueued = [&](Object* other) {
        if (isCollected(other)) setMarkCounted(ee, other, true);
    };
    if (object->isArray()) {
        if (object->isReferenceArray()) markUnqueued(reinterpret_cast<Object*>(object->elementClass()));
        return nullptr;
    }
    ClassBlock* clazz = object->methodTable->clazz;
    markUnqueued(clazz->asObject());
    if (!clazz->hasFlag(ClassBlock::kReferenceClass)) return nullptr;
    auto* reference = JavaReference::from(object);
    if (discover<false>(reference, clazz, packet) || !clazz->referenceOffsets) return nullptr;
    icRecordSlot(&reference->referent);
    Object* referent = loadRelaxed(reference->referent);
    return isPlausible(referent) && setMarkCounted(ee, referent, true) ? referent : nullptr;
}

}  // namespace

bool conSetMarkBits(uint32_t* word, uint32_t bits) {
    TRACE_CALL(conSetMarkBits, word, bits);
    uint32_t value = loadRelaxed(*word);
    do {
        if ((value & bits) != 0) return true;
    } while (!__atomic_compare_exchange_n(word, &value, value | bits, true, __ATOMIC_SEQ_CST, __ATOMIC_RELAXED));
    return false;
}

void conMarkAndPush(ExecEnv* ee, WorkPacketStack& stack, Object* object) {
    Tracer<false>(ee, stack).markAndPush(object);
}

void conPushBack(ExecEnv* ee, WorkPacketStack& stack, Object* object) {
    TRACE_CALL(conPushBack, object);
    if (stack.input->hasRoom()) return stack.input->push(addressOf(object));
    if (stack.output->hasRoom()) return stack.output->push(addressOf(object));
    conMarkOverflow(ee, stack.output, object);
}

void conMarkOverflow(ExecEnv* ee, WorkPacket* packet, Object* object) {
    TRACE_CALL(conMarkOverflow, object);
    storeRelaxed(concurrent.overflowCardsUsed, true);
    for (; object; object = followOverflowed(ee, packet, object)) dirtyCard(object);
}

void conTrace(ExecEnv* ee, WorkPacketStack& stack, int32_t budget, int32_t& traced) {
    TRACE_CALL(conTrace, budget);
    traced = budget > 0 ? Tracer<false>(ee, stack).run(budget) : 0;
}

void conTraceFast(ExecEnv* ee, WorkPacketStack& stack, int32_t budget, int32_t& traced) {
    TRACE_CALL(conTraceFast, budget);
    traced = budget > 0 ? Tracer<true>(ee, stack).run(budget) : 0;
}

void conScanClass(ExecEnv* ee, WorkPacketStack& stack, Object* classObject) {
    TRACE_CALL(conScanClass, classObject);
    jvm.cl.clScanClassForGC(ee, ClassBlock::from(classObject), conMarkClassRef, conMarkClassMaybeRef, &stack, false);
}

// No store into a class dirties a card, so what a class comes to refer to after this scan is found when the final
// collection scans every marked class again (conFinalMarkRef).
void conMarkClassRef(ExecEnv* ee, Object** slot, void* stack) {
    TRACE_CALL(conMarkClassRef, slot);
    Object* value = loadRelaxed(*slot);
    if (value && isCollected(value)) conMarkAndPush(ee, *static_cast<WorkPacketStack*>(stack), value);
}

void conMarkClassMaybeRef(ExecEnv* ee, Object** slot, void* stack) {
    TRACE_CALL(conMarkClassMaybeRef, slot);
    if (Object* object = conservativeReference(addressOf(loadRelaxed(*slot)))) {
        conMarkAndPush(ee, *static_cast<WorkPacketStack*>(stack), object);
    }
}

bool conRescanCard(ExecEnv* ee, WorkPacketStack& stack, uintptr_t card, uint32_t& traced) {
    TRACE_CALL(conRescanCard, card);
    return rescanCardConcurrently<false>(ee, stack, card, traced);
}

bool conRescanCardFast(ExecEnv* ee, WorkPacketStack& stack, uintptr_t card, uint32_t& traced) {
    TRACE_CALL(conRescanCardFast, card);
    return rescanCardConcurrently<true>(ee, stack, card, traced);
}

bool conFinalRescanCard(ExecEnv*, MarkStack& stack, uintptr_t card, const uintptr_t* limit) {
    TRACE_CALL(conFinalRescanCard, card);
    return rescanCardFinally<false>(stack, card, limit);
}

bool conFinalRescanCardFast(ExecEnv*, MarkStack& stack, uintptr_t card, const uintptr_t* limit) {
    TRACE_CALL(conFinalRescanCardFast, card);
    return rescanCardFinally<true>(stack, card, limit);
}

Object* conservativeReference(uintptr_t word) {
    auto* candidate = pointerTo<Object>(word);
    if (word % kObjectAlignment != 0 || sliceOf(candidate) != Slice::Main || !mainHeap.contains(candidate)) {
        return nullptr;
    }
    return isAllocated(candidate) ? candidate : nullptr;
}

void conFinalMarkRef(ExecEnv*, Object** slot, void* stack) {
    TRACE_CALL(conFinalMarkRef, slot);
    Object* value = *slot;
    if (value && isInCollectionRange(value)) markAndPush(*static_cast<MarkStack*>(stack), value);
}

void conFinalMarkMaybeRef(ExecEnv* ee, Object** slot, void* stack) {
    TRACE_CALL(conFinalMarkMaybeRef, slot);
    Object* value = *slot;
    if (!isInCollectionRange(value)) return;
    markValidatedSlot(ee, slot, stack);
}

}  // namespace st
