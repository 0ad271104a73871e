// Signals and fault guards on Windows.
//
// The machine's signal numbers are the C runtime's here. Faults arrive as exceptions, and are sorted in two places. A
// vectored handler sees each one first, before any frame-based handler, and takes what is the machine's own: faults of
// its generated code, which the sorter places, and faults under the thread's innermost armed guard. Everything else
// goes to the frame handlers of the code that faulted, as it would without the machine, since system routines and
// libraries of other compilers catch their own faults that way. Only a fault that none of them takes reaches the
// machine's handler, through the filter of unhandled exceptions: the place of the Linux form's signal handler.
// The console's events stand for the signals that a terminal sends elsewhere.
#include "../signals.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "../stacks.h"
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

// A guard's landing: what __builtin_setjmp keeps, the head of the system's chain of frame handlers, and where the
// stack overflowed if that was the fault.
struct Landing {
    void* registers[5];
    void* frameHandlers;
    volatile uintptr_t overflowedAt;
};

HOST_THREAD_WORD(SysFaultGuard*) landingGuard;
LPTOP_LEVEL_EXCEPTION_FILTER displacedFilter;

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

// First, for every exception: what is the machine's own. Anything that is not a fault of the processor's, such as a
// debugger's message or a C++ exception, goes on by.
LONG CALLBACK sortFault(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    CONTEXT* context = pointers->ContextRecord;
    const int signal = signalOfException(record->ExceptionCode);
    if (signal == 0) return EXCEPTION_CONTINUE_SEARCH;
    if (resumeInSortedPlace(record, context)) return EXCEPTION_CONTINUE_EXECUTION;
    SysFaultGuard* guard = guardFor(signal);
    if (guard == nullptr) return EXCEPTION_CONTINUE_SEARCH;
    if (record->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
        static_cast<Landing*>(guard->landing)->overflowedAt = context->Esp;
    }
    caughtSignal = signal;
    landingGuard = guard;
    context->Eip = addressOf(reinterpret_cast<void*>(landAtCaughtGuard));
    return EXCEPTION_CONTINUE_EXECUTION;
}

// A fault that nobody deals with ends the process with its code for the status, as the system would have it, rather
// than leave that to whatever reports unhandled exceptions. The thread is left out of stops first: ending the process
// ends every other thread, and one that was suspending this one just then would never let it go on to its end.
[[noreturn]] void endByFault(DWORD code) {
    sysShutdown();
    TerminateProcess(GetCurrentProcess(), code);
    for (;;) Sleep(INFINITE);  // the system is ending every thread
}

