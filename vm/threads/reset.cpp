// The reusable mode: the resettable flag, the reasons that make a machine unresettable, and the reset between uses.
//
// A reset gives the middleware classes that asked for it their tidy-up, makes sure that the caller is the only
// counted thread left, swaps the system class loader for a new one, lets storage empty the transient heap and marks
// the tidied classes to be initialised again at their next use. Whatever makes the state of the machine impossible to
// restore records a reason; the first one stays, and every later reset fails.
#include <optional>

#include "classes/class_context.h"
#include "core/jni_env.h"
#include "diagnostics/tool_events.h"
#include "engine/java_stack.h"
#include "execution_state.h"
#include "storage/shared_area.h"

struct XmValueNode {
    void* value;
    XmValueNode* next;
};
static_assert(sizeof(XmValueNode) == 8);

namespace {

// Bits 0-15 of a reason are its number in the event; bit 16 makes it count even while middleware code runs, and bit
// 17 flags its event in event mode 2.
constexpr uint32_t kCountsInAnyCode = 1u << 16;
constexpr uint32_t kFlaggedEvent = 1u << 17;
constexpr uint32_t kReasonNumberMask = 0xFFFF;
constexpr int kFlaggedEventMode = 2;
constexpr int kEventFlag = 0x40;
constexpr uint32_t kAlwaysIgnored = 0x10019;

constexpr uint32_t kTidyupFailed = 0x1000c;
constexpr uint32_t kMiddlewareThreadsLeft = 0x10016;
constexpr uint32_t kInternalError = 0x10018;
constexpr uint32_t kExceptionPending = 0x1001d;

constexpr char kInternalErrorText[] = "A JVM internal error has been detected";

// What a reset came to, as the monitoring event reports it.
enum class ResetOutcome : int {
    Done = 0,
    NotResettable = 1,
    ExceptionPending = 2,
    TidyupFailed = 3,
    AlreadyUnresettable = 4,
    OtherThreadsLive = 5,
    LoaderNotRemoved = 6,
    CollectionFailed = 7,
    LoaderNotRestored = 8,
    ReinitializationNotMarked = 9,
    BecameUnresettable = 10,
};

// The resettable flag lives where a master's workers see it.
uint32_t& resettableFlag() { return jvm.sharedPropertyArea->resettable; }

// ---- The value lists ----

// Class initialisation may push on any thread, so the head changes by compare-and-swap; only the reset pops.
void xmPush(ExecEnv* ee, XmValueNode** head, void* value) {
    auto* node = static_cast<XmValueNode*>(sysMalloc(sizeof(XmValueNode)));
    if (!node) {
        xmPanic(ee, kPanicOutOfMemory, "JVMXM011: Cannot allocate memory in xmPush()");
        return;
    }
    node->value = value;
    do {
        node->next = loadAcquire(*head);
    } while (!vhCompareAndSwapPtr(head, node->next, node));
}

void* xmPop(ExecEnv*, XmValueNode** head) {
    XmValueNode* node;
    do {
        node = loadAcquire(*head);
        if (!node) return nullptr;
    } while (!vhCompareAndSwapPtr(head, node, node->next));
    void* value = node->value;
    sysFree(node);
    return value;
}

// ---- Reasons ----

bool isIgnored(ExecEnv* ee, uint32_t reason) {
    if (reason == kAlwaysIgnored) return true;
    if ((reason & kCountsInAnyCode) != 0) return false;
    FrameIterator scratch;
    return (jvm.xe.xeGetMethodType(ee, &scratch) & 0xFF) == kMethodTypeMiddleware;
}

void postUnresettableEvent(ExecEnv* ee, uint32_t reason, const char* text, int mode) {
    const int flags = mode == kFlaggedEventMode && (reason & kFlaggedEvent) != 0 ? kEventFlag : 0;
    jvm.dg.dgPostEvent(ee, "UnresettableEvent", static_cast<int>(reason & kReasonNumberMask), text, flags);
}

void reportInternalError(ExecEnv* ee) { xmSetUnresettable(ee, kInternalError, kInternalErrorText); }

void reportPendingException(ExecEnv* ee) {
    char name[256];
    const ClassBlock* thrown = ee->pendingException->methodTable->clazz;
    xmSetUnresettable(ee, kExceptionPending, jvm.cl.clClassName2String(ee, thrown->name, name, sizeof(name)));
}

// ---- The steps of a reset ----

// A class without a Tidyup method counts as tidied.
bool runTidyup(ExecEnv* ee, ClassBlock* clazz) {
    const WellKnownNames& names = jvm.cl.names;
    MethodBlock* tidyup = jvm.cl.clFindStaticMethod(ee, clazz, names.tidyUp, names.returnsBoolean);
    if (!tidyup) return true;
    ObjectLock lock(ee, clazz->asObject());
    return jvm.xe.xeRunJavaMethod(ee, clazz, nullptr, nullptr, tidyup, false) != 0 && !ee->exceptionPending;
}

// A class whose Tidyup answers false, or throws, stays as it is; the rest are initialised again at their next use.
bool xmRunTidyupMethods(ExecEnv* ee) {
    bool succeeded = true;
    while (auto reference = static_cast<jobject>(xmPop(ee, &xmData.tidyupClasses))) {
        ClassBlock* clazz = ClassBlock::from(objectOf(reference));
        const bool tidied = runTidyup(ee, clazz);
        jweak weak = tidied ? jvm.ci.ciNewWeakGlobalRef(ee, clazz->asObject()) : nullptr;
        jvm.ci.ciDeleteGlobalRef(ee, reference);
        if (!tidied) {
            xmSetUnresettable(ee, kTidyupFailed, "A middleware Tidyup method has failed");
            succeeded = false;
        } else if (weak) {
            xmPush(ee, &xmData.reinitClasses, weak);
        } else {
            reportInternalError(ee);
            return false;
        }
    }
    return succeeded;
}

// A class that has been unloaded meanwhile has left its weak reference empty.
bool xmMarkClassesForReinit(ExecEnv* ee) {
    while (auto weak = static_cast<jweak>(xmPop(ee, &xmData.reinitClasses))) {
        if (Object* classObject = objectOf(weak)) {
            ClassBlock* clazz = ClassBlock::from(classObject);
            clearContextState(ee, clazz, ClassContext::kInitialized);
            addContextState(ee, clazz, ClassContext::kReinitializable);
        }
        jvm.ci.ciDeleteWeakGlobalRef(ee, weak);
    }
    return true;
}

void announceReset(ExecEnv* ee) {
    const uint32_t count = ++xmData.resetCount;
    if (!xmData.resetEvents) return;
    char text[64];
    jio_snprintf(text, sizeof(text), "JVM reset number %d completed successfully", count);
    jvm.dg.dgPostEvent(ee, "ResetJVMEvent", 1, text, 0);
}

ResetOutcome reset(ExecEnv* ee, std::optional<JniBracket>& stackMark) {
    using enum ResetOutcome;
    if (!xmIsResettable(ee)) return NotResettable;
    if (ee->exceptionPending) {
        reportPendingException(ee);
        return ExceptionPending;
    }
    if (!xmRunTidyupMethods(ee)) return TidyupFailed;
    if (xmIsUnresettable(ee)) return AlreadyUnresettable;
    if (xmLiveThreadCount(ee) > 1) {
        xmSetUnresettable(ee, kMiddlewareThreadsLeft,
                          "Multiple middleware threads detected after all Tidyup methods were run");
        return OtherThreadsLive;
    }
    if (!jvm.cl.clRemoveSystemClassLoader(ee)) {
        reportInternalError(ee);
        return LoaderNotRemoved;
    }
    if (jvm.dg.resettableTrace) jvm.dg.dgTraceReset(ee);
    if (!jvm.st.performResetGC(ee)) return CollectionFailed;

    // The new loader's Java code runs from here, with the host's frames below this one.
    stackMark.emplace(ee);
    if (!xmMakeSystemClassLoaderForUse(ee)) {
        reportInternalError(ee);
        return LoaderNotRestored;
    }
    if (!xmMarkClassesForReinit(ee)) return ReinitializationNotMarked;
    if (xmIsUnresettable(ee)) return BecameUnresettable;
    announceReset(ee);
    return Done;
}

}  // namespace

