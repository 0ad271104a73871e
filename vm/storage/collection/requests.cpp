// Collections that no allocation failed for: those that a program or a tool asks for, and the one at a reset.
#include "classes/class_model.h"
#include "java_objects.h"

#include "allocation/allocation.h"
#include "collector.h"
#include "heaps/free_lists.h"
#include "heaps/heaps.h"
#include "mark/mark.h"
#include "reset/reusable.h"
#include "verbose.h"

namespace st {
namespace {

// Collects the main heap on request, and resets the transient heap. A request passes the checks in
// stRequestGC, collects and perhaps expands under the Heap lock, then ends with the events and
// thresholds of announceCollectionEnd. A reset waits until no references are in flight, stops the
// world, looks again, and starts over if finalization has begun. It may collect through the same
// path, without those checks, and `reset.active` then keeps that path off the verbose log's files.
constexpr int kResetPollMillis = 10;
// A thread that finalizes or holds the finalizer lists' lock for this long fails the reset.
constexpr int kMostResetAttempts = 1000;

int lastFreePercent = 100;  // as told to the "heapfree" trigger
uint32_t usedAtLastReset;

uint32_t usedBytes() { return mainHeap.totalBytes - mainHeap.freeBytes; }

// A reset calls this with the world stopped, and sees to the log's files itself.
void collectAndExpand(ExecEnv* ee, uint32_t request) {
    HeapLock lock(ee);
    if (!collection.possible) return;
    if (!reset.active) stApplyVerboseGCSettings();

    stResetLoaStatistics();
    const bool satisfied = gc0(ee, request, false, HeapKind::Main);
    stTraceLoaUse();
    // With a ratio of 0.3 and 100 MB in total, the heap is expanded at 30 MB free or less, even if
    // the collection satisfied the request.
    if (mainHeap.freeBytes <= mainHeap.totalBytes * settings.minFreeRatio) stExpandHeap(ee, request, false, satisfied);
    if (!reset.active) rotateVerboseLogIfDue();
}

void stCollectOnRequest(ExecEnv* ee, GCRequest reason) {
    TRACE_CALL(stCollectOnRequest, reason);
    if (jvmmiWants(JvmmiEventKind::GCStart)) jvmmiPostGCStart(ee, describeMainHeap());
    collectAndExpand(ee, static_cast<uint32_t>(reason));
    announceCollectionEnd(ee);
}

Object* staticObject(ExecEnv* ee, ClassBlock* clazz, const char* name) {
    return loadRelaxed(*static_cast<Object**>(getStaticField(ee, clazz, name, 'L')));
}

bool areReferencesInFlight(ExecEnv* ee) {
    const WellKnownClasses& classes = jvm.cl.classes;
    const WellKnownNames& names = jvm.cl.names;
    return staticObject(ee, classes.reference, names.pending) || staticObject(ee, classes.reference, names.processing)
           || JavaReferenceQueue::from(staticObject(ee, classes.finalizer, names.queue))->head
           || staticObject(ee, classes.finalizer, names.processing);
}

void stWaitForReferenceProcessing(ExecEnv* ee) {
    while (areReferencesInFlight(ee)) pauseFor(ee, kResetPollMillis);
}

// The reset runs the application's finalizers with the other threads suspended, so none of them may be finalizing, or
// hold the lock of the finalizer lists, when they are stopped.
bool isFinalizationUnderWay(ExecEnv* ee) {
    Object* lock = staticObject(ee, jvm.cl.classes.finalizer, jvm.cl.names.lock);
    const sys_thread_t* owner = lock ? jvm.lk.lkGetObjectOwner(ee, lock) : nullptr;
    // The caller's own hold on the lock does not count. References are looked at again because
    // threads were still running between the wait and the stop.
    return (owner && owner != ee->hostThread()) || areReferencesInFlight(ee);
}

// Marked threads keep running when the world is stopped.
void stMarkExemptThreads(bool marked) {
    forEachThread([&](ExecEnv* thread) {
        if (thread->exemptAtReset) vhThreadSet(thread->hostThread(), marked);
    });
}

// Collects if three more uses like the last would fill what the main heap can expect to get.
void makeRoomForNextUses(ExecEnv* ee, uint32_t used) {
    // Growth is 0 at the first reset, which has no earlier figure, and when use has shrunk. It has
    // 64 bits so that three times the growth cannot overflow.
    const uint64_t growth = usedAtLastReset != 0 && usedAtLastReset < used ? used - usedAtLastReset : 0;
    const uint32_t gap = space.transientBottom - space.mainTop;
    // If use went from 10 MB to 14 MB, three more such uses need 12 MB. A gap of 12 MB counts for
    // half, so with 5 MB free there are 11 MB, and a collection runs. A gap below two slices leads
    // to one whatever the growth.
    if (!space.noRoomToGrow && (gap < 2 * kSliceSize || gap / 2 + mainHeap.freeBytes < 3 * growth)) {
        stCollectOnRequest(ee, GCRequest::Explicit);
    }
    usedAtLastReset = usedBytes();
}

// Answers kTryAgain when the world had to be let go again.
constexpr int kTryAgain = -1;

int resetWithWorldStopped(ExecEnv* ee, uint32_t used) {
    if (!stopTheWorld(ee)) {
        stVerboseGCPrintf("   <GC(%u): failed to suspend threads for performResetGC >\n", collection.count);
        TRACE(stResetCannotSuspend);
        return 0;
    }
    if (isFinalizationUnderWay(ee)) {
        jvm.xm.xmResumeAll(ee);
        return kTryAgain;
    }
    prepareAllocCaches(TransientCaches::Leave);
    stClearMarkBits(ee);
    const int result = stResetTransientHeap(ee);
    if (result != 0) {
        makeRoomForNextUses(ee, used);
        stCreateTransientPinnedCluster(ee);
    }
    reset.mainHeapSwept = false;
    jvm.xm.xmResumeAll(ee);
    writeHeldBackLines();
    return result;
}

}  // namespace

void stResetLoaStatistics() {
    const AllocationStatistics& counts = allocationStatistics;
    TRACE(stAllocationStatistics, collection.count, counts.cacheRefills, counts.cacheBytes, counts.unusedCacheBytes,
          counts.heapAllocations, counts.heapBytes, counts.darkMatterBytes, counts.loaAllocations);
    // A small sample says little, so the usual size stands in for it. With a floor of 1 MB, 200
    // refills of 800 KB together give an average of 4 KB, while 100 refills of 400 KB are ignored.
    // The test for zero also guards the division.
    const bool isTelling = counts.cacheRefills != 0 && counts.cacheBytes > loa.freeFloor / 2;
    history.averageCacheRefill = isTelling ? counts.cacheBytes / counts.cacheRefills : kUsualCacheSize;
    allocationStatistics = {};
}

void stTraceLoaUse() {
    TRACE(stLoaUse, collection.count, loa.size, loa.usedBytes, loa.vanished);
    loa.vanished = false;
}

void announceCollectionEnd(ExecEnv* ee) {
    // The exchange comes first, so the flag is cleared even when nobody wants the event.
    if (std::exchange(markOverflow.happened, false) && jvmmiWants(JvmmiEventKind::GCMarkStackOverflow)) {
        jvmmiPostGCMarkStackOverflow(ee, markOverflow.count);
    }
    if (jvmmiWants(JvmmiEventKind::GCFinish)) {
        JvmmiHeapInfo info = describeMainHeap();
        info.percentTimeInCollection = stGcTimePercentOverall();
        info.percentTimeOverTenCollections = stGcTimePercentRecent();
        info.largestFreeChunk = stLargestFreeChunk;
        info.markMillis = collection.times.markMillis();
        info.sweepMillis = collection.times.sweepMillis();
        info.compactMillis = collection.times.compactMillis();
        jvmmiPostGCFinish(ee, info);
    }
    const int freePercent = mainHeap.freePercent();
    // The trigger gets the previous and the present percentage, to see a crossing. A first
    // collection that leaves 40% free reports 100 and 40, the next one starts from 40.
    jvm.dg.dgCheckThreshold(ee, "heapfree", std::exchange(lastFreePercent, freePercent), freePercent);
    // A changed processor count sets `gcHelperCount` to 0, so this waits until the collection is
    // over.
    gcCheckProcessorCount(ee);
}

}  // namespace st

