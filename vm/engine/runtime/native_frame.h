// Pushing and popping native frames, inline because every call of a native method does both.
#pragma once

#include <cstring>

#include "engine/frames.h"
#include "engine_services.h"

namespace xe {

inline void* newestFrame(const ExecEnv* ee) {
    return ee->mmiLink ? static_cast<void*>(ee->mmiLink->anchor) : ee->currentFrame;
}

// Where a frame goes when the chunk of the one before it has no room; null with an error pending if nowhere.
[[gnu::cold]] StackSlot* placeFrameInNextChunk(ExecEnv* ee, JavaStackChunk** chunk, int32_t capacity);

// Lays a frame out `gapWords` above the top of `previous`, and makes it the thread's newest.
[[gnu::always_inline]] inline JavaFrame* pushNativeFrame(ExecEnv* ee, JavaFrame* previous, uint32_t gapWords,
                                                         MethodBlock* method, int32_t capacity) {
    JavaStackChunk* chunk = previous->chunk;
    const int64_t room = chunk->end - previous->top;
    StackSlot* place = previous->top;
    if (capacity >= 0 && int64_t{gapWords} + JavaFrame::kNativeHeaderWords + capacity < room) [[likely]] {
        place += gapWords;
    } else if (place = placeFrameInNextChunk(ee, &chunk, capacity); !place) {
        return nullptr;
    }

    auto* frame = reinterpret_cast<JavaFrame*>(place);
    *frame = {
        .savedLink = ee->mmiLink,
        .top = frame->slots(),
        .locals = previous->top,
        .previous = previous,
        .chunk = chunk,
        .method = method,
        .link = addressOf(newestFrame(ee)) | ee->execMode,
        .capacity = capacity,
    };
    compilerBarrier();
    ee->currentFrame = frame;
    compilerBarrier();
    ee->mmiLink = nullptr;
    return frame;
}

[[gnu::always_inline]] inline JavaFrame* popNativeFrame(ExecEnv* ee, JavaFrame* frame) {
    ee->mmiLink = frame->savedLink;
    if (frame->link & ~JavaFrame::kLinkModeMask) ee->execMode = frame->link & JavaFrame::kLinkModeMask;
    compilerBarrier();
    ee->currentFrame = frame->previous;
    if (vmOptions.clearJNIFrames && frame->chunk == ee->javaStack) [[unlikely]] {
        compilerBarrier();
        std::memset(&frame->freeSlots, 0, addressOf(frame->top) - addressOf(&frame->freeSlots));
    }
    return frame->previous;
}

// Takes the slot at the top, which the caller knows to exist. The top moves first: a collection then sees a stale
// word at worst, whereas a reference above the top would be hidden from it.
inline StackSlot* pushSlot(JavaFrame* frame, StackSlot value) {
    StackSlot* slot = frame->top++;
    compilerBarrier();
    *slot = value;
    return slot;
}

// Visits the stretches of slots that a frame has in use, newest first. A thread may be stopped after its frame has
// moved on to a new chunk but before the top has followed; nothing in that chunk is in use then.
template <typename Visitor>
void forEachSlotRange(JavaFrame* frame, StackSlot* firstSlot, StackSlot* top, Visitor visit) {
    JavaStackChunk* chunk = frame->chunk;
    if (!chunk->contains(frame) && (top < chunk->slots() || top > chunk->end)) top = chunk->slots();
    for (; !chunk->contains(frame); chunk = chunk->previous, top = chunk->end) visit(chunk->slots(), top);
    visit(firstSlot, top < chunk->end ? top : chunk->end);
}

// Like xeGrowStack, but a failure raises nothing.
enum class Growth { Done, OverLimit, NoMemory };
Growth growStackQuietly(ExecEnv* ee, JavaStackChunk** chunk, int64_t words);

// Whether a stack whose newest chunk is `chunk` may have another. The test is of what the stack holds, with that
// chunk counted once more, against -Xoss; the chunk to come is not counted, so a large one may pass the limit.
bool stackLimitReached(ExecEnv* ee, JavaStackChunk* chunk);

}  // namespace xe
