// Setting mark bits, and the loop that scans the objects on a mark stack.
#include "mark.h"

#include <utility>

#include "classes/class_model.h"

#include "collection/collector.h"
#include "compaction/compaction.h"
#include "concurrent/concurrent.h"
#include "reset/reusable.h"
#include "tables/tables.h"

namespace st {
namespace {

// A thread with a short stack lets this many requests for work pass before it gives any away.
constexpr uint32_t kShortStack = 200;
constexpr uint32_t kMostDeferrals = 50;

// A large array is scanned in slices, each pushing only so much that the stack stays about this deep.
constexpr int32_t kSliceDepth = 510;
constexpr int32_t kSmallestSlice = 10;

void* markStackArea;

// Sets the bit atomically; 1 if it was set already, 0 if this call set it.
[[gnu::always_inline]] inline int testAndSetBit(uint32_t* word, uint32_t mask) {
    return (__atomic_fetch_or(word, mask, __ATOMIC_RELAXED) & mask) != 0;
}

// True for the one thread that set the bit. With helpers about, other bits of the word may be changing.
[[gnu::always_inline]] inline bool claimBit(uint32_t& word, uint32_t bit, bool shared) {
    const uint32_t mask = 1u << bit;
    if ((loadRelaxed(word) & mask) != 0) return false;
    if (shared) return testAndSetBit(&word, mask) == 0;
    word |= mask;
    return true;
}

[[gnu::cold]] void traceMarked(Object* object) {
    char description[100];
    TRACE(stObjectMarked, object, obj2cstr(object, description, sizeof(description)));
}

bool setMarkBit(Object* object, uint32_t& markedBytes) {
    if (!isCollected(object)) return false;
    const uintptr_t chunk = chunkOf(object);
    if (!claimBit(bitWord(markBits, chunk), __builtin_ctz(bitMask(chunk)), gcHelperCount != 0)) return false;
    if (collection.measuresLiveBytes && mainHeap.contains(object)) markedBytes += object->header()->chunkSize();
    if (tp::stObjectMarked.isOn() && object != marker.stackEnd) traceMarked(object);
    return true;
}

void followIfTransient(ExecEnv* ee, Object** slot) {
    if (sliceOf(*slot) == Slice::Transient) visitTransientSlot(ee, slot);
}

void setArrayType(Object* array, ArrayType type) {
    array->locknflags = (array->locknflags & ~ObjectHeader::kTypeMask) | typeFlagsFor(type);
}

// Most collections need nothing but the marks, and their loops leave out the tests for everything else.
enum class Loop { Alone, Parallel, General };

bool needsGeneralLoop() {
    return tp::stObjectMarked.isOn() || incremental.icActive || hasTransientHeap() || collection.measuresLiveBytes;
}

// Keeps the top of the stack and the heap's bounds out of memory that a store might change.
template <Loop loop>
class Tracer : NonCopyable {
public:
    Tracer(ExecEnv* ee, MarkStack& stack, Discovery discovery) : ee_(ee), stack_(stack), discovery_(discovery) {}
    ~Tracer() { stack_.top = top_; }

    [[gnu::always_inline]] void run(bool untilShared) {
        const PublishQueue::State& state = stack_.queue->state;
        for (;;) {
            if (loop != Loop::Alone && loadRelaxed(state) != PublishQueue::State::Content) [[unlikely]] {
                withStack([&] { publishMarkWork(ee_, stack_, untilShared ? stack_.depth() : shareToGive()); });
                if (untilShared && stack_.depth() < kDrainedDepth) return;
            }
            Object* object = pointerTo<Object>(top_[-1]);
            if (!object->isArray()) {
                top_--;
                scanInstance(object);
            } else if (object == marker.stackEnd) {
                return;
            } else {
                top_--;
                scanArray(object);
            }
        }
    }

private:
    // For calls that use the stack themselves.
    template <typename Action>
    [[gnu::always_inline]] void withStack(Action action) {
        stack_.top = top_;
        action();
        top_ = stack_.top;
    }

