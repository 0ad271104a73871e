// The profiler's heap dump, written from inside a collection after marking, while the world is stopped: the call
// traces of the threads, then the roots, then every live object, each through the record writers of the profiling
// interface. The frame walks receive the thread whose frames they report in place of the collecting thread, which
// they only pass on.
#include "diagnostics/tool_events.h"
#include "engine/java_stack.h"

#include "allocation/allocation.h"
#include "collection/collector.h"
#include "heaps/shared_memory.h"
#include "mark/mark.h"
#include "reset/reusable.h"
#include "tables/tables.h"

namespace st {
namespace {

// The kinds of root as the profiling interface numbers them, beside those that the frame walks report.
constexpr int kRootNativeStack = 4;
constexpr int kRootStickyClass = 5;
constexpr int kRootThreadBlock = 6;
constexpr int kRootUnknown = 0xFF;

// The frame walk counts frames from the newest, the dump's records from the oldest.
int32_t framesOfThread;

int32_t countFrames(const ExecEnv* thread) {
    int32_t count = 0;
    for (const JavaFrame* frame = thread->currentFrame; frame; frame = frame->previous) count += frame->method != nullptr;
    return count;
}

void reportRange(ExecEnv* thread, Object** first, Object** end, int32_t rootKind, int32_t frameIndex, int32_t isGlobal,
                 int32_t) {
    const int kind = isGlobal ? kRootKindGlobalRef : rootKind != 0 ? rootKind : kRootKindJavaFrame;
    for (Object** slot = first; slot < end; slot++) {
        Object* object = validatedReference(addressOf(*slot));
        if (!object) continue;
        if (kind == kRootKindGlobalRef) {
            jvmpiDumpRootRecord(object, kind, addressOf(slot), 0);
        } else {
            const int32_t fromOldest = framesOfThread - 1 - frameIndex;
            jvmpiDumpRootRecord(object, kind, static_cast<uint32_t>(fromOldest < 0 ? 0 : fromOldest), addressOf(thread));
        }
    }
}

// A word that the collector would take for a reference from a stack: the object, or null.
Object* liveObject(const void* word) { return validatedReference(addressOf(word)); }

// The thread whose native stack is being reported.
ExecEnv* rootThread;

void reportNativeRoot(Object* object) { jvmpiDumpRootRecord(object, kRootNativeStack, 0, addressOf(rootThread)); }

void reportThreadBlockRoot(ExecEnv* thread, const void* word) {
    if (Object* object = liveObject(word)) jvmpiDumpRootRecord(object, kRootThreadBlock, 0, addressOf(thread));
}

void reportUnknownRoot(const void* word) {
    if (word) jvmpiDumpRootRecord(pointerTo<Object>(addressOf(word)), kRootUnknown, 0, 0);
}

// A cache that is in use holds its chunk, which no object refers to.
void reportCacheHolder(const AllocCache& cache) {
    if (cache.busy != 0 && cache.base != 0) reportNativeRoot(fillerOf(cache));
}

void jvmpi_scan_thread_roots(ExecEnv* thread) {
    if (Object* object = thread->threadObject) jvmpiDumpRootRecord(object, kRootThreadBlock, 0, addressOf(thread));
    if (!hasRoots(thread)) return;
    rootThread = thread;
    scanRegistersAndStack(thread, reportNativeRoot, "JVMST029: Cannot allocate memory in jvmpi_scan_thread_roots");
    reportThreadBlockRoot(thread, thread->pendingException);
    reportThreadBlockRoot(thread, thread->deferredStop);
    framesOfThread = countFrames(thread);
    jvm.xe.xeScanThreadFrames(thread, thread, nullptr, nullptr, reportRange, 0, true);
    reportCacheHolder(thread->allocCache);
    if (hasTransientHeap()) reportCacheHolder(thread->transientAllocCache);
}

void reportClassWords(ExecEnv* ee, ClassBlock* clazz) {
    jvm.cl.clScanClassForGC(
        ee, clazz, [](ExecEnv*, Object** slot, void*) { reportUnknownRoot(*slot); },
        [](ExecEnv*, Object** slot, void*) { reportUnknownRoot(liveObject(*slot)); }, nullptr, false);
}

void reportStickyClass(ExecEnv* ee, ClassBlock* clazz) {
    jvmpiDumpRootRecord(clazz->asObject(), kRootStickyClass, 0, 0);
    reportClassWords(ee, clazz);
}

// Classes outside the collected heaps, and the heap's classes that this collection keeps.
void reportClassRoots(ExecEnv* ee) {
    forEachClass(ee, stGetSystemClassList(), [&](ClassBlock* clazz) { reportStickyClass(ee, clazz); });
    forEachClass(ee, stGetACSClassList(), [&](ClassBlock* clazz) { reportStickyClass(ee, clazz); });
    forEachClass(ee, stGetHeapClassList(), [&](ClassBlock* clazz) {
        if (!vmOptions.classGCEnabled || !isDead(clazz)) reportStickyClass(ee, clazz);
    });
    forEachPrimitiveClass([&](ClassBlock* clazz) {
        if (isPermanent(clazz) || !isDead(clazz)) reportStickyClass(ee, clazz);
    });
}

void reportStorageRoots(ExecEnv* ee) {
    reportUnknownRoot(references.lock);
    reportUnknownRoot(references.refEnd);
    reportUnknownRoot(*references.pending);
    reportUnknownRoot(reset.unfinalizedList);
    for (const MarkStack& stack : markStacks()) {
        if (stack.discoveredRefs != references.refEnd) reportUnknownRoot(stack.discoveredRefs);
    }
    reportUnknownRoot(jvm.xm.xmGetMainThreadGroup(ee));
    reportUnknownRoot(marker.stackEnd);
    reportUnknownRoot(marker.pseudoClass);
}

// Every live object: those of the permanent heaps, and the marked ones of the collected heaps but for the chunks from
// which the pinned areas carve.
void reportObjects() {
    for (const SegmentedHeap* heap : {&stGlobal().systemHeap, &stGlobal().acsHeap}) {
        for (const HeapSegment* segment = heap->newest; segment; segment = segment->older) {
            const uintptr_t top = segment == heap->newest ? heap->allocationPointer : segment->top;
            for (uintptr_t chunk = segment->firstChunk; chunk < top; chunk += headerAt(chunk)->chunkSize()) {
                jvmpiDumpObjectRecord(headerAt(chunk)->object());
            }
        }
    }
    const auto dumpLive = [](ObjectHeader* header) {
        if (isMarked(header) && !isPinnedAreaFiller(header->object())) jvmpiDumpObjectRecord(header->object());
    };
    forEachAllocatedChunk(collection.rangeBase, collection.rangeLimit, dumpLive);
    if (hasTransientHeap()) forEachAllocatedChunk(transientHeap.base, transientHeap.limit, dumpLive);
}

}  // namespace

void stDumpProfilerHeap(ExecEnv* ee) {
    forEachThread([](ExecEnv* thread) {
        if (hasRoots(thread) && thread->currentFrame) jvmpiRecordThreadTraces(thread);
    });
    forEachThread(jvmpi_scan_thread_roots);
    jvm.xe.xeScanJniRefs(ee, ee, JniRefKind::Global, reportRange, true);
    reportClassRoots(ee);
    reportStorageRoots(ee);
    reportObjects();
}

}  // namespace st
