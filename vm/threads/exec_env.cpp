// The life of an ExecEnv, and the bootstrap of the first one.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "classes/class_model.h"
#include "execution_state.h"
#include "support/host_memory.h"

// Ties each host thread to its ExecEnv through a per-thread slot, and takes that record from setup
// to erasure. The first thread creates the system locks, takes over the host's lookup function and
// binds itself. For a record, eeInit sets the plain fields, then eeAttach builds the Java stack,
// lock ident, JNI and JIT state and publishes `attached` last. eeDetach takes this apart again,
// while eeAbandon cleans up after a failed eeAttach; both end by zeroing the record under the
// queue monitor. Keyed data slots let other code hang values on a thread.
THREAD_SLOT(ExecEnv*) eeOfThisThread THREAD_SLOT_INITIALLY(nullptr);

// The node's presence is what reserves a slot, even while its value is null. The value belongs to
// whoever set it: releasing a slot frees the node alone.
struct ThreadDataNode {
    uint32_t key;
    void* value;
};

namespace {

// Set once by xmInitMainThread, and needed by eeBindThisThread, which must not run earlier.
sys_thread_t* (*currentHostThread)();

struct SystemMonitorRow {
    // A pointer to member, so that the constant table can name a field of `systemMonitors` before
    // the monitor behind it exists.
    sys_mon_t* SystemMonitors::*monitor;
    const char* name;
    LockRank rank;
};

constexpr SystemMonitorRow kSystemMonitors[] = {
    {&SystemMonitors::monitorRegistry, "Monitor Registry lock", LockRank::MonitorRegistry},
    {&SystemMonitors::threadQueue, "Thread queue lock", LockRank::ThreadQueue},
    {&SystemMonitors::binclass, "Binclass lock", LockRank::Binclass},
    {&SystemMonitors::classloader, "Classloader lock", LockRank::Classloader},
    {&SystemMonitors::globalReference, "JNI Global Reference lock", LockRank::GlobalReference},
    {&SystemMonitors::pinning, "JNI Pinning lock", LockRank::None},
    {&SystemMonitors::monitorCache, "Monitor Cache lock", LockRank::MonitorCache},
    {&SystemMonitors::heap, "Heap lock", LockRank::Heap},
    {&SystemMonitors::methodTrace, "Method trace lock", LockRank::None},
    {&SystemMonitors::sleep, "Sleep lock", LockRank::None},
    {&SystemMonitors::heapPromotion, "Heap Promotion lock", LockRank::None},
    {&SystemMonitors::evacuationRegion, "Evacuation Region lock", LockRank::None},
    {&SystemMonitors::io, "IO lock", LockRank::None},
    {&SystemMonitors::freeLoaderCacheEntry, "Free Class Loader Cache Entry lock", LockRank::None},
};

bool xmCreateSystemLocks() {
    TRACE_CALL(xmCreateSystemLocks);
    for (const auto& [member, name, rank] : kSystemMonitors) {
        sys_mon_t*& monitor = systemMonitors.*member;
        // The thread-queue monitor must already exist, and is only registered and ranked here. The
        // others are allocated first. No ExecEnv is bound yet, hence the null first argument to
        // the lock calls.
        if (member == &SystemMonitors::threadQueue) {
            jvm.lk.lkRegisterMonitor(nullptr, monitor, name);
        } else {
            monitor = static_cast<sys_mon_t*>(sysMalloc(sysMonitorSizeof()));
            if (!monitor) return false;
            jvm.lk.lkInitRegisteredMonitor(nullptr, monitor, name);
        }
        lkRankLock(monitor, rank);
    }
    return true;
}

// A foreign thread's stack may be too small to spare the whole reserve.
void setStackLimit(ExecEnv* ee) {
    SysStackRange stack;
    sysThreadStackBounds(ee->hostThread(), &stack);
    // The reserve is at most half the stack: a 64 KB stack gives up no more than 32 KB. The limit
    // lies above the low end because the stack grows downwards.
    const size_t half = (stack.high - stack.low) / 2;
    ee->stackReserve = half < kSysStackReserve ? half : kSysStackReserve;
    ee->stackLimit = stack.low + ee->stackReserve;
}

// A collection may stop the thread at any point here, and walks its frames unless `javaStack` is null.
void freeJavaStack(ExecEnv* ee) {
    // First the stack pointer goes, then the frame, then the memory. The barriers keep the
    // compiler from reordering these steps, so a thread stopped between them never shows a stack
    // that is being freed. After a failed xeCreateStack there is nothing to free.
    JavaStackChunk* first = std::exchange(ee->javaStack, nullptr);
    compilerBarrier();
    ee->currentFrame = nullptr;
    compilerBarrier();
    if (first) jvm.xe.xeFreeStacks(ee, first);
}

// The collector holds the queue monitor too, and so never sees a record half cleared.
void clearRecord(ExecEnv* ee) {
    QueueLock lock;
    while (ee->suspendRequests != 0) lock.wait();
    // Must come before the memset and under the same lock. The memset also puts `attached` back to
    // 0.
    if (xmData.mainThread == ee->hostThread()) xmData.mainThread = nullptr;
    std::memset(ee, 0, sizeof *ee);
}

// The class library's character converter keeps its buffers in a data slot, in memory of the C library's.
struct ConverterData {
    struct Block {
        uint8_t bytes[516];
        Block* next;
    };

