// The posters of the debugging interface. Each runs on the thread on which the event happens, decides from the event
// words and the thread's record whether anybody wants it, builds the record on its own stack inside a JNI local frame
// of its own, calls the hook and pops the frame.

#include "classes/object_class.h"
#include "engine/exceptions.h"
#include "java_objects.h"
#include "jvmdi_state.h"
#include "storage/object.h"
#include "trace/diagnostics.h"

int32_t jvmdiSingleStepCount;
int32_t jvmdiFramePopsAwaited;
static_assert(JVMDI_EVENT_METHOD_ENTRY == 40 && JVMDI_EVENT_METHOD_EXIT == 41);

namespace {

using namespace jvmdi;

// The record and the local frame in which its references live.
class Posting : NonCopyable {
public:
    Posting(ExecEnv* ee, int kind, int32_t capacity) : ee_(ee), pushed_(env()->PushLocalFrame(capacity) == 0) {
        event.kind = kind;
    }
    ~Posting() {
        if (pushed_) env()->PopLocalFrame(nullptr);
    }

    bool pushed() const { return pushed_; }
    JNIEnv* env() const { return jniEnvOf(ee_); }
    jthread thread() const { return newLocalRef(ee_, ee_->threadObject); }
    jclass clazz(ClassBlock* clazz) const { return newLocalRef(ee_, clazz); }
    jobject local(Object* object) const { return newLocalRef(ee_, object); }

    void post() {
        if (JVMDI_EventHook hook = eventHook) hook(env(), &event);
    }

    JVMDI_Event event{};

private:
    ExecEnv* ee_;
    bool pushed_;
};

// A poster's exit: its own point when it did what was wanted, or the point of the reason that it posted nothing.
class PosterExit : NonCopyable {
public:
    explicit PosterExit(TracePoint exit) : exit_(exit) {}
    ~PosterExit() {
        if (!dropped_ && exit_.isOn()) trace::record(exit_);
    }

