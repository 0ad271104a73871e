// Execution management: threads, start-up and shutdown of the Java side, panics and signals.
//
// Unless a comment says otherwise, an `int` result is 1 for success and 0 for failure. A parameter called `target` is
// any thread; `ee` is the caller.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "jni.h"

#include "diagnostics/diagnostics.h"
#include "facade.h"
#include "support/basics.h"
#include "threads/exec_env.h"

struct JavaVMAttachArgs;
struct XmDataArea;

// ---- The component ----

struct xmFacade;
int xmInit(JvmInstance* instance, xmFacade* facade);  // 0 for success
// Makes the system monitors and the creating thread's ExecEnv usable. Runs after `lkInit`.
int xmInitMainThread(JvmInstance* instance);

uint32_t xmGetNativeStackSize(ExecEnv* ee);
uint32_t* xmGetNativeStackSizeAddr(ExecEnv* ee);
void xmSetNativeStackSize(ExecEnv* ee, uint32_t bytes);
uint32_t xmGetJavaStackSize(ExecEnv* ee);
uint32_t* xmGetJavaStackSizeAddr(ExecEnv* ee);
void xmSetJavaStackSize(ExecEnv* ee, uint32_t bytes);
Object* xmGetMainThreadGroup(ExecEnv* ee);
Object** xmGetMainThreadGroupAddr(ExecEnv* ee);
Object* xmGetSystemThreadGroup(ExecEnv* ee);
Object** xmGetSystemThreadGroupAddr(ExecEnv* ee);

// ---- Start-up and shutdown ----

using XmProcedure = void (*)();

// Brings up the Java side on the creating thread. `arguments` serves only as the thread's stack mark.
int xmStartup(ExecEnv* ee, void* arguments);
int xmShutdown(ExecEnv* ee, int exitCode);
// Does not return.
void xmExit(ExecEnv* ee, int exitCode);
// The newest procedure runs first.
int xmAddExitProc(ExecEnv* ee, XmProcedure procedure);
int xmSetTimeSlice(ExecEnv* ee, int milliseconds);  // has no effect and answers 0

// ---- Panics and the launcher's hooks ----

constexpr int kPanicFatal = 0;
constexpr int kPanicOutOfMemory = 1;
constexpr int kPanicFatalToo = 2;
constexpr int kPanicWithArgumentList = 3;  // the one value after the format is a va_list

using XmPanicPrintHook = void (*)(const char* text);
using XmExitHook = void(JNICALL*)(int exitCode);  // an embedder's, as JNI calls it
using XmPrintHook = int(JNICALL*)(FILE* stream, const char* format, va_list values);

// Aborts the process. It returns only for kPanicOutOfMemory, and only when an out-of-memory hook is set.
void xmPanic(ExecEnv* ee, int reason, const char* format, ...);
// Makes the failed assertions and unbuilt features that support reports end in the panic. Creation calls it first.
void xmInstallFailureReport();
void xmAddAbortProc(ExecEnv* ee, XmProcedure procedure);
void xmSetPanicPrintHook(ExecEnv* ee, XmPanicPrintHook hook);
void xmSetOutOfMemoryHook(ExecEnv* ee, XmProcedure hook);
void xmSetExitHook(ExecEnv* ee, XmExitHook hook);
void xmSetPrintHook(ExecEnv* ee, XmPrintHook hook);
XmPrintHook xmGetPrintHook(ExecEnv* ee);

// ---- Making threads ----

constexpr int kMinimumThreadPriority = 1;
constexpr int kNormalThreadPriority = 5;
constexpr int kMaximumThreadPriority = 10;

using XmThreadBody = void (*)(Object* threadObject);

// Starts a thread for a java/lang/Thread. A stack size of 0 is the default; for the flags see exec_env.h.
int xmCreateThread(ExecEnv* ee, Object* threadObject, uint32_t stackSize, int priority, XmThreadBody body,
                   uint32_t creationFlags);
// Starts a daemon thread in the system group; a failure leaves OutOfMemoryError pending.
int xmAllocThreadObject(ExecEnv* ee, const char* name, int priority, uint32_t stackSize, XmThreadBody body,
                        uint32_t creationFlags);
// Attaches the calling, foreign thread. `ee` and `arguments` may be null; so is the result on failure.
ExecEnv* xmCreateThreadObject(ExecEnv* ee, void* tracedWord, const JavaVMAttachArgs* arguments, int daemon);
// Makes the two thread groups and answers the main thread's object, or null.
Object* xmInitMainThreadGroup(ExecEnv* ee);
// Tells the tool interfaces that the thread has started.
void xmThreadHooks(ExecEnv* ee);
// Ends the calling thread's Java life and detaches its record. An attached thread then calls `sysThreadFree`.
int xmThreadExit(ExecEnv* ee);

// ---- Controlling threads ----

// With `end` 0, begins a region in which stops and interrupts are held back, unless an exception is pending: then it
// answers 1 and there is no region to end. Ending the outermost region delivers them, and answers 1 when an exception
// is pending afterwards.
int xmDeferAsyncRequests(ExecEnv* ee, int end);

constexpr int kThreadNameAsObject = 0;  // the result is the name's char[]
constexpr int kThreadNameAsText = 1;    // the result is the buffer
void* xmGetThreadName(ExecEnv* target, int mode, char* buffer, int length);

