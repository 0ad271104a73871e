// Bringing storage up, in two phases, and taking it down.
#include "core/print.h"
#include "diagnostics/tool_events.h"

#include "allocation/allocation.h"
#include "collection/collector.h"
#include "collection/helpers.h"
#include "collection/verbose.h"
#include "compaction/compaction.h"
#include "concurrent/concurrent.h"
#include "heaps/free_lists.h"
#include "heaps/heaps.h"
#include "heaps/shared_memory.h"
#include "mark/mark.h"
#include "reset/reusable.h"
#include "tables/tables.h"

namespace st {
namespace {

// Builds storage in the order in which its parts depend on each other. stInit fills the facade,
// settles the sizes, reserves the range and creates the heaps, and it returns at the first step
// that reports a failure. stInitLate adds the reference classes, the helpers and the tools for
// concurrent and parallel work, and only as its last act allows collections. Both phases work on
// the one `storage` block, whose early fields steer the later steps. Afterwards the facade can
// still be switched between its plain and its traced slots.
int failForMemory(const char* message) {
    jio_fprintf(stderr, "%s\n", message);
    return JNI_ENOMEM;
}

// Runs at start-up with `traced` false and again from stSetHighUseVariants, so a slot set here
// must have both builds.
void installHighUseSlots(GCFacade& facade, bool traced) {
    installAllocators(facade, traced);
    installHeaderBitOperations(facade, traced);
    installBuild(facade.stIsObjectLive, stIsObjectLive<false>, stIsObjectLive<true>, traced);
    installBuild(facade.stWriteBarrierNeeded, stWriteBarrierNeeded<false>, stWriteBarrierNeeded<true>, traced);
}

// Being resettable is tested before being shared, so a resettable worker gets the ACS allocator. A
// standalone machine that is not resettable gets stAllocClassObject in both class slots, and the
// no-op clone.
void installModeSlots(GCFacade& facade) {
    facade.stAllocShareableClassObject = storage.resettable ? stAllocACSClassObject
                                         : isSharedMode()   ? stAllocSystemClassObject
                                                            : stAllocClassObject;
    facade.stAllocTransientClassObject = storage.resettable ? stAllocTransientClassObject : stAllocClassObject;
    facade.stClonePrimitiveArrayToSystemHeap =
        storage.resettable || isSharedMode() ? stClonePrimitiveArrayToSystemHeap : stClonePrimitiveArrayNoop;
}

void initializeGCFacade(GCFacade* facade) {
    TRACE_CALL(initializeGCFacade);
// Expands to nothing, which leaves the last two kinds of slot to the install functions called
// next.
#define FILLED_LATER(Type, name)
    ST_FACADE_SLOTS(FILL_FACADE_SLOT, SKIP_FACADE_SLOT, FILLED_LATER, FILLED_LATER)
#undef FILLED_LATER
    installModeSlots(*facade);
    installHighUseSlots(*facade, false);
    facade->data = &storage;
    facade->linkBlock = &linkBlock;
    // The heap and bit entries are addresses of storage's fields, not their values. They can
    // therefore be given out before the heap exists, and they stay right when its limit moves.
    linkBlock = {
        .heapBase = &mainHeap.base,
        .heapLimit = &mainHeap.limit,
        .cacheAlloc = stCacheAlloc,
        .cacheAllocUncleared = stCacheAllocUncleared,
        .allocBits = &allocBits.words,
        .cacheAllocArray = stCacheAllocArray,
    };

    adoptTuningOptions();
    adoptLoaOptions();
    gcProcessorCount = vhGetSystemInfo()->activeProcessors;
    concurrent.meterMode = vmOptions.concurrentMeteringMode;
    stApplyVerboseGCSettings();
}

int createSubpools(ExecEnv* ee) {
    using Request = SubpoolRequest;
    constexpr uint32_t kInternEntrySize = 12;
    // Set by initializeSharedMemory, which has to run before this.
    const uint32_t page = stGlobal().segment.pageSize;
    const Request general{kDefaultSubpool,
                          page,
                          page,
                          Request::Lifetime::Permanent,
                          Request::Elements::Variable,
                          0,
                          Request::Alignment::DoubleWord,
                          100};
    const Request interned{
        kInternSubpool,           page, page, Request::Lifetime::Permanent, Request::Elements::Fixed, kInternEntrySize,
        Request::Alignment::Word, 100};
    if (!stCreateSubpool(ee, &general)) return failForMemory("Unable to allocate default subpool");
    if (!stCreateSubpool(ee, &interned)) return failForMemory("Unable to allocate interned string bucket subpool");
    return JNI_OK;
}

int createPermanentHeaps(ExecEnv* ee) {
    if (stInitSystemHeap(ee) != JNI_OK) return failForMemory("Unable to initialize Java System Heap.");
    if (storage.resettable && stInitACSHeap(ee) != JNI_OK) return failForMemory("Unable to initialize Java ACS Heap.");
    return JNI_OK;
}

// The first reference of the heap starts a card, and a margin stays unused at the top.
bool initializeMiddlewareHeap(ExecEnv* ee, uint32_t initialSize) {
    TRACE_CALL(initializeMiddlewareHeap, initialSize);
    constexpr uint32_t kTopMargin = 1020;
    constexpr uint32_t kReferenceOffset = offsetof(ObjectHeader, mptr);
    // A failure here ends the machine, so a false answer can come only from stInitClassClusters.
    if (allocateToMiddlewareHeap(initialSize, true) == 0) {
        panicNoMemory("JVMST026: Cannot allocate memory in initializeMiddlewareHeap (not enough memory)");
    }
    // Supposing cards of 512 bytes and a reserved base of 0x10000000, the heap starts at
    // 0x100001FC, and the reference of its first chunk, 4 bytes on, is 0x10000200.
    mainHeap.allocatableStart = mainHeap.base = space.reservedBase + kCardSize - kReferenceOffset;
    mainHeap.limit = alignDown(space.mainTop - kTopMargin, kCardSize) - kReferenceOffset;
    mainHeap.initialBytes = mainHeap.freeBytes = mainHeap.totalBytes = mainHeap.limit - mainHeap.base;
    stSetCurrentHeapRange(HeapKind::Main);
    // Bits are counted from mainHeap.base, so the base must be settled before the bit vectors are
    // used.
    commitInitialBits();
    stRelistFreeChunks(0, mainHeap.base);
    collection.endTime = sysGetMilliTicks();
    return stInitClassClusters(ee);
}

int createCollectedHeaps(ExecEnv* ee) {
    const uint32_t transientSize = initialTransientHeapSize();
    // The two slices are held back from the sum. With 64 MB reserved, 60 MB for the main heap and
    // 4 MB for the transient one leave no room, while 60 and 3 do. A machine that is not
    // resettable gets false whatever its sizes.
    space.noRoomToGrow =
        storage.resettable && space.reservedBytes() - 2 * kSliceSize <= settings.initialHeapSize + transientSize;
    // The bit vectors come before the heap, whose set-up commits the first part of them.
    initializeMarkAndAllocBits();
    initializeFRBits();
    if (!initializeMiddlewareHeap(ee, settings.initialHeapSize))
        return failForMemory("Unable to initialize Java heap.");
    if (storage.resettable && !initializeTransientHeap(ee, transientSize)) {
        return failForMemory("Unable to initialize Java Transient Heap.");
    }
    initializeCardTable();
    if (isSharedMode()) initializeSCCardTable();
    return JNI_OK;
}

}  // namespace
}  // namespace st