// ---- The mode ----

void xmClearSharedResettable() { resettableFlag() = 0; }

int xmSetResettableMode(ExecEnv*) {
    TRACE_FUNCTION(xmSetResettableMode);
    if (xmData.instance->mode != InstanceMode::Worker) {
        resettableFlag() = 1;
        return traced(0);
    }
    if (resettableFlag()) return traced(0);
    jio_fprintf(stderr, "JVMXM002: Cannot set resettable mode in a Worker JVM\n");
    return traced(-1);
}

int xmIsResettable(ExecEnv*) {
    TRACE_FUNCTION(xmIsResettable);
    return traced(jvm.sharedPropertyArea && resettableFlag() != 0 ? 1 : 0);
}

// ---- Unresettable reasons ----

void xmSetUnresettableEvents(ExecEnv*, int mode) {
    TRACE_CALL(xmSetUnresettableEvents, mode);
    xmData.unresettableEventMode = mode;
}

void xmSetResetEvents(ExecEnv*, int on) {
    TRACE_CALL(xmSetResetEvents, on);
    xmData.resetEvents = on;
}

// Any thread may give a reason, so the first one is kept by compare-and-swap.
int xmSetUnresettable(ExecEnv* ee, uint32_t reason, const char* text) {
    TRACE_FUNCTION(xmSetUnresettable, reason, text);
    if (!xmIsResettable(ee)) return traced(0);
    const int mode = xmData.unresettableEventMode;
    if (isIgnored(ee, reason)) return traced(xmIsUnresettable(ee) && mode == 0 ? 0 : 1);
    vhCompareAndSwap(&xmData.unresettableReason, 0, reason);
    if (mode == 0) return traced(0);
    postUnresettableEvent(ee, reason, text, mode);
    return traced(1);
}

