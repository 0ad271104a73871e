// Recovery from a full mark stack. The object, which is marked already, gets the FR bit of its reference and is pushed
// again later. Incremental compaction records slots in the same bits, but no slot lies where a reference points.
#include "platform/atomic.h"

#include "collection/collector.h"
#include "collection/verbose.h"
#include "compaction/compaction.h"
#include "heaps/heaps.h"
#include "mark.h"
#include "tables/tables.h"

namespace st {
namespace {

// One recovery at a time walks a heap's bits: it holds the guard word behind them.
class [[nodiscard]] RescanGuard : NonCopyable {
public:
    explicit RescanGuard(uint32_t& word) : word_(word) {
        while (!atomicCompareAndSwap(&word_, 0, ~0u)) sysThreadYield();
    }
    ~RescanGuard() { storeRelease(word_, 0); }

private:
    uint32_t& word_;
};

void rescanOverflowBits(ExecEnv* ee, MarkStack& stack, const Heap& heap) {
    const uint32_t endIndex = frWordIndex(heap.limit);
    RescanGuard guard(frBits.words[endIndex]);
    forEachFrBit(frWordIndex(heap.base), endIndex, [&](uintptr_t address) {
        Object* object = validatedReference(address);
        if (!object) return;
        clearFrBit(address);
        TRACE(stOverflowedObject, object);
        pushMarked(stack, object);
        publishSurplus(ee, stack);
    });
}

void handleMarkStackOverflow(ExecEnv* ee, MarkStack& stack) {
    const uint32_t count = __atomic_add_fetch(&markOverflow.count, 1, __ATOMIC_RELAXED);
    markOverflow.happened = true;
    stVerboseGCPrintf("  <GC(%u): mark stack overflow[%u]>\n", collection.count, count);
    rescanOverflowBits(ee, stack, mainHeap);
    if (storage.resettable) rescanOverflowBits(ee, stack, transientHeap);
}

// Answers the class that could not be pushed, or null when the list is done.
ClassBlock* pushClasses(ExecEnv* ee, MarkStack& stack, ClassBlock* clazz) {
    for (; clazz; clazz = classLinkOf(ee, clazz)) {
        if (restoresStatics(clazz)) {
            scanClassObject(ee, stack, clazz, true);
        } else if (!pushMarked(stack, clazz->asObject())) {
            return clazz;
        }
        publishSurplus(ee, stack);
    }
    return nullptr;
}

bool resumeClassOverflow(ExecEnv* ee, MarkStack& stack, ClassBlock*& resumeAt, const char* listName) {
    ClassBlock* first = loadRelaxed(resumeAt) ? __atomic_exchange_n(&resumeAt, nullptr, __ATOMIC_SEQ_CST) : nullptr;
    if (!first) return false;
    stVerboseGCPrintf("  <GC(%u): mark stack overflow processing %s Classes>\n", collection.count, listName);
    storeRelease(resumeAt, pushClasses(ee, stack, first));
    return true;
}

}  // namespace

void rememberOverflowed(Object* object) {
    setFrBit(addressOf(object));
    storeRelease(markOverflow.markOverflowFlag, 1);
}

// Only the first overflow waits for thieves to make room in the queue.
bool markStackOverflow(MarkStack& stack, Object* object) {
    const bool canBeRemembered = isCollected(object);
    if (!canBeRemembered || !loadRelaxed(markOverflow.markOverflowFlag)) {
        ExecEnv* ee = eeGetCurrentExecEnv();
        if (gcHelperCount != 0) pauseFor(ee, 1);
        publishMarkWork(ee, stack, stack.depth());
        if (!stack.isFull()) return pushMarked(stack, object);
    }
    if (canBeRemembered) rememberOverflowed(object);
    return false;
}

bool recoverOverflow(ExecEnv* ee, MarkStack& stack) {
    if (loadRelaxed(markOverflow.markOverflowFlag) && atomicCompareAndSwap(&markOverflow.markOverflowFlag, 1, 0)) {
        handleMarkStackOverflow(ee, stack);
        return true;
    }
    return resumeClassOverflow(ee, stack, markOverflow.systemClassResume, "System")
           || resumeClassOverflow(ee, stack, markOverflow.acsClassResume, "ACS");
}

void pushPermanentClasses(ExecEnv* ee, MarkStack& stack) {
    storeRelease(markOverflow.systemClassResume, pushClasses(ee, stack, stGetSystemClassList()));
    storeRelease(markOverflow.acsClassResume, pushClasses(ee, stack, stGetACSClassList()));
}

}  // namespace st
