// Class initialisation, and the making of objects by the machine's own code.
//
// A class's own monitor guards its state and its initialising thread. The initialiser runs outside the monitor, where
// other threads wait for the outcome, while the initialising thread itself is let through at once.

#include <cstring>

#include "classes/class_context.h"
#include "classes/object_class.h"
#include "engine_services.h"

namespace {

constexpr uint32_t kReinitializeFailedReason = 0x10017;
constexpr int64_t kNoTimeout = -1;

// Answers false if the wait ended in an error. An interrupt is not one: it is kept for whoever next asks for it.
bool waitForInitializingThread(ExecEnv* ee, ClassBlock* clazz) {
    bool interrupted = false;
    while (!ee->exceptionPending && initThreadOf(ee, clazz) && initThreadOf(ee, clazz) != ee) {
        jvm.lk.lkMonitorWait(ee, clazz->asObject(), kNoTimeout);
        if (ee->exceptionPending
            && jvm.cl.clIsInstanceOf(ee, ee->pendingException, jvm.cl.classes.interruptedException)) {
            xe::takePendingException(ee);
            interrupted = true;
        }
    }
    if (interrupted) jvm.xm.xmInterruptThread(ee);
    return !ee->exceptionPending;
}

// True when it falls to this thread to initialise the class.
bool claimInitialization(ExecEnv* ee, ClassBlock* clazz) {
    ObjectLock lock(ee, clazz->asObject());
    if (!waitForInitializingThread(ee, clazz) || !needsInitialization(ee, clazz)) return false;
    if (hasContextState(ee, clazz, ClassContext::kErroneous)) {
        xeSignalException(ee, "java/lang/NoClassDefFoundError", jvm.cl.classes.noClassDefFoundError, clazz->name);
        return false;
    }
    initThreadOf(ee, clazz) = ee;
    return true;
}

void publishOutcome(ExecEnv* ee, ClassBlock* clazz, bool succeeded) {
    ObjectLock lock(ee, clazz->asObject());
    addContextState(ee, clazz, succeeded ? ClassContext::kInitialized : ClassContext::kErroneous);
    initThreadOf(ee, clazz) = nullptr;
    if (succeeded && clazz->hasFlag(ClassBlock::kHasResetHook)) jvm.xm.xmRegisterTidyupClass(ee, clazz);
    jvm.lk.lkMonitorNotifyAll(ee, clazz->asObject());
}

bool initializeSuperclass(ExecEnv* ee, ClassBlock* clazz) {
    ClassBlock* superclass = clazz->superclass;
    if (!clazz->isInterface() && superclass && needsInitialization(ee, superclass)) jvm.cl.clInitClass(ee, superclass);
    return !ee->exceptionPending;
}

// An Error is passed on as it is.
void wrapInitializerFailure(ExecEnv* ee, bool reinitializing) {
    if (jvm.cl.clIsInstanceOf(ee, ee->pendingException, jvm.cl.classes.error)) return;
    Object* thrown = xe::takePendingException(ee);
    const char* errorName =
        reinitializing ? "com/kyx/jvm/ExceptionInReinitializerError" : "java/lang/ExceptionInInitializerError";
    // Asking the boot loader keeps a class's own loader from substituting something that is no Throwable.
    if (ClassBlock* errorClass = jvm.cl.clFindSystemClass(ee, errorName, true)) {
        Object* error = xeNewInstance(ee, nullptr, errorClass, jvm.cl.names.takesThrowable, nullptr, thrown);
        if (!ee->exceptionPending) xeThrowObject(ee, error);
    }
    if (reinitializing) {
        jvm.xm.xmSetUnresettable(ee, kReinitializeFailedReason, "A middleware Reinitialize method has failed");
    }
}

bool runInitializer(ExecEnv* ee, ClassBlock* clazz, bool reinitializing) {
    if (vmOptions.verboseClass) jio_fprintf(stderr, "[Initializing %s]\n", clazz->name);
    const WellKnownNames& names = jvm.cl.names;
    MethodBlock* initializer =
        jvm.cl.clFindStaticMethod(ee, clazz, reinitializing ? names.reinitialize : names.clinit, names.returnsVoid);
    if (!initializer) return true;

    if (vmOptions.verboseClass) jio_fprintf(stderr, "[Running static initializer for %s]\n", clazz->name);
    xeRunJavaMethod(ee, clazz, nullptr, nullptr, initializer, false);
    if (!ee->exceptionPending) return true;
    wrapInitializerFailure(ee, reinitializing);
    return false;
}

ClassBlock* findClassToInstantiate(ExecEnv* ee, const char* name, ClassBlock* caller) {
    ClassBlock* clazz = jvm.cl.clFindClassFromClass(ee, name, true, caller);
    if (!clazz) xeSignalException(ee, "java/lang/NoClassDefFoundError", jvm.cl.classes.noClassDefFoundError, name);
    return clazz;
}

MethodBlock* findConstructor(ExecEnv* ee, ClassBlock* clazz, const char* signature) {
    const char* interned = jvm.cl.clFindUTF8String(ee, signature, std::strlen(signature));
    return interned ? jvm.cl.clFindMethod(ee, clazz, jvm.cl.names.init, interned) : nullptr;
}

// Answers the constructor to run, or null with an exception pending. A null `accessor` may use anything.
MethodBlock* checkInstantiation(ExecEnv* ee, ClassBlock* accessor, ClassBlock* clazz, const char* signature,
                                MethodBlock* constructor) {
    auto refuse = [ee](const char* exception, const char* message) {
        xeSignalException(ee, exception, nullptr, message);
        return nullptr;
    };
    if (clazz->isInterface() || clazz->isAbstract()) return refuse("java/lang/InstantiationException", clazz->name);
    if (!jvm.cl.clCheckClassAccess(ee, accessor, clazz, false)) {
        return refuse("java/lang/IllegalAccessException", clazz->name);
    }
    if (!constructor) constructor = findConstructor(ee, clazz, signature);
    if (!constructor) return refuse("java/lang/NoSuchMethodError", nullptr);
    if (!jvm.cl.clCheckMemberAccess(ee, accessor, clazz, constructor->clazz, constructor->access, false, false)) {
        return refuse("java/lang/IllegalAccessException", nullptr);
    }
    return constructor;
}

}  // namespace

void xeInitClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(xeInitClass, clazz->name);
    if (!claimInitialization(ee, clazz)) return;
    const bool reinitializing = hasContextState(ee, clazz, ClassContext::kReinitializable);
    if (!reinitializing) xeJitNotifyClassInit(ee, clazz);
    publishOutcome(ee, clazz, initializeSuperclass(ee, clazz) && runInitializer(ee, clazz, reinitializing));
}

Object* xeNewInstance(ExecEnv* ee, const char* className, ClassBlock* clazz, const char* signature,
                      MethodBlock* constructor, ...) {
    const bool checksAccess = ee != uncheckedCurrentThread();
    if (!checksAccess || !ee) ee = eeGetCurrentExecEnv();
    TRACE_CALL(xeNewInstance, clazz ? clazz->name : className);

    ClassBlock* caller = xeGetCallerClass(ee, 0);
    if (!clazz) clazz = findClassToInstantiate(ee, className, caller);
    if (!clazz) return nullptr;
    constructor = checkInstantiation(ee, checksAccess ? caller : nullptr, clazz, signature, constructor);
    if (!constructor) return nullptr;

    Object* object = jvm.st.stAllocObject(ee, clazz);
    if (!object) {
        xeSignalOutOfMemory(ee, "JVMXE001:OutOfMemoryError, stAllocObject failed");
        return nullptr;
    }
    va_list arguments;
    va_start(arguments, constructor);
    xeInvokeBySignature(ee, object, nullptr, nullptr, constructor, true, arguments);
    va_end(arguments);
    return object;
}
