// The services of the profiling interface besides event control: call traces, CPU time, raw monitors, suspension and
// status of threads, profiler threads and their storage, control of the collector, and conversions between IDs.
//
// An agent names threads by their JNIEnv pointers, which are the machine's thread records. Each one it hands in is
// looked up among the live threads before it is used, so that a stale or made-up pointer gets the documented answer
// for "no such thread" rather than a read of memory that is no thread's.

#include "jvmpi_state.h"

#include "classes/class_model.h"
#include "classes/classes.h"
#include "engine/frames.h"
#include "engine/java_stack.h"
#include "locks/locks.h"
#include "storage/storage.h"
#include "threads/threads.h"
#include "trace/profiling.h"
#include "trace/threads.h"

namespace jvmpi {
namespace {

constexpr jint kListFailure = 10;
constexpr int kSuspendRetryMillis = 50;

// The thread-queue monitor, for the scope.
class ThreadQueueLock : NonCopyable {
public:
    explicit ThreadQueueLock(ExecEnv* ee) : ee_(ee) { lkEnterSystemMonitor(ee_, systemMonitors.threadQueue); }
    ~ThreadQueueLock() { lkExitSystemMonitor(ee_, systemMonitors.threadQueue); }

private:
    ExecEnv* ee_;
};

// Answers whether `env` is the record of a live thread. The caller holds the thread-queue monitor.
bool isLiveThread(JNIEnv* env) {
    struct Search {
        ExecEnv* wanted;
        bool found;
    } search{threadOf(env), false};
    if (!env) return false;
    sysThreadEnumerateOver(
        [](sys_thread_t* thread, void* argument) {
            auto* search = static_cast<Search*>(argument);
            if (ExecEnv::of(thread) == search->wanted) search->found = true;
            return kSysOk;
        },
        &search);
    return search.found && search.wanted->javaStack != nullptr;
}

bool isLiveThread(ExecEnv* ee, JNIEnv* env) {
    ThreadQueueLock lock(ee);
    return isLiveThread(env);
}

jint jvmpiCallFrameLineNumber(ExecEnv* ee, MethodBlock* method, const uint8_t* pc) {
    if (method->isCompiled()) return -2;
    if (method->isNative()) return -3;
    if (!pc) return -1;
    return jvm.cl.clGetLineNumber(ee, method, static_cast<uint16_t>(pc - method->code));
}

// A frame that runs in the interpreter keeps its bytecode pointer in a register, and stores it in the frame only when
// it calls out. For a stopped thread, that register is the newest frame's pc while the frame register is that frame.
const uint8_t* pcOfStoppedFrame(ExecEnv* target, const FrameIterator& frames, const MethodBlock* method) {
    constexpr int kPcRegister = 1;     // esi
    constexpr int kFrameRegister = 2;  // ebp
    int count = 0;
    const uintptr_t* registers = sysThreadRegs(target->hostThread(), &count);
    const auto* frame = static_cast<const MmiFrame*>(jvm.xe.xeFrameAddress(&frames));
    if (count <= kFrameRegister || MmiFrame::fromFrameRegister(registers[kFrameRegister]) != frame) return nullptr;
    const uintptr_t pc = registers[kPcRegister];
    const uintptr_t code = reinterpret_cast<uintptr_t>(method->code);
    return pc >= code && pc < code + method->codeLength ? reinterpret_cast<const uint8_t*>(pc) : nullptr;
}

void JNICALL jvmpiGetCallTrace(JVMPI_CallTrace* trace, jint depth) {
    TRACE_CALL(jvmpiGetCallTrace, trace, depth);
    if (!trace) return;
    ExecEnv* ee = eeGetCurrentExecEnv();
    ExecEnv* target = threadOf(trace->env_id);
    jint count = 0;
    // Another thread's frames change under a walk while it runs: only a suspended thread is walked.
    if (target == ee || (isLiveThread(ee, trace->env_id) && sysThreadIsWalkable(target->hostThread()))) {
        FrameIterator frames;
        for (jvm.xe.xeFrameFirst(target, &frames); count < depth && jvm.xe.xeFrameValid(&frames);
             jvm.xe.xeFrameNext(&frames)) {
            MethodBlock* method = jvm.xe.xeFrameMethod(&frames);
            if (!method) continue;
            const uint8_t* pc = jvm.xe.xeFramePC(&frames);
            if (!pc && count == 0 && target != ee && !method->isNative() && method->code) {
                pc = pcOfStoppedFrame(target, frames, method);
            }
            trace->frames[count++] = {jvmpiCallFrameLineNumber(ee, method, pc), methodIdOf(method)};
        }
    }
    trace->num_frames = count;
}

jlong JNICALL jvmpiGetCurrentThreadCpuTime() {
    TRACE_FUNCTION(jvmpiGetCurrentThreadCpuTime);
    return traced(sysThreadCPUTime());
}

void JNICALL jvmpiProfilerExit(jint code) {
    TRACE_CALL(jvmpiProfilerExit, code);
    jvmpiDisableAllEvents();
    jvm.xm.xmExit(eeGetCurrentExecEnv(), code);
}

sys_mon_t* hostMonitorOf(JVMPI_RawMonitor monitor) { return reinterpret_cast<sys_mon_t*>(monitor); }

JVMPI_RawMonitor JNICALL jvmpiRawMonitorCreate(char* name) {
    TRACE_FUNCTION(jvmpiRawMonitorCreate, name);
    ExecEnv* ee = eeGetCurrentExecEnv();
    auto* monitor = static_cast<sys_mon_t*>(jvmpi_calloc(sysMonitorSizeof()));
    jvm.lk.lkInitRegisteredMonitor(ee, monitor, name);
    return traced(reinterpret_cast<JVMPI_RawMonitor>(monitor));
}

void JNICALL jvmpiRawMonitorEnter(JVMPI_RawMonitor monitor) {
    TRACE_CALL(jvmpiRawMonitorEnter, monitor);
    if (monitor) sysMonitorEnter(eeGetCurrentExecEnv()->hostThread(), hostMonitorOf(monitor));
}

void JNICALL jvmpiRawMonitorExit(JVMPI_RawMonitor monitor) {
    TRACE_CALL(jvmpiRawMonitorExit, monitor);
    if (monitor) sysMonitorExit(eeGetCurrentExecEnv()->hostThread(), hostMonitorOf(monitor));
}

// The host refuses a wait or a notification by a thread that does not own the monitor.
void JNICALL jvmpiRawMonitorWait(JVMPI_RawMonitor monitor, jlong milliseconds) {
    TRACE_CALL(jvmpiRawMonitorWait, monitor, milliseconds);
    if (monitor) sysMonitorWait(eeGetCurrentExecEnv()->hostThread(), hostMonitorOf(monitor), milliseconds);
}

void JNICALL jvmpiRawMonitorNotifyAll(JVMPI_RawMonitor monitor) {
    TRACE_CALL(jvmpiRawMonitorNotifyAll, monitor);
    if (monitor) sysMonitorNotifyAll(eeGetCurrentExecEnv()->hostThread(), hostMonitorOf(monitor));
}

void JNICALL jvmpiRawMonitorDestroy(JVMPI_RawMonitor monitor) {
    TRACE_CALL(jvmpiRawMonitorDestroy, monitor);
    if (!monitor) return;
    jvm.lk.lkUnregisterMonitor(eeGetCurrentExecEnv(), hostMonitorOf(monitor));
    sysMonitorDestroy(hostMonitorOf(monitor));
    sysFree(monitor);
}

// The suspend word makes two suspenders of one thread take turns. The machine's locks are held round the host's
// suspension of another thread, as for the machine's own, so that the thread is never stopped inside one of them. A
// thread that suspends itself holds none of them, here or anywhere else, and stays in the host's call until another
// thread resumes it; it takes no turn either, which would keep every other suspender of it waiting until then.
bool suspend(ExecEnv* ee, ExecEnv* target) {
    if (target == ee) return sysThreadSuspend(target->hostThread()) == kSysOk;
    for (bool counted = false; !vhCompareAndSwap(&target->suspendWord, kSuspendWordFree, kSuspendWordSuspending);) {
        if (!counted) jvm.st.stCountThreadSuspension(target);
        counted = true;
        jvm.xm.xmSleep(ee, kSuspendRetryMillis);
    }
    jvm.st.stAcquireAllLocks(ee);
    const bool suspended = sysThreadSuspend(target->hostThread()) == kSysOk;
    jvm.st.stReleaseAllLocks(ee);
    if (!vhCompareAndSwap(&target->suspendWord, kSuspendWordSuspending, kSuspendWordFree)) {
        TRACE(xmSuspendWordLost, target);
    }
    return suspended;
}

bool suspendable(ExecEnv* ee, JNIEnv* env) { return env && threadOf(env) != ee && isLiveThread(ee, env); }

void JNICALL jvmpiSuspendThread(JNIEnv* env) {
    TRACE_CALL(jvmpiSuspendThread, env);
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (threadOf(env) == ee || suspendable(ee, env)) suspend(ee, threadOf(env));
}

void JNICALL jvmpiResumeThread(JNIEnv* env) {
    TRACE_CALL(jvmpiResumeThread, env);
    if (isLiveThread(eeGetCurrentExecEnv(), env)) sysThreadResume(threadOf(env)->hostThread());
}

bool validList(jint count, JNIEnv** envs, jint* results) { return count > 0 && envs && results; }

void JNICALL jvmpiSuspendThreadList(jint count, JNIEnv** envs, jint* results) {
    TRACE_CALL(jvmpiSuspendThreadList, count, envs, results);
    if (!validList(count, envs, results)) return;
    ExecEnv* ee = eeGetCurrentExecEnv();
    for (jint i = 0; i < count; i++) {
        results[i] = suspendable(ee, envs[i]) && suspend(ee, threadOf(envs[i])) ? 0 : kListFailure;
    }
}

void JNICALL jvmpiResumeThreadList(jint count, JNIEnv** envs, jint* results) {
    TRACE_CALL(jvmpiResumeThreadList, count, envs, results);
    if (!validList(count, envs, results)) return;
    ExecEnv* ee = eeGetCurrentExecEnv();
    for (jint i = 0; i < count; i++) {
        const bool resumed = isLiveThread(ee, envs[i]) && sysThreadResume(threadOf(envs[i])->hostThread()) == kSysOk;
        results[i] = resumed ? 0 : kListFailure;
    }
}

// 0 for a thread that does not exist.
jint JNICALL jvmpiGetThreadStatus(JNIEnv* env) {
    TRACE_FUNCTION(jvmpiGetThreadStatus, env);
    ExecEnv* ee = eeGetCurrentExecEnv();
    ThreadQueueLock lock(ee);
    if (!isLiveThread(env)) return traced(0);
    if (threadOf(env)->selfSuspended) return traced(JVMPI_THREAD_SUSPENDED);
    return traced(sysThreadGetStatus(threadOf(env)->hostThread(), nullptr));
}

jboolean JNICALL jvmpiThreadHasRun(JNIEnv* env) {
    TRACE_FUNCTION(jvmpiThreadHasRun, env);
    if (!isLiveThread(eeGetCurrentExecEnv(), env)) return traced(static_cast<jboolean>(JNI_FALSE));
    return traced(static_cast<jboolean>(threadOf(env)->attached & 0xff));
}

jint JNICALL jvmpiCreateSystemThread(char* name, jint priority, void(JNICALL* body)(void*)) {
    TRACE_FUNCTION(jvmpiCreateSystemThread, name, priority);
    if (!name || !body) return traced(JVMPI_FAIL);
    const int made = jvm.xm.xmAllocThreadObject(eeGetCurrentExecEnv(), name, priority, 0,
                                                reinterpret_cast<XmThreadBody>(body), 0);
    return traced(made == 1 ? JVMPI_SUCCESS : JVMPI_FAIL);
}

void JNICALL jvmpiSetThreadLocalStorage(JNIEnv* env, void* value) {
    TRACE_CALL(jvmpiSetThreadLocalStorage, env, value);
    if (isLiveThread(eeGetCurrentExecEnv(), env)) threadOf(env)->profilerThreadLocal = value;
}

void* JNICALL jvmpiGetThreadLocalStorage(JNIEnv* env) {
    TRACE_FUNCTION(jvmpiGetThreadLocalStorage, env);
    return traced(isLiveThread(eeGetCurrentExecEnv(), env) ? threadOf(env)->profilerThreadLocal : nullptr);
}

void JNICALL jvmpiDisableGC() {
    TRACE_CALL(jvmpiDisableGC);
    jvm.st.stDisableGC(eeGetCurrentExecEnv());
}

void JNICALL jvmpiEnableGC() {
    TRACE_CALL(jvmpiEnableGC);
    jvm.st.stEnableGC(eeGetCurrentExecEnv());
}

void JNICALL jvmpiRunGC() {
    TRACE_CALL(jvmpiRunGC);
    jvm.st.stRequestGC(eeGetCurrentExecEnv(), GCRequest::Profiler);
}

jobjectID JNICALL jvmpiGetThreadObject(JNIEnv* env) {
    TRACE_FUNCTION(jvmpiGetThreadObject, env);
    if (!isLiveThread(eeGetCurrentExecEnv(), env)) return traced(static_cast<jobjectID>(nullptr));
    return traced(idOf(threadOf(env)->threadObject));
}

jobjectID JNICALL jvmpiGetMethodClass(jmethodID method) {
    TRACE_FUNCTION(jvmpiGetMethodClass, method);
    if (!method) return traced(static_cast<jobjectID>(nullptr));
    return traced(idOf(reinterpret_cast<MethodBlock*>(method)->clazz));
}

}  // namespace

void* jvmpi_calloc(size_t size) {
    void* block = sysCalloc(1, size);
    if (!block) xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "JVMCI022: Cannot allocate memory in jvmpi_calloc");
    return block;
}

