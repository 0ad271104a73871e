// The natives that look at the stack: those of AccessController and SecurityManager, and the searches for a caller;
// and the system's source of entropy, which seeds SecureRandom.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/random.h>
#endif

#include <cerrno>
#include <vector>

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

namespace {

// Fills the bytes from the system's source of entropy; false when it gives none.
bool readEntropy(std::vector<jbyte>& bytes) {
#ifdef _WIN32
    // The generator of the system's cryptographic services, which advapi32 exports under its library name.
    using Generator = BOOLEAN(WINAPI*)(PVOID, ULONG);
    static const auto generate = reinterpret_cast<Generator>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("advapi32.dll"), "SystemFunction036")));
    return generate && generate(bytes.data(), static_cast<ULONG>(bytes.size()));
#else
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got < 0 && errno != EINTR) return false;
        if (got > 0) done += static_cast<size_t>(got);
    }
    return true;
#endif
}

}  // namespace

NATIVE(jboolean, java_security_SecureRandom, readEntropy)(JNIEnv* env, jclass, jbyteArray target) {
    std::vector<jbyte> bytes(static_cast<size_t>(env->GetArrayLength(target)));
    if (!readEntropy(bytes)) return JNI_FALSE;
    env->SetByteArrayRegion(target, 0, static_cast<jsize>(bytes.size()), bytes.data());
    return !env->ExceptionCheck();
}
