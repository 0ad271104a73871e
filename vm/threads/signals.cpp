// Signals, under the machine's own numbers (see hpi.h).
//
// A fatal signal is dealt with on the thread that got it, and ends the process. Any other is only marked by its
// handler; the "Signal dispatcher" thread then writes the dumps for it and runs its Java handler. The terminal's keys
// and a hang-up arrive as signals by themselves, so there is no console handler; nor does a handler have to install
// itself again.
#include <cstdlib>
#include <utility>

#include "core/environment.h"
#include "engine/interpreter.h"
#include "execution_state.h"
#include "fault_md.h"

namespace {

// In the place of a handler, for JVM_RegisterSignal: the Java handlers of sun.misc.Signal.
constexpr intptr_t kJavaDispatchHandler = 2;

struct SignalState {
    uint32_t pending;  // from the handler until the end of the dispatch; signals that come meanwhile are merged
    bool installedByMachine;
    bool registeredByJava;
};

SignalState signalStates[kSignalCount];

constinit thread_local bool handlingFatalSignal = false;

bool isKnownSignal(int signal) { return signal >= 0 && signal < kSignalCount; }

bool xmIsShutdownSignal(int signal) {
    TRACE_CALL(xmIsShutdownSignal, signal);
    return signal == kSignalInterrupt || signal == kSignalTerminate;
}

// Under -Xrs these belong to the program that embeds the machine.
bool xmIsReservedSignal(int signal) {
    TRACE_CALL(xmIsReservedSignal, signal);
    return xmIsShutdownSignal(signal) || signal == kSignalBreak;
}

bool isWithheld(int signal) { return vmOptions.reducedSignals && xmIsReservedSignal(signal); }

bool isLeftAlone(int signal) { return signal == kSignalInterrupt && !vmOptions.sigintEnabled; }

bool xmSignalHandlersEnabled() {
    TRACE_CALL(xmSignalHandlersEnabled);
    return ciEnvironmentValue(EnvironmentVariable::NoSignalHandlers) == nullptr;
}

SysSignalHandler asHandler(intptr_t value) { return reinterpret_cast<SysSignalHandler>(value); }

void chainIfEnabled(int signal, void* info, void* context) {
    if (isKnownSignal(signal) && vmOptions.sigchainEnabled) sysSignalChain(signal, info, context);
}

// ---- Handlers ----

// It may have interrupted the trace engine, so it has no trace point.
void markPending(int signal, void* info, void* context) {
    if (isKnownSignal(signal) && vhCompareAndSwap(&signalStates[signal].pending, 0, 1)) sysSignalNotify(signal);
    chainIfEnabled(signal, info, context);
}

void xmUserSignalHandler(int signal, void* info, void* context) { markPending(signal, info, context); }

// The same, but JVM_RegisterSignal knows it by its address.
void xmJavaSignalHandler(int signal, void* info, void* context) { markPending(signal, info, context); }

// Answers false when the compiler library has dealt with the signal.
bool prepareToDie(int signal, void* info, void* context) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (!ee && xmData.mainThread) ee = ExecEnv::of(xmData.mainThread);
    TRACE(xmFatalSignal, signal);
    jvm.dg.dgTraceSnap(ee);
    jvm.dg.dgTracePurgeBuffers(ee);
    if (jvm.xe.xeJitHandleSignal(ee, signal, info, context) == 1) return false;

    if (!isKnownSignal(signal)) std::fprintf(stderr, "Unknown signal: %d\n", signal);
    // A panic has said what there is to say.
    if (!loadAcquire(xmData.panicInProgress)) xmWriteFatalSignalLine(signal, info, context);
    jvm.dg.dgDumpHandler(ee, signal, info, context, 0);
    chainIfEnabled(signal, info, context);
    xmAbortCleanup(ee, signal, info, context);
    return true;
}

// Returning with the default action in place ends the process by this very signal.
void xmFatalSignalHandler(int signal, void* info, void* context) {
    // An abort procedure or a chained handler may well abort in its turn.
    const bool alreadyDying = std::exchange(handlingFatalSignal, true);
    if (!alreadyDying && !prepareToDie(signal, info, context)) {
        handlingFatalSignal = false;
        return;
    }
    sysSignal(signal, asHandler(kSysSignalDefault));
    if (signal == kSignalAbort && !loadAcquire(xmData.panicInProgress)) std::abort();
}

