// Signals and fault guards.
//
// Every handler of the machine's is reached through `dispatch`, which translates the number. A fault is first offered
// to the sorter, which knows the machine's generated code, then to the thread's innermost armed guard, and only then
// to the handler.
#include "signals.h"

#include <setjmp.h>
#include <ucontext.h>

#include <bit>
#include <string_view>
#include <utility>

#include "linux/signal_entry.h"
#include "sigchn.h"
#include "suspension.h"
#include "tables.h"

namespace host {
namespace {

struct SignalRow {
    std::string_view name;
    int machineNumber;
    int systemNumber;
};

// The first row of a machine number is the signal that it raises; a later one is folded into it.
constexpr SignalRow kSignals[] = {
    {"INT", kSignalInterrupt, SIGINT},   {"ILL", kSignalIllegalInstruction, SIGILL},
    {"FPE", kSignalArithmetic, SIGFPE},  {"SEGV", kSignalSegmentViolation, SIGSEGV},
    {"TERM", kSignalTerminate, SIGTERM}, {"QUIT", kSignalBreak, SIGQUIT},
    {"ABRT", kSignalAbort, SIGABRT},     {"BUS", kSignalSegmentViolation, SIGBUS},
    {"HUP", kSignalTerminate, SIGHUP},
};

const SignalRow* findRow(int SignalRow::*column, int number) {
    for (const SignalRow& row : kSignals) {
        if (row.*column == number) return &row;
    }
    return nullptr;
}

bool isFatal(int signal) { return isFault(signal) || signal == kSignalAbort; }

struct sigaction actionOf(int systemNumber) {
    struct sigaction action = {};
    sigaction(systemNumber, nullptr, &action);
    return action;
}

// ---- Fault guards ----

// ---- Delivery ----

bool resumeInSortedPlace(const siginfo_t* info, void* context) {
    const SysFaultSorter sorter = faultSorter;
    if (sorter == nullptr || info->si_signo != SIGSEGV) return false;
    greg_t& instruction = static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_EIP];
    const void* place = sorter(pointerTo(instruction), addressOf(info->si_addr));
    if (place != nullptr) instruction = static_cast<greg_t>(addressOf(place));
    return place != nullptr;
}

// Returning runs the faulting instruction again, under whatever action is installed by then.
void dispatchFault(int signal, siginfo_t* info, void* context) {
    if (resumeInSortedPlace(info, context)) return;
    sysExceptionResume(signal);
    if (handlingFault) {
        ::signal(info->si_signo, SIG_DFL);  // the handler itself has crashed
        return;
    }
    FatalSignalTurn turn;
    handlingFault = handlingFatalSignal = true;
    handlers[signal].load()(signal, info, context);
    handlingFault = handlingFatalSignal = false;
    if (actionOf(info->si_signo).sa_handler == SIG_DFL) turn.keepWhileTheProcessEnds();
}

void dispatch(int systemNumber, siginfo_t* info, void* context) {
    ErrnoKept errnoKept;
    const int signal = findRow(&SignalRow::systemNumber, systemNumber)->machineNumber;
    const bool fromTheProcessor = info->si_code > 0;
    if (isFault(signal) && fromTheProcessor) {
        dispatchFault(signal, info, context);
        return;
    }
    if (!isFatal(signal)) {
        handlers[signal].load()(signal, info, context);
        return;
    }
    FatalSignalTurn turn;
    if (turn.isNested()) return;
    const bool wasHandlingFatalSignal = std::exchange(handlingFatalSignal, true);
    handlers[signal].load()(signal, info, context);
    handlingFatalSignal = wasHandlingFatalSignal;

    // Unlike a fault, a signal that was sent does not come again by itself.
    if (actionOf(systemNumber).sa_handler == SIG_DFL) {
        turn.keepWhileTheProcessEnds();
        raise(systemNumber);
    }
}

void doNothing(int, siginfo_t*, void*) {}

struct sigaction actionFor(int signal, SysSignalHandler handler) {
    struct sigaction action = {};
    if (isHandlerValue(handler, kSysSignalDefault)) {
        action.sa_handler = SIG_DFL;
    } else if (isHandlerValue(handler, kSysSignalIgnore)) {
        action.sa_handler = SIG_IGN;
    } else {
        action.sa_sigaction = signalEntry<dispatch>;
        // A fatal signal's handler may have no stack left, and must be able to fault under a guard of its own.
        action.sa_flags = signalEntryFlags() | (isFatal(signal) ? SA_ONSTACK | SA_NODEFER : 0);
    }
    return action;
}

// A process that was started to survive a hang-up stays that way.
void installForFoldedSignals(const SignalRow* first, const struct sigaction& action) {
    for (const SignalRow* row = first + 1; row != std::end(kSignals); row++) {
        if (row->machineNumber != first->machineNumber) continue;
        static const bool hangUpWasIgnored = actionOf(SIGHUP).sa_handler == SIG_IGN;
        if (row->systemNumber == SIGHUP && hangUpWasIgnored) continue;
        struct sigaction displaced;
        sigchnInstall(row->systemNumber, &action, &displaced);
    }
}

}  // namespace

int sysExceptionCall(SysFaultGuard* guard, void (*routine)(void*), void* argument) {
    const bool wasHandlingFault = handlingFault;
    sigjmp_buf landing;
    if (sigsetjmp(landing, true) != 0) {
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

void landAt(SysFaultGuard* guard) { siglongjmp(*static_cast<sigjmp_buf*>(guard->landing), 1); }

void setFaultSorter(SysFaultSorter sorter) { faultSorter = sorter; }

SysSignalHandler sysSignal(int signal, SysSignalHandler handler) {
    const auto refused = reinterpret_cast<SysSignalHandler>(kSysSignalRefused);
    const SignalRow* row = findRow(&SignalRow::machineNumber, signal);
    if (row == nullptr || handler == refused) return refused;

    const SysSignalHandler previous = handlers[signal];
    const struct sigaction action = actionFor(signal, handler);
    if (action.sa_sigaction == signalEntry<dispatch>) handlers[signal] = handler;
    struct sigaction displaced;
    if (sigchnInstall(row->systemNumber, &action, &displaced) != 0) return refused;
    installForFoldedSignals(row, action);
    if (displaced.sa_sigaction == signalEntry<dispatch>) return previous;
    return reinterpret_cast<SysSignalHandler>(reinterpret_cast<void*>(displaced.sa_sigaction));
}

void sysSignalRaise(int signal) {
    if (const SignalRow* row = findRow(&SignalRow::machineNumber, signal)) raise(row->systemNumber);
}

void sysSignalChain(int, void* info, void* context) {
    if (auto* details = static_cast<siginfo_t*>(info)) sigchnChain(details->si_signo, details, context);
}

int vhFindSignal(const char* name) {
    if (name == nullptr) return -1;
    if (name == std::string_view("BREAK")) return kSignalBreak;
    for (const SignalRow& row : kSignals) {
        if (row.name == name) return row.machineNumber;
    }
    return -1;
}

// An empty handler, not "ignore", which the programs that this process starts would inherit.
void surviveBrokenPipes() {
    struct sigaction action = actionOf(SIGPIPE);
    if (action.sa_handler != SIG_DFL) return;
    action.sa_sigaction = signalEntry<doNothing>;
    action.sa_flags = signalEntryFlags();
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace host
