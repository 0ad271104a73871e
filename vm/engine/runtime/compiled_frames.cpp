// What the frames of compiled code need of the machine. A compiler library lays its frames out in the thread's Java
// stack like any other, linked to the frame before them:
//
//      | locals (maxLocals words) | header (13 words of a JavaFrame) | operand stack (maxStack words) | ...
//
// The collector and the stack walks read such a frame through its `method`, which is a Java method, not a native.

#include <limits>
#include <utility>

#include "classes/constant_pool.h"
#include "classes/object_class.h"
#include "engine/exceptions.h"
#include "engine/java_stack.h"
#include "jit_callbacks.h"
#include "native_frame.h"

namespace {

// A chunk that can hold a moved frame of `words` operand words, the size in the words of a chunk's header and a
// frame's: the bytes are 4 × words + 56.
constexpr int64_t kMovedFrameOverheadWords = 14;

// The chunk after the frame's own, which already exists with room enough or is made; null with an exception pending.
// A successor that is too small is replaced, or the frame would be moved past its end.
JavaStackChunk* chunkForMove(ExecEnv* ee, JavaStackChunk* chunk, int32_t words) {
    const int64_t slots = int64_t{words} + kMovedFrameOverheadWords;
    const bool sensible = words >= 0 && slots <= std::numeric_limits<int32_t>::max() / int64_t{sizeof(StackSlot)};
    if (sensible && chunk->next && chunk->next->end - chunk->next->slots() >= slots) return chunk->next;

    if (!sensible || xe::stackLimitReached(ee, chunk)) {
        xeSignalException(ee, "java/lang/StackOverflowError", nullptr, nullptr);
        return nullptr;
    }
    xeFreeStacks(ee, std::exchange(chunk->next, nullptr));
    JavaStackChunk* created = xeCreateStack(ee, chunk, static_cast<int32_t>(slots));
    if (!created) xeSignalOutOfMemory(ee, "JVMXE002:OutOfMemoryError, xeCreateStack failed");
    return created;
}

bool covers(const ExceptionHandlerEntry& entry, uint32_t pcOffset) {
    return entry.startPc <= pcOffset && pcOffset < entry.endPc;
}

}  // namespace

StackSlot* xeGrowJITStack(ExecEnv* ee, int32_t words) {
    JavaFrame* frame = ee->currentFrame;
    JavaStackChunk* chunk = chunkForMove(ee, frame->chunk, words);
    if (!chunk) return nullptr;

    // The locals stay where they are; only the frame's own words move.
    auto* moved = reinterpret_cast<JavaFrame*>(chunk->slots());
    StackSlot* operands = reinterpret_cast<StackSlot*>(moved) + JavaFrame::kJavaHeaderWords;
    *moved = {
        .constantPool = frame->constantPool,
        .savedLink = frame->savedLink,
        .top = operands,
        .locals = frame->locals,
        .previous = frame->previous,
        .chunk = chunk,
        .method = frame->method,
        .monitor = frame->monitor,
        .link = frame->link,
        .flags = frame->flags,
    };
    compilerBarrier();
    ee->currentFrame = moved;
    return operands;
}

uint32_t xeFindExceptionHandler(ExecEnv* ee, uint32_t pcOffset, MethodBlock* method) {
    Object* exception = xe::takePendingException(ee);
    ClassBlock* exceptionClass = plainClassOf(exception);
    ConstantPool* pool = method->clazz->constantPool;
    for (const ExceptionHandlerEntry& entry : method->handlerTable()) {
        if (!covers(entry, pcOffset)) continue;
        if (entry.catchType == 0) return entry.compilerWord;
        if (pool->load(entry.catchType).isUnresolved()
            && !jvm.cl.clResolveClassEntry(ee, method->clazz, pool, entry.catchType, false)) {
            break;
        }
        if (xeIsClassInChain(pool->load(entry.catchType).clazz, exceptionClass)) return entry.compilerWord;
    }
    // An exception raised by resolving a catch type takes the place of the one that was searched for.
    if (ee->exceptionPending) return 0;
    xeThrowObject(ee, exception);
    return 0;
}