void fillServiceSlots(JVMPI_Interface& table) {
    table.GetCallTrace = jvmpiGetCallTrace;
    table.ProfilerExit = jvmpiProfilerExit;
    table.RawMonitorCreate = jvmpiRawMonitorCreate;
    table.RawMonitorEnter = jvmpiRawMonitorEnter;
    table.RawMonitorExit = jvmpiRawMonitorExit;
    table.RawMonitorWait = jvmpiRawMonitorWait;
    table.RawMonitorNotifyAll = jvmpiRawMonitorNotifyAll;
    table.RawMonitorDestroy = jvmpiRawMonitorDestroy;
    table.GetCurrentThreadCpuTime = jvmpiGetCurrentThreadCpuTime;
    table.SuspendThread = jvmpiSuspendThread;
    table.ResumeThread = jvmpiResumeThread;
    table.GetThreadStatus = jvmpiGetThreadStatus;
    table.ThreadHasRun = jvmpiThreadHasRun;
    table.CreateSystemThread = jvmpiCreateSystemThread;
    table.SetThreadLocalStorage = jvmpiSetThreadLocalStorage;
    table.GetThreadLocalStorage = jvmpiGetThreadLocalStorage;
    table.DisableGC = jvmpiDisableGC;
    table.EnableGC = jvmpiEnableGC;
    table.RunGC = jvmpiRunGC;
    table.GetThreadObject = jvmpiGetThreadObject;
    table.GetMethodClass = jvmpiGetMethodClass;
    table.jobjectID2jobject = jobjectID2jobject;
    table.jobject2jobjectID = jobject2jobjectID;
    table.SuspendThreadList = jvmpiSuspendThreadList;
    table.ResumeThreadList = jvmpiResumeThreadList;
}

}  // namespace jvmpi
