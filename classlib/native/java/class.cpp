// The natives of Class, Package and the class loaders.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "common/text.h"

// Passes requests from Java to the virtual machine, in most methods as a single call whose result
// or pending exception goes straight back. More is done where Java's answer has to be settled
// before JNI is asked, where a string must first become C text, and where class bytes are copied
// before they are parsed. A native library travels through Java as a long: load makes the handle,
// findEntry looks up symbols with it, and release gives it up, after which it must not be used.
NATIVE(jclass, java_lang_Class, forNameOfCaller)(JNIEnv* env, jclass type, jstring name) {
    return KyxJVM_ForName(env, type, name);
}

NATIVE(jclass, java_lang_Class, forNameInLoader)
(JNIEnv* env, jclass, jstring name, jboolean initialize, jobject loader) {
    return KyxJVM_FindClassFromClassLoader(env, name, nullptr, initialize, loader, JNI_FALSE);
}

NATIVE(jclass, java_lang_Class, getPrimitiveClass)(JNIEnv* env, jclass, jstring name) {
    PlatformText text(env, name);
    // The machine wants the name as C text here, not as a Java string. If the conversion fails,
    // null goes back and the machine is not asked.
    return text ? JVM_FindPrimitiveClass(env, text.get()) : nullptr;
}

NATIVE(jobject, java_lang_Class, instantiate)(JNIEnv* env, jclass self) { return JVM_NewInstance(env, self); }

// The queries that take nothing but the class.
#define CLASS_QUERY(Result, method, query) \
    NATIVE(Result, java_lang_Class, method)(JNIEnv * env, jclass self) { return query(env, self); }

// Each line makes one native whose whole body is the named query, so the first becomes a getName
// that returns JVM_GetClassName(env, self). A query that needs another argument, or a check
// beforehand, has to be written out as a method of its own, as getSuperclass is.
CLASS_QUERY(jstring, getName, JVM_GetClassName)
CLASS_QUERY(jboolean, isInterface, JVM_IsInterface)
CLASS_QUERY(jboolean, isArray, JVM_IsArrayClass)
CLASS_QUERY(jboolean, isPrimitive, JVM_IsPrimitiveClass)
CLASS_QUERY(jobject, getClassLoader, JVM_GetClassLoader)
CLASS_QUERY(jobjectArray, getInterfaces, JVM_GetClassInterfaces)
CLASS_QUERY(jclass, getComponentType, JVM_GetComponentType)
CLASS_QUERY(jint, getModifiers, JVM_GetClassModifiers)
CLASS_QUERY(jobjectArray, getSigners, JVM_GetClassSigners)
CLASS_QUERY(jclass, getDeclaringClass, JVM_GetDeclaringClass)
CLASS_QUERY(jobjectArray, getDeclaredClasses, JVM_GetDeclaredClasses)
CLASS_QUERY(jobject, getAssignedDomain, JVM_GetProtectionDomain)

NATIVE(jclass, java_lang_Class, getSuperclass)(JNIEnv* env, jclass self) {
    // For Java neither an interface nor a primitive type has a superclass, so both are answered
    // before JNI is asked. An array class does go to JNI, which gives Object.
    return JVM_IsInterface(env, self) || JVM_IsPrimitiveClass(env, self) ? nullptr : env->GetSuperclass(self);
}

// JNI counts null as an instance of everything.
NATIVE(jboolean, java_lang_Class, isInstance)(JNIEnv* env, jclass self, jobject object) {
    // No object is an instance of a primitive type, not even an Integer of int, so such a class is
    // answered here and does not reach JNI.
    return object && !JVM_IsPrimitiveClass(env, self) && env->IsInstanceOf(object, self);
}

NATIVE(jboolean, java_lang_Class, isAssignableFrom)(JNIEnv* env, jclass self, jclass other) {
    // JNI asks whether its first class can be cast to its second, the reverse of Java's order.
    // Number.class.isAssignableFrom(Integer.class) thus becomes a question about Integer, then
    // Number. A null class stops at the first test.
    return requireNonNull(env, other) && env->IsAssignableFrom(other, self);
}

NATIVE(void, java_lang_Class, setSigners)(JNIEnv* env, jclass self, jobjectArray signers) {
    JVM_SetClassSigners(env, self, signers);
}

NATIVE(jboolean, java_lang_Class, assertionStatusFromOptions)(JNIEnv* env, jclass self) {
    return JVM_DesiredAssertionStatus(env, nullptr, self);
}

NATIVE(jobject, java_lang_AssertionStatusDirectives, fromOptions)(JNIEnv* env, jclass type) {
    return JVM_AssertionStatusDirectives(env, type);
}

NATIVE(jobjectArray, java_lang_Class, listFields)(JNIEnv* env, jclass self, jboolean publicOnly) {
    return JVM_GetClassDeclaredFields(env, self, publicOnly);
}