int xmIsUnresettable(ExecEnv*) {
    TRACE_FUNCTION(xmIsUnresettable);
    return traced(loadAcquire(xmData.unresettableReason) != 0 ? 1 : 0);
}

// ---- The reset ----

bool xmMakeSystemClassLoaderForUse(ExecEnv* ee) {
    FrameIterator scratch;
    const int32_t methodType = jvm.xe.xeGetMethodType(ee, &scratch);
    jvm.xe.xeSetMethodType(&scratch, kMethodTypeTransient);
    const bool made = jvm.cl.clReinitSystemClassLoader(ee);
    jvm.xe.xeSetMethodType(&scratch, methodType);
    return made;
}

void xmRegisterTidyupClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(xmRegisterTidyupClass, clazz->name);
    if (jobject reference = jvm.ci.ciNewGlobalRef(ee, clazz->asObject())) {
        xmPush(ee, &xmData.tidyupClasses, reference);
    } else {
        reportInternalError(ee);
    }
}

int xmResetJVM(ExecEnv* ee) {
    TRACE_FUNCTION(xmResetJVM);
    const ResetOutcome outcome = [&] {
        std::optional<JniBracket> stackMark;
        return reset(ee, stackMark);
    }();
    if (jvmmiWants(JvmmiEventKind::JVMReset)) {
        const bool done = outcome == ResetOutcome::Done;
        jvmmiPostJVMReset(ee, done ? xmData.resetCount : 0, static_cast<int>(outcome));
    }
    return traced(outcome == ResetOutcome::Done ? 1 : 0);
}
