// Storage's part of the reset of a resettable machine: it empties the transient heap. What survives the reset and
// still reaches into the heap is promoted first, the finalizers of the use's objects run, references that would be
// left dangling are forwarded, cleared or make the machine unresettable, and the heap is laid out empty at the size
// that it had after the last reset.
//
// All of it runs on the resetting thread, with the Heap lock and the collector's locks held and every other thread
// suspended; only the application's finalizers run with the locks released.
#include "classes/class_model.h"
#include "engine/frames.h"
#include "java_objects.h"

#include "allocation/allocation.h"
#include "collection/collector.h"
#include "heaps/free_lists.h"
#include "heaps/heaps.h"
#include "mark/mark.h"
#include "reusable.h"
#include "tables/tables.h"

namespace st {
namespace {

ExecEnv* resettingThread;
ExecEnv* scanTargetThread;

// ---- Thread stacks and JNI global references ----

// The reset has left the threads' transient caches as they were, so a word into the carved part of one has its bit
// only once that cache is completed.
void checkWord(ExecEnv* ee, Object** slot) {
    Object* value = *slot;
    if (addressOf(value) % kObjectAlignment != 0 || !transientHeap.contains(value)) return;
    if (!isAllocated(value)) completeTransientCaches(addressOf(value));
    if (!isAllocated(value)) return;
    const uint32_t reason = scanTargetThread == resettingThread ? kOwnStackRefersToTransient : kStackRefersToTransient;
    reportUnresettable(ee, reason, value, slot);
}

// After promotion, a word that refers to a moved object takes its copy. One that still refers into the heap would be
// left dangling.
void fixRootWord(ExecEnv* ee, Object** slot) {
    if (!transientHeap.contains(*slot)) return;
    *slot = followPromotion(*slot);
    if (isTransient(*slot)) reportUnresettable(ee, kRootRefersToTransient, *slot, slot);
}

void checkTransientRefSlot(ExecEnv* ee, Object** slot, int32_t, int32_t, int32_t) { checkWord(ee, slot); }

void checkTransientRefsInRange(ExecEnv* ee, Object** first, Object** end, int32_t, int32_t, int32_t, int32_t) {
    for (Object** slot = first; slot < end; slot++) reset.checkingStacks ? checkWord(ee, slot) : fixRootWord(ee, slot);
}

void traceTransientFrame(ExecEnv*, JavaFrame*) {}

// Interpreted frames live on the machine stack, where the engine's walk of a thread's frames does not look, so their
// locals are checked here.
void checkInterpretedLocals(ExecEnv* ee, ExecEnv* thread) {
    FrameIterator frames;
    for (jvm.xe.xeFrameFirst(thread, &frames); frames.frame; jvm.xe.xeFrameNext(&frames)) {
        const MethodBlock* method = jvm.xe.xeFrameMethod(&frames);
        if (frames.kind != FrameIterator::kInterpreterFrame || !method || method->maxLocals == 0) continue;
        auto* frame = static_cast<MmiFrame*>(frames.frame);
        auto* last = reinterpret_cast<Object**>(frame->localAddress(method->maxLocals, method->maxLocals - 1));
        checkTransientRefsInRange(ee, last, last + method->maxLocals, 0, 0, 0, 0);
    }
}

void checkAllStacks(ExecEnv* ee) {
    reset.checkingStacks = true;
    resettingThread = ee;
    forEachThread([&](ExecEnv* thread) {
        if (!hasRoots(thread)) return;
        checkTransientRefsOfThread(ee, thread);
        checkInterpretedLocals(ee, thread);
    });
    reset.checkingStacks = false;
}

void fixJniGlobalRefs(ExecEnv* ee) {
    reset.fixingGlobalRefs = true;
    jvm.xe.xeScanJniRefs(ee, ee, JniRefKind::Global, checkTransientRefsInRange, false);
    reset.fixingGlobalRefs = false;
}

// A weak reference to an object that no copy stands for is simply cleared.
void fixWeakGlobalRefs(ExecEnv* ee) {
    const bool unresettable = jvm.xm.xmIsUnresettable(ee) != 0;
    forEachWeakGlobalRef([](Object** referent) { *referent = followPromotion(*referent); });
    if (!unresettable)
        forEachWeakGlobalRef([](Object** referent) {
            if (isTransient(*referent)) *referent = nullptr;
        });
}

// The statics of the middleware classes are no roots of promotion, so they may only refer to copies. A system class's
// static that promotion was told not to follow would be left dangling, and is cleared.
void fixStatics(ExecEnv* ee, ClassBlock* clazz) {
    const bool isMiddleware = clazz->heapKind == LoaderShadowKind::Middleware;
    if ((!isMiddleware && clazz->heapKind != LoaderShadowKind::System) || !hasContext(ee, clazz)) return;
    for (FieldBlock& field : clazz->declaredFields()) {
        if (!field.isStatic() || !field.isReference()) continue;
        Object** slot = staticAddress<Object*>(ee, &field);
        *slot = followPromotion(*slot);
        if (!isTransient(*slot)) continue;
        if (isMiddleware) {
            reportUnresettable(ee, kStaticRefersToTransient, *slot, slot);
        } else if ((field.internalFlags & FieldBlock::kExcludedFromPromotion) != 0) {
            *slot = nullptr;
        }
    }
}

void clearSharedClassCards(ExecEnv* ee) {
    uint32_t* cards = ee->barrier.sharedClassCards;
    for (uint32_t word = 0; cards && cards[word] != ~0u; word++) cards[word] = 0;
}

void fixAllStatics(ExecEnv* ee) {
    auto fix = [&](ClassBlock* clazz) { fixStatics(ee, clazz); };
    if (isSharedMode()) {
        findSharedClassStoredInto(ee, [&](ClassBlock* clazz) {
            fix(clazz);
            return false;
        });
    } else {
        forEachClass(ee, stGetSystemClassList(), fix);
    }
    forEachClass(ee, stGetHeapClassList(), fix);
}

// ---- The finalizer lists ----

// The statics of java/lang/ref/Finalizer, and the lists that its records form through their entry links.
struct FinalizerLists {
    ExecEnv* ee;
    ClassBlock* clazz;
    Object** unfinalized;
    Object** unfinalizedApp;