void xmInstallSignal(int signal, SysSignalHandler handler) {
    TRACE_CALL(xmInstallSignal, signal, handler);
    if (isLeftAlone(signal)) return;
    sysExceptionSetHandler(signal, handler);
    signalStates[signal].installedByMachine = true;
}

void installHandlers() {
    sysExceptionSetSorter(mmiSortFault);
    xmInstallSignal(kSignalArithmetic, xmFatalSignalHandler);
    xmInstallSignal(kSignalSegmentViolation, xmFatalSignalHandler);
    xmInstallSignal(kSignalIllegalInstruction, xmFatalSignalHandler);
    if (vmOptions.reducedSignals) return;
    xmInstallSignal(kSignalBreak, xmUserSignalHandler);
    xmInstallSignal(kSignalAbort, xmFatalSignalHandler);
}

// ---- The dispatcher ----

int awaitSignal(ExecEnv* ee) {
    ee->exemptAtReset = 1;
    const int signal = sysSignalWait();
    ee->exemptAtReset = 0;
    while (jvm.st.stIsResetGCActive()) xmSleep(ee, 1);
    return signal;
}

void dispatch(ExecEnv* ee, int signal) {
    TRACE_CALL(xmDispatchSignal, signal);
    SignalState& state = signalStates[signal];
    if (state.installedByMachine || xmIsShutdownSignal(signal)) jvm.dg.dgDumpHandler(ee, signal, nullptr, nullptr, 0);
    if (MethodBlock* method = jvm.cl.methods.signalDispatch; method && loadAcquire(state.registeredByJava)) {
        jvm.xe.xeRunJavaMethod(ee, method->clazz, nullptr, nullptr, method, 0, signal);
        ee->exceptionPending = 0;
    }
    storeRelease(state.pending, 0);
}

void runDispatcher(Object*) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    for (;;) dispatch(ee, awaitSignal(ee));
}

}  // namespace

bool xmStartSignalDispatcher(ExecEnv* ee, DispatcherPhase phase) {
    TRACE_CALL(xmStartSignalDispatcher, phase);
    if (phase == DispatcherPhase::StartThread) {
        return xmAllocThreadObject(ee, "Signal dispatcher", kMaximumThreadPriority, xmGetNativeStackSize(ee),
                                   runDispatcher, 0);
    }
    if (xmSignalHandlersEnabled()) installHandlers();
    return true;
}

void* JNICALL JVM_RegisterSignal(jint number, void* handler) {
    TRACE_CALL(JVM_RegisterSignal, number, handler);
    if (!isKnownSignal(number) || signalStates[number].installedByMachine || isWithheld(number)
        || isLeftAlone(number)) {
        return reinterpret_cast<void*>(kSysSignalRefused);
    }
    const auto value = reinterpret_cast<intptr_t>(handler);

    // Marked first, since the signal may arrive the moment its handler is in place.
    bool& registered = signalStates[number].registeredByJava;
    const bool wasRegistered = __atomic_exchange_n(&registered, true, __ATOMIC_SEQ_CST);
    const SysSignalHandler previous =
        sysSignal(number, value == kJavaDispatchHandler ? xmJavaSignalHandler : asHandler(value));
    if (previous == asHandler(kSysSignalRefused)) storeRelease(registered, wasRegistered);
    return reinterpret_cast<void*>(previous == xmJavaSignalHandler ? asHandler(kJavaDispatchHandler) : previous);
}

jboolean JNICALL JVM_RaiseSignal(jint number) {
    TRACE_CALL(JVM_RaiseSignal, number);
    if (isWithheld(number)) return JNI_FALSE;
    sysSignalRaise(number);
    return JNI_TRUE;
}

jint JNICALL JVM_FindSignal(const char* name) {
    TRACE_CALL(JVM_FindSignal, name);
    return vhFindSignal(name);
}
