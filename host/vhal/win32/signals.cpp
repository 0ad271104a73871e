// Signals and fault guards on Windows.
//
// The machine's signal numbers are the C runtime's here. Faults arrive as exceptions, and one vectored handler sorts
// them before any frame-based handler sees them, as the Linux form's signal handler does: first the sorter, which
// knows the machine's generated code, then the thread's innermost armed guard, and only then the machine's handler.
// The console's events stand for the signals that a terminal sends elsewhere.
#include "../signals.h"

#include <algorithm>
#include <csignal>
#include <string_view>

#include "../suspension.h"
#include "../tables.h"
#include "sigchn.h"

namespace host {
namespace {

struct SignalRow {
    std::string_view name;
    int number;
};

constexpr SignalRow kSignals[] = {
    {"INT", kSignalInterrupt},  {"ILL", kSignalIllegalInstruction},
    {"FPE", kSignalArithmetic}, {"SEGV", kSignalSegmentViolation},
    {"TERM", kSignalTerminate}, {"BREAK", kSignalBreak},
    {"ABRT", kSignalAbort},
};

// A guard's landing: what __builtin_setjmp keeps, and the head of the system's chain of frame handlers.
struct Landing {
    void* registers[5];
    void* frameHandlers;
};

constinit thread_local SysFaultGuard* landingGuard = nullptr;

bool isKnown(int signal) {
    return std::ranges::any_of(kSignals, [&](const SignalRow& row) { return row.number == signal; });
}

bool isConsoleSignal(int signal) {
    return signal == kSignalInterrupt || signal == kSignalTerminate || signal == kSignalBreak;
}

void* frameHandlerChain() { return reinterpret_cast<void*>(__readfsdword(0)); }
void setFrameHandlerChain(void* head) { __writefsdword(0, reinterpret_cast<DWORD>(head)); }

// The exception handler may not jump away itself: the thread goes on from here once the system has restored it.
[[noreturn]] void landAtCaughtGuard() { landAt(landingGuard); }

// ---- Delivery ----

int signalOfException(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_IN_PAGE_ERROR:
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        case EXCEPTION_DATATYPE_MISALIGNMENT:
        case EXCEPTION_STACK_OVERFLOW: return kSignalSegmentViolation;
        case EXCEPTION_ILLEGAL_INSTRUCTION:
        case EXCEPTION_PRIV_INSTRUCTION: return kSignalIllegalInstruction;
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_UNDERFLOW:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_STACK_CHECK: return kSignalArithmetic;
        default: return 0;
    }
}

bool resumeInSortedPlace(const EXCEPTION_RECORD* record, CONTEXT* context) {
    const SysFaultSorter sorter = faultSorter;
    if (sorter == nullptr || record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) return false;
    const void* place = sorter(pointerTo(context->Eip), record->ExceptionInformation[1]);
    if (place != nullptr) context->Eip = addressOf(place);
    return place != nullptr;
}

// Anything that is not a fault of the processor's, such as a debugger's message or a C++ exception, goes on by.
LONG CALLBACK onException(EXCEPTION_POINTERS* pointers) {
    EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    CONTEXT* context = pointers->ContextRecord;
    const int signal = signalOfException(record->ExceptionCode);
    if (signal == 0) return EXCEPTION_CONTINUE_SEARCH;
    if (resumeInSortedPlace(record, context)) return EXCEPTION_CONTINUE_EXECUTION;
    if (SysFaultGuard* guard = guardFor(signal)) {
        caughtSignal = signal;
        landingGuard = guard;
        context->Eip = addressOf(reinterpret_cast<void*>(landAtCaughtGuard));
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    const SysSignalHandler handler = handlers[signal];
    if (handlingFault || handler == nullptr || isHandlerValue(handler, kSysSignalIgnore)) {
        return EXCEPTION_CONTINUE_SEARCH;  // the handler itself has crashed, or the process is to end as it would
    }
    handlingFault = handlingFatalSignal = true;
    handler(signal, record, context);
    handlingFault = handlingFatalSignal = false;
    // A handler that restored the default action lets the fault end the process, with its code for the status as
    // the system would have it, rather than leave it to whatever reports unhandled exceptions.
    if (handlers[signal].load() == nullptr) TerminateProcess(GetCurrentProcess(), record->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

// The console's events, as the machine's signals.
int signalOfConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT: return kSignalInterrupt;
        case CTRL_BREAK_EVENT: return kSignalBreak;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: return kSignalTerminate;
        default: return 0;
    }
}

// Answering FALSE hands the event to the handlers installed before, and in the end to the system's, which ends the
// process: the default action.
BOOL WINAPI onConsoleEvent(DWORD event) {
    const int signal = signalOfConsoleEvent(event);
    if (signal == 0) return FALSE;
    const SysSignalHandler handler = handlers[signal];
    if (handler == nullptr) return FALSE;
    if (!isHandlerValue(handler, kSysSignalIgnore)) handler(signal, nullptr, nullptr);
    return TRUE;
}

void onRuntimeSignal(int signal) {
    std::signal(signal, onRuntimeSignal);
    if (const SysSignalHandler handler = handlers[signal]) handler(signal, nullptr, nullptr);
}

bool installDeliveries() {
    static const bool installed =
        AddVectoredExceptionHandler(true, onException) != nullptr && SetConsoleCtrlHandler(onConsoleEvent, true);
    return installed;
}

}  // namespace

int sysExceptionCall(SysFaultGuard* guard, void (*routine)(void*), void* argument) {
    const bool wasHandlingFault = handlingFault;
    Landing landing;
    landing.frameHandlers = frameHandlerChain();
    if (__builtin_setjmp(landing.registers) != 0) {
        setFrameHandlerChain(landing.frameHandlers);
        guard->landing = nullptr;
        innermostGuard = guard;
        handlingFault = wasHandlingFault;
        return 1;
    }
    guard->landing = &landing;
    routine(argument);
    guard->landing = nullptr;
    return 0;
}

void landAt(SysFaultGuard* guard) { __builtin_longjmp(static_cast<Landing*>(guard->landing)->registers, 1); }

void setFaultSorter(SysFaultSorter sorter) {
    faultSorter = sorter;
    installDeliveries();
}

// The default and "ignore" stand in the table as null and as kSysSignalIgnore; the handler before the machine's,
// which the C runtime knows for an abort, is answered as the previous one.
SysSignalHandler sysSignal(int signal, SysSignalHandler handler) {
    const auto refused = reinterpret_cast<SysSignalHandler>(kSysSignalRefused);
    if (!isKnown(signal) || handler == refused || !installDeliveries()) return refused;
    const SysSignalHandler stored = isHandlerValue(handler, kSysSignalDefault) ? nullptr : handler;
    const SysSignalHandler previous = handlers[signal].exchange(stored);
    if (signal == kSignalAbort) {
        SigchnHandler displaced = nullptr;
        const SigchnHandler runtimeHandler = stored == nullptr ? SIG_DFL : onRuntimeSignal;
        if (sigchnInstall(signal, runtimeHandler, &displaced) != 0) return refused;
    }
    return previous != nullptr ? previous : reinterpret_cast<SysSignalHandler>(kSysSignalDefault);
}

// A signal of the console's kind is delivered as its event would be, on the calling thread; the default action ends
// the process as the console would.
void sysSignalRaise(int signal) {
    if (!isKnown(signal)) return;
    const SysSignalHandler handler = handlers[signal];
    if (isConsoleSignal(signal)) {
        if (handler == nullptr) ExitProcess(STATUS_CONTROL_C_EXIT);
        if (!isHandlerValue(handler, kSysSignalIgnore)) handler(signal, nullptr, nullptr);
        return;
    }
    std::raise(signal);
}

void sysSignalChain(int signal, void* info, void* context) { sigchnChain(signal, info, context); }

int vhFindSignal(const char* name) {
    if (name == nullptr) return -1;
    if (name == std::string_view("QUIT")) return kSignalBreak;
    for (const SignalRow& row : kSignals) {
        if (row.name == name) return row.number;
    }
    return -1;
}

// Writes to a closed pipe fail with an error here by themselves.
void surviveBrokenPipes() {}

// What every thread of the host's does first: the stack that the exception handler needs when the thread's own has
// run out, and the floating-point control words that the machine expects: the x87 unit at double precision with
// every exception masked, SSE rounding to nearest with every exception masked.
void setUpThisThread() {
    ULONG guarantee = 64 * 1024;
    SetThreadStackGuarantee(&guarantee);
    const uint16_t x87Control = 0x027F;
    asm volatile("fldcw %0" : : "m"(x87Control));
    const uint32_t sseControl = 0x1F80;
    asm volatile("ldmxcsr %0" : : "m"(sseControl));
}

}  // namespace host
