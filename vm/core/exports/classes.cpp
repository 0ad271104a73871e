// The exports behind Class, ClassLoader and Package: finding classes and asking about them.
#include "assertions.h"
#include "core/export_support.h"
#include "support/host_memory.h"

namespace {

// Asks a question of a class that must not be null. An object comes back as a local reference.
template <typename Answer, typename Question>
Answer askClass(JNIEnv* env, jclass reference, Question question, const char* nullMessage = nullptr) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    ClassBlock* clazz = requireClass(ee, reference, nullMessage);
    // When requireClass yields null the question is not asked, and the caller gets the empty value
    // of the answer type: nullptr for a reference, 0 for a jint, false for a bool.
    if (!clazz) return Answer();
    // A question with a pointer answer must return the raw object or class block, because the
    // local reference is made here. One that returned a local reference itself would have it
    // wrapped a second time. Plain values such as jint and bool go back as they are.
    if constexpr (std::is_pointer_v<Answer>) {
        return static_cast<Answer>(newLocalRef(ee, question(ee, clazz)));
    } else {
        return question(ee, clazz);
    }
}

// An array class is named by its signature, so name[1] is the first character of the component's
// signature. "[I" gives 'I' and so the int class, while "[Ljava/lang/String;" gives 'L', which is
// no primitive, and the answer comes from arrayComponent(). A class that is no array has no
// component and gives null.
ClassBlock* componentTypeOf(ExecEnv*, ClassBlock* clazz) {
    if (!clazz->isArray()) return nullptr;
    ClassBlock* primitive = jvm.cl.classes.primitives.ofSignature(clazz->name[1]);
    return primitive ? primitive : clazz->arrayComponent();
}

jint accessFlagsOf(ExecEnv*, ClassBlock* clazz) {
    constexpr uint16_t kClassFileFlags = 0x0FFF;
    // Only the low twelve bits of the access field are shown to the caller, so 0x8421 becomes
    // 0x0421. Primitive classes skip the field and get a fixed set of flags.
    return clazz->isPrimitive() ? kAccPublic | kAccFinal | kAccAbstract : clazz->access & kClassFileFlags;
}

// Callers get a copy, so storing into the returned array does not change the one held in
// definerData. A class without signers gives null with no exception raised here.
Object* copyOfSigners(ExecEnv* ee, ClassBlock* clazz) {
    Object* signers = contextOf(ee, clazz).definerData;
    if (!signers) return nullptr;

    // An application class's signers do not outlast a reset, so neither must the copy, whoever asks for it.
    bool transient = ee->resettable && clazz->contextKind == LoaderShadowKind::Application;
    FrameIterator caller;
    // The call also positions `caller`, which both later calls to xeSetMethodType rely on, so it
    // has to come first. The type it returns is kept so that the frame can be put back as it was.
    int32_t methodType = transient ? jvm.xe.xeGetMethodType(ee, &caller) : 0;
    if (transient) jvm.xe.xeSetMethodType(&caller, kMethodTypeTransient);
    Object* copy = copyOfArray(ee, signers);
    // The frame is marked transient only while the copy is made. Its old type is restored before
    // the null test below, so that a failed allocation cannot leave the mark behind.
    if (transient) jvm.xe.xeSetMethodType(&caller, methodType);

    if (!copy) return raiseOutOfMemory(ee, "JVMCI011:OutOfMemoryError, can't create a new array");
    return copy;
}

bool desiredAssertionStatus(ExecEnv*, ClassBlock* clazz) {
    // Primitive classes answer false without asking further. For the others the second argument is
    // true when the class has no nameSpaceLoader.
    return !clazz->isPrimitive() && ciDesiredAssertionStatus(clazz->name, !clazz->nameSpaceLoader, clazz->isShared());
}

