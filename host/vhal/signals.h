// Signals, under the machine's own numbers.
#pragma once

#include <atomic>

#include "hpi.h"
#include "thread_word.h"

namespace host {

SysSignalHandler sysSignal(int signal, SysSignalHandler handler);
void sysSignalRaise(int signal);
int sysSignalNotify(int signal);
int sysSignalWait();
void sysSignalChain(int signal, void* info, void* context);
int vhFindSignal(const char* name);

// For host code that holds a lock while it calls back into the machine: a guard of the caller's would end the call
// with a jump past the lock's release. Runs `routine`, under a guard of its own when the calling thread is under one,
// and answers 0 or the signal of the fault that ended it, which the caller passes on with passFaultOn once it
// has let go of what it holds.
int callHoldingFaults(void (*routine)(void*), void* argument);
void passFaultOn(int signal);

// Whether the calling thread is inside the machine's handler of a fatal signal, on its way to the process's end.
bool isHandlingFatalSignal();

// One fatal signal is handled at a time. The first one's handler writes its dumps and ends the process, and another
// that comes meanwhile must not end it first, as the default action that it may find would. So one on another thread
// waits until the handler under way has returned, should it return at all; one that was sent to the very thread whose
// handler is under way is dropped, since that handler ends the process anyway. The turn is kept while the process ends.
class [[nodiscard]] FatalSignalTurn {
public:
    FatalSignalTurn();
    ~FatalSignalTurn();
    FatalSignalTurn(const FatalSignalTurn&) = delete;

    bool isNested() const { return nested_; }
    // The handler has left the signal's default action in place, which ends the process.
    void keepWhileTheProcessEnds() { kept_ = true; }

private:
    bool nested_ = false;
    bool kept_ = false;
};

// Makes a write to a closed pipe an error instead of the end of the process, unless the program has its own ideas.
void surviveBrokenPipes();

#ifdef _WIN32
// What every thread that comes to the host does first.
void setUpThisThread();
#endif

// Shared by fault_guards.cpp and each system's signals.cpp.
extern std::atomic<SysSignalHandler> handlers[kSignalCount];
extern std::atomic<SysFaultSorter> faultSorter;
extern HOST_THREAD_WORD(SysFaultGuard*) innermostGuard;
extern HOST_THREAD_WORD(int) caughtSignal;
extern HOST_THREAD_WORD(bool) handlingFault;        // in a handler of the machine's for a fault
extern HOST_THREAD_WORD(bool) handlingFatalSignal;  // or for any signal that ends the process

bool isFault(int signal);
bool isHandlerValue(SysSignalHandler handler, intptr_t value);
// The innermost armed guard of this thread that takes the signal, or null.
SysFaultGuard* guardFor(int signal);
void sysExceptionResume(int signal);

// Each system's: a guarded call, the landing in a guard after a fault, and where the sorter is kept.
int sysExceptionCall(SysFaultGuard* guard, void (*routine)(void*), void* argument);
[[noreturn]] void landAt(SysFaultGuard* guard);
void setFaultSorter(SysFaultSorter sorter);

}  // namespace host