    void dropped(TracePoint reason) {
        dropped_ = true;
        if (reason.isOn()) trace::record(reason);
    }

private:
    const TracePoint exit_;
    bool dropped_ = false;
};

// The exit points of a poster's reasons for posting nothing.
struct Drops {
    TracePoint noMethod;
    TracePoint noFrame;
};

jlocation locationOf(const MethodBlock* method, const uint8_t* pc) {
    if (method->isNative()) return -1;
    return pc ? static_cast<jlocation>(pc - method->code) : 0;
}

MethodBlock* currentMethod(ExecEnv* ee) { return jvm.xe.xeCurrentMethod(ee); }

// SINGLE_STEP and BREAKPOINT share their shape.
void postLocation(ExecEnv* ee, int kind, const uint8_t* pc, PosterExit& exit, const Drops& drops) {
    MethodBlock* method = currentMethod(ee);
    if (!method) return exit.dropped(drops.noMethod);
    Posting posting(ee, kind, 12);
    if (!posting.pushed()) return exit.dropped(drops.noFrame);
    JVMDI_single_step_event_data& data = posting.event.u.single_step;
    data = {posting.thread(), posting.clazz(method->clazz), methodIdOf(method), locationOf(method, pc)};
    posting.post();
}

void postClassEvent(ExecEnv* ee, int kind, ClassBlock* clazz, PosterExit& exit, TracePoint noFrame) {
    Posting posting(ee, kind, 12);
    if (!posting.pushed()) return exit.dropped(noFrame);
    posting.event.u.class_event = {posting.thread(), posting.clazz(clazz)};
    posting.post();
}

void jvmdiPostFrameEvent(ExecEnv* ee, int kind) {
    TRACE_ENTRY(jvmdiPostFrameEvent, kind);
    PosterExit exit(tp::jvmdiPostFrameEvent.exit);
    MethodBlock* method = currentMethod(ee);
    if (!method) return exit.dropped(tp::jvmdiFrameEventNoMethod);
    FrameIterator newest;
    jvm.xe.xeFrameFirst(ee, &newest);
    Posting posting(ee, kind, 12);
    if (!posting.pushed()) return exit.dropped(tp::jvmdiFrameEventNoFrame);
    posting.event.u.frame = {posting.thread(), posting.clazz(method->clazz), methodIdOf(method),
                             reinterpret_cast<jframeID>(jvm.xe.xeFrameToWord(&newest))};
    posting.post();
}

// The first frame from the throwing one up that has a handler for the exception, as the exception machinery finds it.
void findCatcher(ExecEnv* ee, FrameIterator frame, Object* exception, Posting& posting) {
    JVMDI_exception_event_data& data = posting.event.u.exception;
    data.catch_clazz = nullptr;
    data.catch_method = nullptr;
    data.catch_location = 0;
    for (; jvm.xe.xeFrameValid(&frame); jvm.xe.xeFrameNext(&frame)) {
        MethodBlock* method = jvm.xe.xeFrameMethod(&frame);
        if (!method || method->isNative()) continue;
        const uint8_t* handler =
            jvm.xe.xeFindCatchHandler(ee, jvm.xe.xeFramePC(&frame), method, plainClassOf(exception));
        if (!handler) continue;
        data.catch_clazz = posting.clazz(method->clazz);
        data.catch_method = methodIdOf(method);
        data.catch_location = handler - method->code;
        return;
    }
}

void jvmdiBuildExceptionEvent(ExecEnv* ee, const uint8_t* pc, Object* exception, const FrameIterator& throwing) {
    TRACE_CALL(jvmdiBuildExceptionEvent, exception);
    FrameIterator frame = throwing;
    MethodBlock* method = jvm.xe.xeFrameMethod(&frame);
    if (!method) return;
    Posting posting(ee, JVMDI_EVENT_EXCEPTION, 15);
    if (!posting.pushed()) return;
    JVMDI_exception_event_data& data = posting.event.u.exception;
    data.thread = posting.thread();
    data.clazz = posting.clazz(method->clazz);
    data.method = methodIdOf(method);
    data.location = locationOf(method, pc);
    data.exception = posting.local(exception);
    findCatcher(ee, frame, exception, posting);
    posting.post();
}

// Failing the frame's own ID, a request made for the same method below the same caller. Under the Binclass lock.
FramePopItem* jvmdiMatchFramePop(const MethodBlock* method, uintptr_t callerFrame) {
    for (int32_t i = 0; i < bagSize(framePops); i++) {
        auto* candidate = reinterpret_cast<FramePopItem*>(framePops->items + i * framePops->itemSize);
        if (candidate->method == method && candidate->callerFrame == callerFrame) return candidate;
    }
    return nullptr;
}

// Consumes the frame-pop request for the newest frame, or for a frame of its method with the same caller.
bool takeFramePop(ExecEnv* ee) {
    FrameIterator newest;
    jvm.xe.xeFrameFirst(ee, &newest);
    const uintptr_t frame = jvm.xe.xeFrameToWord(&newest);
    MethodBlock* method = jvm.xe.xeFrameMethod(&newest);
    FrameIterator callerFrame = newest;
    jvm.xe.xeSkipFrames(ee, &callerFrame, 1);
    const uintptr_t callerWord = jvm.xe.xeFrameValid(&callerFrame) ? jvm.xe.xeFrameToWord(&callerFrame) : 0;

    const BinclassLock lock;
    void* item = bagFind(framePops, frame);
    if (!item) item = jvmdiMatchFramePop(method, callerWord);
    if (item) bagDelete(framePops, item);
    __atomic_store_n(&jvmdiFramePopsAwaited, framePops->count, __ATOMIC_RELAXED);
    return item != nullptr;
}

[[gnu::noinline]] void postExitEvents(ExecEnv* ee, bool popsWaiting) {
    if (popsWaiting && takeFramePop(ee)) {
        if (ee->exceptionPending) return;
        if (enabledFor(JVMDI_EVENT_FRAME_POP, ee)) jvmdiPostFrameEvent(ee, JVMDI_EVENT_FRAME_POP);
    }
    if (!ee->exceptionPending && enabledFor(JVMDI_EVENT_METHOD_EXIT, ee)) {
        jvmdiPostFrameEvent(ee, JVMDI_EVENT_METHOD_EXIT);
    }
}

JvmdiThreadRecord* recordOrDie(ExecEnv* ee) {
    JvmdiThreadRecord* record = jvmdiFindThreadRecord(ee->threadObject);
    if (!record) record = jvmdiCreateThreadRecord(ee, ee->threadObject);
    if (!record) jni_FatalError(jniEnvOf(ee), "internal allocation error in JVMDI");
    return record;
}

}  // namespace

