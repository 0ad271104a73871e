// The trace points of the profiling and monitoring interfaces, in the numbers of the core interface that JNI leaves free.
#pragma once

#include "diagnostics/trace.h"

// clang-format off
#define CI_PROFILING_TRACE_POINTS(CALL, EVENT) \
    EVENT(2209, jvmpiPostMethodEvent) \
    EVENT(2210, jvmpiCompiledMethodRecord) \
    EVENT(2211, jvmpiJitRecord) \
    EVENT(2212, jvmpiInstructionRecord) \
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
    CALL(2259, jvmpiDumpWriteBytes) \
    CALL(2261, jvmpiDumpWriteU1) \
    CALL(2263, jvmpiDumpWriteU2) \
    CALL(2265, jvmpiDumpWriteU4) \
    CALL(2267, jvmpiDumpWriteU8) \
    CALL(2269, jvmpiDumpWriteId) \
    CALL(2271, jvmpiDumpAllocFrames) \
    CALL(2273, jvmmiAddRegistration) \
    CALL(2275, jvmmiRemoveRegistration) \
    CALL(2277, jvmmiLock) \
    CALL(2279, jvmmiUnlock) \
    CALL(2281, jvmmiThreadId) \
    CALL(2283, jvmmiDumpCallbacks) \
    CALL(2325, jvmpiPostGlobalRefAlloc) \
    CALL(2327, jvmpiPostGlobalRefFree) \
    CALL(2329, jvmpiPostWeakGlobalRefAlloc) \
    CALL(2331, jvmpiPostWeakGlobalRefFree) \
    CALL(2333, jvmpiPostMonitorContendedEnter) \
    CALL(2335, jvmpiPostMonitorContendedEntered) \
    CALL(2337, jvmpiPostMonitorContendedExit) \
    CALL(2339, jvmpiPostMonitorWait) \
    CALL(2341, jvmpiPostMonitorWaited) \
    CALL(2343, jvmpiPostRawMonitorContendedEnter) \
    CALL(2345, jvmpiPostRawMonitorContendedEntered) \
    CALL(2347, jvmpiPostRawMonitorContendedExit) \
    CALL(2356, jvmmiPostThreadStart) \
    CALL(2358, jvmmiPostThreadStop) \
    CALL(2360, jvmmiPostClassLoad) \
    CALL(2362, jvmmiPostClassUnload) \
    CALL(2364, jvmmiPostThreadCreated) \
    CALL(2366, jvmmiPostThreadCreationRequested) \
    CALL(2368, jvmmiPostJVMInitDone) \
    CALL(2370, jvmmiPostJVMShutdown) \
    CALL(2372, jvmmiPostGCMarkStart) \
    CALL(2374, jvmmiPostGCStart) \
    CALL(2376, jvmmiPostGCFinish) \
    CALL(2378, jvmmiPostHeapSize) \
    CALL(2380, jvmmiPostHeapFull) \
    CALL(2382, jvmmiPostHeapLow) \
    CALL(2384, jvmmiPostAreaAlloc) \
    CALL(2386, jvmmiPostOutOfMemory) \
    CALL(2388, jvmmiPostGCMarkStackOverflow) \
    CALL(2390, jvmmiPostGCCompact) \
    CALL(2392, jvmmiPostGCObjectEnumerate) \
    CALL(2394, jvmmiPostObjectReferences) \
    CALL(2396, jvmmiPostHeapdump) \
    CALL(2398, jvmmiPostJVMReset) \
    CALL(2400, jvmmiPostHeapDumpRequest) \
    CALL(2402, jvmpiLockExit) \
    CALL(2404, jvmpiInitInterface) \
    CALL(2406, jvmpiObjectAllocEnableHook) \
    CALL(2408, jvmpiObjectAllocDisableHook) \
    CALL(2410, jvmpiShutdownExitProc) \
    CALL(2412, jvmpiDisableAllEvents) \
    CALL(2414, jvmpiResetMonitorStatistics) \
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
    CALL(2490, jvmpiLockEnter) \
    CALL(2492, jvmmiGetInterface) \
    CALL(2494, jvmmiEnableEvent) \
    CALL(2496, jvmmiDisableEvent) \
    CALL(2498, jvmmiEnumerateOver)
// clang-format on

DECLARE_TRACE_POINTS(ci, CI_PROFILING_TRACE_POINTS)

// The event posters kept the numbers of their entry points when their exit points came, which have numbers of their
// own.
// clang-format off
#define CI_PROFILING_SPLIT_POINTS(SPLIT) \
    SPLIT(2195, 2300, jvmpiPost) \
    SPLIT(2196, 2301, jvmpiPostJVMInitDone) \
    SPLIT(2197, 2302, jvmpiPostShutDown) \
    SPLIT(2198, 2303, jvmpiPostThreadStart) \
    SPLIT(2199, 2304, jvmpiPostThreadEnd) \
    SPLIT(2200, 2305, jvmpiPostClassLoad) \
    SPLIT(2201, 2306, jvmpiPostClassUnload) \
    SPLIT(2202, 2307, jvmpiPostObjectAlloc) \
    SPLIT(2203, 2308, jvmpiPostObjectFree) \
    SPLIT(2204, 2309, jvmpiPostObjectMove) \
    SPLIT(2205, 2310, jvmpiPostGCStart) \
    SPLIT(2206, 2311, jvmpiPostGCFinish) \
    SPLIT(2214, 2319, jvmpiLoadClassHook) \
    SPLIT(2215, 2320, jvmpiPostArenaNew) \
    SPLIT(2216, 2321, jvmpiDataDump) \
    SPLIT(2217, 2322, jvmpiAllocExtEvent) \
    SPLIT(2224, 2323, jvmmiPostEvent) \
    SPLIT(2225, 2324, jvmmiInitInterface)
// clang-format on

namespace tp {
#define DECLARE_SPLIT_CALL(entry, exit, name) \
    inline constexpr TracedCall name{{TraceComponent::ci, entry}, {TraceComponent::ci, exit}};
CI_PROFILING_SPLIT_POINTS(DECLARE_SPLIT_CALL)
#undef DECLARE_SPLIT_CALL
}  // namespace tp
