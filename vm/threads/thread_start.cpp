// The three ways in which a thread comes into the machine: it is created, it attaches, or it is the main thread.
#include <cstring>

#include "classes/class_context.h"
#include "core/jni_env.h"
#include "diagnostics/tool_events.h"
#include "execution_state.h"
#include "java_objects.h"

namespace {

constexpr char kMainName[] = "main";
constexpr char kGroupAndName[] = "(Ljava/lang/ThreadGroup;Ljava/lang/String;)V";

Object* newString(ExecEnv* ee, const char* text) {
    return jvm.dc.dcCString2JavaString(ee, text, static_cast<int32_t>(std::strlen(text)));
}

// Null also when the constructor throws.
template <typename... Arguments>
Object* construct(ExecEnv* ee, ClassBlock* clazz, const char* signature, Arguments... arguments) {
    Object* object = jvm.xe.xeNewInstance(uncheckedCurrentThread(), nullptr, clazz, signature, nullptr, arguments...);
    return ee->exceptionPending ? nullptr : object;
}

// Makes `thread` the Java face of the calling thread.
void becomeThread(ExecEnv* ee, JavaThread* thread) {
    QueueLock lock;
    ee->threadObject = thread;
    thread->link.set(ee);
    thread->priority = kNormalThreadPriority;
    xmSetThreadPriority(ee, kNormalThreadPriority);
}

// ---- Created threads ----

bool xmIsSystemThread(ExecEnv* ee, const JavaThread* thread) {
    TRACE_CALL(xmIsSystemThread, thread);
    const auto isOfBootLoader = [&](const Object* object) { return !loaderOf(ee, object->methodTable->clazz); };
    return isOfBootLoader(thread) && (!thread->target || isOfBootLoader(thread->target));
}

void countCreatedThread(ExecEnv* ee, ExecEnv* created, const JavaThread* thread) {
    if (!thread->daemon) return xmCountAsUser(ee, created);
    if (xmIsResettable(ee) && !xmIsSystemThread(ee, thread)) xmCountAsDaemon(ee, created);
    sysThreadSetDaemon(created->hostThread());
}

void registerCreatedThreadForTrace(ExecEnv* ee) {
    char name[128];
    char traceName[160];
    xmGetThreadName(ee, kThreadNameAsText, name, sizeof name);
    jio_snprintf(traceName, sizeof traceName, "xmExecuteThread: %s", name);
    dgTraceThreadStart(ee, traceName);
}

void runAttached(ExecEnv* ee, XmThreadBody body) {
    // The thread's whole life is spent inside the machine.
    sysThreadStackMark(ee->hostThread(), __builtin_frame_address(0));
    ee->nativeStackMarked = 1;
    registerCreatedThreadForTrace(ee);

    TRACE_CALL(xmExecuteThread, ee, ee->threadObject);
    xmThreadHooks(ee);
    if (jvmmiWants(JvmmiEventKind::ThreadStart)) jvmmiPostThreadStart(ee);
    // A stop that came while the thread was on its way arrives now, and the body's first call into Java raises it.
    xmDeferAsyncRequests(ee, 1);
    body(ee->threadObject);
}

void xmExecuteThread(void* body) {
    ExecEnv* ee = eeBindThisThread();
    if (eeAttach(ee)) {
        runAttached(ee, reinterpret_cast<XmThreadBody>(body));
        xmThreadExit(ee);
    } else {
        jvm.lk.lkAllocThreadIdent(ee);  // to wake those that join it
        xmWithdrawThread(ee, ee);
        eeAbandon(ee);
    }
    eeOfThisThread = nullptr;
}

// After a successful resume the thread may have ended already, and its ExecEnv is no longer ours to touch.
int linkAndResume(ExecEnv* created, JavaThread* thread) {
    QueueLock lock;
    thread->link.set(created);
    const int result = sysThreadResume(created->hostThread());
    if (result == kSysOk) thread->started = 1;
    return result;
}

void reportFailedResume(ExecEnv* ee, sys_thread_t* hostThread, int result) {
    char message[70];
    jio_snprintf(message, sizeof message, "xmCreateThread: Error resuming thread (tid = %p, rc = %d)", hostThread,
                 result);
    jio_fprintf(stderr, "%s\n", message);
    xeSignalException(ee, "java/lang/InternalError", nullptr, message);
}

// ---- Attaching threads ----

struct AttachRequest {
    const char* name = nullptr;
    jobject group = nullptr;
    bool daemon;

