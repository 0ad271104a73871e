// Stops the machine when an exception of a class named by the user is raised, so that the dumps show that moment.
// The settings are read when the first exception is raised anywhere.

#include <cstdlib>
#include <cstring>

#include "core/environment.h"
#include "core/jni_env.h"
#include "engine_services.h"
#include "support/host_memory.h"

namespace {

// Class names have slashes. The texts live as long as the process.
struct Settings {
    const char* exceptionName;  // null when the feature is off
    const char* throwingClass;  // both null for any method
    const char* throwingMethod;
};

Settings settings;
bool settingsRead = false;
thread_local bool readingSettings = false;

[[noreturn]] void abortWith(const char* complaint) {
    jio_fprintf(stderr, "Exception in VM: %s\n", complaint);
    std::abort();
}

char* copyOrAbort(const char* text, const char* complaint) {
    char* copy = sysStrdup(text);
    if (!copy) abortWith(complaint);
    return copy;
}

jstring readNameProperty(JNIEnv* env) {
    jclass system = env->FindClass("java/lang/System");
    if (!system) return nullptr;
    jmethodID getProperty = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring key = getProperty ? env->NewStringUTF("kyx.xe.coe.name") : nullptr;
    return key ? static_cast<jstring>(env->CallStaticObjectMethod(system, getProperty, key)) : nullptr;
}

// Null when the property is not set, or Java cannot be called yet. The pending exception survives the call.
HostPtr<char> copyNameProperty(ExecEnv* ee) {
    if (!ee || !ee->currentFrame || !jvm.cl.classes.system) return {};
    const bool wasPending = ee->exceptionPending;
    Object* pending = xe::takePendingException(ee);
    ScopeExit restorePending([&] {
        ee->pendingException = pending;
        ee->exceptionPending = wasPending;
    });

    constexpr jint kReferencesNeeded = 3;
    JNIEnv* env = jniEnvOf(ee);
    if (env->PushLocalFrame(kReferencesNeeded) != JNI_OK) return {};
    ScopeExit popFrame([env] { env->PopLocalFrame(nullptr); });
    Object* value = objectOf(readNameProperty(env));
    return HostPtr<char>(value ? jvm.dc.dcJavaString2UTF(ee, value, nullptr, 0) : nullptr);
}

const char* xeGetCOEName(ExecEnv* ee) {
    const char* name = ciEnvironmentValue(EnvironmentVariable::TerminateOnException);
    if (!name) return nullptr;
    if (std::strcmp(name, "UseProperty") == 0) {
        if (HostPtr<char> property = copyNameProperty(ee)) return property.release();
    }
    return copyOrAbort(name, "No memory for COEName");
}

// Two threads may both get here; they find the same values. The exception may be one that this thread throws into
// another, so it is this thread's own ExecEnv that calls Java.
void readSettings() {
    readingSettings = true;
    Settings found = {xeGetCOEName(eeGetCurrentExecEnv())};
    const char* thrower = found.exceptionName ? ciEnvironmentValue(EnvironmentVariable::TerminatingThrower) : nullptr;
    if (const char* dot = thrower ? std::strchr(thrower, '.') : nullptr) {
        found.throwingMethod = copyOrAbort(dot + 1, "No memory for COEMBName");
        char* className = copyOrAbort(thrower, "No memory for COECBName");
        className[dot - thrower] = '\0';
        found.throwingClass = className;
    }
    settings = found;
    storeRelease(settingsRead, true);
    readingSettings = false;
}

bool isThrowingMethod(const MethodBlock* method) {
    return method && std::strcmp(method->clazz->name, settings.throwingClass) == 0
           && std::strcmp(method->name, settings.throwingMethod) == 0;
}

void terminateOnMatch(ExecEnv* ee, const char* className) {
    if (vmOptions.verboseClass) {
        jio_fprintf(stderr, "[User requests termination for Exception:%s]\n", settings.exceptionName);
        jio_fprintf(stderr, "[Exception being handled is             :%s]\n", className);
    }
    if (std::strcmp(className, settings.exceptionName) != 0) return;
    if (!settings.throwingMethod) {
        jio_fprintf(stderr, "JVMXE017: JVM will terminate at user request, Exception match\n");
    } else if (ee && isThrowingMethod(xeCurrentMethod(ee))) {
        jio_fprintf(stderr, "JVMXE021: JVM will terminate at user request, Exception match From throwing method\n");
    } else {
        return;
    }
    xmPanic(ee, kPanicFatal, "%s was raised", className);
}

}  // namespace

void xeTerminateOnCOEMatch(ExecEnv* ee, const char* className) {
    if (!ee) ee = eeGetCurrentExecEnv();
    if (!ee && !className) abortWith("Invalid ExecEnv in xeTerminateOnCOEMatch");
    if (!loadAcquire(settingsRead)) [[unlikely]] {
        if (readingSettings) return;
        readSettings();
    }
    if (settings.exceptionName && className) terminateOnMatch(ee, className);
}
