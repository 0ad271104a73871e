// The roots of a mark. Registers, native stacks, the slots of Java stacks and JNI references are scanned
// conservatively: a word that could be a reference keeps its object alive, and in place, since it cannot be updated.
// Interned strings, weak global references and inflated monitors are not roots, and while classes can be unloaded
// neither are heap classes.
#include "core/privileged_record.h"

#include "collection/collector.h"
#include "compaction/compaction.h"
#include "concurrent/concurrent.h"
#include "mark.h"
#include "reset/reusable.h"
#include "tables/tables.h"

namespace st {
namespace {

constexpr int kFirstRangeCapacity = 100;
constexpr int kNativeStackRoot = 4;  // as the profiler's interface numbers the kinds of root

SysStackRange* stackRanges;
int stackRangeCapacity;

std::span<const SysStackRange> stackRangesOf(ExecEnv* thread, const char* noMemoryMessage) {
    for (;;) {
        int count = stackRangeCapacity;
        const int status = sysThreadStackRanges(thread->hostThread(), stackRanges, &count);
        if (status == kSysOk) return {stackRanges, static_cast<size_t>(count)};
        // Going on without a thread's roots would free or move objects that it is using.
        if (status != kSysBufferTooSmall) {
            jvm.xm.xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "JVMST111: scanThread failed for execenv %p", thread);
        }
        sysFree(stackRanges);
        stackRangeCapacity *= 2;
        stackRanges = allocateOrPanic<SysStackRange>(stackRangeCapacity, noMemoryMessage);
    }
}

void visitWords(std::span<const uintptr_t> words, void (*visit)(Object*)) {
    for (const uintptr_t word : words) {
        Object* object = validatedReference(word);
        if (!object) object = validatedReference(word - sizeof(Object));
        if (object) visit(object);
    }
}

// The trace of a reset follows the roots that survive it. A native word that still points into the transient heap
// once the Java stacks have passed their check is a stale one, and would keep the use's objects alive.
// For the trace alone.
inline void traceMarkedRoot(Object* object) { TRACE(stRootMarked, object, kNativeStackRoot); }

void markConservativeRoot(MarkStack& stack, Object* object) {
    if (!object || (reset.tracingTransientRefs && sliceOf(object) == Slice::Transient)) return;
    traceMarkedRoot(object);
    icKeepInPlace(object);
    markAndPush(stack, object);
}

void markStackRoot(Object* object) {
    markConservativeRoot(rootStack(), object);
    if (object && incremental.icActive)
        forUnlistedClass(object,
                         [](ExecEnv*, Object** slot, void*) { icKeepInPlace(validatedReference(addressOf(*slot))); });
}

void markWord(const void* word) { markStackRoot(validatedReference(addressOf(word))); }

void scanFrameDone(ExecEnv* ee, JavaFrame*) {
    if (!reset.promoting) drainRootMarkStack(ee);
}

void markExactRoot(ExecEnv*, Object** slot, int32_t, int32_t, int32_t) { markAndPush(rootStack(), *slot); }

void markRootRange(ExecEnv*, Object** first, Object** end, int32_t, int32_t, int32_t, int32_t exact) {
    for (Object** slot = first; slot < end; slot++) {
        if (reset.fixingGlobalRefs) *slot = followPromotion(*slot);
        if (exact) {
            markAndPush(rootStack(), *slot);
        } else {
            markWord(*slot);
        }
    }
}

void scanThread(ExecEnv* ee, ExecEnv* thread) {
    // Nothing would update this word if the object moved, and a thread that is not scanned needs its object too.
    markWord(thread->threadObject);
    if (!hasRoots(thread)) return;
    if (isConcurrentMarkingOn()) thread->stackScanned = 0;

    scanRegistersAndStack(thread, markStackRoot, "JVMST059: Cannot allocate memory in scanThread");
    if (!reset.active || thread->exceptionPending) markWord(thread->pendingException);
    markAndPush(rootStack(), thread->deferredStop);
    markAndPush(rootStack(), thread->undeliveredStop);
    for (const PrivilegedRecord* record = thread->privilegedRecord; record; record = record->previous) {
        markWord(record->caller);
    }
    jvm.xe.xeScanThreadFrames(ee, thread, scanFrameDone, markExactRoot, markRootRange, 0, false);
}

void scanAllThreads(ExecEnv* ee) {
    forEachThread([&](ExecEnv* thread) { scanThread(ee, thread); });
}

void scanJniGlobalRefs(ExecEnv* ee) {
    reset.fixingGlobalRefs = reset.active;
    jvm.xe.xeScanJniRefs(ee, ee, JniRefKind::Global, markRootRange, false);
    reset.fixingGlobalRefs = false;
}

void scanHeapClass(ExecEnv* ee, MarkStack& stack, ClassBlock* clazz) {
    if (!vmOptions.classGCEnabled) markAndPush(stack, clazz->asObject());
    // Stores into a class dirty no card, so one that the concurrent marker has scanned must be scanned again.
    if (concurrentState == CONCURRENT_FINAL && isCollected(clazz) && isMarked(clazz)) {
        jvm.cl.clScanClassForGC(ee, clazz, conFinalMarkRef, conFinalMarkMaybeRef, &stack, false);
    }
}

bool heapClassesNeedScan() { return !vmOptions.classGCEnabled || concurrentState == CONCURRENT_FINAL; }

void scanPrimitiveClasses(ExecEnv* ee) {
    forEachPrimitiveClass([&](ClassBlock* clazz) {
        markWithoutScan(clazz->asObject());
        scanClassObject(ee, rootStack(), clazz, false);
    });
}

void scanClassRoots(ExecEnv* ee) {
    pushPermanentClasses(ee, rootStack());
    if (!vmOptions.parRoot && heapClassesNeedScan()) {
        forEachClass(ee, stGetHeapClassList(), [&](ClassBlock* clazz) { scanHeapClass(ee, rootStack(), clazz); });
    }
    scanPrimitiveClasses(ee);
}

void markUnfinalizedList() {
    for (Object* entry = reset.unfinalizedList; entry; entry = JavaFinalizer::from(entry)->nextEntry) {
        markAndPush(rootStack(), entry);
    }
}

}  // namespace