    [[gnu::always_inline]] uint32_t shareToGive() {
        const uint32_t depth = stack_.depth();
        if (depth < kShortStack && deferrals_++ <= kMostDeferrals) return 0;
        deferrals_ = 0;
        return depth < kShortStack ? 3 * depth / 4 : depth / 2;
    }

    [[gnu::always_inline]] bool claim(Object* object) {
        if constexpr (loop == Loop::General) {
            return isCollected(object) && setMarkBit(object, stack_.markedBytes);
        } else {
            const uint32_t offset = addressOf(object) - heapBase_;
            return offset < heapSize_
                   && claimBit(markWords_[offset / BitVector::kBytesPerWord], offset / kObjectAlignment % 32,
                               loop == Loop::Parallel);
        }
    }

    [[gnu::always_inline]] bool mark(Object* object) {
        if (!claim(object)) return false;
        __builtin_prefetch(object);
        if (top_ != end()) [[likely]] {
            *top_++ = addressOf(object);
        } else {
            withStack([&] { markStackOverflow(stack_, object); });
        }
        return true;
    }

    [[gnu::always_inline]] void noteSlot(Object** slot) {
        if constexpr (loop == Loop::General) {
            if (reset.active) followIfTransient(ee_, slot);
            if (collection.kind != HeapKind::Transient) icRecordSlot(slot);
        }
    }

    [[gnu::always_inline]] bool markSlot(Object** slot) {
        noteSlot(slot);
        return mark(*slot);
    }

    [[gnu::always_inline]] void markFields(Object* object, const uint16_t* offsets) {
        for (; *offsets != 0; offsets++) markSlot(&object->fieldAt<Object*>(*offsets - 1));
    }

    [[gnu::always_inline]] void scanInstance(Object* object) {
        ClassBlock* clazz = object->methodTable->clazz;
        mark(clazz->asObject());
        if (clazz == classClass_) [[unlikely]] {
            withStack([&] { scanClassObject(ee_, stack_, ClassBlock::from(object), false); });
        } else if (clazz->hasFlag(ClassBlock::kReferenceClass) && discovery_ == Discovery::On) [[unlikely]] {
            scanReference(JavaReference::from(object), clazz);
        } else if (const uint16_t* offsets = clazz->referenceOffsets) {
            markFields(object, offsets);
        }
    }

    // The referent is the first of the reference fields.
    [[gnu::always_inline]] void scanReference(JavaReference* reference, const ClassBlock* clazz) {
        if constexpr (loop == Loop::General) {
            if (reset.promoting) followIfTransient(ee_, &reference->referent);
            if (collection.kind != HeapKind::Transient) icRecordSlot(&reference->referent);
        }
        const bool discovered = discoverReference(stack_, reference, clazz);
        markFields(reference, clazz->referenceOffsets + 1);
        if (!discovered) mark(reference->referent);
    }

    [[gnu::always_inline]] void scanArray(Object* array) {
        if (array->arrayType() == ArrayType::ReferenceInScan) return scanSlice(array);
        if (!array->isReferenceArray()) return;
        if (array->length > 0) pushPair(array);
        mark(reinterpret_cast<Object*>(array->elementClass()));
    }

    // A slice must be able to push at least one element above its pair.
    [[gnu::always_inline]] void pushPair(Object* array) {
        constexpr int32_t kRoomNeeded = 3;
        if (end() - top_ < kRoomNeeded) {
            pauseFor(ee_, 1);
            withStack([&] { publishMarkWork(ee_, stack_, stack_.depth()); });
            if (end() - top_ < kRoomNeeded) return rememberOverflowed(array);
        }
        *top_++ = indexEntry(array->length - 1);
        *top_++ = addressOf(array);
        setArrayType(array, ArrayType::ReferenceInScan);
    }

