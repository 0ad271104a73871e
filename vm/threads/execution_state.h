// What the files of execution management share.
#pragma once

#include "instance.h"
#include "platform/host.h"
#include "support/ordering.h"
#include "trace/threads.h"

// An exit procedure ("XMEP") or an abort procedure ("XMAP").
struct XmProcedureRecord {
    char eyecatcher[4];
    uint32_t size;
    XmProcedure procedure;
    XmProcedureRecord* next;
};
static_assert(sizeof(XmProcedureRecord) == 16);

struct XmValueNode;

struct XmDataArea {
    FacadeHeader header;
    JvmInstance* instance;
    sys_thread_t* mainThread;  // null once it has detached
    XmProcedureRecord* exitProcedures;
    XmProcedureRecord* abortProcedures;

    XmValueNode* tidyupClasses;
    XmValueNode* reinitClasses;
    int32_t unresettableEventMode;
    uint32_t unresettableReason;
    uint32_t resetCount;
    uint32_t resetEvents;

    uint32_t threadDumpInProgress;
    uint32_t reserved[2];

    XmPanicPrintHook panicPrintHook;
    XmProcedure outOfMemoryHook;
    XmExitHook exitHook;
    XmPrintHook printHook;
    uint32_t panicInProgress;

    int32_t userThreadCount;     // under the thread-queue monitor
    int32_t countedDaemonCount;  // by compare-and-swap
    Object* mainThreadGroup;     // pinned, like the next
    Object* systemThreadGroup;
    uint32_t nativeStackSize;
    uint32_t javaStackSize;
    uint32_t allThreadsSuspended;
};
static_assert(sizeof(XmDataArea) == 116);

extern XmDataArea xmData;

// Holds the thread-queue monitor for the calling thread. It orders the start and end of every thread with the
// requests that others make of it: while a java/lang/Thread has its link, the ExecEnv stays.
struct [[nodiscard]] QueueLock : SystemLock {
    QueueLock() : SystemLock(eeGetCurrentExecEnv(), systemMonitors.threadQueue) {}

    void notifyAll() const { sysMonitorNotifyAll(eeGetCurrentExecEnv()->hostThread(), systemMonitors.threadQueue); }
    void wait() const { lkWaitUninterruptibly(eeGetCurrentExecEnv(), systemMonitors.threadQueue, kSysWaitForever); }
};

// exec_env.cpp

// Makes eeGetCurrentExecEnv work on a thread that the host has bootstrapped or started.
ExecEnv* eeBindThisThread();
// Undoes an `eeAttach` that failed.
void eeAbandon(ExecEnv* ee);

// thread_counts.cpp. A thread remembers which counts it is in, so that leaving undoes exactly those.

int xmAdjustUserThreadCount(ExecEnv* ee, int delta, bool notify);
int xmAdjustDaemonThreadCount(ExecEnv* ee, int delta);
void xmCountAsUser(ExecEnv* ee, ExecEnv* counted, bool notify = false);
void xmCountAsDaemon(ExecEnv* ee, ExecEnv* counted);
// Answers whether it was a user thread. Nobody is woken.
bool xmUncount(ExecEnv* ee, ExecEnv* counted);
// For a thread that ends: the same, but whoever waits for the last user thread waits on until xmFinishEnding.
bool xmUncountEnding(ExecEnv* ee);
void xmFinishEnding(ExecEnv* ee);

// thread_control.cpp

// Begins a deferral region whether or not an exception is pending.
void xmBeginDeferral(ExecEnv* ee);

// thread_exit.cpp

// For a thread that was counted and linked but will never run.
void xmWithdrawThread(ExecEnv* ee, ExecEnv* withdrawn);

// panic.cpp

// False when memory is short.
bool xmPushProcedure(XmProcedureRecord*& list, const char (&eyecatcher)[5], XmProcedure procedure);
void xmAbortCleanup(ExecEnv* ee, int signal, void* info, void* context);

// signals.cpp

// A signal number for which the dispatcher does nothing.
constexpr int kWakeDispatcher = 0;

enum class DispatcherPhase { InstallHandlers = 1, StartThread = 2 };
bool xmStartSignalDispatcher(ExecEnv* ee, DispatcherPhase phase);

// reset.cpp

void xmClearSharedResettable();
// The loader of the next use, and all that it makes, live in the transient heap; its finalizer runs at the reset.
bool xmMakeSystemClassLoaderForUse(ExecEnv* ee);
