// The machine's own exports for class loaders: finding and defining classes, shadows and name spaces.
#include "core/export_support.h"

namespace {

// Class.forName and its native method come before the class that asked.
constexpr int32_t kForNameCallerDepth = 2;

ClassBlock* findForCaller(ExecEnv* ee, Object* name) {
    ClassBlock* caller = callerBeyond(ee, kForNameCallerDepth, jvm.cl.classes.method);
    Object* loader = loaderOrNull(ee, caller);
    ClassBlock* clazz = jvm.cl.clSearchForNameCache(ee, name, loader, true);
    if (clazz || ee->exceptionPending) return clazz;
    clazz = jvm.cl.clFindClassFromClassLoader(ee, nullptr, name, true, loader, caller, false);
    if (clazz && loader && !clazz->isArray()) jvm.cl.clAddToForNameCache(ee, clazz, loader, name);
    return clazz;
}

}  // namespace

jclass KyxJVM_ForName(JNIEnv* env, jclass, jstring name) {
    TRACE_FUNCTION(KyxJVM_ForName, name);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* nameString = requireObject(ee, name);
    return traced(nameString ? newLocalRef(ee, findForCaller(ee, nameString)) : nullptr);
}

jclass KyxJVM_SearchForNameCache(JNIEnv* env, jstring name, jobject loader, jboolean initialize) {
    TRACE_FUNCTION(KyxJVM_SearchForNameCache, name, loader, initialize);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (!requireObject(ee, name)) return nullptr;
    return traced(newLocalRef(ee, jvm.cl.clSearchForNameCache(ee, objectOf(name), objectOf(loader), initialize)));
}

void KyxJVM_AddToForNameCache(JNIEnv* env, jclass cls, jobject loader, jstring name) {
    TRACE_CALL(KyxJVM_AddToForNameCache, cls, loader, name);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (!requireClass(ee, cls) || !requireObject(ee, name)) return;
    jvm.cl.clAddToForNameCache(ee, classBlockOf(cls), objectOf(loader), objectOf(name));
}

jclass KyxJVM_FindClassFromClassLoader(JNIEnv* env, jstring name, const char* utfName, jboolean initialize,
                                       jobject loader, jboolean throwError) {
    TRACE_FUNCTION(KyxJVM_FindClassFromClassLoader, name, utfName, initialize, loader, throwError);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (!utfName && !requireObject(ee, name)) return nullptr;
    ClassBlock* clazz = jvm.cl.clFindClassFromClassLoader(ee, utfName, objectOf(name), initialize, objectOf(loader),
                                                          nullptr, throwError);
    return traced(newLocalRef(ee, clazz));
}

jclass KyxJVM_FindBootstrapSystemClass(JNIEnv* env, jstring name) {
    TRACE_FUNCTION(KyxJVM_FindBootstrapSystemClass, name);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* nameString = requireObject(ee, name);
    return traced(nameString ? newLocalRef(ee, jvm.cl.clFindBootstrapSystemClass(ee, nameString)) : nullptr);
}

jobject KyxJVM_NewInstance2(JNIEnv* env, jclass cls, jclass caller) {
    TRACE_FUNCTION(KyxJVM_NewInstance2, cls, caller);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    ClassBlock* clazz = requireClass(ee, cls);
    return traced(clazz ? newLocalRef(ee, jvm.cl.clNewInstance(ee, clazz, classBlockOf(caller))) : nullptr);
}

jclass KyxJVM_DefineClass(JNIEnv* env, jstring name, jobject loader, const jbyte* bytes, jsize length,
                          jobject protectionDomain, jobjectArray signers, jobject attachment, jint allocationFlag) {
    TRACE_FUNCTION(KyxJVM_DefineClass, name, loader, length, protectionDomain, signers, allocationFlag);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (length < 0) return raiseException(ee, kIndexOutOfBoundsException);
    if (!bytes && length > 0) return raiseNullPointer(ee);
    Object* dotted = withDotsForSlashes(ee, objectOf(name));
    if (ee->exceptionPending) return nullptr;
    ClassBlock* clazz =
        jvm.cl.clDefineClass(ee, nullptr, dotted, objectOf(loader), reinterpret_cast<const uint8_t*>(bytes), length,
                             objectOf(protectionDomain), objectOf(signers), objectOf(attachment), allocationFlag != 0);
    return traced(newLocalRef(ee, clazz));
}

void KyxJVM_SetMirroredProtectionDomains(JNIEnv* env, jclass, jclass cls, jobject protectionDomain,
                                         jobjectArray signers) {
    TRACE_CALL(KyxJVM_SetMirroredProtectionDomains, cls, protectionDomain, signers);
    if (!requireClass(eeGetFromJNIEnv(env), cls, "JVMCI080: SetMirroredProtectionDomains NULL cb")) return;
    JVM_SetClassSigners(env, cls, signers);
    JVM_SetProtectionDomain(env, cls, protectionDomain);
}

void KyxJVM_InitializeClassLoader(JNIEnv* env, jobject loader) {
    TRACE_CALL(KyxJVM_InitializeClassLoader, loader);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (Object* object = requireObject(ee, loader)) jvm.cl.clInitializeClassLoader(ee, object);
}

void KyxJVM_FinalizeClassLoader(JNIEnv* env, jobject loader) {
    TRACE_CALL(KyxJVM_FinalizeClassLoader, loader);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (Object* object = requireObject(ee, loader)) jvm.cl.clFinalizeClassLoader(ee, object);
}

// Records the call and does nothing else: the exchange of shadows that the name spaces make belongs to them.
void KyxJVM_RegisterClassLoader(JNIEnv*, jobject loader, jobject other) {
    TRACE_CALL(KyxJVM_RegisterClassLoader, loader, other);
}

void KyxJVM_RegisterNewClassLoader(JNIEnv* env, jobject loader, jobject key) {
    TRACE_CALL(KyxJVM_RegisterNewClassLoader, loader, key);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (Object* object = requireObject(ee, loader)) jvm.cl.clRegisterNewClassLoader(ee, object, objectOf(key));
}

jobjectArray KyxJVM_GetNameSpacePackageNames(JNIEnv* env, jobject loader) {
    TRACE_FUNCTION(KyxJVM_GetNameSpacePackageNames, loader);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(newLocalRef<jobjectArray>(ee, jvm.cl.clGetNameSpacePackageNames(ee, objectOf(loader))));
}

jobject KyxJVM_GetNameSpacePackage(JNIEnv* env, jobject loader, jstring name) {
    TRACE_FUNCTION(KyxJVM_GetNameSpacePackage, loader, name);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(newLocalRef(ee, jvm.cl.clGetNameSpacePackage(ee, objectOf(loader), objectOf(name))));
}

jint KyxJVM_AddNameSpacePackage(JNIEnv* env, jobject loader, jstring name, jobject package) {
    TRACE_FUNCTION(KyxJVM_AddNameSpacePackage, loader, name, package);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(jvm.cl.clAddNameSpacePackage(ee, objectOf(loader), objectOf(name), objectOf(package)));
}

void KyxJVM_GetGlobalLock(JNIEnv* env, jclass) {
    TRACE_CALL(KyxJVM_GetGlobalLock);
    jvm.lk.lkGlobalLockObtain(eeGetFromJNIEnv(env), GlobalLockId::Classloader, true);
}

void KyxJVM_ReleaseGlobalLock(JNIEnv* env, jclass) {
    TRACE_CALL(KyxJVM_ReleaseGlobalLock);
    jvm.lk.lkGlobalLockRelease(eeGetFromJNIEnv(env), GlobalLockId::Classloader);
}
