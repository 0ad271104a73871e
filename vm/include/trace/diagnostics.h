// The trace points of diagnostics. Only those below 327 are recorded during start-up and while tracing is suspended;
// 257-258, 327-499, 579-584, 614, 697-700 and 705-706 are kept for the tool interfaces.
#pragma once

#include "diagnostics/trace.h"

// clang-format off
#define DG_TRACE_POINTS(CALL, EVENT) \
    CALL(0, dgInitHpiTrace) \
    CALL(2, dgInitProperties) \
    CALL(4, dgInitFinal) \
    CALL(6, dgInitHighUse) \
    CALL(8, dgShutdown) \
    CALL(10, dgNotifyVMInitDone) \
    EVENT(12, rasTraceSuspendThis) \
    EVENT(13, rasTraceResumeThis) \
    CALL(14, rasCreateThread) \
    CALL(16, rasGenerateJavacore) \
    CALL(18, rasGenerateHeapdump) \
    CALL(20, rasRequestSystemDump) \
    CALL(22, rasRunDumpRoutine) \
    CALL(24, rasDumpRegister) \
    CALL(26, rasDumpDeregister) \
    CALL(28, rasSetOutOfMemoryExit) \
    CALL(30, rasGetRasInfo) \
    CALL(32, rasReleaseRasInfo) \
    CALL(34, rasPassSignalToHost) \
    CALL(36, rasGetComponentArea) \
    CALL(38, rasSetVerboseGC) \
    CALL(40, rasArmClockFault) \
    CALL(42, rasForceAllocationFailure) \
    EVENT(44, rasFailingMalloc) \
    EVENT(45, rasFailingCalloc) \
    EVENT(257, dgTraceLock) \
    EVENT(258, dgTraceUnlock) \
    EVENT(327, jvmdiSetThreadEventEnable) \
    EVENT(328, jvmdiInitialize) \
    EVENT(332, jvmdiFindThreadRecord) \
    EVENT(333, jvmdiCreateThreadRecord) \
    EVENT(334, jvmdiRemoveThreadRecord) \
    EVENT(335, jvmdiBuildExceptionEvent) \
    EVENT(337, jvmdiPostException) \
    EVENT(342, jvmdiPostExceptionCatch) \
    EVENT(348, jvmdiPostSingleStep) \
    EVENT(352, jvmdiPostBreakpoint) \
    EVENT(356, jvmdiPostThreadStart) \
    EVENT(359, jvmdiPostThreadEnd) \
    EVENT(360, jvmdiPostFieldAccess) \
    EVENT(364, jvmdiPostFieldModification) \
    EVENT(368, jvmdiPostClassLoad) \
    EVENT(371, jvmdiPostClassPrepare) \
    EVENT(374, jvmdiPostClassUnload) \
    EVENT(377, jvmdiPostFrameEvent) \
    EVENT(381, jvmdiQuery) \
    EVENT(382, jvmdiSupport) \
    EVENT(383, jvmdiPostVMInit) \
    EVENT(386, jvmdiPostVMDeath) \
    EVENT(389, jvmdiSetThreadSingleStep) \
    EVENT(390, jvmdiGetThreadInfo) \
    EVENT(391, jvmdiBreakpoint) \
    EVENT(392, jvmdiReplaceBreakpointOpcode) \
    EVENT(394, jvmdiRestoreBreakpoint) \
    EVENT(398, jvmdiGetAllThreads) \
    EVENT(400, jvmdiGetThreadStatus) \
    EVENT(401, jvmdiSuspendThread) \
    EVENT(403, jvmdiResumeThread) \
    EVENT(405, jvmdiStopThread) \
    EVENT(406, jvmdiInterruptThread) \
    EVENT(407, jvmdiGetFieldIDChecked) \
    EVENT(414, jvmdiGetOwnedMonitorInfo) \
    EVENT(418, jvmdiGetCurrentContendedMonitor) \
    EVENT(427, jvmdiGetTopThreadGroups) \
    EVENT(429, jvmdiGetThreadGroupInfo) \
    EVENT(430, jvmdiCopyRefArray) \
    EVENT(432, jvmdiGetThreadGroupChildren) \
    EVENT(434, jvmdiGetFrameCount) \
    EVENT(436, jvmdiGetCurrentFrame) \
    EVENT(439, jvmdiGetCallerFrame) \
    EVENT(444, jvmdiGetFrameLocation) \
    EVENT(448, jvmdiNotifyFramePop) \
    EVENT(452, jvmdiLocalAddress) \
    EVENT(457, jvmdiGetLocalObject) \
    EVENT(464, jvmdiSetLocalObject) \
    EVENT(469, jvmdiSetBreakpoint) \
    EVENT(474, jvmdiClearBreakpoint) \
    EVENT(479, jvmdiClearAllBreakpoints) \
    EVENT(482, jvmdiSetWatch) \
    EVENT(485, jvmdiClearWatch) \
    EVENT(492, jvmdiSetEventHook) \
    EVENT(495, jvmdiSetEventNotificationMode) \
    EVENT(579, jvmdiRunDebugThread) \
    EVENT(614, jvmdiGetInterface) \
    EVENT(697, jvmdiAcquireAllLocks) \
    EVENT(699, jvmdiReleaseAllLocks)
// clang-format on

DECLARE_TRACE_POINTS(dg, DG_TRACE_POINTS)
