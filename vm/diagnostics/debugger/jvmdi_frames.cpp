// Frames and local variables through the debugging interface. A frame ID is the engine's one-word encoding of a
// frame iterator; it is checked against the frames that the machine's threads still have before it is used, so a
// stale one answers JVMDI_ERROR_INVALID_FRAMEID instead of reaching into a stack that has moved on.
//
// None of these suspends the thread: the agent does that first.

#include <cstring>

#include "jvmdi_state.h"
#include "trace/diagnostics.h"

namespace {

using namespace jvmdi;

// Walks the frames of threads and reads or writes their local slots through the engine's facade. A
// walk starts either from a thread, in newestJavaFrame, or from a frame ID that decodeFrame turns
// back into an iterator, and frames without a method are passed over on the way. The calls for
// locals first map an ID and a slot to an address in localAddress, then copy the value. No state
// is kept between calls, so an ID is looked up anew each time it comes in. fillFrameSlots puts the
// calls into the interface table.
const xeFacade& xe() { return jvm.xe; }

// Past the frames that have no method; false when none is left.
bool skipToJavaFrame(FrameIterator* frame) {
    while (xe().xeFrameValid(frame) && !xe().xeFrameMethod(frame)) xe().xeFrameNext(frame);
    // The loop ends either on a frame with a method or past the last frame, so validity is tested
    // once more to tell the two apart.
    return xe().xeFrameValid(frame);
}

// Sets the iterator on the thread's first frame, which may still be one without a method, so
// callers have to skip or filter such frames themselves. A thread object with no ExecEnv has no
// stack to walk and gets the same error as a null reference.
jvmdiError newestJavaFrame(jthread thread, FrameIterator* frame) {
    if (!thread) return JVMDI_ERROR_INVALID_THREAD;
    ExecEnv* target = execEnvOf(threadObjectOf(thread));
    if (!target) return JVMDI_ERROR_INVALID_THREAD;
    xe().xeFrameFirst(target, frame);
    return JVMDI_ERROR_NONE;
}

// Counts only the frames that have a method, so the number agrees with the steps that
// GetCurrentFrame and GetCallerFrame make. A stack of a method frame, a frame without a method and
// another method frame gives 2.
jvmdiError JNICALL GetFrameCount(jthread thread, jint* count) {
    TRACE_CALL(jvmdiGetFrameCount, thread);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    FrameIterator frame;
    if (const jvmdiError error = newestJavaFrame(thread, &frame); error != JVMDI_ERROR_NONE) return error;
    if (!count) return JVMDI_ERROR_NULL_POINTER;
    jint frames = 0;
    for (; xe().xeFrameValid(&frame); xe().xeFrameNext(&frame)) {
        if (xe().xeFrameMethod(&frame)) frames++;
    }
    *count = frames;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetCurrentFrame(jthread thread, jframeID* result) {
    TRACE_CALL(jvmdiGetCurrentFrame, thread);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    FrameIterator frame;
    if (const jvmdiError error = newestJavaFrame(thread, &frame); error != JVMDI_ERROR_NONE) return error;
    if (!result) return JVMDI_ERROR_NULL_POINTER;
    // A valid thread that is in no Java method ends here, with `*result` left as it was.
    if (!skipToJavaFrame(&frame)) return JVMDI_ERROR_NO_MORE_FRAMES;
    *result = reinterpret_cast<jframeID>(xe().xeFrameToWord(&frame));
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetCallerFrame(jframeID called, jframeID* result) {
    TRACE_CALL(jvmdiGetCallerFrame, called);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!result) return JVMDI_ERROR_NULL_POINTER;
    FrameIterator frame;
    if (!decodeFrame(caller(), called, &frame)) return JVMDI_ERROR_INVALID_FRAMEID;
    // An ID from this interface already stands on a frame with a method, so this skip stays put.
    // It matters only for an ID of a frame without one, which then counts as the next method
    // frame.
    if (!skipToJavaFrame(&frame)) return JVMDI_ERROR_NO_MORE_FRAMES;
    // One step leaves the called frame; the skip after it passes frames without a method. The
    // oldest method frame therefore answers JVMDI_ERROR_NO_MORE_FRAMES.
    xe().xeFrameNext(&frame);
    if (!skipToJavaFrame(&frame)) return JVMDI_ERROR_NO_MORE_FRAMES;
    *result = reinterpret_cast<jframeID>(xe().xeFrameToWord(&frame));
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetFrameLocation(jframeID frameId, jclass* clazz, jmethodID* method, jlocation* location) {
    TRACE_CALL(jvmdiGetFrameLocation, frameId);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!clazz || !method || !location) return JVMDI_ERROR_NULL_POINTER;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    FrameIterator frame;
    // An ID that matches no frame and an ID of a frame without a method both leave `block` null
    // and get the same error.
    MethodBlock* block = decodeFrame(ee, frameId, &frame) ? xe().xeFrameMethod(&frame) : nullptr;
    if (!block) return JVMDI_ERROR_INVALID_FRAMEID;
    // The reference is made before any of the three results is written, so a failure leaves them
    // all untouched. It is global and nothing here releases it, so it passes to the agent.
    jobject classRef = globalRef(ee, block->clazz->asObject());
    if (!classRef) return JVMDI_ERROR_OUT_OF_MEMORY;
    *clazz = static_cast<jclass>(classRef);
    *method = methodIdOf(block);
    // The location is the byte offset into the method's code: a pc five bytes past `block->code`
    // gives 5. A native method gives -1, and a frame with no pc gives 0, the method's start.
    const uint8_t* pc = xe().xeFramePC(&frame);
    *location = block->isNative() ? -1 : pc ? pc - block->code : 0;
    return JVMDI_ERROR_NONE;
}

// A local of an interpreted frame; a long or double needs the slot after it too.
jvmdiError localAddress(jframeID frameId, jint slot, int words, StackSlot** address) {
    TRACE_CALL(jvmdiLocalAddress, frameId, slot);
    FrameIterator frame;
    // The iterator is a local copy, but the address taken from it below points into the thread's
    // real frame, so it holds only while that frame stays on the stack.
    MethodBlock* method = decodeFrame(caller(), frameId, &frame) ? xe().xeFrameMethod(&frame) : nullptr;
    if (!method) return JVMDI_ERROR_INVALID_FRAMEID;
    if (method->isNative()) return JVMDI_ERROR_OPAQUE_FRAME;
    // With maxLocals 4, an int in slot 3 passes (3 + 1 = 4), while a long there fails (3 + 2 = 5)
    // because its second half would lie outside the locals.
    if (slot < 0 || slot + words > method->maxLocals) return JVMDI_ERROR_INVALID_SLOT;
    *address = xe().xeFrameLocalAddress(&frame, slot);
    return *address ? JVMDI_ERROR_NONE : JVMDI_ERROR_INVALID_FRAMEID;
}

// Among the types used here, jlong and jdouble are eight bytes and take two slots; jint and jfloat
// take one.
template <typename Value>
constexpr int wordsOf() {
    return sizeof(Value) == 8 ? 2 : 1;
}

// The slot is looked up first, but its error waits in `found`: a wrong mode is reported ahead of
// it, and so is a null `value`. Keep this order if the checks are moved, since agents see which
// error wins.
template <typename Value>
jvmdiError getLocal(jframeID frame, jint slot, Value* value) {
    StackSlot* address = nullptr;
    const jvmdiError found = localAddress(frame, slot, wordsOf<Value>(), &address);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!value) return JVMDI_ERROR_NULL_POINTER;
    if (found != JVMDI_ERROR_NONE) return found;
    // These values span two slots, so putting the halves together is left to the engine's
    // accessors.
    if constexpr (std::is_same_v<Value, jlong>) {
        *value = xe().xeGetLocalLong(caller(), address);
    } else if constexpr (std::is_same_v<Value, jdouble>) {
        *value = xe().xeGetLocalDouble(caller(), address);
    } else {
        // The bits are copied as they stand, without conversion, so a float comes back exactly as
        // the slot holds it.
        std::memcpy(value, &address->bits, sizeof(Value));
    }
    return JVMDI_ERROR_NONE;
}

// Mirrors getLocal with the same order of errors, less the null check, since the value comes by
// copy.
template <typename Value>
jvmdiError setLocal(jframeID frame, jint slot, Value value) {
    StackSlot* address = nullptr;
    const jvmdiError found = localAddress(frame, slot, wordsOf<Value>(), &address);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (found != JVMDI_ERROR_NONE) return found;
    if constexpr (std::is_same_v<Value, jlong>) {
        xe().xeSetLocalLong(caller(), address, value);
    } else if constexpr (std::is_same_v<Value, jdouble>) {
        xe().xeSetLocalDouble(caller(), address, value);
    } else {
        // Writes only the value's own four bytes of `bits`.
        std::memcpy(&address->bits, &value, sizeof(Value));
    }
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetLocalObject(jframeID frame, jint slot, jobject* value) {
    TRACE_CALL(jvmdiGetLocalObject, frame, slot);
    StackSlot* address = nullptr;
    const jvmdiError found = localAddress(frame, slot, 1, &address);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!value) return JVMDI_ERROR_NULL_POINTER;
    if (found != JVMDI_ERROR_NONE) return found;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    Object* object = address->object;
    // The slot may hold a number rather than a reference. The word is checked before a global
    // reference is made from it; a null is a proper value and skips the check.
    if (object && !jvm.st.stIsValidRef(ee, object)) return JVMDI_ERROR_TYPE_MISMATCH;
    *value = object ? globalRef(ee, object) : nullptr;
    // `*value` is null both for a null local and for a failed global reference; only the second,
    // where `object` is set, is an error.
    return object && !*value ? JVMDI_ERROR_OUT_OF_MEMORY : JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetLocalInt(jframeID frame, jint slot, jint* value) {
    TRACE(jvmdiGetLocalInt, frame, slot);
    return getLocal(frame, slot, value);
}
// The pointer's type picks the template's path: jlong asks for two slots and the engine's
// accessor.
jvmdiError JNICALL GetLocalLong(jframeID frame, jint slot, jlong* value) {
    TRACE(jvmdiGetLocalLong, frame, slot);
    return getLocal(frame, slot, value);
}
jvmdiError JNICALL GetLocalFloat(jframeID frame, jint slot, jfloat* value) {
    TRACE(jvmdiGetLocalFloat, frame, slot);
    return getLocal(frame, slot, value);
}
jvmdiError JNICALL GetLocalDouble(jframeID frame, jint slot, jdouble* value) {
    TRACE(jvmdiGetLocalDouble, frame, slot);
    return getLocal(frame, slot, value);
}

jvmdiError JNICALL SetLocalObject(jframeID frame, jint slot, jobject value) {
    TRACE(jvmdiSetLocalObject, frame, slot);
    StackSlot* address = nullptr;
    const jvmdiError found = localAddress(frame, slot, 1, &address);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (found != JVMDI_ERROR_NONE) return found;
    // The slot holds the object's own address, not a JNI reference, so the reference is resolved
    // before it is stored.
    address->object = objectOf(value);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL SetLocalInt(jframeID frame, jint slot, jint value) {
    TRACE(jvmdiSetLocalInt, frame, slot);
    return setLocal(frame, slot, value);
}
jvmdiError JNICALL SetLocalLong(jframeID frame, jint slot, jlong value) {
    TRACE(jvmdiSetLocalLong, frame, slot);
    return setLocal(frame, slot, value);
}
jvmdiError JNICALL SetLocalFloat(jframeID frame, jint slot, jfloat value) {
    TRACE(jvmdiSetLocalFloat, frame, slot);
    return setLocal(frame, slot, value);
}
jvmdiError JNICALL SetLocalDouble(jframeID frame, jint slot, jdouble value) {
    TRACE(jvmdiSetLocalDouble, frame, slot);
    return setLocal(frame, slot, value);
}

}  // namespace

namespace jvmdi {

// Sets only the frame and local entries; jvmdiGetInterface calls it once, along with the other
// fill functions.
void fillFrameSlots(JVMDI_Interface_1& table) {
    table.GetFrameCount = GetFrameCount;
    table.GetCurrentFrame = GetCurrentFrame;
    table.GetCallerFrame = GetCallerFrame;
    table.GetFrameLocation = GetFrameLocation;
    table.GetLocalObject = GetLocalObject;
    table.GetLocalInt = GetLocalInt;
    table.GetLocalLong = GetLocalLong;
    table.GetLocalFloat = GetLocalFloat;
    table.GetLocalDouble = GetLocalDouble;
    table.SetLocalObject = SetLocalObject;
    table.SetLocalInt = SetLocalInt;
    table.SetLocalLong = SetLocalLong;
    table.SetLocalFloat = SetLocalFloat;
    table.SetLocalDouble = SetLocalDouble;
}

}  // namespace jvmdi
