// The natives that look at the stack: those of AccessController and SecurityManager, and the searches for a caller.
#include "common/natives.h"

// A native method is itself at depth 0.
constexpr jint kCallerOfMyCaller = 2;

NATIVE(jobject, java_security_AccessController, runPrivileged)
(JNIEnv* env, jclass type, jobject action, jobject context) {
    return JVM_DoPrivileged(env, type, action, context, JNI_TRUE);
}

NATIVE(jobject, java_security_AccessController, getStackContext)(JNIEnv* env, jclass type) {
    return JVM_GetStackAccessControlContext(env, type);
}

NATIVE(jobject, java_security_AccessController, getInheritedContext)(JNIEnv* env, jclass type) {
    return JVM_GetInheritedAccessControlContext(env, type);
}

NATIVE(jobjectArray, java_lang_SecurityManager, getClassContext)(JNIEnv* env, jobject) {
    return JVM_GetClassContext(env);
}

NATIVE(jobject, java_lang_SecurityManager, currentClassLoader)(JNIEnv* env, jobject) {
    return JVM_CurrentClassLoader(env);
}

NATIVE(jclass, java_lang_SecurityManager, currentLoadedClass)(JNIEnv* env, jobject) {
    return JVM_CurrentLoadedClass(env);
}

NATIVE(jint, java_lang_SecurityManager, classDepth)(JNIEnv* env, jobject, jstring className) {
    return requireNonNull(env, className) ? JVM_ClassDepth(env, className) : -1;
}

NATIVE(jint, java_lang_SecurityManager, classLoaderDepth)(JNIEnv* env, jobject) { return JVM_ClassLoaderDepth(env); }

NATIVE(void, sun_misc_Unsafe, registerNatives)(JNIEnv* env, jclass unsafe) { JVM_RegisterUnsafeMethods(env, unsafe); }

NATIVE(jboolean, sun_misc_Unsafe, isCalledByBootClass)(JNIEnv* env, jclass) {
    jclass caller = JVM_GetCallerClass(env, kCallerOfMyCaller);
    return !caller || !JVM_GetClassLoader(env, caller);
}

NATIVE(jclass, java_util_ResourceBundle, callerOfMyCaller)(JNIEnv* env, jclass) {
    return JVM_GetCallerClass(env, kCallerOfMyCaller);
}
