// The trace points of the profiling and monitoring interfaces, in the numbers of the core interface that JNI leaves free.
#pragma once

#include "diagnostics/trace.h"

// clang-format off
#define CI_PROFILING_TRACE_POINTS(CALL, EVENT) \
    EVENT(2195, jvmpiPost) \
    EVENT(2196, jvmpiPostJVMInitDone) \
    EVENT(2197, jvmpiPostShutDown) \
    EVENT(2198, jvmpiPostThreadStart) \
    EVENT(2199, jvmpiPostThreadEnd) \
    EVENT(2200, jvmpiPostClassLoad) \
    EVENT(2201, jvmpiPostClassUnload) \
    EVENT(2202, jvmpiPostObjectAlloc) \
    EVENT(2203, jvmpiPostObjectFree) \
    EVENT(2204, jvmpiPostObjectMove) \
    EVENT(2205, jvmpiPostGCStart) \
    EVENT(2206, jvmpiPostGCFinish) \
    EVENT(2207, jvmpiPostMonitorEvent) \
    EVENT(2208, jvmpiPostRawMonitorEvent) \
    EVENT(2209, jvmpiPostMethodEvent) \
    EVENT(2210, jvmpiCompiledMethodRecord) \
    EVENT(2211, jvmpiJitRecord) \
    EVENT(2212, jvmpiInstructionRecord) \
    EVENT(2213, jvmpiPostGlobalRefEvent) \
    EVENT(2214, jvmpiLoadClassHook) \
    EVENT(2215, jvmpiPostArenaNew) \
    EVENT(2216, jvmpiDataDump) \
    EVENT(2217, jvmpiAllocExtEvent) \
    EVENT(2224, jvmmiPostEvent) \
    EVENT(2225, jvmmiInitInterface) \
    EVENT(2226, jvmmiObjectEnumerationFault) \
    CALL(2227, jvmpiPostNativeMethodEntry) \
    CALL(2229, jvmpiPostMethodExit) \
    CALL(2231, jvmpiPostMethodEntry) \
    CALL(2233, jvmpiPostCompiledMethodExit) \
    CALL(2235, jvmpiPostCompiledMethodLoad) \
    CALL(2237, jvmpiPostCompiledMethodUnload) \
    CALL(2239, jvmpiPostJitEvent) \
    CALL(2241, jvmpiPostEntryExt2007) \
    CALL(2243, jvmpiPostEntryExt2009) \
    CALL(2245, jvmpiPostInstructionStart) \
    CALL(2247, jvmpiPostInstructionStartIf) \
    CALL(2249, jvmpiPostInstructionStartTableswitch) \
    CALL(2251, jvmpiPostInstructionStartLookupswitch) \
    CALL(2253, jvmpiGetThreadLocalStorage) \
    CALL(2255, jvmpiEnableGC) \
    CALL(2257, jvmpiRunGC) \
    CALL(2432, jvmpi_interface) \
    CALL(2434, jvmpiEnableEvent) \
    CALL(2436, jvmpiDisableEvent) \
    CALL(2438, jvmpiRequestEvent) \
    CALL(2440, jvmpiGetCallTrace) \
    CALL(2442, jvmpiProfilerExit) \
    CALL(2444, jvmpiRawMonitorCreate) \
    CALL(2446, jvmpiRawMonitorEnter) \
    CALL(2448, jvmpiRawMonitorExit) \
    CALL(2450, jvmpiRawMonitorWait) \
    CALL(2452, jvmpiRawMonitorNotifyAll) \
    CALL(2454, jvmpiRawMonitorDestroy) \
    CALL(2456, jvmpiGetCurrentThreadCpuTime) \
    CALL(2458, jvmpiSuspendThread) \
    CALL(2460, jvmpiResumeThread) \
    CALL(2462, jvmpiGetThreadStatus) \
    CALL(2464, jvmpiThreadHasRun) \
    CALL(2466, jvmpiCreateSystemThread) \
    CALL(2468, jvmpiSetThreadLocalStorage) \
    CALL(2470, jvmpiDisableGC) \
    CALL(2472, jvmpiGetThreadObject) \
    CALL(2474, jvmpiGetMethodClass) \
    CALL(2476, jobjectID2jobject) \
    CALL(2478, jobject2jobjectID) \
    CALL(2480, jvmpiSuspendThreadList) \
    CALL(2482, jvmpiResumeThreadList) \
    CALL(2484, jvmpiHeapDump) \
    CALL(2486, jvmpiMonitorDump) \
    CALL(2488, jvmpiObjectDump) \
    CALL(2490, jvmpiLock) \
    CALL(2492, jvmmiGetInterface) \
    CALL(2494, jvmmiEnableEvent) \
    CALL(2496, jvmmiDisableEvent) \
    CALL(2498, jvmmiEnumerateOver)
// clang-format on

DECLARE_TRACE_POINTS(ci, CI_PROFILING_TRACE_POINTS)
