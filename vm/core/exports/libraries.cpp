// The exports with which class loaders load native libraries.
#include "core/export_support.h"
#include "creation.h"
#include "platform/platform.h"

using namespace ci;

namespace {

template <typename... Values>
Raised raiseLinkError(ExecEnv* ee, const char* format, Values... values) {
    char message[kMaxPathLength + kLoaderErrorSize];
    jio_snprintf(message, sizeof(message), format, values...);
    return raiseException(ee, "java/lang/UnsatisfiedLinkError", message);
}

bool acceptLoadHook(ExecEnv* ee, void* library, const char* path, jint* version) {
    if (!runLoadHook(jniEnvOf(ee), library, version)) *version = JNI_VERSION_1_1;
    if (ee->exceptionPending) {
        ee->exceptionPending = false;
        return raiseLinkError(ee, "%s", "exception occurred in JNI_OnLoad");
    }
    if (JVM_IsSupportedJNIVersion(*version)) return true;
    return raiseLinkError(ee, "unsupported JNI version 0x%08X required by %s", *version, path);
}

}  // namespace

jboolean JVM_IsSupportedJNIVersion(jint version) {
    TRACE_FUNCTION(JVM_IsSupportedJNIVersion, version);
    return traced(version == JNI_VERSION_1_1 || version == JNI_VERSION_1_2 || version == JNI_VERSION_1_4);
}

void* JVM_LoadLibrary(const char* path) {
    TRACE_FUNCTION(JVM_LoadLibrary, path);
    if (!path) return raiseNullPointer(eeGetCurrentExecEnv());
    char error[kLoaderErrorSize];
    void* library = sysLoadLibrary(path, error, sizeof(error));
    if (!library) return raiseLinkError(eeGetCurrentExecEnv(), "%s: %s", path, error);
    if (vmOptions.verboseJNI) printError("[Loaded native library: %s]\n", path);
    return traced(library);
}

void JVM_UnloadLibrary(void* library) {
    TRACE_CALL(JVM_UnloadLibrary, library);
    sysUnloadLibrary(library);
}

void* KyxJVM_LoadLibrary(JNIEnv* env, const char* path, jint* jniVersion) {
    TRACE_FUNCTION(KyxJVM_LoadLibrary, path);
    void* library = JVM_LoadLibrary(path);
    if (!library || acceptLoadHook(eeGetFromJNIEnv(env), library, path, jniVersion)) return traced(library);
    JVM_UnloadLibrary(library);
    return nullptr;
}

void KyxJVM_UnloadLibrary(JNIEnv* env, void* library) {
    TRACE_CALL(KyxJVM_UnloadLibrary, library);
    runUnloadHook(env, library);
    JVM_UnloadLibrary(library);
}

void* JVM_FindLibraryEntry(void* library, const char* name) {
    TRACE_FUNCTION(JVM_FindLibraryEntry, library, name);
    return traced(sysFindLibraryEntry(library, name));
}

jstring JVM_BuildLibName(JNIEnv* env, jstring baseName) {
    TRACE_FUNCTION(JVM_BuildLibName, baseName);
    if (!objectOf(baseName)) return nullptr;
    UtfChars name(env, baseName);
    if (!name) return nullptr;
    constexpr size_t kRoomForAffixes = 32;
    const size_t size = strlen(name) + kRoomForAffixes;
    auto file = HostPtr<char>::zeroed(size);
    if (!file) return raiseOutOfMemory(eeGetFromJNIEnv(env), nullptr);
    sysBuildLibName(file.get(), size, nullptr, name);
    return traced(env->NewStringUTF(file.get()));
}
