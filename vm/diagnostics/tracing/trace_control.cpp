// The operations that control tracing. Most only pass the calling thread on to the engine.

#include <cstring>
#include <utility>

#include "diagnostics_state.h"
#include "instance.h"
#include "platform/host.h"
#include "trace/diagnostics.h"

namespace {

void noteEntry(const char* operation) { DG_DEBUG("%s entered for EE %08X", operation, addressOf(dgCurrentThread())); }

// Empties the caller's field before its block is freed, so that the field does not keep a dangling
// pointer. A null field is left alone, which makes a second call on the same field harmless.
template <typename T>
void release(T*& block) {
    if (block) sysFree(std::exchange(block, nullptr));
}

}  // namespace

int dgTraceInitComponent(ExecEnv*, TraceComponentInfo* component) {
    DG_DEBUG("Trace initialization for %s", component->name);
    // With tracing off, the component's trace word and interface stay as they were and the engine
    // is not told of it.
    if (!dgData.traceEnabled) return JNI_OK;
    component->directTraceWord = &dgData.directTraceWord;
    component->interface = ztInterface.tracePoint;
    dgCurrentThread()->exceptionPending = 0;
    int status = ztServer().toggleComponent(ztCurrentThread(), component);
    if (std::strcmp(component->name, "JAVA") != 0) return status;
    dgData.javaProperties = component->javaProperties;
    return ztServer().setJavaVersion(ztCurrentThread(), jvm.versionText, component->javaProperties);
}

int dgTraceTermComponent(ExecEnv*, TraceComponentInfo* component) {
    DG_DEBUG("Trace termination for %s", component->name);
    return ztServer().toggleComponent(ztCurrentThread(), component);
}

int dgTraceConfigure(ExecEnv*, const char* command) {
    DG_DEBUG("Trace configuration command: %s", command);
    return ztServer().configure(ztCurrentThread(), command);
}

int addTraceCmd(ExecEnv* ee, const char* keyword, const char* value) {
    const size_t keywordLength = std::strlen(keyword);
    const size_t valueLength = std::strlen(value);
    // The two extra bytes hold the '=' and the terminator, which the second memcpy brings along
    // with the value. "TRIGGER" and "tpid(1-2)" need 7 + 9 + 2 = 18 bytes.
    auto* command = static_cast<char*>(sysMalloc(keywordLength + valueLength + 2));
    if (!command) {
        dgWriteError("JVMDG015: Malloc failure in addTraceCmd\n");
        return JNI_ENOMEM;
    }
    std::memcpy(command, keyword, keywordLength);
    command[keywordLength] = '=';
    std::memcpy(command + keywordLength + 1, value, valueLength + 1);
    const int status = dgTraceConfigure(ee, command);
    // The text goes away as soon as the command has run, so the engine must not hold on to this
    // pointer.
    sysFree(command);
    return status;
}

// After true the caller holds the lock and must give it back through freeTraceLock. After false it
// does not hold it; the failure has already been reported here.
bool getTraceLock(ExecEnv*) {
    if (int status = ztClient.mutexEnter(ztCurrentThread(), dgData.traceLock)) {
        dgWriteError("JVMDG009: RC %d from ztcMutexEnter in getTraceLock\n", status);
        return false;
    }
    return true;
}

bool freeTraceLock(ExecEnv*) {
    if (int status = ztClient.mutexExit(ztCurrentThread(), dgData.traceLock)) {
        dgWriteError("JVMDG010: RC %d from ztcMutexExit in freeTraceLock\n", status);
        return false;
    }
    return true;
}

int dgTraceSnap(ExecEnv*) {
    noteEntry(__func__);
    return ztServer().snap(ztCurrentThread());
}

void dgTracePurgeBuffers(ExecEnv*) {
    noteEntry(__func__);
    ztServer().threadStop(ztCurrentThread());
}

// Suspends for the reason kSuspended alone. The hold for start-up is a reason of its own, which
// dgInitPhase2 ends.
void dgTraceSuspend(ExecEnv*) {
    noteEntry(__func__);
    dgData.suspendTrace(DgData::kSuspended);
}

void dgTraceResume(ExecEnv*) {
    noteEntry(__func__);
    dgData.resumeTrace(DgData::kSuspended);
}

void dgTraceLock(ExecEnv*) {
    noteEntry(__func__);
    // Passed before the lock is taken, as dgTraceUnlock passes its point after the release, so
    // that both points lie outside the locked span.
    TRACE(dgTraceLock);
    if (int status = ztServer().lock(ztCurrentThread())) {
        dgWriteError("JVMDG078: RC %d from ztsTraceLock in dgTraceLock \n", status);
    }
}

void dgTraceUnlock(ExecEnv*) {
    noteEntry(__func__);
    if (int status = ztServer().unlock(ztCurrentThread())) {
        dgWriteError("JVMDG079: RC %d from ztsTraceUnlock in dgTraceUnlock \n", status);
    }
    TRACE(dgTraceUnlock);
}

// The engine gets the address of the thread's slot in its ExecEnv; dgTraceThreadTerm later hands
// the same slot to threadStop.
int dgTraceThreadStart(ExecEnv* ee, const char* name) {
    return ztServer().threadStart(&ee->ztThreadData, &ztEngineHandle, ee, name, ee->hostThread(), nullptr);
}

// Stops the tracing of the static ExecEnv, whichever thread makes the call.
void dgEndEarlyThreadTrace() { ztServer().threadStop(&dgStaticExecEnv.ztThreadData); }

void dgTraceThreadTerm(ExecEnv*) {
    noteEntry(__func__);
    // The parameter is ignored, so this has to run on the thread that is ending.
    ExecEnv* ee = dgCurrentThread();
    release(ee->traceFormatBuffer);
    release(ee->methodTraceStack.methods);
    // Clears what is left in the stack's other fields, which would otherwise still describe the
    // array just freed.
    ee->methodTraceStack = {};
    ztServer().threadStop(&ee->ztThreadData);
}

int dgTraceReset(ExecEnv*) { return ztServer().reset(ztCurrentThread(), 0); }

// The integer division drops the fraction: 1'999'999 gives 1.
int64_t dgGetClockMillis() { return sysHighResolutionTime() / 1'000'000; }