// The exports speak of publicOnly, but the listing functions take a flag of the opposite sense,
// hence the negation: publicOnly true is passed on as false. Fields, methods and constructors can
// share this helper because their listing functions have the same signature.
jobjectArray listMembers(JNIEnv* env, jclass cls, decltype(&clGetClassDeclaredFields) list, bool publicOnly) {
    return askClass<jobjectArray>(env, cls, [&](ExecEnv* ee, ClassBlock* clazz) { return list(ee, clazz, !publicOnly); });
}

jobjectArray newStringArray(ExecEnv* ee, std::span<const char*> texts) {
    JNIEnv* env = jniEnvOf(ee);
    // If this fails, JNI leaves an exception pending, so the loop below does not start and the
    // null array is never touched. No exception may be pending on entry, or the result would be
    // null whatever the texts are.
    jobjectArray strings = env->NewObjectArray(texts.size(), newLocalRef(ee, jvm.cl.classes.string), nullptr);
    for (size_t index = 0; index < texts.size() && !ee->exceptionPending; index++) {
        Object* string = jvm.dc.dcUTF2JavaString(ee, texts[index], true);
        // The raw array pointer is taken from the local reference anew on each pass, after the
        // string has been made, so it is not held across an allocation.
        storeElement(ee, objectOf(strings), index, string);
    }
    // The array is handed out complete or not at all: an exception at any element ends the loop
    // and gives null.
    return ee->exceptionPending ? nullptr : strings;
}

}  // namespace

jclass JVM_FindPrimitiveClass(JNIEnv* env, const char* name) {
    TRACE_FUNCTION(JVM_FindPrimitiveClass, name);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (!name) return raiseNullPointer(ee);
    return traced(newLocalRef(ee, jvm.cl.clFindPrimitiveClass(ee, name)));
}

jclass JVM_FindClassFromClassLoader(JNIEnv* env, const char* name, jboolean initialize, jobject loader,
                                    jboolean throwError) {
    TRACE_FUNCTION(JVM_FindClassFromClassLoader, name, initialize, loader, throwError);
    return traced(KyxJVM_FindClassFromClassLoader(env, nullptr, name, initialize, loader, throwError));
}

jclass JVM_FindLoadedClass(JNIEnv* env, jobject loader, jstring name) {
    TRACE_FUNCTION(JVM_FindLoadedClass, loader, name);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* dotted = withDotsForSlashes(ee, objectOf(name));
    // clFindLoadedClass is given the name in its dotted form, as in java.lang.String. If the
    // conversion yields nothing, the lookup is not tried.
    if (!dotted) return nullptr;
    return traced(newLocalRef(ee, jvm.cl.clFindLoadedClass(ee, objectOf(loader), dotted)));
}

void JVM_ResolveClass(JNIEnv* env, jclass cls) {
    TRACE_CALL(JVM_ResolveClass, cls);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    // Resolving a class here means linking it. As nothing is returned, a caller learns of a
    // failure only from an exception left pending.
    if (ClassBlock* clazz = requireClass(ee, cls)) jvm.cl.clLinkClass(ee, clazz);
}

jstring JVM_GetClassName(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_GetClassName, cls);
    return traced(askClass<jstring>(env, cls, jvm.cl.clGetClassNameString));
}

jobjectArray JVM_GetClassInterfaces(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_GetClassInterfaces, cls);
    return traced(askClass<jobjectArray>(env, cls, jvm.cl.clGetClassInterfaces));
}

jobject JVM_GetClassLoader(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_GetClassLoader, cls);
    return traced(askClass<jobject>(env, cls, loaderOf, "JVMCI082: GetClassLoader NULL cb"));
}

jboolean JVM_IsInterface(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_IsInterface, cls);
    ClassBlock* clazz = requireClass(eeGetFromJNIEnv(env), cls, "JVMCI083: IsInterface NULL cb");
    // The null test comes first, so a null class answers false without being read. The two
    // predicates that follow, for arrays and primitives, work in the same way.
    return traced(clazz && clazz->isInterface());
}

