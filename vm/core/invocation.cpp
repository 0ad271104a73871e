// The invocation interface. A process has one machine, which is never unloaded and never created a second time.
#include "core/jni_env.h"
#include "creation.h"
#include "diagnostics/tool_events.h"
#include "ejvm.h"
#include "trace/jni.h"

using namespace ci;

namespace {

// The versions that GetEnv knows besides those of JNI.
constexpr jint kJvmpiFirstVersion = 0x10000001;
constexpr jint kJvmpiLastVersion = 0x10000003;
constexpr jint kJvmdiVersion = 0x20010000;
constexpr jint kJvmmiVersion = 0x10011;
constexpr jint kRasVersion_1_1 = 0x7f000001;
constexpr jint kRasVersion_1_3 = 0x7f000003;
constexpr jint kTraceVersion = 0x7e000101;

constexpr int32_t kFirstFrameCapacity = 16;

bool jniVMCreated = false;
bool jniCreateReturned = false;

jint jniAttachCurrentThread(void** env, void* args, bool daemon) {
    if (!jniIsVMCreated()) {
        xmPanic(eeGetCurrentExecEnv(), kPanicFatal, "trying to attach a thread to an uninitialized VM");
    }
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (!ee || !ee->javaStack) {
        ee = jvm.xm.xmCreateThreadObject(ee, &env, static_cast<JavaVMAttachArgs*>(args), daemon);
        if (!ee) return JNI_ERR;
        ee->createdByMachine = 0;
        ee->nativeStackMarked = 0;
        sysThreadStackMark(ee->hostThread(), nullptr);
    }
    *env = ee;
    return JNI_OK;
}

jint jniAttach(ExecEnv*& ee) { return jniAttachCurrentThread(reinterpret_cast<void**>(&ee), nullptr, false); }

jint JNICALL AttachCurrentThread(JavaVM*, void** env, void* args) {
    TRACE_FUNCTION(AttachCurrentThread, args);
    return traced(jniAttachCurrentThread(env, args, false));
}

jint JNICALL AttachCurrentThreadAsDaemon(JavaVM*, void** env, void* args) {
    TRACE_FUNCTION(AttachCurrentThreadAsDaemon, args);
    return traced(jniAttachCurrentThread(env, args, true));
}

jint JNICALL DetachCurrentThread(JavaVM*) {
    TRACE_FUNCTION(DetachCurrentThread);
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (!ee || ee->lockIdent == 0) return traced(JNI_EDETACHED);
    // A native method would return into frames whose thread is gone.
    if (jvm.xe.xeGetCallerClass(ee, 0)) return traced(JNI_ERR);
    if (!ee->nativeStackMarked) {
        sysThreadStackMark(ee->hostThread(), &ee);
        ee->nativeStackMarked = 1;
    }
    jvm.xm.xmThreadExit(ee);
    sysThreadFree();
    return traced(JNI_OK);
}

void runShutdownHooks(ExecEnv* ee) {
    ClassBlock* shutdown = jvm.cl.clFindSystemClass(ee, "java/lang/Shutdown", true);
    if (shutdown) jvm.xe.xeRunStaticMethod(ee, shutdown, "shutdown", "()V");
}

// Even a clean shutdown answers JNI_ERR, because the machine stays loaded.
jint JNICALL DestroyJavaVM(JavaVM* vm) {
    TRACE_FUNCTION(DestroyJavaVM);
    ExecEnv* ee;
    if (jint status = vm->AttachCurrentThread(reinterpret_cast<void**>(&ee), nullptr); status < 0) {
        return traced(status);
    }
    JniBracket bracket(ee);
    jvm.xm.xmWaitForUserThreads(ee);
    runShutdownHooks(ee);
    if (jvmpiWants(JvmpiEvent::ThreadEnd)) jvmpiPostThreadEnd(ee->threadObject);
    if (vmOptions.debugMode) jvmdiPostThreadEnd(ee, ee->threadObject);
    jvm.xm.xmShutdown(ee, 0);
    return traced(JNI_ERR);
}

jint JNICALL ejvmResetJavaVM(JavaVM*) {
    TRACE_FUNCTION(ejvmResetJavaVM);
    ExecEnv* ee;
    if (jint status = jniAttach(ee)) return traced(status);
    if (!ee->resettable) return traced(JNI_EINVAL);
    return traced(jvm.xm.xmResetJVM(ee) ? JNI_OK : JNI_ERR);
}

jint JNICALL ejvmQueryVMState(JavaVM*, VMStateQuery* queries, jint count) {
    TRACE_FUNCTION(ejvmQueryVMState, queries, count);
    ExecEnv* ee;
    if (jint status = jniAttach(ee)) return traced(status);
    for (VMStateQuery& query : std::span(queries, count > 0 ? count : 0)) {
        switch (query.kind) {
            case EJVM_QUERY_THREADS_ALIVE: query.answer = jvm.xm.xmLiveThreadCount(ee) > 1; break;
            case EJVM_QUERY_TRANSIENT_ENTRIES: query.answer = jvm.st.stCountTransientEntries(ee) > 0; break;
            default: return traced(JNI_EINVAL);
        }
    }
    return traced(JNI_OK);
}

jint JNICALL ejvmGetHeapAreas(JavaVM*, jint* count, void* buffer, jint bufferSize) {
    TRACE_FUNCTION(ejvmGetHeapAreas, buffer, bufferSize);
    ExecEnv* ee;
    if (jint status = jniAttach(ee)) return traced(status);
    return traced(jvm.st.stGetHeapAreas(ee, count, static_cast<HeapArea*>(buffer), bufferSize > 0 ? bufferSize : 0));
}

jint JNICALL GetEnv(JavaVM* vm, void** env, jint version);

constexpr EjvmFunctions kExtensionFunctions = {ejvmResetJavaVM, ejvmQueryVMState, ejvmGetHeapAreas};

struct InvokeTable {
    JNIInvokeInterface_ standard;
    EjvmFunctions extensions;
};

constexpr InvokeTable kInvokeTable = {
    {nullptr, nullptr, nullptr, DestroyJavaVM, AttachCurrentThread, DetachCurrentThread, GetEnv,
     AttachCurrentThreadAsDaemon},
    kExtensionFunctions,
};

// The address of either word is an interface pointer.
struct InterfacePointers {
    JavaVM vm;
    const EjvmInterface* extensions;
};
extern InterfacePointers interfaces;

constexpr EjvmInterface kEjvmInterface = {{'E', 'J', 'V', 'M'}, sizeof(EjvmInterface), 1, 1,
                                          &interfaces.vm,       kExtensionFunctions};
static_assert(sizeof(EjvmInterface) == 32 && sizeof(VMStateQuery) == 16);

constinit InterfacePointers interfaces = {{&kInvokeTable.standard}, &kEjvmInterface};

void* jniGetExtensionInterface() { return &interfaces.extensions; }

void* interfaceOfVersion(ExecEnv* ee, JavaVM* vm, jint version) {
    if (JVM_IsSupportedJNIVersion(version)) return ee;
    if (version >= kJvmpiFirstVersion && version <= kJvmpiLastVersion) return jvmpi_interface();
    switch (version) {
        case kJvmdiVersion: return jvmdiGetInterface(vm);
        case kJvmmiVersion: return jvmmiGetInterface(vm);
        case kRasVersion_1_1: return jvm.dg.dgGetInterface_1_1(vm);
        case kRasVersion_1_3: return jvm.dg.dgGetInterface_1_3(vm);
        case kTraceVersion: return jvm.dg.JVM_GetZTInterface(vm);
        case EJVM_VERSION: return jniGetExtensionInterface();
        default: return nullptr;
    }
}

jint JNICALL GetEnv(JavaVM* vm, void** env, jint version) {
    TRACE_FUNCTION(GetEnv, version);
    ExecEnv* ee = eeGetCurrentExecEnv();
    *env = ee ? interfaceOfVersion(ee, vm, version) : nullptr;
    return traced(!ee ? JNI_EDETACHED : *env ? JNI_OK : JNI_EVERSION);
}

// The machine runs even if a profiler refuses it.
jint announceCreation(ExecEnv* ee) {
    jint status = JNI_OK;
    if (jvmpiIsAttached() && jvmpiPostJVMInitDone() < 0) {
        status = fail(JNI_ERR, "JVMCI162: profiler error\n");
    } else {
        if (vmOptions.debugMode) jvmdiPostVMInit(ee);
        if (jvmpiWants(JvmpiEvent::ThreadStart)) jvmpiPostThreadStart(ee->threadObject);
        if (vmOptions.debugMode) jvmdiPostThreadStart(ee, ee->threadObject);
        jvm.dg.dgNotifyVMInitDone(ee);
    }
    if (jvmmiWants(JvmmiEventKind::JVMInitDone)) jvmmiPostJVMInitDone(ee);
    return status;
}

jint ciGetDefaultInitArgs(JDK1_1InitArgs& defaults) {
    SystemInfo* info = ciGetSystemInfo();
    if (!info) return JNI_ERR;
    defaults = {
        .version = JNI_VERSION_1_1,
        .javaStackSize = OptionSettings::kDefaultJavaStackSize,
        .verifyMode = static_cast<jint>(VerifyMode::Remote),
        .classpath = info->defaultBootClassPath,
        .enableClassGC = 1,
    };
    return JNI_OK;
}

}  // namespace