    static JavaFinalizer* entry(Object* record) { return JavaFinalizer::from(record); }

    void store(Object** list, Object* head) const { putStaticRef(ee, clazz, list, head); }

    static void unlink(Object*& head, Object* record) {
        JavaFinalizer* links = entry(record);
        if (links->previousEntry) entry(links->previousEntry)->nextEntry = links->nextEntry;
        if (links->nextEntry) entry(links->nextEntry)->previousEntry = links->previousEntry;
        if (head == record) head = links->nextEntry;
        links->nextEntry = links->previousEntry = nullptr;
    }

    static void push(Object*& head, Object* record) {
        entry(record)->nextEntry = head;
        entry(record)->previousEntry = nullptr;
        if (head) entry(head)->previousEntry = record;
        head = record;
    }

    // Takes off `unfinalized` the records that the reset finalizes: those of the use's objects, and those that lie in
    // the transient heap themselves.
    Object* detach() const {
        Object* head = *unfinalized;
        Object* detached = nullptr;
        for (Object* record = head; record;) {
            Object* next = entry(record)->nextEntry;
            if (isTransient(record) || isTransient(entry(record)->referent)) {
                unlink(head, record);
                push(detached, record);
            }
            record = next;
        }
        if (head != *unfinalized) store(unfinalized, head);
        return detached;
    }

    // A record whose object lies in the main heap goes back to `unfinalized`, promoted if need be.
    void returnMiddlewareRecords(ExecEnv* ee, Object*& detached) const {
        Object* head = *unfinalized;
        reset.promoting = true;
        for (Object* record = detached; record;) {
            Object* next = entry(record)->nextEntry;
            Object*& referent = entry(record)->referent;
            referent = followPromotion(referent);
            if (referent && sliceOf(referent) == Slice::Main) {
                Object* kept = record;
                if (hasMoved(record)) {
                    kept = followPromotion(record);
                } else if (isTransient(record)) {
                    kept = stPromoteObject(ee, nullptr, record);
                }
                if (kept && !isTransient(kept)) {
                    unlink(detached, record);
                    push(head, kept);
                } else {
                    jvm.xm.xmSetUnresettable(ee, kNoRoomToPromote, "Insufficient middleware heap space");
                }
            }
            record = next;
        }
        reset.promoting = false;
        if (head != *unfinalized) store(unfinalized, head);
    }

