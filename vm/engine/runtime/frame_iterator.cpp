// The cursor over a thread's frames. Two chains interleave: a run of interpreter frames on the machine stack ends in
// a call-in frame, which names the JavaFrame that it was called from, and the link word of a JavaFrame names the
// interpreter frame that was running when it was pushed, if one was.

#include <cstring>
#include <utility>

#include "core/jni_env.h"
#include "java_objects.h"
#include "native_frame.h"

namespace {

bool isInterpreted(const FrameIterator* iterator) { return iterator->kind == FrameIterator::kInterpreterFrame; }
MmiFrame* interpreterFrame(const FrameIterator* iterator) { return static_cast<MmiFrame*>(iterator->frame); }
JavaFrame* javaFrame(const FrameIterator* iterator) { return static_cast<JavaFrame*>(iterator->frame); }

void* moveTo(FrameIterator* iterator, FrameIterator::Kind kind, void* frame) {
    *iterator = {kind, frame, MmiFrame::kCallInMarker};
    return frame;
}

FrameIterator newestOf(ExecEnv* ee) {
    FrameIterator iterator;
    xeFrameFirst(ee, &iterator);
    return iterator;
}

bool isReflectionFrame(ExecEnv* ee, const MethodBlock* method) {
    if (!method || method == jvm.cl.methods.methodInvoke) return true;
    ClassBlock* accessor = jvm.cl.classes.methodAccessorImpl;
    return method->clazz && accessor && jvm.cl.clIsSubclassOf(ee, method->clazz, accessor);
}

void skipReflectionFrames(ExecEnv* ee, FrameIterator* iterator) {
    while (iterator->frame && isReflectionFrame(ee, xeFrameMethod(iterator))) xeFrameNext(iterator);
}

int32_t countBytecodeFrames(ExecEnv* thread) {
    AfiFrameRecord walk;
    walk.ee = thread;
    int32_t count = 0;
    for (afiStart(&walk); afiNext(&walk) == 0;) {
        if (walk.frame.method && !walk.frame.method->isNative()) count++;
    }
    return count;
}

// Local n + 1 lies below local n, and holds the low half.
template <typename Value>
Value loadPair(const StackSlot* local) {
    Value value;
    std::memcpy(&value, local - 1, sizeof(value));
    return value;
}

template <typename Value>
void storePair(StackSlot* local, Value value) {
    std::memcpy(local - 1, &value, sizeof(value));
}

}  // namespace

void* xeFrameFirst(ExecEnv* ee, FrameIterator* iterator) {
    return moveTo(iterator, ee->mmiLink ? FrameIterator::kInterpreterFrame : FrameIterator::kJavaFrame,
                  xe::newestFrame(ee));
}

FrameIterator* xeFrameNext(FrameIterator* iterator) {
    if (!isInterpreted(iterator)) {
        const JavaFrame* frame = javaFrame(iterator);
        void* older = pointerTo<void>(frame->link & ~JavaFrame::kLinkModeMask);
        moveTo(iterator, older == frame->previous ? FrameIterator::kJavaFrame : FrameIterator::kInterpreterFrame,
               older);
    } else if (MmiFrame* frame = interpreterFrame(iterator); frame->isCallIn()) {
        moveTo(iterator, FrameIterator::kJavaFrame, CallInFrame::of(frame)->javaFrame);
    } else {
        iterator->frame = frame->caller();
    }
    return iterator;
}

FrameIterator* xeFrameCopy(FrameIterator* source, FrameIterator* destination) {
    *destination = *source;
    return source;
}

int32_t xeFrameValid(const FrameIterator* iterator) { return iterator->frame != nullptr; }

void* xeFrameAddress(const FrameIterator* iterator) { return iterator->frame; }

MethodBlock* xeFrameMethod(const FrameIterator* iterator) {
    return isInterpreted(iterator) ? interpreterFrame(iterator)->method : javaFrame(iterator)->method;
}

uint8_t* xeFramePC(const FrameIterator* iterator) {
    return isInterpreted(iterator) ? interpreterFrame(iterator)->pc : javaFrame(iterator)->lastPC;
}

uint8_t* xeFrameLastPC(const FrameIterator* iterator) { return xeFramePC(iterator); }

void xeFrameSetLastPC(const FrameIterator* iterator, uint8_t* pc) {
    (isInterpreted(iterator) ? interpreterFrame(iterator)->pc : javaFrame(iterator)->lastPC) = pc;
}

StackSlot* xeFrameLocalAddress(const FrameIterator* iterator, int32_t index) {
    if (!isInterpreted(iterator)) return javaFrame(iterator)->locals + index;
    MmiFrame* frame = interpreterFrame(iterator);
    return reinterpret_cast<StackSlot*>(frame->localAddress(frame->method->maxLocals, index));
}

Object* xeFrameThis(const FrameIterator* iterator) {
    return isInterpreted(iterator) && xeFrameMethod(iterator) ? xeFrameLocalAddress(iterator, 0)->object : nullptr;
}

// A compiler library replaces these three in the facade; they have nothing to say about the engine's own frames.
void xeFrameNop() {}
int32_t xeFrameIsCompiled(const FrameIterator*) { return 0; }
int32_t xeFrameMarkBit(const FrameIterator*) { return 0; }

uintptr_t xeFrameToWord(const FrameIterator* iterator) { return addressOf(iterator->frame) | iterator->kind; }

