// Finding the frame that takes an exception, and tidying up the frames that it leaves. See raising.h.
#include "classes/object_class.h"
#include "core/options.h"
#include "diagnostics/tool_events.h"
#include "engine/data_area.h"
#include "instance.h"
#include "interpreter.h"
#include "raising.h"
#include "support/ordering.h"
#include "threads/exec_env.h"
#include "trace/interpreter.h"

namespace {

constinit thread_local bool usingStackReserve = false;

// The search runs on top of the frames that it unwinds, perhaps right at the stack limit, and resolving a catch type
// may run a class loader. So Java code gets half of the reserve for that time. An overflow within such code finds the
// limit lowered already, which is what bounds the nesting.
class StackReserveLoan : NonCopyable {
public:
    explicit StackReserveLoan(ExecEnv* ee) : ee_(ee), bytes_(usingStackReserve ? 0 : ee->stackReserve / 2) {
        usingStackReserve = true;
        ee_->stackLimit -= bytes_;
    }

    ~StackReserveLoan() {
        ee_->stackLimit += bytes_;
        if (bytes_ != 0) usingStackReserve = false;
    }

private:
    ExecEnv* const ee_;
    const uint32_t bytes_;
};

// The exception in flight. Almost any step can replace it: a monitor exit or a catch type that fails, an object that
// cannot be allocated, a stop from another thread. The search then goes on with the newcomer.
struct Flight {
    ExecEnv* ee;
    MmiExceptionCode code;
    MmiExceptionOperands operands;
    bool prepared = false;
    ClassBlock* clazz = nullptr;  // null when the thread is in the mode that makes no exceptions
    Object* object = nullptr;     // null until it is made

    // True when another object has become pending, which is the one in flight from now on.
    bool followReplacement() {
        Object* pending = loadAcquire(ee->pendingException);
        if (pending == object || pending == nullptr) return false;
        object = pending;
        clazz = plainClassOf(pending);
        code = MMI_EXC_PENDING;
        return true;
    }

    // True when a stop that another thread posted is not the exception in flight. Code that sets its own exception
    // aside and puts it back may have overwritten the stop; it is made pending again.
    bool repostStop() { return eeRepostStop(ee, object); }