jboolean JVM_IsArrayClass(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_IsArrayClass, cls);
    ClassBlock* clazz = requireClass(eeGetFromJNIEnv(env), cls);
    return traced(clazz && clazz->isArray());
}

jboolean JVM_IsPrimitiveClass(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_IsPrimitiveClass, cls);
    ClassBlock* clazz = requireClass(eeGetFromJNIEnv(env), cls);
    return traced(clazz && clazz->isPrimitive());
}

jclass JVM_GetComponentType(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_GetComponentType, cls);
    return traced(askClass<jclass>(env, cls, componentTypeOf));
}

jint JVM_GetClassModifiers(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_GetClassModifiers, cls);
    // This answer comes from the class loading component, whereas JVM_GetClassAccessFlags masks
    // the class's own access field. The two should not be swapped for each other.
    return traced(askClass<jint>(env, cls, jvm.cl.clGetClassModifiers));
}

jint JVM_GetClassAccessFlags(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_GetClassAccessFlags, cls);
    return traced(askClass<jint>(env, cls, accessFlagsOf));
}

jobjectArray JVM_GetDeclaredClasses(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_GetDeclaredClasses, cls);
    return traced(askClass<jobjectArray>(env, cls, jvm.cl.clGetDeclaredClasses));
}

jclass JVM_GetDeclaringClass(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_GetDeclaringClass, cls);
    return traced(askClass<jclass>(env, cls, jvm.cl.clGetDeclaringClass));
}

jobjectArray JVM_GetClassSigners(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_GetClassSigners, cls);
    return traced(askClass<jobjectArray>(env, cls, copyOfSigners, "JVMCI084: GetClassSigners NULL cb"));
}

void JVM_SetClassSigners(JNIEnv* env, jclass cls, jobjectArray signers) {
    TRACE_CALL(JVM_SetClassSigners, cls, signers);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    ClassBlock* clazz = requireClass(ee, cls, "JVMCI085: SetClassSigners NULL cb");
    // No copy is made on this side. The copying is left to copyOfSigners, which reads the same
    // definerData field when the signers are asked for.
    if (clazz) storeClassReference(ee, clazz, contextOf(ee, clazz).definerData, objectOf(signers));
}

jobject JVM_GetProtectionDomain(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_GetProtectionDomain, cls);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    ClassBlock* clazz = requireClass(ee, cls, "JVMCI086: GetProtectionDomain NULL cb");
    // Unlike the signers, the protection domain is handed out as the object itself, so callers
    // share it with the class.
    return traced(clazz ? newLocalRef(ee, contextOf(ee, clazz).protectionDomain) : nullptr);
}

void JVM_SetProtectionDomain(JNIEnv* env, jclass cls, jobject protectionDomain) {
    TRACE_CALL(JVM_SetProtectionDomain, cls, protectionDomain);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    ClassBlock* clazz = requireClass(ee, cls, "JVMCI087: SetProtectionDomain NULL cb");
    if (clazz) storeClassReference(ee, clazz, contextOf(ee, clazz).protectionDomain, objectOf(protectionDomain));
}

// The unnamed jclass is the class that declares the static native method. The class being asked
// about is `cls`.
jboolean JVM_DesiredAssertionStatus(JNIEnv* env, jclass, jclass cls) {
    TRACE_FUNCTION(JVM_DesiredAssertionStatus, cls);
    return traced(askClass<bool>(env, cls, desiredAssertionStatus));
}

jobject JVM_AssertionStatusDirectives(JNIEnv* env, jclass) {
    TRACE_FUNCTION(JVM_AssertionStatusDirectives);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(newLocalRef(ee, ciNewAssertionStatusDirectives(ee)));
}

jobjectArray JVM_GetClassDeclaredFields(JNIEnv* env, jclass cls, jboolean publicOnly) {
    TRACE_FUNCTION(JVM_GetClassDeclaredFields, cls, publicOnly);
    return traced(listMembers(env, cls, jvm.cl.clGetClassDeclaredFields, publicOnly));
}

