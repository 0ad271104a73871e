// Reference slots: the local references of a thread's frames, and the global references in theirs.

#include "core/jni_env.h"
#include "native_frame.h"

namespace {

// How much of the Java stack goes with a -verbose:jni complaint.
constexpr int32_t kComplaintFrames = 10;

void reportExcessReference(ExecEnv* ee, JavaFrame* frame) {
    int32_t inUse = 0;
    xe::forEachSlotRange(frame, frame->slots(), frame->top,
                         [&](StackSlot* first, StackSlot* end) { inUse += end - first; });
    if (inUse <= frame->capacity) return;
    jio_fprintf(stderr, "***ALERT: JNI local ref creation exceeded capacity (creating: %d, limit: %d).\n", inUse,
                frame->capacity);
    xePrintStackTrace(ee, kComplaintFrames, nullptr);
}

// Raises nothing: the global frame grows under a lock that forbids allocating the error.
bool spillIntoNextChunk(ExecEnv* ee, JavaFrame* frame) {
    JavaStackChunk* chunk = frame->chunk;
    if (xe::growStackQuietly(ee, &chunk, 1) == xe::Growth::Done) {
        frame->chunk = chunk;
        compilerBarrier();
        frame->top = chunk->slots();
        return true;
    }
    if (frame != jniGlobalRefFrame) {
        jni_FatalError(jniEnvOf(ee), "Out of memory when expanding local ref table beyond capacity");
    }
    if (vmOptions.verboseJNI) jio_fprintf(stderr, "!!!JNI global ref creation exceeded capacity\n");
    return false;
}

StackSlot* reuseFreeSlot(JavaFrame* frame, Object* object) {
    StackSlot* slot = frame->freeSlots;
    frame->freeSlots = slot->nextFree;
    if (frame->lastFreed == slot) frame->lastFreed = nullptr;
    slot->object = object;
    return slot;
}

bool ownsSlot(JavaFrame* frame, StackSlot* slot) {
    bool owned = false;
    xe::forEachSlotRange(frame, frame->slots(), frame->top,
                         [&](StackSlot* first, StackSlot* end) { owned |= slot >= first && slot < end; });
    return owned;
}

// The search starts from the slot freed last when it can, so freeing many in either order takes linear time.
void addFreeSlot(JavaFrame* frame, StackSlot* slot) {
    StackSlot** link = frame->lastFreed && frame->lastFreed < slot ? &frame->lastFreed->nextFree : &frame->freeSlots;
    while (*link && *link < slot) link = &(*link)->nextFree;
    if (*link == slot) return;
    slot->nextFree = *link;
    *link = frame->lastFreed = slot;
}

}  // namespace

jobject xeNewLocalRef(ExecEnv* ee, JavaFrame* frame, Object* object) {
    if (!object) return nullptr;
    TRACE_CALL(xeNewLocalRef, frame, object);
    if (frame->freeSlots) return reinterpret_cast<jobject>(reuseFreeSlot(frame, object));
    if (vmOptions.verboseJNI) reportExcessReference(ee, frame);
    if (frame->top == frame->chunk->end && !spillIntoNextChunk(ee, frame)) return nullptr;
    return reinterpret_cast<jobject>(xe::pushSlot(frame, {.object = object}));
}

void xeDeleteLocalRef(ExecEnv* ee, JavaFrame* frame, jobject reference) {
    if (!reference) return;
    TRACE_CALL(xeDeleteLocalRef, frame, reference);
    auto* slot = reinterpret_cast<StackSlot*>(reference);
    if (ownsSlot(frame, slot)) {
        addFreeSlot(frame, slot);
    } else if (vmOptions.verboseJNI) {
        jio_fprintf(stderr, "DeleteLocalRef a no-op: local ref not in top-most frame\n");
        xePrintStackTrace(ee, kComplaintFrames, nullptr);
    }
}

jint xeEnsureLocalCapacity(ExecEnv* ee, int32_t count) {
    TRACE_CALL(xeEnsureLocalCapacity, count);
    JavaFrame* frame = ee->currentFrame;
    if (count >= 0 && count <= frame->capacity) return JNI_OK;

    // The frame stays where it is; the chunk is only made ready for its slots to spill into.
    JavaStackChunk* chunk = frame->chunk;
    StackSlot* top = frame->top;
    const int32_t room = chunk->end - top;
    if ((count < 0 || count > room) && !xeGrowStack(ee, &chunk, &top, count < 0 ? count : count - room)) {
        return JNI_ENOMEM;
    }
    frame->capacity = count;
    return JNI_OK;
}
