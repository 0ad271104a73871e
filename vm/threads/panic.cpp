// The machine's disorderly end, and the launcher's hooks. A panic only aborts: the abort procedures are run by the
// handler of the abort signal, if there is one.
#include <cstdlib>
#include <cstring>

#include "execution_state.h"
#include "support/host_memory.h"

namespace {

// Answers whether a hook has taken the matter over.
bool offerOutOfMemoryToHooks() {
    // Running the agent's exit does not count as taking over: if it returns, the launcher's hook
    // is still asked, and only that hook makes the answer true.
    if (const OutOfMemoryExit agentExit = dgGetOutOfMemoryExit()) agentExit();
    if (!xmData.outOfMemoryHook) return false;
    xmData.outOfMemoryHook();
    return true;
}

// Cuts text that is too long to fit, terminator included.
void formatPanicText(std::span<char> text, int reason, const char* format, va_list values) {
    switch (reason) {
        case kPanicFatal:
        case kPanicFatalToo:
        case kPanicOutOfMemory: jio_vsnprintf(text.data(), text.size(), format, values); break;
        // Here the caller's one variable argument is itself a va_list, and the format applies to
        // the values in that list.
        case kPanicWithArgumentList: jio_vsnprintf(text.data(), text.size(), format, va_arg(values, va_list)); break;
        // Neither format nor values are touched, as an unknown reason does not say how they were
        // passed.
        default: jio_snprintf(text.data(), text.size(), "Invalid reason code passed to panic (%d).", reason); break;
    }
}

// A fault guard may abandon this frame, so it has no scope guard.
void xmRunAbortProcs(ExecEnv*) {
    TRACE_ENTRY(xmRunAbortProcs);
    // Runs the newest procedure first, since xmPushProcedure adds at the head.
    for (const XmProcedureRecord* record = loadAcquire(xmData.abortProcedures); record; record = record->next) {
        record->procedure();
    }
    TRACE_EXIT(xmRunAbortProcs);
}

}  // namespace

void xmPanic(ExecEnv*, int reason, const char* format, ...) {
    TRACE_CALL(xmPanic, reason);
    // The one way back to the caller, who must therefore cope with the failed allocation after
    // this call.
    if (reason == kPanicOutOfMemory && offerOutOfMemoryToHooks()) return;

    char text[256] = "";
    va_list values;
    va_start(values, format);
    formatPanicText(text, reason, format, values);
    va_end(values);
    TRACE(xmPanicText, static_cast<const char*>(text));

    if (reason == kPanicOutOfMemory) jio_fprintf(stderr, "**Out of memory, aborting**\n");
    if (xmData.panicPrintHook) {
        xmData.panicPrintHook(text);
    } else {
        jio_fprintf(stderr, "\n*** panic: %s\n", text);
    }
    // Set before abort, so that code run by the abort signal can already see it.
    storeRelease(xmData.panicInProgress, 1);
    std::abort();
}

bool xmPushProcedure(XmProcedureRecord*& list, const char (&eyecatcher)[5], XmProcedure procedure) {
    XmProcedureRecord* record = HostPtr<XmProcedureRecord>::zeroed().release();
    if (!record) return false;
    // Copies the four letters and leaves out the literal's terminator, so the field is not a C
    // string.
    std::memcpy(record->eyecatcher, eyecatcher, sizeof record->eyecatcher);
    record->size = sizeof *record;
    record->procedure = procedure;
    do {
        // The head is read again on each attempt: if another thread has pushed meanwhile, the swap
        // fails and the record is linked to the new head. The finished record becomes visible only
        // through the swap.
        record->next = loadRelaxed(list);
    } while (!vhCompareAndSwapPtr(&list, record->next, record));
    return true;
}

void xmInstallFailureReport() {
    // The text goes in as a value for "%s", so a percent sign in it is not taken for a conversion.
    installFailureReport([](const char* text) { xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "%s", text); });
}

void xmAddAbortProc(ExecEnv*, XmProcedure procedure) {
    TRACE_CALL(xmAddAbortProc, procedure);
    xmPushProcedure(xmData.abortProcedures, "XMAP", procedure);
}

void xmAbortCleanup(ExecEnv* ee, int signal, void*, void*) {
    TRACE_ENTRY(xmAbortCleanup, signal);
    // A fault in one step skips the rest of this block, including any abort procedures still to
    // run, but is only reported: the diagnostics shutdown below still takes place.
    const int caught = callCatchingFaults(vmOptions.sigcatchEnabled, [&] {
        lkSharedModeShutdown(ee);
        xmRunAbortProcs(ee);
        sysSignalNotify(kWakeDispatcher);
    });
    if (caught != 0) jio_fprintf(stderr, "JVMXM003: Exception %d Caught during Abort Processing.\n", caught);
    TRACE_EXIT(xmAbortCleanup);  // before the trace is written out
    jvm.dg.dgShutdown(ee);
}

void xmSetPanicPrintHook(ExecEnv*, XmPanicPrintHook hook) {
    TRACE_CALL(xmSetPanicPrintHook, hook);
    // A null hook sends panic text back to standard error.
    xmData.panicPrintHook = hook;
}

// When a hook is set and returns, xmPanic returns as well instead of aborting for lack of memory.
void xmSetOutOfMemoryHook(ExecEnv*, XmProcedure hook) {
    TRACE_CALL(xmSetOutOfMemoryHook, hook);
    xmData.outOfMemoryHook = hook;
}

void xmSetExitHook(ExecEnv*, XmExitHook hook) {
    TRACE_CALL(xmSetExitHook, hook);
    xmData.exitHook = hook;
}

void xmSetPrintHook(ExecEnv*, XmPrintHook hook) {
    TRACE_CALL(xmSetPrintHook, hook);
    xmData.printHook = hook;
}

XmPrintHook xmGetPrintHook(ExecEnv*) {
    TRACE_CALL(xmGetPrintHook);
    return xmData.printHook;
}