jobjectArray JVM_GetClassDeclaredMethods(JNIEnv* env, jclass cls, jboolean publicOnly) {
    TRACE_FUNCTION(JVM_GetClassDeclaredMethods, cls, publicOnly);
    return traced(listMembers(env, cls, jvm.cl.clGetClassDeclaredMethods, publicOnly));
}

jobjectArray JVM_GetClassDeclaredConstructors(JNIEnv* env, jclass cls, jboolean publicOnly) {
    TRACE_FUNCTION(JVM_GetClassDeclaredConstructors, cls, publicOnly);
    return traced(listMembers(env, cls, jvm.cl.clGetClassDeclaredConstructors, publicOnly));
}

jobject JVM_GetClassField(JNIEnv* env, jclass cls, jstring name, jint which, jboolean throwIfMissing) {
    TRACE_FUNCTION(JVM_GetClassField, cls, name, which, throwIfMissing);
    UtfChars text(env, name);
    // The name is converted before the class is looked at, so a name that cannot be converted ends
    // the call even when the class is null too. `text` is captured by reference, which works
    // because askClass runs the lambda before it returns.
    if (!text) return nullptr;
    return traced(askClass<jobject>(env, cls, [&](ExecEnv* ee, ClassBlock* clazz) {
        return jvm.cl.clGetClassField(ee, clazz, text, static_cast<MemberScope>(which), throwIfMissing);
    }));
}

jobject JVM_GetClassMethod(JNIEnv* env, jclass cls, jstring name, jobjectArray parameterTypes, jint which,
                           jboolean throwIfMissing) {
    TRACE_FUNCTION(JVM_GetClassMethod, cls, name, parameterTypes, which, throwIfMissing);
    UtfChars text(env, name);
    if (!text) return nullptr;
    return traced(askClass<jobject>(env, cls, [&](ExecEnv* ee, ClassBlock* clazz) {
        return jvm.cl.clGetClassMethod(ee, clazz, text, objectOf(parameterTypes), static_cast<MemberScope>(which),
                                       throwIfMissing);
    }));
}

jobject JVM_GetClassConstructor(JNIEnv* env, jclass cls, jobjectArray parameterTypes, jint which) {
    TRACE_FUNCTION(JVM_GetClassConstructor, cls, parameterTypes, which);
    return traced(askClass<jobject>(env, cls, [&](ExecEnv* ee, ClassBlock* clazz) {
        return jvm.cl.clGetClassConstructor(ee, clazz, objectOf(parameterTypes), static_cast<MemberScope>(which));
    }));
}

jobjectArray JVM_GetSystemPackages(JNIEnv* env) {
    TRACE_FUNCTION(JVM_GetSystemPackages);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    const char** names = nullptr;
    int count = 0;
    jvm.cl.clGetSystemPackages(ee, &names, &count);
    // The array of names passes to `owner` straight after the call, so it is released on return
    // whether or not there is anything to list. It must outlive newStringArray, which reads it
    // through a span.
    HostPtr<const char*> owner(names);
    // With no packages to list the answer is null, not an empty array.
    return traced(names && count > 0 ? newStringArray(ee, std::span(names, count)) : nullptr);
}

jstring JVM_GetSystemPackage(JNIEnv* env, jstring name) {
    TRACE_FUNCTION(JVM_GetSystemPackage, name);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    UtfChars text(env, name);
    const char* location = nullptr;
    if (text) {
        // The lock covers the lookup alone. The name is converted before it is taken, and the Java
        // string is made after the block has released it, so neither conversion runs while the
        // class loader monitor is held.
        SystemLock lock(ee, systemMonitors.classloader);
        location = jvm.cl.clGetSystemPackage(ee, text);
    }
    // Null stands both for a name that could not be converted and for a package that was not
    // found.
    if (!location) return nullptr;
    return traced(newLocalRef<jstring>(ee, jvm.dc.dcPlatformString2JavaString(ee, location, strlen(location))));
}