    // True when the object is not of the class that was expected.
    bool createObject() {
        const ClassBlock* expected = clazz;
        if (object == nullptr) mmiCreatePendingObject(ee, clazz, code, operands);
        return followReplacement() && clazz != expected;
    }
};

void mmiPrepareException(Flight& flight) {
    ExecEnv* ee = flight.ee;
    if (flight.prepared) return;
    flight.prepared = true;
    // Native code can throw null, which becomes what it would in Java.
    if (ee->exceptionPending && ee->pendingException == nullptr && ee->execMode != kExecModeNoExceptionObjects) {
        storeRelease(ee->exceptionPending, 0);
        flight.code = MMI_EXC_NULL_POINTER;
    }
    if (!ee->exceptionPending) flight.clazz = mmiRaiseJavaException(ee, flight.code);
    if (ee->exceptionPending) flight.followReplacement();
    if (vmOptions.debugMode) {
        flight.createObject();
        jvmdiPostException(ee, xeCurrentPC(ee), flight.object);
    }
}

// An exit that fails raises an exception of its own, which replaces the one in flight.
void mmiReleaseUnwoundMonitors(ExecEnv* ee, MonitorListNode** chain) {
    if (*chain == nullptr) return;
    const uint8_t wasPending = ee->exceptionPending;
    Object* exception = ee->pendingException;
    storeRelease(ee->exceptionPending, 0);
    for (const MonitorListNode* node = *chain; node != nullptr; node = node->next) {
        jvm.lk.lkMonitorExit(ee, node->syncObject);
    }
    *chain = nullptr;
    if (ee->exceptionPending) return;
    ee->pendingException = exception;
    storeRelease(ee->exceptionPending, wasPending);
}

// Tells the tools of every frame newer than `catcher`, each while it appears to be the newest.
void postExitsOfUnwoundFrames(ExecEnv* ee, const MmiFrame* catcher) {
    auto postForEach = [&](auto post) {
        MmiFrame*& newest = ee->mmiLink->anchor;
        MmiFrame* thrower = newest;
        for (; newest != catcher; newest = newest->caller()) post();
        newest = thrower;
    };
    if (jvmpiWants(JvmpiEvent::MethodExit)) postForEach([&] { jvmpiPostMethodExit(ee, nullptr); });
    if (vmOptions.debugMode) postForEach([&] { jvmdiPostMethodExit(ee); });
}

// The records of call-ins newer than the frame that resumes, which lie below it, belong to frames that are gone. A
// search ends at the first call-in frame, whose exit puts the record back, so normally there is none.
void mmiDropStaleLinks(ExecEnv* ee, uintptr_t frameRegister) {
    MmiLink* link = ee->mmiLink;
    while (link != nullptr && addressOf(link) < frameRegister) link = link->older;
    ee->mmiLink = link;
}

// From here on the newer frames are gone, as far as any other code can tell.
void resumeIn(CatchFrame& catcher, const void* address, MmiContext* context) {
    mmiDropStaleLinks(catcher.execEnv, addressOf(&catcher.frame.callerFrame));
    storeRelease(catcher.execEnv->mmiLink->anchor, &catcher.frame);
    mmiChainHead = &catcher.record;
    context->frame = addressOf(&catcher.frame.callerFrame);
    context->stackPointer = &catcher.resumeWord;
    context->resumeAddress = address;
}

// A call-in frame takes everything, and its native caller always finds an object.
void mmiExceptionFilter(Flight& flight, CatchFrame& callIn, MmiContext* context) {
    mmiReleaseUnwoundMonitors(flight.ee, &callIn.record.monitors);
    mmiPrepareException(flight);
    flight.createObject();
    if (flight.repostStop()) flight.followReplacement();
    eeTakeException(flight.ee, flight.object);
    postExitsOfUnwoundFrames(flight.ee, &callIn.frame);
    resumeIn(callIn, callIn.resumeWord, context);
}

// The handler of `frame` for the exception, with the object made if that handler looks at it; or null.
uint8_t* chooseHandler(Flight& flight, const MmiFrame& frame) {
    for (;;) {
        flight.followReplacement();
        if (flight.clazz == nullptr) return nullptr;
        bool mustCreate = false;
        uint8_t* handler = mmiFindHandlerInFrame(flight.ee, frame.pc, frame.method, flight.clazz, &mustCreate);
        // A catch type that failed to resolve would only fail again, so its error is left to the older frames.
        if (handler == nullptr) return nullptr;
        const bool replaced = mustCreate ? flight.createObject() : flight.followReplacement();
        if (!replaced) return handler;
    }
}

// False when the method has no handler for the exception.
bool mmiNativeExceptionFilter(Flight& flight, CatchFrame& catcher, MmiContext* context) {
    ExecEnv* ee = flight.ee;
    mmiReleaseUnwoundMonitors(ee, &catcher.record.monitors);
    mmiPrepareException(flight);
    uint8_t* handler = chooseHandler(flight, catcher.frame);
    if (handler == nullptr) return false;

    postExitsOfUnwoundFrames(ee, &catcher.frame);
    resumeIn(catcher, mmiResumeAtHandler, context);
    context->pc = handler;
    context->cacheB = flight.object;
    if (vmOptions.debugMode) jvmdiPostExceptionCatch(ee, handler, flight.object);

    // A stop that came too late for this search, or that was overwritten during it, stays pending and is raised by
    // the next poll. The fence orders the clearing before the look for a stop: one that is posted later sets the flag
    // again after it.
    storeRelease(ee->exceptionPending, 0);
    fullFence();
    if (flight.repostStop()) return true;
    eeTakeException(ee, flight.object);
    if (!vmOptions.debugMode && flight.followReplacement()) storeRelease(ee->exceptionPending, 1);
    return true;
}

}  // namespace

uint8_t* mmiFindHandlerInFrame(ExecEnv* ee, uint8_t* pc, MethodBlock* method, ClassBlock* exceptionClass,
                               bool* mustCreate) {
    uint8_t* handler = xeFindCatchHandler(ee, pc, method, exceptionClass);
    *mustCreate = handler != nullptr && *handler != opcodeByte(Opcode::pop);
    return handler;
}

// An overflow that used up a guard page of the stack has the catch clause entered through a routine that arms the
// page again, so that the thread's next overflow faults too. One that the stack limit caught touched no guard page.
// One that leaves through a call-in frame is the native caller's to deal with.
void mmiRedirectStackOverflow(const MmiExceptionRecord* exception, MmiContext* context) {
    if (exception->code != MMI_EXC_STACK_OVERFLOW || context->scratch == 0) return;
    context->cacheA = context->scratch;
    context->resumeAddress = mmiEntryPoints.stackOverflowResume;
}

// The chain always holds the call-in frame of the present activation, so the search never leaves that activation.
bool mmiSehHandler(MmiExceptionRecord* exception, ExceptionRegistrationRecord* topmost, MmiContext* context) {
    if (xeData.sehHandler != mmiSehHandler) return xeData.sehHandler(exception, topmost, context);
    if (exception->flags != 0 || !mmiClassifyException(exception->code, exception->address)) return false;
    TRACE_CALL(mmiSehHandler, exception->code, exception->address);

    CatchFrame* candidate = CatchFrame::of(topmost);
    StackReserveLoan loan(candidate->execEnv);
    Flight flight{candidate->execEnv, exception->code, mmiExceptionInfo(exception->code, *context)};
    for (; !candidate->frame.isCallIn(); candidate = CatchFrame::of(candidate->record.previous)) {
        if (mmiNativeExceptionFilter(flight, *candidate, context)) {
            mmiRedirectStackOverflow(exception, context);
            return true;
        }
    }
    mmiExceptionFilter(flight, *candidate, context);
    return true;
}