    // The first character sits in the lowest byte, which makes the key 0x5F423243.
    static constexpr uint32_t kKey = 'C' | '2' << 8 | 'B' << 16 | '_' << 24;

    Block* blocks;
    uint32_t unused[2];
    void* buffer;
};

void releaseConverterData(ExecEnv* ee) {
    const int index = eeFindSlot(ee, ConverterData::kKey);
    if (index == kNoSuchDataSlot) return;
    if (auto* data = static_cast<ConverterData*>(eeGetSlotValue(ee, ConverterData::kKey, index))) {
        // std::free, not sysFree, to match the allocator. In the loop, exchange reads the next
        // pointer before its block is freed.
        std::free(data->buffer);
        while (data->blocks) std::free(std::exchange(data->blocks, data->blocks->next));
        std::free(data);
    }
    eeReleaseSlot(ee, ConverterData::kKey, index);
}

// A node without a class ends the chain just as a null pointer does.
bool chainContains(const ClassStackNode* node, const ClassBlock* cb) {
    for (; node && node->clazz; node = node->next) {
        if (node->clazz == cb) return true;
    }
    return false;
}

// Null unless the slot is reserved for the key.
ThreadDataNode* nodeAt(const ExecEnv* ee, uint32_t key, int index) {
    // The cast turns a negative index into a huge one, so a single comparison covers both ends of
    // the range.
    ThreadDataNode* node = static_cast<size_t>(index) < kThreadDataSlotCount ? ee->dataSlots[index] : nullptr;
    return node && node->key == key ? node : nullptr;
}

}  // namespace

int xmInitMainThread(JvmInstance* instance) {
    TRACE_CALL(xmInitMainThread);
    if (!xmCreateSystemLocks()) {
        jio_fprintf(stderr, "Can't initialise system locks\n");
        return 0;
    }
    dgEndEarlyThreadTrace();

    // The table's entry is cleared so that nothing can get round eeGetCurrentExecEnv.
    if (hpi.thread->sysThreadSelf) currentHostThread = std::exchange(hpi.thread->sysThreadSelf, nullptr);
    // From here on eeGetCurrentExecEnv works on this thread, which the steps below may rely on. If
    // the table's entry was already null, the function saved earlier stays in use.
    ExecEnv* ee = eeBindThisThread();
    dgTraceThreadStart(ee, "Initialization thread (2)");
    ee->traceSuspendCount = jvm.dg.dgGetInitialSuspendCount(ee);

    xmData.instance = ee->instance = instance;
    xmData.mainThread = ee->hostThread();
    ee->classLockReleased = 0;
    return 1;
}

ExecEnv* eeBindThisThread() { return eeOfThisThread = ExecEnv::of(currentHostThread()); }

int sysThreadAlloc(sys_thread_t** thread) {
    const int result = hpi.thread->sysThreadAlloc(thread);
    // The slot is the calling thread's own, so the caller is bound to the new host thread, and
    // only on success.
    if (result == kSysOk) eeOfThisThread = ExecEnv::of(*thread);
    return result;
}

int sysThreadFree() {
    // Cleared before the host frees the thread, so that the slot does not outlive the record it
    // points to.
    eeOfThisThread = nullptr;
    return hpi.thread->sysThreadFree();
}

int eeInit(ExecEnv* ee, Object* threadObject, void* stackMark) {
    TRACE_CALL(eeInit, ee, threadObject, stackMark);
    ee->attached = 0;
    ee->createdByMachine = 1;
    if (stackMark) sysThreadStackMark(ee->hostThread(), stackMark);
    ee->nativeStackMarked = stackMark != nullptr;

    ee->threadObject = threadObject;
    ee->execMode = 0;
    ee->instance = xmData.instance;
    // Asks about the calling thread, not `ee`: when one thread prepares another's record, the new
    // thread takes its creator's answer.
    ee->resettable = xmIsResettable(eeGetCurrentExecEnv());

    ee->exceptionPending = 0;
    ee->exemptAtReset = 0;
    ee->asyncDeferral = {};
    ee->suspendWord = kSuspendWordFree;
    ee->creationFlags = 0;
    ee->outOfMemoryInProgress = 0;
    ee->selfSuspended = 0;
    ee->interruptWhileSuspended = 0;
    return 1;
}

// Answers the first broken invariant as text, or null. eeAttach asserts it once the record is
// built, eeDetach before taking it apart.
const char* eeFindFault(const ExecEnv* ee) {
    if (!ee->allocCache.isSound()) return "its allocation cache is out of bounds";
    if (!ee->transientAllocCache.isSound()) return "its transient allocation cache is out of bounds";
    if ((ee->lockIdent & ~LockWord::kIdentMask) != 0) return "its lock ident has bits outside a lock word's owner";
    if (ee->exceptionPending > 1) return "its exception flag is neither set nor clear";
    return nullptr;
}