void jvmdiPostSingleStep(ExecEnv* ee, const uint8_t* pc) {
    TRACE_ENTRY(jvmdiPostSingleStep, pc);
    PosterExit exit(tp::jvmdiPostSingleStep.exit);
    if (eventHook) {
        postLocation(ee, JVMDI_EVENT_SINGLE_STEP, pc, exit, {tp::jvmdiSingleStepNoMethod, tp::jvmdiSingleStepNoFrame});
    }
}

void jvmdiPostBreakpoint(ExecEnv* ee, const uint8_t* pc) {
    TRACE_ENTRY(jvmdiPostBreakpoint, pc);
    PosterExit exit(tp::jvmdiPostBreakpoint.exit);
    if (enabledFor(JVMDI_EVENT_BREAKPOINT, ee)) {
        postLocation(ee, JVMDI_EVENT_BREAKPOINT, pc, exit, {tp::jvmdiBreakpointNoMethod, tp::jvmdiBreakpointNoFrame});
    }
}

void jvmdiPostMethodEntry(ExecEnv* ee) {
    if (enabledFor(JVMDI_EVENT_METHOD_ENTRY, ee)) jvmdiPostFrameEvent(ee, JVMDI_EVENT_METHOD_ENTRY);
}

// Every return comes here in debugging mode, so the frame-pop list is looked at under the lock only when it has items,
// and the return that has nothing to report makes no frame for the search.
void jvmdiPostMethodExit(ExecEnv* ee) {
    if (!framePops) return;
    const bool popsWaiting = __atomic_load_n(&jvmdiFramePopsAwaited, __ATOMIC_RELAXED) > 0;
    if (popsWaiting || __atomic_load_n(&eventState[JVMDI_EVENT_METHOD_EXIT], __ATOMIC_RELAXED) != 0) {
        postExitEvents(ee, popsWaiting);
    }
}

// An exception that passes up through several frames is reported once. The exception is remembered also while
// EXCEPTION is not wanted, for a native method that clears it is reported as its catcher by EXCEPTION_CATCH.
void jvmdiPostException(ExecEnv* ee, const uint8_t* pc, Object* exception) {
    TRACE_ENTRY(jvmdiPostException, exception);
    PosterExit exit(tp::jvmdiPostException.exit);
    if (eventState[JVMDI_EVENT_EXCEPTION] == 0 && eventState[JVMDI_EVENT_EXCEPTION_CATCH] == 0) return;
    JvmdiThreadRecord* record = ee->threadObject ? jvmdiFindThreadRecord(ee->threadObject) : nullptr;
    if (!record) return exit.dropped(tp::jvmdiExceptionUnrecorded);
    if (objectOf(record->lastException) == exception) return exit.dropped(tp::jvmdiExceptionReported);
    FrameIterator throwing;
    jvm.xe.xeFrameFirst(ee, &throwing);
    JNIEnv* env = jniEnvOf(ee);
    if (env->PushLocalFrame(15) != 0) return exit.dropped(tp::jvmdiExceptionNoFrame);
    if (record->lastException) env->DeleteGlobalRef(record->lastException);
    record->lastException = nullptr;
    if (enabledFor(JVMDI_EVENT_EXCEPTION, ee)) {
        jthrowable pending = env->ExceptionOccurred();
        env->ExceptionClear();
        jvmdiBuildExceptionEvent(ee, pc, exception, throwing);
        if (pending) {
            env->Throw(pending);
        } else {
            env->ExceptionClear();
        }
    }
    record->lastException = env->NewGlobalRef(newLocalRef(ee, exception));
    env->PopLocalFrame(nullptr);
}