void initStackRangeBuffer() {
    stackRangeCapacity = kFirstRangeCapacity;
    stackRanges = allocateOrPanic<SysStackRange>(stackRangeCapacity,
                                                 "JVMST084: Cannot allocate memory in stInit for segment_info");
}

void scanRegistersAndStack(ExecEnv* thread, void (*visit)(Object*), const char* noMemoryMessage) {
    int registerCount = 0;
    const uintptr_t* registers = sysThreadRegs(thread->hostThread(), &registerCount);
    visitWords({registers, static_cast<size_t>(registerCount)}, visit);
    for (const SysStackRange& range : stackRangesOf(thread, noMemoryMessage)) {
        const uintptr_t low = alignUp(range.low, sizeof(uintptr_t));
        visitWords({pointerTo<uintptr_t>(low), (range.high - low) / sizeof(uintptr_t)}, visit);
    }
}

void markValidatedSlot(ExecEnv*, Object** slot, void* stack) {
    markConservativeRoot(*static_cast<MarkStack*>(stack), validatedReference(addressOf(*slot)));
}

bool markNextListedClass(ExecEnv* ee, MarkStack& stack) {
    if (!heapClassesNeedScan()) return false;
    while (ClassBlock* clazz = loadAcquire(marker.classMarkCursor)) {
        if (!vhCompareAndSwapPtr(&marker.classMarkCursor, clazz, classLinkOf(ee, clazz))) continue;
        scanHeapClass(ee, stack, clazz);
        if (!stack.isEmpty()) return true;
    }
    return false;
}

void scanRoots(ExecEnv* ee) {
    TRACE_CALL(scanRoots);
    scanAllThreads(ee);
    scanJniGlobalRefs(ee);
    scanClassRoots(ee);
    if (reset.promotionFailed) markUnfinalizedList();

    // Work packets refer to the end marker, and no compactor updates those.
    if (isConcurrentMarkingOn()) icKeepInPlace(references.refEnd);
    markAndPush(rootStack(), references.refEnd);
    markAndPush(rootStack(), references.lock);
    markAndPush(rootStack(), jvm.xm.xmGetMainThreadGroup(ee));
    markAndPush(rootStack(), jvm.xm.xmGetSystemThreadGroup(ee));
}

}  // namespace st
