// Reports the slots of a Java stack to the collector and the profiler. The thread may be stopped at any instruction.

#include <algorithm>

#include "native_frame.h"

namespace {

bool runsJavaMethod(const JavaFrame* frame) { return frame->method && !frame->method->isNative(); }

StackSlot* firstSlotOf(JavaFrame* frame) {
    return runsJavaMethod(frame) ? reinterpret_cast<StackSlot*>(frame) + JavaFrame::kJavaHeaderWords : frame->slots();
}

StackSlot* topOf(JavaFrame* frame) {
    return runsJavaMethod(frame) ? firstSlotOf(frame) + frame->method->maxStack : frame->top + frame->extraSlots;
}

}  // namespace

void xeScanFrameSlots(ExecEnv* ee, FrameCallback onFrame, MethodClassCallback onMethod, SlotRangeCallback onRange,
                      JavaFrame* frame, StackSlot* top, int32_t frameIndex, int32_t rootKind, bool profiling) {
    const bool isGlobal = rootKind == kRootKindGlobalRef;
    if (profiling && !isGlobal && runsJavaMethod(frame)) rootKind = kRootKindJavaFrame;
    auto report = [&](void* first, void* end) {
        onRange(ee, static_cast<Object**>(first), static_cast<Object**>(end), rootKind, frameIndex, isGlobal, 0);
    };

    MethodBlock* method = frame->method;
    if (onFrame) onFrame(ee, frame);
    if (method && onMethod) {
        Object* clazz = method->clazz->asObject();
        onMethod(ee, &clazz, rootKind, frameIndex, !isGlobal);
    }
    xe::forEachSlotRange(frame, firstSlotOf(frame), top, report);
    if (!method) return;

    if (method->isNative()) {
        // A frame that did not fit behind its caller leaves the place of its arguments hanging over the chunk's end.
        const JavaFrame* caller = frame->previous;
        report(caller->top, caller->top + std::min<ptrdiff_t>(method->argsSize, caller->chunk->end - caller->top));
    } else {
        // A compiled frame that grew into a new chunk has left its locals behind in the old one.
        report(frame->locals, frame->locals + method->maxLocals);
    }
    if (method->isSynchronized()) report(&frame->monitor, &frame->monitor + 1);
}

void xeScanThreadFrames(ExecEnv* ee, ExecEnv* thread, FrameCallback onFrame, MethodClassCallback onMethod,
                        SlotRangeCallback onRange, int32_t rootKind, bool profiling) {
    TRACE_CALL(xeScanThreadFrames, thread, rootKind);
    if (!thread->currentFrame && onFrame) onFrame(ee, nullptr);
    int32_t frameIndex = 0;
    for (JavaFrame* frame = thread->currentFrame; frame; frame = frame->previous) {
        xeScanFrameSlots(ee, onFrame, onMethod, onRange, frame, topOf(frame), frameIndex, rootKind, profiling);
        if (profiling && frame->method) frameIndex++;
    }
}

void xeScanJniRefs(ExecEnv* ee, ExecEnv* thread, JniRefKind kind, SlotRangeCallback onRange, bool profiling) {
    TRACE_CALL(xeScanJniRefs, thread, kind);
    if (kind == JniRefKind::Local) {
        xeScanThreadFrames(ee, thread, nullptr, nullptr, onRange, profiling ? kRootKindLocalRef : 0, profiling);
    } else if (kind != JniRefKind::Global) {
        xmPanic(ee, kPanicFatal, "Invalid JNI reference type: %d", static_cast<int32_t>(kind));
    } else if (JavaFrame* frame = jniGlobalRefFrame) {
        xeScanFrameSlots(ee, nullptr, nullptr, onRange, frame, frame->top, 0, profiling ? kRootKindGlobalRef : 0,
                         profiling);
    }
}
