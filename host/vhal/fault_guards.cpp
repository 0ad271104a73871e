// What the fault guards and the waits for signals are on every system. Each system's signals.cpp delivers the
// signals and lands in a guard in its own way.
#include <bit>

#include "signals.h"
#include "suspension.h"
#include "tables.h"

namespace host {

// Keeps a chain of fault guards for each thread, and passes signals that are notified to threads
// that wait for them. A guard is pushed by sysExceptionSave, armed by a nonzero mask and popped by
// sysExceptionRestore; a fault goes to the innermost guard that is armed and has a landing. Fatal
// signals are handled by one thread at a time through FatalSignalTurn. The handlers, the sorter
// and the two futex words are shared by all threads, the guard chain and the caught signal are
// not.
std::atomic<SysSignalHandler> handlers[kSignalCount];
std::atomic<SysFaultSorter> faultSorter;
HOST_THREAD_WORD(SysFaultGuard*) innermostGuard;
HOST_THREAD_WORD(int) caughtSignal;
HOST_THREAD_WORD(bool) handlingFault;
HOST_THREAD_WORD(bool) handlingFatalSignal;

namespace {

// A signal notified twice before a waiter takes it is delivered once.
Futex notifiedSignals;  // one bit each

void sysExceptionSave(SysFaultGuard* guard) {
    *guard = {.outer = innermostGuard};
    innermostGuard = guard;
}

}  // namespace

bool isFault(int signal) {
    return signal == kSignalSegmentViolation || signal == kSignalIllegalInstruction || signal == kSignalArithmetic;
}

bool isHandlerValue(SysSignalHandler handler, intptr_t value) { return reinterpret_cast<intptr_t>(handler) == value; }

// The mask is only tested for zero, so a guard with any bit set takes all three faults. If the
// inner guard has mask 0 and the outer one is armed with a landing, the outer one is returned.
SysFaultGuard* guardFor(int signal) {
    if (!isFault(signal)) return nullptr;
    SysFaultGuard* guard = innermostGuard;
    while (guard != nullptr && (guard->mask == 0 || guard->landing == nullptr)) guard = guard->outer;
    return guard;
}

void sysExceptionResume(int signal) {
    if (SysFaultGuard* guard = guardFor(signal)) {
        // Stored before the landing, where callHoldingFaults and sysExceptionCode read it.
        caughtSignal = signal;
        landAt(guard);
    }
}

// Returns 0, or the signal of a fault in the routine, which the caller can hand to the next guard
// with passFaultOn. With no outer guard to take the fault later, the routine runs without a guard
// of its own.
int callHoldingFaults(void (*routine)(void*), void* argument) {
    if (guardFor(kSignalSegmentViolation) == nullptr) {
        routine(argument);
        return 0;
    }
    SysFaultGuard guard;
    sysExceptionSave(&guard);
    guard.mask = kSysAllFaults;
    const bool faulted = sysExceptionCall(&guard, routine, argument) != 0;
    // The guard lives in this stack frame, so it must leave the chain before the return.
    innermostGuard = guard.outer;
    return faulted ? caughtSignal : 0;
}

void passFaultOn(int signal) { sysExceptionResume(signal); }

bool isHandlingFatalSignal() { return handlingFatalSignal; }

namespace {

Futex fatalSignalThread;  // the kernel's number of the thread whose handler runs, or 0

uint32_t kernelIdOfThisThread() {
#ifdef _WIN32
    return GetCurrentThreadId();
#else
    return static_cast<uint32_t>(gettid());
#endif
}

}  // namespace

FatalSignalTurn::FatalSignalTurn() {
    const uint32_t self = kernelIdOfThisThread();
    // A failed exchange puts the present owner into `owner`, so it is set back to 0 for each try.
    // If thread 41 holds the turn, thread 57 reads 41, sleeps while the word is 41, then tries
    // again from 0.
    for (uint32_t owner = 0; !fatalSignalThread.compare_exchange_strong(owner, self); owner = 0) {
        if (owner == self) {
            nested_ = true;
            return;
        }
        futexWait(fatalSignalThread, owner);
    }
}

FatalSignalTurn::~FatalSignalTurn() {
    // A nested turn leaves the release to the outer one on the same thread, and a kept turn is not
    // released here.
    if (nested_ || kept_) return;
    fatalSignalThread = 0;
    futexWake(fatalSignalThread);
}

int sysSignalNotify(int signal) {
    if (signal < 0 || signal >= kSignalCount) return kSysError;
    // The bit is set before the wake, so a woken thread finds it.
    notifiedSignals |= 1u << signal;
    futexWake(notifiedSignals);
    return kSysOk;
}

int sysSignalWait() {
    sys_thread_t* self = thisThread;
    for (;;) {
        if (const uint32_t notified = notifiedSignals) {
            const int signal = std::countr_zero(notified);
            // The lowest signal goes first: bits 1 and 3 set give 1, then 3. fetch_and returns the
            // old bits, so of several waiters only the one that cleared the bit returns the
            // signal; the others look again.
            if ((notifiedSignals.fetch_and(~(1u << signal)) >> signal & 1) != 0) return signal;
        } else if (self == nullptr) {
            futexWait(notifiedSignals, 0);
        } else {
            self->state = kSysThreadConditionWait;
            sleepWhileEqual(self, notifiedSignals, 0);
            self->state = kSysThreadRunnable;
        }
    }
}

HpiExceptionTable exceptionTable = {
    .sysExceptionSave = sysExceptionSave,
    .sysExceptionMask = [](SysFaultGuard* guard, unsigned mask) { guard->mask = mask; },
    .sysExceptionCall = sysExceptionCall,
    .sysExceptionUnmask = [](SysFaultGuard* guard) { guard->mask = 0; },
    .sysExceptionRestore = [](SysFaultGuard* guard) { innermostGuard = guard->outer; },
    .sysExceptionFilter = [](int signal) -> int { return guardFor(signal) != nullptr; },
    .sysExceptionCode = []() -> int { return caughtSignal; },
    .sysExceptionSetHandler = [](int signal, SysSignalHandler handler) { sysSignal(signal, handler); },
    .sysExceptionSetSorter = setFaultSorter,
    .sysExceptionResume = sysExceptionResume,
};

}  // namespace host