// On 0 the record is left half built, and eeAbandon must undo it.
int eeAttach(ExecEnv* ee) {
    TRACE_CALL(eeAttach, ee);
    setStackLimit(ee);
    ee->javaStack = jvm.xe.xeCreateStack(ee, nullptr, 0);
    if (!ee->javaStack || !jvm.cl.clInitThreadClassTables(ee)) {
        TRACE(eeAttachFailed, ee);
        return 0;
    }
    jvm.lk.lkAllocThreadIdent(ee);
    jvm.st.stInitThreadWriteBarrier(ee);
    jniInitEnv(ee);
    jvm.xe.xeNotifyThreadStart(ee);
    jvm.xe.xeJitThreadStart(ee);
    VM_ASSERT(eeFindFault(ee) == nullptr);
    ee->traceSuspendCount = jvm.dg.dgGetInitialSuspendCount(ee);
    // Stored last and with release order, so a thread that reads 1 with acquire order also sees
    // everything set up above.
    storeRelease(ee->attached, 1);
    return 1;
}

// eeAttach can fail only before JNI and the JIT have been started for the thread, so their
// shutdown calls are absent here.
void eeAbandon(ExecEnv* ee) {
    freeJavaStack(ee);
    jvm.lk.lkFreeThreadIdent(ee);
    jvm.dg.dgTraceThreadTerm(ee);
    clearRecord(ee);
}

int eeDetach(ExecEnv* ee) {
    TRACE_ENTRY(eeDetach, ee);
    VM_ASSERT(eeFindFault(ee) == nullptr);
    jvm.st.stReleaseAllocCache(ee, &ee->allocCache);
    freeJavaStack(ee);
    jniTermEnv(ee);
    jvm.lk.lkFreeThreadIdent(ee);
    jvm.xe.xeJitThreadEnd(ee);
    // Must precede the loop below, which frees nodes but not values: with the node gone, the
    // converter's buffers could no longer be found.
    releaseConverterData(ee);
    for (ThreadDataNode*& node : ee->dataSlots) sysFree(std::exchange(node, nullptr));
    TRACE_EXIT(eeDetach);  // while the thread can still trace
    jvm.dg.dgTraceThreadTerm(ee);
    clearRecord(ee);
    return 1;
}

bool eeSeenClassStackContains(ExecEnv* ee, const ClassBlock* cb) {
    TRACE_CALL(eeSeenClassStackContains, cb);
    return chainContains(ee->seenClasses, cb);
}

bool eeSecondClassStackContains(ExecEnv* ee, const ClassBlock* cb) {
    TRACE_CALL(eeSecondClassStackContains, cb);
    return chainContains(ee->secondClassStack, cb);
}

// Takes the first empty slot without looking for the key, so reserving a key twice yields two
// slots, of which eeFindSlot reports the lower.
int eeReserveSlot(ExecEnv* ee, uint32_t key) {
    TRACE_CALL(eeReserveSlot, key);
    for (ThreadDataNode*& slot : ee->dataSlots) {
        if (slot) continue;
        slot = HostPtr<ThreadDataNode>::zeroed().release();
        if (!slot) {
            // xmPanic returns if an out-of-memory hook has taken over, so the failure must still
            // be reported to the caller.
            xmPanic(ee, kPanicOutOfMemory, "JVMXM010: Cannot allocate memory in eeReserveSlot()");
            break;
        }
        slot->key = key;
        return &slot - ee->dataSlots;
    }
    return kNoFreeDataSlot;
}

int eeFindSlot(ExecEnv* ee, uint32_t key) {
    TRACE_CALL(eeFindSlot, key);
    for (int index = 0; index < static_cast<int>(kThreadDataSlotCount); index++) {
        if (nodeAt(ee, key, index)) return index;
    }
    return kNoSuchDataSlot;
}

int eeReleaseSlot(ExecEnv* ee, uint32_t key, int index) {
    TRACE_CALL(eeReleaseSlot, key, index);
    if (!nodeAt(ee, key, index)) return 0;
    sysFree(std::exchange(ee->dataSlots[index], nullptr));
    return 1;
}

int eeSetSlotValue(ExecEnv* ee, uint32_t key, int index, void* value) {
    TRACE_CALL(eeSetSlotValue, key, index, value);
    ThreadDataNode* node = nodeAt(ee, key, index);
    if (node) node->value = value;
    return node != nullptr;
}

// Null means either an unreserved slot or a stored null; eeFindSlot tells them apart.
void* eeGetSlotValue(ExecEnv* ee, uint32_t key, int index) {
    TRACE_CALL(eeGetSlotValue, key, index);
    const ThreadDataNode* node = nodeAt(ee, key, index);
    return node ? node->value : nullptr;
}