    // Puts the records that were not finalized back at the end of `unfinalized`.
    void restore() const {
        Object* rest = std::exchange(*unfinalizedApp, nullptr);
        if (!rest) return;
        Object* head = *unfinalized;
        if (!head) return store(unfinalized, rest);
        Object* last = head;
        while (entry(last)->nextEntry) last = entry(last)->nextEntry;
        entry(last)->nextEntry = rest;
        entry(rest)->previousEntry = last;
    }
};

FinalizerLists finalizerLists(ExecEnv* ee) {
    ClassBlock* clazz = jvm.cl.classes.finalizer;
    const WellKnownNames& names = jvm.cl.names;
    return {ee, clazz, static_cast<Object**>(getStaticField(ee, clazz, names.unfinalized, 'L')),
            static_cast<Object**>(getStaticField(ee, clazz, names.unfinalizedApp, 'L'))};
}

// Other threads stay suspended; the finalizers run on this one, without the locks, which they may need.
void runAppFinalizers(ExecEnv* ee) {
    constexpr char kMethod[] = "runAppFinalizers";
    const char* name = jvm.cl.clFindUTF8String(ee, kMethod, sizeof(kMethod) - 1);
    if (!name) return;
    stUnlockWorldForGC(ee);
    lkExitSystemMonitor(ee, systemMonitors.heap);
    reset.runningAppFinalizers = true;
    jvm.xe.xeRunStaticMethod(ee, jvm.cl.classes.finalizer, name, jvm.cl.names.returnsVoid);
    reset.runningAppFinalizers = false;
    lkEnterSystemMonitor(ee, systemMonitors.heap);
    stLockWorldForGC(ee);
}

// ---- The passes ----

struct PassOutcome {
    bool finalizersRan;
    bool cleanUp;  // the main heap was traced and must forget its dead
};

// Promotes from the surviving roots what the use left reachable, and fixes what refers to it.
bool followReferences(ExecEnv* ee) {
    if (reset.compactedSinceReset) {
        stPromoteTransientReferences(ee);
        traceTransientHeapRefs(ee);
        cleanCards(mainHeap.base + sizeof(uint32_t), mainHeap.limit - sizeof(uint32_t));
        reset.compactedSinceReset = false;
        return true;
    }
    if (!stFindTransientReferences(ee)) return false;
    return stPromoteTransientReferences(ee) && !stScanCardsForTransientRefs(ee);
}

// `tracedBefore`: an earlier pass traced the main heap, whose clean-up waits for the last pass.
PassOutcome resetPass(ExecEnv* ee, const FinalizerLists& lists, bool tracedBefore) {
    PassOutcome outcome{};
    reset.unfinalizedList = *lists.unfinalized;
    Object* detached = lists.detach();
    reset.unfinalizedList = *lists.unfinalized;
    lists.returnMiddlewareRecords(ee, detached);
    reset.unfinalizedList = *lists.unfinalized;
    if (*lists.unfinalizedApp != detached) lists.store(lists.unfinalizedApp, detached);
    if (*lists.unfinalizedApp) {
        runAppFinalizers(ee);
        outcome.finalizersRan = true;
    }

    outcome.cleanUp = followReferences(ee);
    // The marks of an earlier trace were cleared for this pass, and without a sweep the dead main-heap objects that
    // the trace found would keep fields into the heap that the next use fills: marks of the last pass are needed.
    if (tracedBefore && !outcome.finalizersRan && !outcome.cleanUp) {
        traceTransientHeapRefs(ee);
        outcome.cleanUp = true;
    }
    fixJniGlobalRefs(ee);
    fixWeakGlobalRefs(ee);
    fixAllStatics(ee);
    return outcome;
}

// The main heap was marked by the trace, so its dead can go as after a collection.
void forgetDeadMiddleware(ExecEnv* ee) {
    stProcessWeakGlobalRefs();
    if (!isSharedMode()) stCleanInternTable();
    stClearDeadLoaderCacheEntries(ee);
    jvm.lk.lkMonitorCacheGC(ee);
    stPotRemoveDead();
    retargetPinnedReserve();
    stSweepMainHeap(ee, 1);
    stFillPinnedReserve(1);
    reset.mainHeapSwept = true;
}

// A reset that stops before the layout keeps the use's objects, and the threads' caches are completed, garbage and all.
// Garbage that refers to an object that was moved out refers to no object, and so may anything else that promotion did
// not reach. A collection while the reset lasts takes the garbage's bits and gives every slot that it visits the copy.
void keepTheUse(ExecEnv* ee) {
    if (reset.movedOut) gc0(ee, 0, false, HeapKind::Main);
}

// Answers 1 when the heap was laid out empty.
int emptyTransientHeap(ExecEnv* ee) {
    checkAllStacks(ee);
    if (jvm.xm.xmIsUnresettable(ee)) return 0;

    const FinalizerLists lists = finalizerLists(ee);
    PassOutcome outcome{};
    for (bool traced = false;; traced = traced || outcome.cleanUp) {
        outcome = resetPass(ee, lists, traced);
        if (jvm.xm.xmIsUnresettable(ee)) {
            lists.restore();
            keepTheUse(ee);
            return 0;
        }
        clearSharedClassCards(ee);
        if (!outcome.finalizersRan) break;
        prepareAllocCaches(TransientCaches::Leave);
        stClearMarkBits(ee);
    }
    reset.unfinalizedList = nullptr;
    if (outcome.cleanUp) forgetDeadMiddleware(ee);

    reset.livenessByHeap = true;
    jvm.lk.lkMonitorCacheGC(ee);
    reset.livenessByHeap = false;
    reset.unloadingClasses = true;
    stMarkUnloadableClasses(ee);
    stUnloadClasses(ee);
    reset.unloadingClasses = false;

    forEachThread([](ExecEnv* thread) { dropCache(thread->transientAllocCache); });
    if (!restoreTransientHeap(ee) || jvm.xm.xmIsUnresettable(ee)) return 0;
    reset.collectedSinceReset = false;
    return 1;
}

}  // namespace

void checkTransientRefsOfThread(ExecEnv* ee, ExecEnv* thread) {
    scanTargetThread = thread;
    jvm.xe.xeScanThreadFrames(ee, thread, traceTransientFrame, checkTransientRefSlot, checkTransientRefsInRange, 0,
                              false);
}

int stResetTransientHeap(ExecEnv* ee) {
    TRACE_CALL(stResetTransientHeap);
    reset.forwarding = true;
    ScopeExit laidOut([] { reset.forwarding = reset.movedOut = false; });
    const int result = emptyTransientHeap(ee);
    // A reset that stopped early keeps the use's objects, and those that the threads carved need their bits now.
    if (result == 0) completeTransientCaches();
    if (result == 1) jvm.dg.dgPostEvent(ee, "ResetTraceEvent", 2, "The Heap has been Compacted", 0);
    return result;
}

}  // namespace st

int32_t stCountTransientEntries(ExecEnv* ee) {
    using namespace st;
    TRACE_CALL(stCountTransientEntries);
    if (!hasTransientHeap()) return 0;
    ClassBlock* clazz = jvm.cl.classes.finalizer;
    Object* lock = *static_cast<Object**>(getStaticField(ee, clazz, jvm.cl.names.lock, 'L'));
    Object** unfinalized = static_cast<Object**>(getStaticField(ee, clazz, jvm.cl.names.unfinalized, 'L'));
    int32_t count = 0;
    jvm.lk.lkMonitorEnter(ee, lock);
    for (Object* record = *unfinalized; record; record = JavaFinalizer::from(record)->nextEntry) {
        if (sliceOf(JavaFinalizer::from(record)->referent) == Slice::Transient) count++;
    }
    jvm.lk.lkMonitorExit(ee, lock);
    return count;
}