using namespace st;

void stRequestGC(ExecEnv* ee, GCRequest reason) {
    TRACE_CALL(stRequestGC, reason);
    // This option lets NoCompact requests through; the next test holds for them too.
    if (vmOptions.disableExplicitGC && reason != GCRequest::NoCompact) {
        TRACE(stExplicitGCIgnored);
    } else if (!stIsGCEnabled(ee)) {
        TRACE(stGCIsDisabled);
    } else {
        stCollectOnRequest(ee, reason);
    }
}

int performResetGC(ExecEnv* ee) {
    TRACE_CALL(performResetGC);
    const uint32_t used = usedBytes();
    for (int attempt = 0; attempt < kMostResetAttempts; attempt++) {
        if (attempt > 0) pauseFor(ee, kResetPollMillis);
        stWaitForReferenceProcessing(ee);
        // The locks and the active flag last for one attempt. Both `continue` and `return` undo
        // them in reverse order, so the pause before a retry holds none of them.
        HeapLock heapLock(ee);
        stApplyVerboseGCSettings();
        const uint32_t countBefore = collection.count;
        storeRelease(reset.active, 1);
        ScopeExit endReset([] { storeRelease(reset.active, 0); });
        WorldLock worldLock(ee);

        // Must precede the stop, or the exempt threads would be stopped as well.
        stMarkExemptThreads(true);
        const int result = resetWithWorldStopped(ee, used);
        stMarkExemptThreads(false);
        if (result == kTryAgain) continue;
        // Rotation goes by the collection count alone. At 10 collections per file, a reset that
        // leaves the count at 20 would otherwise rotate again for the same collection.
        if (collection.count != countBefore) rotateVerboseLogIfDue();
        wakeReferenceHandler(ee);
        return result;
    }
    TRACE(stResetCannotSuspend);
    return 0;
}

bool stIsResetGCActive() { return loadAcquire(reset.active) != 0; }

void stRunFinalizersOnExit(ExecEnv* ee) {
    TRACE_CALL(stRunFinalizersOnExit);
    constexpr char kMethod[] = "runFinalizersOnExit";
    if (const char* name = jvm.cl.clFindUTF8String(ee, kMethod, sizeof(kMethod) - 1)) {
        jvm.xe.xeRunStaticMethod(ee, jvm.cl.classes.finalizer, name, jvm.cl.names.returnsVoid);
    }
}
