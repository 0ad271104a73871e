// The exports behind AccessController: privileged actions, and the protection domains on the stack.
#include "frame_walk.h"

using ci::FrameWalk;

namespace {

// The native method and the public doPrivileged that calls it come before the class that asked.
constexpr int32_t kPrivilegedCallerDepth = 2;

// Marks the calling native method's frame as privileged for a scope. Without a Java caller there is nothing to mark.
class [[nodiscard]] PrivilegedScope : NonCopyable {
public:
    PrivilegedScope(ExecEnv* ee, jobject context) : ee_(ee), record_{0, nullptr, context, ee->privilegedRecord} {
        FrameWalk frame(ee);
        if (!frame) return;
        record_.frame = frame.identity();
        frame.skipCallers(kPrivilegedCallerDepth);
        if (!frame) return;
        record_.caller = frame.clazz();
        if (!record_.caller) xmPanic(ee, kPanicFatal, "Privileged item has an invalid class block");
        ee->privilegedRecord = &record_;
    }
    ~PrivilegedScope() { ee_->privilegedRecord = record_.previous; }

private:
    ExecEnv* ee_;
    PrivilegedRecord record_;
};

MethodBlock* findRunMethod(ExecEnv* ee, Object* action) {
    if (action->isArray()) return nullptr;
    MethodBlock* run =
        jvm.cl.clFindMethodInTable(ee, action->methodTable->clazz, jvm.cl.names.run, jvm.cl.names.returnsObject);
    return run && run->isPublic() && !run->isStatic() ? run : nullptr;
}

void wrapCheckedException(ExecEnv* ee) {
    Object* thrown = ee->pendingException;
    if (!jvm.cl.clIsInstanceOf(ee, thrown, jvm.cl.classes.exception) ||
        jvm.cl.clIsInstanceOf(ee, thrown, jvm.cl.classes.runtimeException)) {
        return;
    }
    ee->exceptionPending = false;
    Object* wrapper = jvm.xe.xeNewInstance(uncheckedCurrentThread(), nullptr, jvm.cl.classes.privilegedActionException,
                                           nullptr, jvm.cl.methods.privilegedActionExceptionInit, thrown);
    if (!ee->exceptionPending) xeThrowObject(ee, wrapper);
}

// Visits the domain of each frame down to the newest privileged one, dropping only consecutive repeats. Answers the
// record at which the walk ended, or null.
template <typename Visitor>
const PrivilegedRecord* forEachDomain(ExecEnv* ee, Visitor visit) {
    Object* previous = nullptr;
    for (FrameWalk frame(ee); frame; frame.next()) {
        const PrivilegedRecord* privilege = frame.privilege();
        ClassBlock* clazz = privilege ? privilege->caller : frame.clazz();
        Object* domain = clazz ? contextOf(ee, clazz).protectionDomain : nullptr;
        if (domain && domain != previous) visit(previous = domain);
        if (privilege) return privilege;
    }
    return nullptr;
}

// The caches below are global references. Threads that race to fill one each make their own, and the last one stays.
jclass cachedClass(ExecEnv* ee, jclass& cache, const char* name) {
    if (!loadAcquire(cache)) {
        ClassBlock* clazz = jvm.cl.clFindClassFromClass(ee, name, true, jvm.xe.xeGetCallerClass(ee, 0));
        if (!clazz) return nullptr;
        auto reference = static_cast<jclass>(jvm.ci.ciNewGlobalRef(ee, clazz->asObject()));
        if (!reference) return raiseOutOfMemory(ee, nullptr);
        storeRelease(cache, reference);
    }
    return loadAcquire(cache);
}

jobject newContext(ExecEnv* ee, Object* domains, const PrivilegedRecord* privilege) {
    static jclass contextClass = nullptr;
    if (!cachedClass(ee, contextClass, "java/security/AccessControlContext")) return nullptr;
    jobject reference = jniEnvOf(ee)->AllocObject(contextClass);
    if (auto* context = JavaAccessControlContext::from(objectOf(reference))) {
        storeReference(ee, context, &context->domains, domains);
        context->isPrivileged = privilege != nullptr;
        if (privilege) storeReference(ee, context, &context->privilegedContext, objectOf(privilege->context));
        keepAlive(context);
    }
    return reference;
}

jobject emptyContext(ExecEnv* ee) {
    static jobject cache = nullptr;
    if (jobject known = loadAcquire(cache)) return known;
    jobject context = newContext(ee, nullptr, nullptr);
    jobject lasting = jvm.ci.ciNewGlobalRef(ee, objectOf(context));
    if (!lasting) return context;
    storeRelease(cache, lasting);
    return lasting;
}

Object* collectDomains(ExecEnv* ee, uint32_t count) {
    static jclass domainClass = nullptr;
    if (!cachedClass(ee, domainClass, "java/security/ProtectionDomain")) return nullptr;
    Object* domains = newReferenceArray(ee, classBlockOf(domainClass), count);
    if (!domains) return raiseOutOfMemory(ee, "JVMCI012: OutOfMemoryError, stAllocArray failed");
    // Another thread may have given one of the classes a domain since they were counted.
    uint32_t index = 0;
    forEachDomain(ee, [&](Object* domain) {
        if (index < count) storeElement(ee, domains, index++, domain);
    });
    return domains;
}

}  // namespace

jobject JVM_DoPrivileged(JNIEnv* env, jclass, jobject action, jobject context, jboolean) {
    TRACE_FUNCTION(JVM_DoPrivileged, action, context);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* receiver = requireObject(ee, action, "NULL pointer passed to doPrivileged()");
    if (!receiver) return nullptr;
    MethodBlock* run = findRunMethod(ee, receiver);
    if (!run) return raiseException(ee, "java/lang/InternalError", "No run method");

    PrivilegedScope privileged(ee, context);
    auto* result = pointerTo<Object>(jvm.xe.xeRunJavaMethod(ee, receiver, nullptr, nullptr, run, true));
    if (ee->exceptionPending) wrapCheckedException(ee);
    return traced(newLocalRef(ee, result));
}

jobject JVM_GetStackAccessControlContext(JNIEnv* env, jclass) {
    TRACE_FUNCTION(JVM_GetStackAccessControlContext);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    uint32_t count = 0;
    const PrivilegedRecord* privilege = forEachDomain(ee, [&](Object*) { count++; });
    if (count == 0) {
        if (!privilege) return traced(emptyContext(ee));
        return traced(objectOf(privilege->context) ? newContext(ee, nullptr, privilege) : nullptr);
    }
    Object* domains = collectDomains(ee, count);
    return traced(domains ? newContext(ee, domains, privilege) : nullptr);
}

jobject JVM_GetInheritedAccessControlContext(JNIEnv* env, jclass) {
    TRACE_FUNCTION(JVM_GetInheritedAccessControlContext);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    JavaThread* thread = JavaThread::from(ee->threadObject);
    return traced(newLocalRef(ee, thread ? thread->inheritedAccessControlContext : nullptr));
}
