// The roots of a concurrent cycle: the JNI global references, the system classes, and the stack of every thread.
//
// A thread scans its own stack at its first tax of the cycle, while it runs; the stacks left over are scanned by one
// thread with all others suspended. Registers, native stacks and stack slots are scanned conservatively: a word counts
// only if it designates an allocated object. The collection that ends the cycle scans every root again, so a root that
// changes after its scan loses nothing.
#include "concurrent_roots.h"

#include "core/privileged_record.h"
#include "engine/java_stack.h"

#include "classes/class_model.h"
#include "collection/collector.h"
#include "concurrent_trace.h"
#include "mark/mark.h"
#include "tables/tables.h"

namespace st {
namespace {

constexpr int kLocalRangeCapacity = 8;
constexpr int kScanAll = -1;

// Grows only, and is used only while all other threads are suspended.
SysStackRange* sharedRanges;
int sharedRangeCapacity;

// The packets into which the JNI slot callbacks, which take no argument, mark.
thread_local WorkPacketStack* slotStack;

bool isSentinel(uintptr_t word) {
    const uintptr_t pseudoClass = addressOf(marker.pseudoClass);
    return word == pseudoClass || word == pseudoClass + sizeof(Object);
}

// A register or a native stack word: the object it designates, or whose first data word it points at.
void markConservatively(ExecEnv* ee, WorkPacketStack& stack, uintptr_t word) {
    if (isSentinel(word)) return;
    Object* object = conservativeReference(word);
    if (!object) object = conservativeReference(word - sizeof(Object));
    if (object) conMarkAndPush(ee, stack, object);
}

void markPrecisely(ExecEnv* ee, WorkPacketStack& stack, Object* object) {
    if (object && isCollected(object)) conMarkAndPush(ee, stack, object);
}

// Leaves at the first stop request that it notices, once every 4 words.
void scanWords(ExecEnv* ee, WorkPacketStack& stack, const uintptr_t* first, const uintptr_t* end) {
    for (const uintptr_t* word = first; word < end; word++) {
        if (addressOf(word) % 16 == 0 && isStopRequested()) return;
        markConservatively(ee, stack, *word);
    }
}

// kSysOk, or the failure of the host.
int scanNativeStack(ExecEnv* ee, sys_thread_t* thread, WorkPacketStack& stack) {
    const bool allSuspended = jvm.xm.xmAllThreadsSuspended(ee) != 0;
    SysStackRange local[kLocalRangeCapacity];
    SysStackRange* ranges = allSuspended ? sharedRanges : local;
    int capacity = allSuspended ? sharedRangeCapacity : kLocalRangeCapacity;
    int count = capacity;
    int status;
    while ((status = sysThreadStackRanges(thread, ranges, &count)) == kSysBufferTooSmall) {
        if (ranges != local) sysFree(ranges);
        capacity *= 2;
        ranges = static_cast<SysStackRange*>(sysCalloc(capacity, sizeof(SysStackRange)));
        if (!ranges) jvm.xm.xmPanic(nullptr, kPanicFatal, "JVMST043: Cannot allocate memory in concurrentScanThread");
        if (allSuspended) {
            sharedRanges = ranges;
            sharedRangeCapacity = capacity;
        }
        count = capacity;
    }
    for (int index = 0; status == kSysOk && index < count && !isStopRequested(); index++) {
        const uintptr_t low = alignUp(ranges[index].low, sizeof(uintptr_t));
        scanWords(ee, stack, pointerTo<uintptr_t>(low), pointerTo<uintptr_t>(alignDown(ranges[index].high, 4)));
    }
    if (ranges != local && !allSuspended) sysFree(ranges);
    return status;
}

void markJniSlots(ExecEnv* ee, Object** first, Object** end, int32_t, int32_t, int32_t, int32_t) {
    for (Object** slot = first; slot < end; slot++) markConservatively(ee, *slotStack, addressOf(loadRelaxed(*slot)));
}

}  // namespace

void initConcurrentRoots() {
    sharedRangeCapacity = 100;
    sharedRanges =
        allocateOrPanic<SysStackRange>(sharedRangeCapacity, "JVMST043: Cannot allocate memory in concurrentScanThread");
}

int concurrentScanThread(sys_thread_t* host, void* argument) {
    TRACE_CALL(concurrentScanThread, host);
    auto& scan = *static_cast<ScanContext*>(argument);
    ExecEnv* ee = scan.ee;
    ExecEnv* thread = ExecEnv::of(host);
    WorkPacketStack& stack = *scan.stack;
    if (loadAcquire(thread->stackScanned) != 0) return 0;
    if (isStopRequested()) return -1;
    if (!hasRoots(thread)) return 0;

    markPrecisely(ee, stack, thread->threadObject);
    int registerCount = 0;
    const uintptr_t* registers = sysThreadRegs(host, &registerCount);
    for (int index = registerCount - 1; index >= 0; index--) {
        if (index % 16 == 0 && isStopRequested()) break;
        markConservatively(ee, stack, registers[index]);
    }
    // A thread whose native stack has no mark has no native frames of the machine's to scan.
    if (thread->nativeStackMarked) {
        if (int status = scanNativeStack(ee, host, stack); status != kSysOk) return status;
    }
    if (isStopRequested()) return -1;

    markConservatively(ee, stack, addressOf(thread->pendingException));
    markPrecisely(ee, stack, thread->deferredStop);
    markPrecisely(ee, stack, thread->undeliveredStop);
    for (const PrivilegedRecord* record = thread->privilegedRecord; record; record = record->previous) {
        markConservatively(ee, stack, addressOf(record->caller));
    }
    conScanJavaStack(ee, thread, thread->javaStack, stack);
    storeRelease(thread->stackScanned, 1);
    if (--scan.remaining == 0) return -1;
    return isStopRequested() ? -1 : 0;
}

void conScanJavaStack(ExecEnv* ee, ExecEnv* owner, JavaStackChunk* first, WorkPacketStack& stack) {
    TRACE_CALL(conScanJavaStack, owner);
    const bool holdsQueueLock = sysMonitorEntered(ee->hostThread(), systemMonitors.threadQueue) != 0;
    for (JavaStackChunk* chunk = first; chunk; chunk = loadAcquire(chunk->next)) {
        StackSlot* end = loadAcquire(chunk->end);
        if (end <= chunk->slots() || (owner && chunk->owner != owner)) return;
        if (!holdsQueueLock && isStopRequested()) return;
        for (StackSlot* slot = chunk->slots(); slot < end; slot++) {
            const uintptr_t word = loadRelaxed(slot->bits);
            if (word != 0) markConservatively(ee, stack, word);
            if (!holdsQueueLock && addressOf(slot) % 16 == 0 && isStopRequested()) return;
        }
    }
}

void conScanGlobalRefs(ExecEnv* ee, WorkPacketStack& stack) {
    TRACE_CALL(conScanGlobalRefs);
    SystemLock lock(ee, systemMonitors.globalReference);
    if (!isIn(CONCURRENT_SCAN_CLASSES | kTracingPhases)) return;
    slotStack = &stack;
    jvm.xe.xeScanJniRefs(ee, ee, JniRefKind::Global, markJniSlots, false);
    slotStack = nullptr;
}

void conScanSystemClasses(ExecEnv* ee, WorkPacketStack& stack) {
    TRACE_CALL(conScanSystemClasses);
    if (!isIn(kPacketPhases)) return;
    for (ClassBlock* clazz = stGetSystemClassList(); clazz; clazz = classLinkOf(ee, clazz)) {
        if (isStopRequested()) return;
        // A permanent class has no mark bit; the tracer that pops it scans its statics.
        if (stack.output->hasRoom() || wpRefreshOutput(ee, stack, 1)) stack.output->push(addressOf(clazz));
    }
    conScanPrimitiveClasses(ee, stack);
}

void conScanPrimitiveClasses(ExecEnv* ee, WorkPacketStack& stack) {
    TRACE_CALL(conScanPrimitiveClasses);
    if (!isIn(kPacketPhases) || isStopRequested()) return;
    forEachPrimitiveClass([&](ClassBlock* clazz) { markPrecisely(ee, stack, loadRelaxed(clazz->javaName)); });
}

int conScanOwnStack(ExecEnv* ee, WorkPacketStack& stack) {
    TRACE_CALL(conScanOwnStack);
    int32_t count = loadAcquire(concurrent.stacksScanned);
    do {
        if (count < 0) return 1;
        if (loadAcquire(ee->stackScanned) != 0) return 2;
    } while (!__atomic_compare_exchange_n(&concurrent.stacksScanned, &count, count + 1, false, __ATOMIC_SEQ_CST,
                                          __ATOMIC_ACQUIRE));
    ScanContext scan{ee, 1, &stack};
    concurrentScanThread(ee->hostThread(), &scan);
    return 0;
}

int32_t scanAllStacks(ExecEnv* ee, WorkPacketStack& stack) {
    ScanContext scan{ee, kScanAll, &stack};
    sysThreadEnumerateOver(concurrentScanThread, &scan);
    return scan.remaining;
}

}  // namespace st