void* xeFrameFromWord(FrameIterator* iterator, uintptr_t word) {
    constexpr uintptr_t kKindMask = 3;
    return moveTo(iterator, static_cast<FrameIterator::Kind>(word & kKindMask), pointerTo<void>(word & ~kKindMask));
}

int64_t xeGetLocalLong(ExecEnv*, const StackSlot* local) { return loadPair<int64_t>(local); }
double xeGetLocalDouble(ExecEnv*, const StackSlot* local) { return loadPair<double>(local); }
void xeSetLocalLong(ExecEnv*, StackSlot* local, int64_t value) { storePair(local, value); }
void xeSetLocalDouble(ExecEnv*, StackSlot* local, double value) { storePair(local, value); }

void* xeCurrentFrame(ExecEnv* ee) { return xe::newestFrame(ee); }

int32_t xeHasJavaFrame(ExecEnv* ee) { return xe::newestFrame(ee) != nullptr; }

MethodBlock* xeCurrentMethod(ExecEnv* ee) {
    const FrameIterator newest = newestOf(ee);
    return newest.frame ? xeFrameMethod(&newest) : nullptr;
}

ClassBlock* xeCurrentClass(ExecEnv* ee) {
    const MethodBlock* method = xeCurrentMethod(ee);
    return method ? method->clazz : nullptr;
}

uint8_t* xeCurrentPC(ExecEnv* ee) {
    const FrameIterator newest = newestOf(ee);
    return newest.frame ? xeFramePC(&newest) : nullptr;
}

uint32_t xeSetExecMode(ExecEnv* ee, uint32_t mode) { return std::exchange(ee->execMode, mode); }

uint32_t xeGetExecMode(ExecEnv* ee) { return ee->execMode; }

// Without a setting, the type is that of the newest method that is not of a system class: system code allocates for
// whoever called it. With only system code on the stack, a thread of the use, which the reset counts, is called by
// the program that embeds the machine, for that use, once the machine has been created; the machine's own threads and
// its start-up allocate for the middleware. The scratch area keeps the setting, so that of the two sets that follow a
// get, the first sets the type and the second restores what was there.
int32_t xeGetMethodType(ExecEnv* ee, FrameIterator* scratch) {
    *scratch = {FrameIterator::kJavaFrame, ee, static_cast<uint32_t>(ee->methodType)};
    if (ee->methodType != 0) return ee->methodType;
    for (FrameIterator frames = newestOf(ee); frames.frame; xeFrameNext(&frames)) {
        const MethodBlock* method = xeFrameMethod(&frames);
        if (!method || method->kind == LoaderShadowKind::System) continue;
        return method->kind == LoaderShadowKind::Application ? kMethodTypeTransient : kMethodTypeMiddleware;
    }
    const bool ofTheUse = ee->resettable && (ee->countedUser || ee->countedDaemon) && jvm.javaVM;
    return ofTheUse ? kMethodTypeTransient : kMethodTypeMiddleware;
}

void xeSetMethodType(FrameIterator* scratch, int32_t methodType) {
    constexpr auto kTypeSet = static_cast<FrameIterator::Kind>(~0u);
    auto* ee = static_cast<ExecEnv*>(scratch->frame);
    if (scratch->kind == kTypeSet) {
        ee->methodType = static_cast<int32_t>(scratch->limit);
        return;
    }
    scratch->kind = kTypeSet;
    ee->methodType = methodType;
}

void xeSkipFrames(ExecEnv* ee, FrameIterator* iterator, int32_t count) {
    TRACE_CALL(xeSkipFrames, count);
    skipReflectionFrames(ee, iterator);
    for (; count > 0 && iterator->frame; count--) skipReflectionFrames(ee, xeFrameNext(iterator));
}

ClassBlock* xeGetCallerClass(ExecEnv* ee, int32_t depth) {
    TRACE_CALL(xeGetCallerClass, depth);
    FrameIterator frames = newestOf(ee);
    xeSkipFrames(ee, &frames, depth);
    return frames.frame ? xeFrameMethod(&frames)->clazz : nullptr;
}

ClassBlock* xeFindClassFromCaller(ExecEnv* ee, const char* name, bool initialize) {
    TRACE_CALL(xeFindClassFromCaller, name, initialize);
    ClassBlock* caller = ee ? xeGetCallerClass(ee, 0) : nullptr;
    return jvm.cl.clFindClassFromClass(ee ? ee : eeGetCurrentExecEnv(), name, initialize, caller);
}

int32_t xeCountStackFrames(ExecEnv* ee, jobject thread) {
    TRACE_CALL(xeCountStackFrames, thread);
    if (!objectOf(thread)) {
        xeSignalNullPointer(ee);
        return -1;
    }
    const JavaThread* target = JavaThread::from(objectOf(thread));
    if (target == ee->threadObject) return countBytecodeFrames(ee);

    // The thread may be running, or about to end, so it is held still for the walk.
    jvm.st.stAcquireAllLocks(ee);
    const bool stopped = target->link.get() && jvm.xm.xmSuspendAll(ee);
    const int32_t count = stopped ? countBytecodeFrames(target->link.get()) : 0;
    if (stopped) jvm.xm.xmResumeAll(ee);
    jvm.st.stReleaseAllLocks(ee);
    return count;
}