    AttachRequest(const JavaVMAttachArgs* arguments, bool asDaemon) : daemon(asDaemon) {
        if (!arguments || arguments->version < JNI_VERSION_1_2) return;
        name = arguments->name;
        group = arguments->group;
    }
};

// No collection may find a new foreign thread with an object that is not yet its own.
JavaThread* allocateOwnThreadObject(ExecEnv* ee, bool holdOffCollections) {
    if (holdOffCollections) lkEnterSystemMonitor(ee, systemMonitors.heap);
    JavaThread* thread = JavaThread::from(jvm.st.stAllocObject(ee, jvm.cl.classes.thread));
    if (thread) becomeThread(ee, thread);
    if (holdOffCollections) lkExitSystemMonitor(ee, systemMonitors.heap);
    return thread;
}

bool runAttachConstructor(ExecEnv* ee, JavaThread* thread, const AttachRequest& request) {
    Object* group = objectOf(request.group);
    if (!group) group = xmData.mainThreadGroup;
    Object* const noTarget = nullptr;
    if (Object* name = request.name ? jvm.dc.dcUTF2JavaString(ee, request.name, false) : nullptr) {
        jvm.xe.xeRunDynamicMethod(ee, thread, "<init>",
                                  "(Ljava/lang/ThreadGroup;Ljava/lang/Runnable;Ljava/lang/String;)V", group, noTarget,
                                  name);
    } else {
        jvm.xe.xeRunDynamicMethod(ee, thread, "<init>", "(Ljava/lang/ThreadGroup;Ljava/lang/Runnable;)V", group,
                                  noTarget);
    }
    if (!ee->exceptionPending) return true;
    TRACE(xmAttachConstructorThrew, ee->pendingException->methodTable->clazz->name);
    return false;
}

bool giveThreadObject(ExecEnv* caller, ExecEnv* ee, const AttachRequest& request) {
    if (!request.daemon) xmCountAsUser(ee, ee);
    JavaThread* thread = allocateOwnThreadObject(ee, caller == nullptr);
    if (!thread) return false;
    if (request.daemon) {
        thread->daemon = 1;
    } else if (xmIsResettable(caller)) {
        xmCountAsDaemon(ee, ee);
    }
    if (!runAttachConstructor(ee, thread, request)) return false;
    xmThreadHooks(ee);
    thread->started = 1;
    return true;
}

// ---- The main thread ----

// The data area's words are not updated when objects move.
bool keepGroup(ExecEnv* ee, Object*& word, Object* group) {
    if (!group || !jvm.st.stPinObject(ee, group->data())) return false;
    word = group;
    return true;
}

}  // namespace

int xmCreateThread(ExecEnv* ee, Object* threadObject, uint32_t stackSize, int priority, XmThreadBody body,
                   uint32_t creationFlags) {
    TRACE_CALL(xmCreateThread, threadObject, stackSize, priority, creationFlags);
    sys_thread_t* hostThread = nullptr;
    const int refusal =
        jvm.xe.xeCreateSystemThread(ee, &hostThread, stackSize, xmExecuteThread, reinterpret_cast<void*>(body));
    if (refusal != 0) {
        TRACE(xmHostRefusedThread, refusal);
        return 0;
    }

    JavaThread* thread = JavaThread::from(threadObject);
    ExecEnv* created = ExecEnv::of(hostThread);
    created->creator = ee;
    eeInit(created, thread, nullptr);
    // A thread is alive for Java code from its link on, but can take a stop only once it runs: until then stops wait,
    // as in a deferral region, which `runAttached` ends. Interrupts go to the host thread as ever; see JVM_Interrupt.
    xmBeginDeferral(created);
    countCreatedThread(ee, created, thread);
    if (jvmmiWants(JvmmiEventKind::ThreadCreated)) jvmmiPostThreadCreated(ee, created);
    sysThreadSetPriority(hostThread, priority);
    created->priority = priority;
    created->creationFlags = creationFlags;
    if (creationFlags & kThreadNotStopped) vhThreadSet(hostThread, 1);

    const int result = linkAndResume(created, thread);
    if (result == kSysOk) return 1;
    TRACE(xmResumeOfNewThreadFailed, result);
    xmWithdrawThread(ee, created);
    reportFailedResume(ee, hostThread, result);
    return 0;
}

