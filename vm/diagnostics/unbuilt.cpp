// What diagnostics does not have yet: method trace, triggers, the event log, the RAS functions and the tool
// interfaces.

#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "diagnostics_state.h"
#include "engine/exceptions.h"
#include "engine/opcodes.h"
#include "support/basics.h"

// ---- Options that ask for one of these features are refused ----

static int refuse(const char* feature) {
    jio_fprintf(stderr, "%s is not supported by this machine\n", feature);
    return JNI_EINVAL;
}

int dgProcessMethodSpecs(const char*) { return refuse("Method trace"); }
int dgKeepCallStacks() { return refuse("Method trace"); }
int dgParseTrigger(const char*) { return refuse("Triggering on trace points"); }

int dgInitEventOutput(JvmInstance* instance) {
    const char* output;
    int status = dgGetDgProperty(instance, "kyx.jvm.events.output", &output, false);
    return output && *output != '\0' ? refuse("The event log") : status;
}

// ---- `GetEnv` reports these interfaces as unsupported ----

JvmRasInterface* dgGetInterface_1_1(void*) { return nullptr; }
JvmRasInterface* dgGetInterface_1_3(void*) { return nullptr; }
void* jvmpi_interface() { return nullptr; }
void* jvmmiGetInterface(void*) { return nullptr; }

// ---- Only an option or an interface that is refused above leads here ----

int dgMethodTraceInit() { notBuilt("Method trace"); }
void dgSetClassMethodFlags(ExecEnv*, ClassBlock*) { notBuilt("Method trace"); }
void dgTraceMethod(ExecEnv*, MethodBlock*, void*, int) { notBuilt("Method trace"); }
void dgCheckTriggers(ExecEnv*, TracePointId) { notBuilt("Triggering on trace points"); }

// ---- Idle: there is no dump action, trigger, event log or RAS thread for these to act on ----

int dgRunDumpExits(ExecEnv*, int) { return 0; }
void dgCheckThreshold(ExecEnv*, const char*, int, int) {}
void dgPostEvent(ExecEnv*, const char*, int, const char*, int) {}
void dgStartEventWriter(ExecEnv*) {}
void dgWakeEventWriter(ExecEnv*) {}
void rasStartThreads(ExecEnv*) {}

// ---- Idle: no profiler or monitor can attach, so the guards stay zero and nobody hears the events ----

JvmpiMasks jvmpiMasks;
void jvmpiPostMethodEntry(ExecEnv*, Object*, MethodBlock*) {}
void jvmpiPostCompiledMethodExit(ExecEnv*, MethodBlock*) {}
void jvmpiPostCompiledMethodLoad(const void*) {}
void jvmpiPostCompiledMethodUnload(MethodBlock*) {}
void jvmpiPostJitEvent(void*) {}
JvmpiEventEntry jvmpiEventTable[62];
uint8_t jvmmiEventCounts[23];

int jvmpiPostJVMInitDone() { return 0; }
void jvmpiLockEnter(ExecEnv*) {}
void jvmpiLockExit(ExecEnv*) {}
void jvmpiPostArenaNew() {}
void jvmpiPostThreadStart(Object*) {}
void jvmpiPostThreadEnd(Object*) {}
void jvmpi_load_class_hook(const uint8_t**, const uint8_t**, void* (*)(size_t)) {}
void jvmpiPostClassLoad(ClassBlock*) {}
void jvmpiPostClassUnload(ClassBlock*) {}
void jvmpiPostObjectAlloc(ExecEnv*, Object*) {}
void jvmpiPostAllocExtEvent(ExecEnv*, size_t, uint32_t) {}
void jvmpiPostObjectFree(Object*) {}
void jvmpiPostObjectMove(Object*, Object*) {}
void jvmpiPostGCStart() {}
void jvmpiPostGCFinish(uint64_t, uint64_t, uint64_t) {}
void jvmpiPostGlobalRefAlloc(ExecEnv*, _jobject*, Object*) {}
void jvmpiPostGlobalRefFree(ExecEnv*, _jobject*) {}
void jvmpiPostWeakGlobalRefAlloc(ExecEnv*, _jobject*, Object*) {}
void jvmpiPostWeakGlobalRefFree(ExecEnv*, _jobject*) {}
void jvmpiPostMonitorContendedEnter(ExecEnv*, Object*) {}
void jvmpiPostMonitorContendedEntered(ExecEnv*, Object*) {}
void jvmpiPostMonitorContendedExit(ExecEnv*, Object*) {}
void jvmpiPostMonitorWait(ExecEnv*, Object*, int64_t) {}
void jvmpiPostMonitorWaited(ExecEnv*, Object*, int64_t) {}
void jvmpiPostRawMonitorContendedEnter(sys_thread_t*, sys_mon_t*) {}
void jvmpiPostRawMonitorContendedEntered(sys_thread_t*, sys_mon_t*) {}
void jvmpiPostRawMonitorContendedExit(sys_thread_t*, sys_mon_t*) {}
void jvmpiPostNativeMethodEntry(ExecEnv*, Object*) {}
void jvmpiPostMethodExit(ExecEnv*, const void*) {}
void jvmpiRecordThreadTraces(ExecEnv*) {}
void jvmpiDumpRootRecord(Object*, int, uintptr_t, uintptr_t) {}
void jvmpiDumpObjectRecord(Object*) {}
void jvmpi_dump(ExecEnv*) {}

bool jvmmiPostThreadCreationRequested(ExecEnv*) { return true; }
void jvmmiPostJVMInitDone(ExecEnv*) {}
void jvmmiPostJVMShutdown(ExecEnv*) {}
void jvmmiPostJVMReset(ExecEnv*, uint32_t, int) {}
void jvmmiPostThreadCreated(ExecEnv*, ExecEnv*) {}
void jvmmiPostThreadStart(ExecEnv*) {}
void jvmmiPostThreadStop(ExecEnv*) {}
void jvmmiPostClassLoad(ExecEnv*, ClassBlock*) {}
void jvmmiPostClassUnload(ExecEnv*, ClassBlock*) {}
void jvmmiPostGCStart(ExecEnv*, const JvmmiHeapInfo&) {}
void jvmmiPostGCFinish(ExecEnv*, const JvmmiHeapInfo&) {}
void jvmmiPostHeapSize(ExecEnv*, const JvmmiHeapInfo&) {}
void jvmmiPostHeapFull(ExecEnv*, const JvmmiHeapInfo&) {}
void jvmmiPostHeapLow(ExecEnv*, const JvmmiHeapInfo&) {}
void jvmmiPostAreaAlloc(ExecEnv*, uint32_t) {}
void jvmmiPostOutOfMemory(ExecEnv*, const char*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void jvmmiPostGCMarkStart(ExecEnv*, uint32_t, float, uint32_t) {}
void jvmmiPostGCMarkStackOverflow(ExecEnv*, uint32_t) {}
void jvmmiPostGCCompact(ExecEnv*, int, int, uint32_t) {}
void jvmmiDumpCallbacks(int, char* buffer, size_t size) {
    if (size > 0) buffer[0] = '\0';
}
void jvmmiPostHeapdump(ExecEnv*, const char*) {}
void jvmmiPostHeapDumpRequest(ExecEnv*) {}
void jvmmiPostGCObjectEnumerate(ExecEnv*, int, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