void jvmdiPostExceptionCatch(ExecEnv* ee, const uint8_t* pc, Object* exception) {
    TRACE_ENTRY(jvmdiPostExceptionCatch, exception);
    PosterExit exit(tp::jvmdiPostExceptionCatch.exit);
    // Also without a hook the remembered exception is forgotten here, so that throwing it again is reported again.
    JvmdiThreadRecord* record = ee->threadObject ? jvmdiFindThreadRecord(ee->threadObject) : nullptr;
    if (!record) return exit.dropped(tp::jvmdiExceptionCatchUnrecorded);
    if (enabledFor(JVMDI_EVENT_EXCEPTION_CATCH, ee)) {
        MethodBlock* method = currentMethod(ee);
        if (!method) return exit.dropped(tp::jvmdiExceptionCatchNoMethod);
        if (exception || record->lastException) {
            Posting posting(ee, JVMDI_EVENT_EXCEPTION_CATCH, 13);
            if (!posting.pushed()) return exit.dropped(tp::jvmdiExceptionCatchNoFrame);
            posting.event.u.exception_catch = {posting.thread(), posting.clazz(method->clazz), methodIdOf(method),
                                               locationOf(method, pc), posting.local(exception)};
            posting.post();
        }
    }
    if (record->lastException) jniEnvOf(ee)->DeleteGlobalRef(record->lastException);
    record->lastException = nullptr;
}

void jvmdiPostThreadStart(ExecEnv* ee, Object* thread) {
    TRACE_ENTRY(jvmdiPostThreadStart, thread);
    PosterExit exit(tp::jvmdiPostThreadStart.exit);
    if (!jvmdiFindThreadRecord(thread) && !jvmdiCreateThreadRecord(ee, thread)) {
        jni_FatalError(jniEnvOf(ee), "internal allocation error in JVMDI");
    }
    if (!eventHook || eventState[JVMDI_EVENT_THREAD_START] == 0) return;
    Posting posting(ee, JVMDI_EVENT_THREAD_START, 1);
    if (!posting.pushed()) return exit.dropped(tp::jvmdiThreadStartNoFrame);
    posting.event.u.thread_change = {posting.local(thread)};
    posting.post();
}

void jvmdiPostThreadEnd(ExecEnv* ee, Object* thread) {
    TRACE(jvmdiPostThreadEnd, thread);
    if (enabledFor(JVMDI_EVENT_THREAD_END, ee)) {
        Posting posting(ee, JVMDI_EVENT_THREAD_END, 11);
        if (posting.pushed()) {
            posting.event.u.thread_change = {posting.local(thread)};
            posting.post();
        }
    }
    // A thread whose attach failed ends before it ever started; it leaves with the attach's own error.
    jvmdiRemoveThreadRecord(ee, thread);
}

void jvmdiPostClassLoad(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_ENTRY(jvmdiPostClassLoad, clazz->name);
    PosterExit exit(tp::jvmdiPostClassLoad.exit);
    if (enabledFor(JVMDI_EVENT_CLASS_LOAD, ee))
        postClassEvent(ee, JVMDI_EVENT_CLASS_LOAD, clazz, exit, tp::jvmdiClassLoadNoFrame);
}

void jvmdiPostClassPrepare(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_ENTRY(jvmdiPostClassPrepare, clazz->name);
    PosterExit exit(tp::jvmdiPostClassPrepare.exit);
    if (enabledFor(JVMDI_EVENT_CLASS_PREPARE, ee))
        postClassEvent(ee, JVMDI_EVENT_CLASS_PREPARE, clazz, exit, tp::jvmdiClassPrepareNoFrame);
}

void jvmdiPostClassUnload(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_ENTRY(jvmdiPostClassUnload, clazz->name);
    PosterExit exit(tp::jvmdiPostClassUnload.exit);
    if (eventHook && eventState[JVMDI_EVENT_CLASS_UNLOAD] != 0) {
        postClassEvent(ee, JVMDI_EVENT_CLASS_UNLOAD, clazz, exit, tp::jvmdiClassUnloadNoFrame);
    }
}