int xmAllocThreadObject(ExecEnv* ee, const char* name, int priority, uint32_t stackSize, XmThreadBody body,
                        uint32_t creationFlags) {
    TRACE_CALL(xmAllocThreadObject, name, priority, stackSize, creationFlags);
    Object* nameString = newString(ee, name);
    Object* object = nameString
                         ? construct(ee, jvm.cl.classes.thread, kGroupAndName, xmData.systemThreadGroup, nameString)
                         : nullptr;
    if (JavaThread* thread = JavaThread::from(object)) {
        thread->daemon = 1;
        thread->priority = priority;
        // A thread of the machine's own outlives every use, so it must not keep the loader of the use that it began in.
        if (xmIsResettable(ee)) thread->contextClassLoader = nullptr;
        if (xmCreateThread(ee, thread, stackSize, priority, body, creationFlags)) return 1;
    }
    TRACE(xmSystemThreadFailed, name);
    xeSignalOutOfMemory(ee, "JVMXM001:OutOfMemoryError, can't create new thread");
    return 0;
}

ExecEnv* xmCreateThreadObject(ExecEnv* caller, void* tracedWord, const JavaVMAttachArgs* arguments, int daemon) {
    const AttachRequest request(arguments, daemon != 0);
    sys_thread_t* hostThread = nullptr;
    if (sysThreadAlloc(&hostThread) != kSysOk) return nullptr;
    ExecEnv* ee = ExecEnv::of(hostThread);
    dgTraceThreadStart(ee, request.name ? request.name : kMainName);
    TRACE_ENTRY(xmCreateThreadObject, tracedWord, daemon);

    eeInit(ee, nullptr, nullptr);
    if (!eeAttach(ee)) {
        eeAbandon(ee);
    } else if (!giveThreadObject(caller, ee, request)) {
        TRACE(xmAttachFailed);
        ee->exceptionPending = 0;
        xmThreadExit(ee);
    } else {
        TRACE_EXIT(xmCreateThreadObject, ee);
        return ee;
    }
    sysThreadFree();
    return nullptr;
}

Object* xmInitMainThreadGroup(ExecEnv* ee) {
    TRACE_CALL(xmInitMainThreadGroup);
    if (!jvm.cl.classes.thread) return nullptr;
    JavaThread* thread = JavaThread::from(jvm.st.stAllocObject(ee, jvm.cl.classes.thread));
    ClassBlock* groupClass = thread ? jvm.cl.clFindSystemClass(ee, "java/lang/ThreadGroup", true) : nullptr;
    Object* name = groupClass ? newString(ee, kMainName) : nullptr;
    if (!name || !keepGroup(ee, xmData.systemThreadGroup, construct(ee, groupClass, "()V"))
        || !keepGroup(ee, xmData.mainThreadGroup,
                      construct(ee, groupClass, kGroupAndName, xmData.systemThreadGroup, name))) {
        return nullptr;
    }

    // No constructor can run, since each asks for the current thread, which is this very object.
    becomeThread(ee, thread);
    thread->started = 1;
    Object* const noTarget = nullptr;
    const int64_t defaultStackSize = 0;
    jvm.xe.xeRunDynamicMethod(ee, thread, "init", "(Ljava/lang/ThreadGroup;Ljava/lang/Runnable;Ljava/lang/String;J)V",
                              xmData.mainThreadGroup, noTarget, name, defaultStackSize);
    if (ee->exceptionPending) return nullptr;

    jvm.dg.dgTraceThreadTerm(ee);
    dgTraceThreadStart(ee, kMainName);
    return thread;
}

void xmThreadHooks(ExecEnv* ee) {
    TRACE_CALL(xmThreadHooks);
    if (jvmpiWants(JvmpiEvent::ThreadStart)) jvmpiPostThreadStart(ee->threadObject);
    if (vmOptions.debugMode) jvmdiPostThreadStart(ee, ee->threadObject);
}