// Last, for a fault that no frame handler took. Without a handler of the machine's for it, as for anything else, the
// filter displaced here and then the system decide, as they would without the machine. A fault is never ignored, and
// the machine's handler is not entered again if it faults itself.
LONG WINAPI onUnhandledException(EXCEPTION_POINTERS* pointers) {
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    const int signal = signalOfException(code);
    const SysSignalHandler handler = signal != 0 ? handlers[signal].load() : nullptr;
    if (handler == nullptr) return displacedFilter != nullptr ? displacedFilter(pointers) : EXCEPTION_CONTINUE_SEARCH;
    if (handlingFault || isHandlerValue(handler, kSysSignalIgnore)) endByFault(code);
    FatalSignalTurn turn;
    handlingFault = handlingFatalSignal = true;
    handler(signal, pointers->ExceptionRecord, pointers->ContextRecord);
    handlingFault = handlingFatalSignal = false;
    // A handler that restored the default action lets the fault end the process. One that left itself in place has
    // dealt with the fault, as the compiler library may, and the thread goes on as the context now says.
    if (handlers[signal].load() == nullptr) {
        turn.keepWhileTheProcessEnds();
        endByFault(code);
    }
    return EXCEPTION_CONTINUE_EXECUTION;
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
// process: the default action. After a closed console or a shutdown the system ends the process as soon as this
// returns, whatever it answers, so there the machine's own way out, which runs the shutdown hooks on another thread,
// is given the time until the system runs out of patience instead.
BOOL WINAPI onConsoleEvent(DWORD event) {
    const int signal = signalOfConsoleEvent(event);
    if (signal == 0) return FALSE;
    const SysSignalHandler handler = handlers[signal];
    if (handler == nullptr) return FALSE;
    if (!isHandlerValue(handler, kSysSignalIgnore)) {
        handler(signal, nullptr, nullptr);
        if (event == CTRL_CLOSE_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(INFINITE);
    }
    return TRUE;
}

// The C runtime's default action for an abort ends the process with status 3. The machine's stands in for it, so that
// the thread is left out of stops before it ends the process, as one that ends it by a fault is.
void endByAbort(int) {
    sysShutdown();
    std::_Exit(3);
}

// The signals that the C runtime delivers itself, to the handler of its own that raise() and its filter call. While the
// machine has a handler for one of them, the runtime's is the machine's, and the program's is remembered for chaining.
bool isDeliveredByTheRuntime(int signal) { return signal == kSignalAbort || signal == kSignalBreak || isFault(signal); }

// The exception by whose code a fault that was raised ends the process, as if it had happened.
DWORD exceptionOfFault(int signal) {
    if (signal == kSignalIllegalInstruction) return EXCEPTION_ILLEGAL_INSTRUCTION;
    return signal == kSignalArithmetic ? EXCEPTION_INT_DIVIDE_BY_ZERO : EXCEPTION_ACCESS_VIOLATION;
}

// A fault comes here only from the filter that the runtime puts around the threads it starts, with the exception,
// and is dealt with as one that no frame handler took; the runtime has reset its handler and runs the faulting
// instruction again when this returns. A raised signal comes without an exception, and does not come again by itself:
// a fault among them ends the process once the machine's handler has restored the default action.
void onRuntimeSignal(int signal) {
    if (auto* fault = static_cast<EXCEPTION_POINTERS*>(_pxcptinfoptrs); fault != nullptr && isFault(signal)) {
        if (onUnhandledException(fault) == EXCEPTION_CONTINUE_EXECUTION) std::signal(signal, onRuntimeSignal);
        return;
    }
    std::signal(signal, onRuntimeSignal);
    const SysSignalHandler handler = handlers[signal];
    if (handler == nullptr || isHandlerValue(handler, kSysSignalIgnore)) return;
    if (signal == kSignalBreak) {
        handler(signal, nullptr, nullptr);
        return;
    }
    FatalSignalTurn turn;
    if (turn.isNested()) return;
    const bool wasHandlingFatalSignal = handlingFatalSignal;
    handlingFatalSignal = true;
    handler(signal, nullptr, nullptr);
    handlingFatalSignal = wasHandlingFatalSignal;
    if (isFault(signal) && handlers[signal].load() == nullptr) {
        turn.keepWhileTheProcessEnds();
        endByFault(exceptionOfFault(signal));
    }
}

bool installDeliveries() {
    static const bool installed = [] {
        displacedFilter = SetUnhandledExceptionFilter(onUnhandledException);
        return AddVectoredExceptionHandler(true, sortFault) != nullptr && SetConsoleCtrlHandler(onConsoleEvent, true);
    }();
    return installed;
}

// The system takes the guard off the page of the stack that an overflow reached. It is put back once the guard has
// landed above it, so that the thread's next overflow is caught as well.
void rearmGuardPage(uintptr_t address) {
    const uintptr_t page = alignDown(address, kPageSize);
    MEMORY_BASIC_INFORMATION region{};
    DWORD previous = 0;
    if (VirtualQuery(pointerTo(page), &region, sizeof region) == sizeof region && region.State == MEM_COMMIT) {
        VirtualProtect(pointerTo(page), 1, region.Protect | PAGE_GUARD, &previous);
    }
}

}  // namespace

int sysExceptionCall(SysFaultGuard* guard, void (*routine)(void*), void* argument) {
    const bool wasHandlingFault = handlingFault;
    Landing landing;
    landing.frameHandlers = frameHandlerChain();
    landing.overflowedAt = 0;
    if (__builtin_setjmp(landing.registers) != 0) {
        setFrameHandlerChain(landing.frameHandlers);
        if (landing.overflowedAt != 0) rearmGuardPage(landing.overflowedAt);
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

// The default and "ignore" stand in the table as null and as kSysSignalIgnore. The program's own handler of the C
// runtime for a signal that the runtime delivers is remembered for chaining.
SysSignalHandler sysSignal(int signal, SysSignalHandler handler) {
    const auto refused = reinterpret_cast<SysSignalHandler>(kSysSignalRefused);
    if (!isKnown(signal) || handler == refused || !installDeliveries()) return refused;
    const SysSignalHandler stored = isHandlerValue(handler, kSysSignalDefault) ? nullptr : handler;
    const SysSignalHandler previous = handlers[signal].exchange(stored);
    if (isDeliveredByTheRuntime(signal)) {
        SigchnHandler displaced = nullptr;
        if (stored == nullptr) {
            std::signal(signal, signal == kSignalAbort ? endByAbort : SIG_DFL);  // the program's handler stays remembered
        } else if (isHandlerValue(stored, kSysSignalIgnore)) {
            std::signal(signal, SIG_IGN);
        } else if (sigchnInstall(signal, onRuntimeSignal, &displaced) != 0) {
            return refused;
        }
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
    ULONG guarantee = kFaultHandlerStack;
    SetThreadStackGuarantee(&guarantee);
    const uint16_t x87Control = 0x027F;
    asm volatile("fldcw %0" : : "m"(x87Control));
    const uint32_t sseControl = 0x1F80;
    asm volatile("ldmxcsr %0" : : "m"(sseControl));
}

}  // namespace host