namespace {

// The frame that made the access: the first with a method that is not a reflection frame.
void postFieldEvent(ExecEnv* ee, int kind, ItemBag* watches, Object* holder, FieldBlock* field, uint64_t value,
                    PosterExit& exit, const Drops& drops) {
    {
        const BinclassLock lock;
        if (!watches || !bagFind(watches, reinterpret_cast<uintptr_t>(field))) return;
    }
    if (!enabledFor(kind, ee)) return;
    FrameIterator frame;
    jvm.xe.xeFrameFirst(ee, &frame);
    jvm.xe.xeSkipFrames(ee, &frame, 0);
    MethodBlock* method = jvm.xe.xeFrameValid(&frame) ? jvm.xe.xeFrameMethod(&frame) : nullptr;
    if (!method) return exit.dropped(drops.noMethod);
    const bool isModification = kind == JVMDI_EVENT_FIELD_MODIFICATION;
    Posting posting(ee, kind, isModification ? 15 : 14);
    if (!posting.pushed()) return exit.dropped(drops.noFrame);
    JVMDI_field_watch_event_data& data = posting.event.u.field_access;
    data.thread = posting.thread();
    data.clazz = posting.clazz(method->clazz);
    data.method = methodIdOf(method);
    data.location = locationOf(method, jvm.xe.xeFramePC(&frame));
    data.field_clazz = posting.clazz(field->clazz);
    data.object = posting.local(holder);
    data.field = fieldIdOf(field);
    if (isModification) {
        data.signature_type = field->signature[0];
        data.new_value.j = static_cast<jlong>(value);
        if (data.signature_type == 'L' || data.signature_type == '[') {
            data.new_value.l = posting.local(reinterpret_cast<Object*>(static_cast<uintptr_t>(value)));
        }
    }
    posting.post();
}

}  // namespace

void jvmdiPostFieldAccess(ExecEnv* ee, Object* holder, FieldBlock* field) {
    TRACE_ENTRY(jvmdiPostFieldAccess, field->name);
    PosterExit exit(tp::jvmdiPostFieldAccess.exit);
    postFieldEvent(ee, JVMDI_EVENT_FIELD_ACCESS, accessWatches, holder, field, 0, exit,
                   {tp::jvmdiFieldAccessNoMethod, tp::jvmdiFieldAccessNoFrame});
}

void jvmdiPostFieldModification(ExecEnv* ee, Object* holder, FieldBlock* field, uint64_t newValue) {
    TRACE_ENTRY(jvmdiPostFieldModification, field->name);
    PosterExit exit(tp::jvmdiPostFieldModification.exit);
    postFieldEvent(ee, JVMDI_EVENT_FIELD_MODIFICATION, modificationWatches, holder, field, newValue, exit,
                   {tp::jvmdiFieldModificationNoMethod, tp::jvmdiFieldModificationNoFrame});
}

void jvmdiPostVMInit(ExecEnv* ee) {
    TRACE_ENTRY(jvmdiPostVMInit);
    PosterExit exit(tp::jvmdiPostVMInit.exit);
    recordOrDie(ee);
    if (!eventHook) return;
    Posting posting(ee, JVMDI_EVENT_VM_INIT, 10);
    if (!posting.pushed()) return exit.dropped(tp::jvmdiVMInitNoFrame);
    posting.post();
}

// Delivered once, from the exit procedures, to an agent that has a hook and wants the kind.
void jvmdiPostVMDeath() {
    TRACE_ENTRY(jvmdiPostVMDeath);
    PosterExit exit(tp::jvmdiPostVMDeath.exit);
    static bool delivered;
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (!ee || !eventHook || eventState[JVMDI_EVENT_VM_DEATH] == 0
        || __atomic_exchange_n(&delivered, true, __ATOMIC_ACQ_REL)) {
        return;
    }
    Posting posting(ee, JVMDI_EVENT_VM_DEATH, 10);
    if (!posting.pushed()) return exit.dropped(tp::jvmdiVMDeathNoFrame);
    posting.post();
}

void jvmdiSetThreadSingleStep(Object* thread, bool on) {
    TRACE(jvmdiSetThreadSingleStep, thread, on);
    int32_t& word = JavaThread::from(thread)->singleStep;
    if (word == static_cast<int32_t>(on)) return;
    word = on;
    if (on) {
        jvmdiSingleStepCount++;
    } else if (jvmdiSingleStepCount > 0) {
        jvmdiSingleStepCount--;
    }
}