using namespace st;

int stInit(JvmInstance*, GCFacade* facade) {
    TRACE_CALL(stInit);
    ExecEnv* ee = eeGetCurrentExecEnv();
    storage.header = FacadeHeader::of("STDA", StorageDataArea::kSize, 1, 1);
    std::memcpy(storage.eyecatcher, "STGLOBAL", sizeof(storage.eyecatcher));
    // Must be known before the facade is filled and the heaps are created, since both choose by
    // it.
    storage.resettable = jvm.xm.xmIsResettable(ee) != 0;

    stDefaultHeapSizes();
    if (int status = stCheckGCOptions()) return status;
    initializeGCFacade(facade);
    concurrentInit(ee, stGlobal().concurrentLevel, stGlobal().concurrentBackgroundThreads);

    // A worker creates neither the sub-pools nor, further down, the permanent heaps; those belong
    // to the shared storage that it attaches to.
    if (int status = isWorker() ? JNI_OK : createSubpools(ee)) return status;
    if (!initializeSliceMap(ee)) return failForMemory("Unable to allocate memory for Memory Map.");
    // The sizes have to be final here, because the next call reserves the range from them.
    if (int status = settleHeapSizes()) return status;
    stReserveHeap(settings.maxHeapSize, settings.initialHeapSize);
    if (int status = isWorker() ? JNI_OK : createPermanentHeaps(ee)) return status;

    if (!initCollectorMonitors()) return failForMemory("Cannot allocate memory in stInitGCStructures");
    initHashSeeds();
    initStackRangeBuffer();
    if (int status = createCollectedHeaps(ee)) return status;
    // All three conditions must hold. On a heap that starts smaller than kSmallestIncrementalHeap,
    // incremental compaction is not made active here, even if the options ask for it.
    if (vmOptions.partialCompactGC && stGlobal().incrementalCompactionOn
        && settings.initialHeapSize >= kSmallestIncrementalHeap) {
        incremental.icActive = true;
        incremental.icPending = 1;
        incremental.icReason = CompactionReason::AlwaysIncremental;
    }
    return JNI_OK;
}

// Answers false if the reference classes cannot be set up; collection.possible then stays false.
bool stInitLate(ExecEnv* ee) {
    TRACE_CALL(stInitLate);
    if (jvmpiIsAttached()) jvmpiPostArenaNew();
    if (storage.resettable) stCreateTransientPinnedCluster(ee);
    if (!jvm.cl.clBootstrapReferenceClasses(ee)) return false;
    stInitReferenceHandling(ee);
    if (isConcurrentMarkingOn()) {
        initWorkPackets(ee);
        concurrentInitLateTuning(ee);
    }
    initGcHelpers(ee);
    if (storage.resettable) startHeapReleaseThread(ee);
    initParallelMark(ee);
    initConBKHelpers(ee);
    initParallelSweep();
    if (stGlobal().incrementalCompactionOn) initializeIncrementalCompaction();

    // The Heap lock guards `collection`. The flag comes last, so that no collection can start
    // before the helpers and the reference handling it relies on are set up.
    HeapLock lock(ee);
    collection.possible = true;
    return true;
}

void stShutdown(ExecEnv* ee) {
    TRACE_CALL(stShutdown);
    HeapLock lock(ee);
    stTerminateGcHelpers(ee);
}

// Replaces only the high-use slots of the live facade and leaves those chosen by mode alone. Any
// nonzero `on` selects the traced builds, and the answer is always 0.
int stSetHighUseVariants(ExecEnv*, int on) {
    installHighUseSlots(jvm.st, on != 0);
    return 0;
}