NATIVE(jobjectArray, java_lang_Class, listMethods)(JNIEnv* env, jclass self, jboolean publicOnly) {
    return JVM_GetClassDeclaredMethods(env, self, publicOnly);
}

NATIVE(jobjectArray, java_lang_Class, listConstructors)(JNIEnv* env, jclass self, jboolean publicOnly) {
    return JVM_GetClassDeclaredConstructors(env, self, publicOnly);
}

NATIVE(jobject, java_lang_Class, findField)(JNIEnv* env, jclass self, jstring name, jint which) {
    // The number in which goes through unchanged, here and in the two lookups below, so the Java
    // callers and the machine must agree on its values.
    return JVM_GetClassField(env, self, name, which, JNI_TRUE);
}

NATIVE(jobject, java_lang_Class, findMethod)(JNIEnv* env, jclass self, jstring name, jobjectArray types, jint which) {
    return JVM_GetClassMethod(env, self, name, types, which, JNI_TRUE);
}

NATIVE(jobject, java_lang_Class, findConstructor)(JNIEnv* env, jclass self, jobjectArray types, jint which) {
    return JVM_GetClassConstructor(env, self, types, which);
}

NATIVE(jstring, java_lang_Package, systemPackageSource)(JNIEnv* env, jclass, jstring name) {
    return JVM_GetSystemPackage(env, name);
}

NATIVE(jobjectArray, java_lang_Package, systemPackageNames)(JNIEnv* env, jclass) { return JVM_GetSystemPackages(env); }

NATIVE(void, java_lang_ClassLoader, createShadow)(JNIEnv* env, jobject self) {
    KyxJVM_InitializeClassLoader(env, self);
}

NATIVE(void, java_lang_ClassLoader, destroyShadow)(JNIEnv* env, jobject self) { KyxJVM_FinalizeClassLoader(env, self); }

NATIVE(jclass, java_lang_ClassLoader, getCallerClass)(JNIEnv* env, jclass, jint depth) {
    return JVM_GetCallerClass(env, depth);
}

NATIVE(jclass, java_lang_ClassLoader, lookUpClass)(JNIEnv* env, jobject self, jstring name) {
    // This finds only a class already recorded for this loader and starts no loading, so null is
    // an ordinary answer.
    return JVM_FindLoadedClass(env, self, name);
}

NATIVE(jclass, java_lang_ClassLoader, findBootstrapClass)(JNIEnv* env, jclass, jstring name) {
    return KyxJVM_FindBootstrapSystemClass(env, name);
}

// The machine parses a private copy: the array could move, or another thread could change it.
NATIVE(jclass, java_lang_ClassLoader, define)
(JNIEnv* env, jobject self, jstring name, jbyteArray bytes, jint start, jint length, jobject domain) {
    // Defining the class loads its superclass, which may be defined here in turn, and so on up a deep hierarchy: the
    // copy is not kept on the stack.
    std::unique_ptr<jbyte, decltype(&free)> copy(static_cast<jbyte*>(malloc(std::max(length, 1))), &free);
    // At least one byte is requested even for an empty class file, because malloc(0) may itself
    // return null. Null here therefore means only that memory ran out.
    if (!copy) {
        raiseOutOfMemory(env);
        return nullptr;
    }
    // JNI checks start and length against the array and raises an exception when they do not fit.
    // A length of -5 gets a one-byte buffer above and then fails here.
    env->GetByteArrayRegion(bytes, start, length, copy.get());
    // After a failed copy the buffer holds no class bytes, so it must not reach the parser. The
    // smart pointer frees it on this return as on the others.
    if (env->ExceptionCheck()) return nullptr;
    return KyxJVM_DefineClass(env, name, self, copy.get(), length, domain, nullptr, nullptr, 0);
}

NATIVE(void, java_lang_ClassLoader, link)(JNIEnv* env, jclass, jclass type) { JVM_ResolveClass(env, type); }

NATIVE(jlong, java_lang_ClassLoader_00024NativeLibrary, load)(JNIEnv* env, jclass, jstring path) {
    PlatformText text(env, path);
    jint jniVersion;
    // The version that the machine reports through the last argument is dropped. A path that
    // cannot be converted gives 0, and no library is loaded.
    return text ? toHandle(KyxJVM_LoadLibrary(env, text.asName(), &jniVersion)) : 0;
}

NATIVE(void, java_lang_ClassLoader_00024NativeLibrary, release)(JNIEnv* env, jclass, jlong handle) {
    KyxJVM_UnloadLibrary(env, fromHandle(handle));
}

NATIVE(jlong, java_lang_ClassLoader_00024NativeLibrary, findEntry)(JNIEnv* env, jclass, jlong handle, jstring symbol) {
    PlatformText text(env, symbol);
    // The handle must come from load and not have been released yet. As there, text that cannot be
    // converted gives 0.
    return text ? toHandle(JVM_FindLibraryEntry(fromHandle(handle), text.get())) : 0;
}