void* xmGetThreadStackPointer(ExecEnv* target);
int xmSetThreadPriority(ExecEnv* target, int priority);
// Stores the host's status, and unless `awaited` is null the monitor that the thread waits for.
int xmGetThreadStatus(ExecEnv* target, int* status, sys_mon_t** awaited);
int xmStopThread(ExecEnv* target, Object* throwable);
// An interrupt leaves InterruptedException pending and still counts as success.
int xmSleep(ExecEnv* ee, int64_t milliseconds);
// The caller holds the thread-queue monitor, which is given up meanwhile.
int xmSuspendThread(ExecEnv* target);
int xmResumeThread(ExecEnv* target);
int xmInterruptThread(ExecEnv* target);
int xmIsInterrupted(ExecEnv* target, int clear);
int xmIsThreadRunning(ExecEnv* target);
int xmYield(ExecEnv* ee);

int xmSuspendAll(ExecEnv* ee);
int xmResumeAll(ExecEnv* ee);
int xmAllThreadsSuspended(ExecEnv* ee);
// Visits every host thread under the thread-queue monitor, until the visitor answers non-zero (a failure).
int xmEnumerateThreads(ExecEnv* ee, int (*visitor)(sys_thread_t* thread, void* argument), void* argument);
// User threads and counted daemons.
int xmLiveThreadCount(ExecEnv* ee);
// Returns when the caller is the last user thread.
void xmWaitForUserThreads(ExecEnv* ee);

// ---- The reusable mode ----

int xmSetResettableMode(ExecEnv* ee);  // 0 for success
int xmIsResettable(ExecEnv* ee);
int xmResetJVM(ExecEnv* ee);
void xmSetUnresettableEvents(ExecEnv* ee, int mode);
int xmSetUnresettable(ExecEnv* ee, uint32_t reason, const char* text);
int xmIsUnresettable(ExecEnv* ee);
void xmSetResetEvents(ExecEnv* ee, int on);
void xmRegisterTidyupClass(ExecEnv* ee, ClassBlock* cb);

// ---- Dumps ----

int xmPrintThreadName(ExecEnv* target);
int xmDumpThreadLine(ExecEnv* target, DumpLineWriter writeLine);
int xmDumpThreads(ExecEnv* ee, DumpLineWriter writeLine);
DumpSectionWriter xmDumpThreadDetails;

// clang-format off
#define XM_FACADE_SLOTS(SLOT, EMPTY) \
    SLOT(xmPrintThreadName) SLOT(xmDumpThreadLine) SLOT(xmDumpThreads) SLOT(xmDumpThreadDetails) \
    SLOT(xmGetNativeStackSize) SLOT(xmGetNativeStackSizeAddr) SLOT(xmSetNativeStackSize) \
    SLOT(xmGetJavaStackSize) SLOT(xmGetJavaStackSizeAddr) SLOT(xmSetJavaStackSize) \
    SLOT(xmGetMainThreadGroup) SLOT(xmGetMainThreadGroupAddr) \
    SLOT(xmGetSystemThreadGroup) SLOT(xmGetSystemThreadGroupAddr) \
    SLOT(xmStartup) SLOT(xmShutdown) SLOT(xmExit) SLOT(xmAddExitProc) \
    SLOT(xmSetResettableMode) SLOT(xmIsResettable) SLOT(xmResetJVM) SLOT(xmSetUnresettableEvents) \
    SLOT(xmSetUnresettable) SLOT(xmIsUnresettable) SLOT(xmSetResetEvents) \
    SLOT(eeGetCurrentExecEnv) SLOT(eeDetach) SLOT(eeReserveSlot) SLOT(eeFindSlot) SLOT(eeReleaseSlot) \
    SLOT(eeSetSlotValue) SLOT(eeGetSlotValue) SLOT(xmRegisterTidyupClass) \
    SLOT(xmPanic) SLOT(xmAddAbortProc) SLOT(xmSetPanicPrintHook) SLOT(xmSetOutOfMemoryHook) SLOT(xmSetExitHook) \
    SLOT(xmSetPrintHook) SLOT(xmGetPrintHook) SLOT(xmThreadHooks) SLOT(xmLiveThreadCount) SLOT(xmSetTimeSlice) \
    SLOT(xmCreateThreadObject) SLOT(xmAllocThreadObject) SLOT(xmCreateThread) SLOT(xmInitMainThreadGroup) \
    SLOT(xmDeferAsyncRequests) SLOT(xmGetThreadName) SLOT(xmGetThreadStackPointer) EMPTY(50) \
    SLOT(xmSetThreadPriority) SLOT(xmGetThreadStatus) SLOT(xmStopThread) SLOT(xmThreadExit) SLOT(xmSleep) \
    SLOT(xmSuspendThread) SLOT(xmInterruptThread) SLOT(xmResumeThread) SLOT(xmYield) SLOT(xmIsInterrupted) \
    SLOT(xmIsThreadRunning) SLOT(xmResumeAll) SLOT(xmSuspendAll) SLOT(xmWaitForUserThreads) \
    SLOT(xmEnumerateThreads) SLOT(xmAllThreadsSuspended)
// clang-format on

struct xmFacade {
    FacadeHeader header;
    XM_FACADE_SLOTS(FACADE_SLOT, FACADE_EMPTY_SLOT)
    XmDataArea* data;
};
static_assert(sizeof(xmFacade) == 288);

// Holds stops and interrupts back for a scope. With an exception already pending it does nothing.
class [[nodiscard]] AsyncRequestsDeferred : NonCopyable {
public:
    explicit AsyncRequestsDeferred(ExecEnv* ee);
    ~AsyncRequestsDeferred();

private:
    ExecEnv* ee_;
    bool begun_;
};