    // The array has been popped, and its index is on top. The budget keeps the stack from overflowing, so the pair
    // stays where it is, under the elements that this slice pushes.
    [[gnu::always_inline]] void scanSlice(Object* array) {
        MarkEntry* const pair = top_ - 1;
        *top_++ = addressOf(array);
        const int32_t depth = pair + 1 - stack_.entries;  // below the array: its index and what lies under it
        int32_t budget = smallerOf<int32_t>(largerOf(kSmallestSlice, kSliceDepth - depth), end() - top_);

        int32_t index = static_cast<int32_t>(*pair / 2);
        for (; index >= 0 && budget > 0; index--) budget -= markSlot(&array->references()[index]);
        if (index >= 0) {
            *pair = indexEntry(index);
            return;
        }
        // The newest entries fill the pair's slots.
        const int32_t pushed = top_ - (pair + 2);
        for (int32_t moved = 0; moved < smallerOf(pushed, 2); moved++) pair[moved] = top_[-1 - moved];
        top_ -= 2;
        setArrayType(array, ArrayType::Reference);
    }

    static MarkEntry indexEntry(uint32_t index) { return 2 * index + 1; }
    MarkEntry* end() const { return stack_.entries + MarkStack::kCapacity; }

    ExecEnv* const ee_;
    MarkStack& stack_;
    const Discovery discovery_;
    MarkEntry* top_ = stack_.top;
    const uintptr_t heapBase_ = mainHeap.base;
    const uint32_t heapSize_ = mainHeap.totalBytes;
    uint32_t* const markWords_ = markBits.words;
    const ClassBlock* const classClass_ = jvm.cl.classes.classClass;
    uint32_t deferrals_ = 0;
};

template <Loop loop>
void trace(ExecEnv* ee, MarkStack& stack, Discovery discovery, bool untilShared) {
    Tracer<loop>(ee, stack, discovery).run(untilShared);
}

// The plain case: no transient heap, no compaction to prepare, no marked bytes to count and no marks to trace.
void processMarkStackFast(ExecEnv* ee, MarkStack& stack, Discovery discovery, bool untilShared) {
    auto* run = gcHelperCount != 0 ? trace<Loop::Parallel> : trace<Loop::Alone>;
    run(ee, stack, discovery, untilShared);
}

void traceStack(ExecEnv* ee, MarkStack& stack, Discovery discovery, bool untilShared) {
    if (needsGeneralLoop()) return trace<Loop::General>(ee, stack, discovery, untilShared);
    processMarkStackFast(ee, stack, discovery, untilShared);
}

void markHelperTask(ExecEnv* ee, uint32_t index) {
    MarkStack& stack = marker.stacks[index + 1];
    if (isTimingOn()) stack.startTime = clockMillis();
    markThreadLoop(ee, stack);
}

}  // namespace

// The compactors find a class's slots through the class, so these need not be recorded.
void markSlotTH(ExecEnv* ee, Object** slot, void* stack) {
    if (reset.active) followIfTransient(ee, slot);
    markAndPush(*static_cast<MarkStack*>(stack), *slot);
}

void markSlotTHAlways(ExecEnv* ee, Object** slot, void* stack) {
    followIfTransient(ee, slot);
    markAndPush(*static_cast<MarkStack*>(stack), *slot);
}

bool markAndPush(MarkStack& stack, Object* object) {
    if (!setMarkBit(object, stack.markedBytes)) return false;
    pushMarked(stack, object);
    return true;
}

void markWithoutScan(Object* object) { setMarkBit(object, collection.markedBytes); }

bool pushMarked(MarkStack& stack, Object* object) {
    if (stack.isFull()) return markStackOverflow(stack, object);
    *stack.top++ = addressOf(object);
    return true;
}

void scanClassObject(ExecEnv* ee, MarkStack& stack, ClassBlock* clazz, bool restoreStatics) {
    jvm.cl.clScanClassForGC(ee, clazz, restoreStatics ? markSlotTHAlways : markSlotTH, markValidatedSlot, &stack,
                            restoreStatics);
}

void processMarkStack(ExecEnv* ee, MarkStack& stack, Discovery discovery) { traceStack(ee, stack, discovery, false); }
void processUntilShared(ExecEnv* ee, MarkStack& stack) { traceStack(ee, stack, Discovery::On, true); }

void markToCompletion(ExecEnv* ee, Discovery discovery) {
    MarkStack& stack = rootStack();
    waitForHelpers(ee);
    do {
        stack.queue->state = PublishQueue::State::Content;  // nobody is left to ask for work
        processMarkStack(ee, stack, discovery);
    } while (withdrawOwnWork(ee, stack) || recoverOverflow(ee, stack));
}

void initParallelMark(ExecEnv* ee) {
    TRACE_CALL(initParallelMark);
    marker.stackEnd = jvm.st.stAllocHeapArray(ee, ArrayType::Reference, 0);
    if (!marker.stackEnd) panicNoMemory("JVMST021: Cannot allocate memory in initParallelMark(stackEnd");
    marker.stackEnd->elementClass() = jvm.cl.classes.object;
    marker.pseudoClass = jvm.st.stAllocHeapObject(ee, jvm.cl.classes.object);
    if (!marker.pseudoClass) panicNoMemory("JVMST022: Cannot allocate memory in initParallelMark(pseudoClass");
    allocateMarkStacks();
}

// One block holds the stacks, then the queues, then the queues' monitors, none sharing a cache line with another.
void allocateMarkStacks() {
    constexpr uint32_t kSpacing = 256;
    const uint32_t count = gcHelperCeiling + 1;
    const uint32_t monitorSize = alignUp(sysMonitorSizeof(), kSpacing);
    sysFree(markStackArea);
    markStackArea = sysCalloc(count, sizeof(MarkStack) + sizeof(PublishQueue) + monitorSize + kSpacing);
    if (!markStackArea) panicNoMemory("JVMST042: Cannot allocate memory in initParallelMark(base-Malloc)");

    marker.stackCount = count;
    marker.stacks = pointerTo<MarkStack>(alignUp(addressOf(markStackArea), kSpacing));
    marker.queues = reinterpret_cast<PublishQueue*>(marker.stacks + count);
    for (uint32_t index = 0; index < count; index++) {
        MarkStack& stack = marker.stacks[index];
        stack.top = stack.entries;
        stack.queue = &marker.queues[index];
        stack.queue->monitor = pointerTo<sys_mon_t>(addressOf(marker.queues + count) + index * monitorSize);
        sysMonitorInit(stack.queue->monitor);
    }
}

// The helpers start before there are any roots, and wait for the collecting thread to publish some.
void startParallelMark(ExecEnv* ee) {
    TRACE_CALL(startParallelMark);
    for (MarkStack& stack : markStacks()) {
        stack.bottomSentinel = addressOf(marker.stackEnd);
        stack.queue->state = PublishQueue::State::Content;
        stack.discoveredRefs = references.refEnd;
        stack.stallTime = 0;
        stack.published = stack.withdrawn = stack.stolen = {};
    }
    markWithoutScan(marker.stackEnd);
    markAndPush(rootStack(), jvm.cl.classes.object->asObject());
    marker.stackEnd->elementClass() = ClassBlock::from(marker.pseudoClass);
    clearBit(allocBits, chunkOf(marker.pseudoClass));
    marker.markIdleCount = 0;
    marker.classMarkCursor = vmOptions.parRoot ? stGetHeapClassList() : nullptr;
    softRefAgeLimit();
    if (isTimingOn()) rootStack().startTime = clockMillis();
    if (concurrentState == CONCURRENT_FINAL) stResetCardCursor();
    gcHelpersDispatch(ee, markHelperTask);
}

void endParallelMark() {
    TRACE_CALL(endParallelMark);
    marker.stackEnd->elementClass() = jvm.cl.classes.object;
    setBit(allocBits, chunkOf(marker.pseudoClass));
    markWithoutScan(marker.pseudoClass);
    for (MarkStack& stack : markStacks()) collection.markedBytes += std::exchange(stack.markedBytes, 0);
}

}  // namespace st
