// The profiler's heap dump, written from inside a collection after marking, while the world is stopped: the call
// traces of the threads, then the roots, then every live object, each through the record writers of the profiling
// interface. The frame walks receive the thread whose frames they report in place of the collecting thread, which
// they only pass on.
#include "diagnostics/tool_events.h"
#include "engine/java_stack.h"

#include "collection/collector.h"
#include "mark/mark.h"

namespace st {
namespace {

constexpr int kRootThreadBlock = 6;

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

}  // namespace

void stDumpProfilerHeap(ExecEnv* ee) {
    forEachThread([](ExecEnv* thread) {
        if (hasRoots(thread) && thread->currentFrame) jvmpiRecordThreadTraces(thread);
    });
    jvm.xe.xeScanJniRefs(ee, ee, JniRefKind::Global, reportRange, true);
    forEachThread([&](ExecEnv* thread) {
        if (Object* object = thread->threadObject) jvmpiDumpRootRecord(object, kRootThreadBlock, 0, addressOf(thread));
        if (!hasRoots(thread)) return;
        framesOfThread = countFrames(thread);
        jvm.xe.xeScanThreadFrames(thread, thread, nullptr, nullptr, reportRange, 0, true);
    });
    const auto dumpLive = [](ObjectHeader* header) {
        if (isMarked(header)) jvmpiDumpObjectRecord(header->object());
    };
    forEachAllocatedChunk(collection.rangeBase, collection.rangeLimit, dumpLive);
    if (hasTransientHeap()) forEachAllocatedChunk(transientHeap.base, transientHeap.limit, dumpLive);
}

}  // namespace st