JavaVM* jniGetJavaVM() { return &interfaces.vm; }

bool jniIsVMCreated() { return jniVMCreated; }

bool jniHasCreateReturned() { return jniCreateReturned; }

JNIEXPORT jint JNICALL JNI_CreateJavaVM(JavaVM** vm, void** env, void* args) {
    TRACE_FUNCTION(JNI_CreateJavaVM, args);
    if (jniVMCreated) return traced(JNI_EEXIST);
    *vm = nullptr;
    *env = nullptr;
    if (creation.mainThreadExists) return traced(JNI_ERR);
    jint status = ciCreateJVM(static_cast<JavaVMInitArgs*>(args));
    jniCreateReturned = true;
    if (status != JNI_OK) return traced(status);

    ExecEnv* ee = eeGetCurrentExecEnv();
    *vm = jvm.javaVM = jniGetJavaVM();
    *env = ee;
    ee->nativeStackMarked = 0;
    jniVMCreated = true;
    return traced(announceCreation(ee));
}

JNIEXPORT jint JNICALL JNI_GetCreatedJavaVMs(JavaVM** vms, jsize capacity, jsize* count) {
    TRACE_FUNCTION(JNI_GetCreatedJavaVMs, vms, capacity);
    if (count) *count = jniVMCreated ? 1 : 0;
    if (jniVMCreated && capacity > 0) vms[0] = jniGetJavaVM();
    return traced(JNI_OK);
}

JNIEXPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs(void* args) {
    TRACE_FUNCTION(JNI_GetDefaultJavaVMInitArgs, args);
    if (!args) return traced(JNI_ERR);
    auto* defaults = static_cast<JDK1_1InitArgs*>(args);
    if (defaults->version == JNI_VERSION_1_2 || defaults->version == JNI_VERSION_1_4) return traced(JNI_OK);
    return traced(ciGetDefaultInitArgs(*defaults));
}

void jniInitEnv(ExecEnv* ee) {
    TRACE_CALL(jniInitEnv, ee);
    ee->jniFunctions = jniCurrentTable;
    ee->currentFrame = jvm.xe.xeInitLocalFrame(ee, ee->javaStack, kFirstFrameCapacity);
}

void jniTermEnv(ExecEnv* ee) { TRACE_CALL(jniTermEnv, ee); }

void jniCheckArraysOnNativeReturn() {
    TRACE_CALL(jniCheckArraysOnNativeReturn);
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (!ee->exceptionPending) jni_FatalError(jniEnvOf(ee), "Leaving arrays locked on native method return");
}
