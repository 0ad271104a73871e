// The trace points of execution management (0-399).
#pragma once

#include "diagnostics/trace.h"

// clang-format off
#define XM_TRACE_POINTS(CALL, EVENT) \
    CALL(0, xmInit) \
    CALL(2, xmCreateSystemLocks) \
    CALL(4, xmInitMainThread) \
    CALL(6, eeInit) \
    CALL(8, eeAttach) \
    EVENT(10, eeAttachFailed) \
    CALL(11, eeDetach) \
    CALL(13, eeSeenClassStackContains) \
    CALL(15, eeSecondClassStackContains) \
    CALL(17, eeReserveSlot) \
    CALL(19, eeFindSlot) \
    CALL(21, eeReleaseSlot) \
    CALL(23, eeSetSlotValue) \
    CALL(25, eeGetSlotValue) \
    EVENT(27, xmGetNativeStackSize) \
    EVENT(28, xmGetNativeStackSizeAddr) \
    EVENT(29, xmSetNativeStackSize) \
    EVENT(30, xmGetJavaStackSize) \
    EVENT(31, xmGetJavaStackSizeAddr) \
    EVENT(32, xmSetJavaStackSize) \
    EVENT(33, xmGetMainThreadGroup) \
    EVENT(34, xmGetMainThreadGroupAddr) \
    EVENT(35, xmGetSystemThreadGroup) \
    EVENT(36, xmGetSystemThreadGroupAddr) \
    CALL(37, xmPanic) \
    EVENT(39, xmPanicText) \
    CALL(40, xmAddAbortProc) \
    CALL(42, xmAbortCleanup) \
    CALL(44, xmSetPanicPrintHook) \
    CALL(46, xmSetOutOfMemoryHook) \
    CALL(48, xmSetExitHook) \
    CALL(50, xmSetPrintHook) \
    CALL(52, xmGetPrintHook) \
    EVENT(54, xmFatalSignal) \
    CALL(55, xmInstallSignal) \
    CALL(57, xmDispatchSignal) \
    CALL(59, xmStartSignalDispatcher) \
    CALL(61, JVM_RegisterSignal) \
    CALL(63, JVM_RaiseSignal) \
    CALL(65, JVM_FindSignal) \
    CALL(67, xmStartup) \
    CALL(69, xmSetTimeSlice) \
    CALL(71, xmAddExitProc) \
    CALL(73, xmShutdown) \
    CALL(75, xmExit) \
    CALL(77, xmDeferAsyncRequests) \
    CALL(79, xmStopThread) \
    CALL(81, xmInterruptThread) \
    CALL(83, xmIsInterrupted) \
    CALL(85, xmYield) \
    CALL(87, xmSleep) \
    CALL(89, xmSuspendThread) \
    CALL(91, xmResumeThread) \
    CALL(93, xmSuspendAll) \
    CALL(95, xmResumeAll) \
    CALL(97, xmAllThreadsSuspended) \
    CALL(99, xmSetThreadPriority) \
    CALL(101, xmGetThreadName) \
    CALL(103, xmPrintThreadName) \
    CALL(105, xmGetThreadStatus) \
    CALL(107, xmGetThreadStackPointer) \
    CALL(109, xmIsThreadRunning) \
    CALL(111, xmEnumerateThreads) \
    CALL(113, xmAdjustUserThreadCount) \
    CALL(115, xmAdjustDaemonThreadCount) \
    CALL(117, xmLiveThreadCount) \
    CALL(119, xmWaitForUserThreads) \
    CALL(121, xmThreadExit) \
    CALL(123, xmExecuteThread) \
    EVENT(125, xmAttachConstructorThrew) \
    CALL(126, xmCreateThread) \
    EVENT(128, xmHostRefusedThread) \
    EVENT(129, xmResumeOfNewThreadFailed) \
    CALL(130, xmAllocThreadObject) \
    EVENT(132, xmSystemThreadFailed) \
    CALL(133, xmCreateThreadObject) \
    EVENT(135, xmAttachFailed) \
    CALL(136, xmInitMainThreadGroup) \
    CALL(138, xmThreadHooks) \
    CALL(140, xmRunAbortProcs) \
    CALL(142, xmIsShutdownSignal) \
    CALL(144, xmIsReservedSignal) \
    CALL(146, xmSignalHandlersEnabled) \
    CALL(148, xmIsSystemThread)
// clang-format on

DECLARE_TRACE_POINTS(xm, XM_TRACE_POINTS)
