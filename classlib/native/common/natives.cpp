/*
 * Raises Java exceptions for native methods. The formatting and null-checking helpers both go
 * through raiseException, which leaves an exception that is already pending in place.
 */
#include "common/natives.h"

#include <climits>
#include <cstdarg>

#include "common/text.h"

// Runs before the machine has classes or strings, so it must not use JNI.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_4; }

void raiseException(JNIEnv* env, const char* className, const char* message) {
    if (env->ExceptionCheck()) return;
    jclass type = env->FindClass(className);
    // A failed lookup leaves its own exception pending, and that one reaches Java instead.
    if (!type) return;
    jmethodID constructor = env->GetMethodID(type, "<init>", "(Ljava/lang/String;)V");
    if (!constructor) return;
    jstring text = message ? newString(env, message) : nullptr;
    if (message && !text) return;
    if (jobject exception = env->NewObject(type, constructor, text)) env->Throw(static_cast<jthrowable>(exception));
}

void raiseFormatted(JNIEnv* env, const char* className, const char* format, ...) {
    // A longer message is cut to fit, with its terminator kept.
    char message[PATH_MAX + 256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    raiseException(env, className, message);
}

bool requireNonNull(JNIEnv* env, jobject object) {
    if (!object) raiseException(env, "java/lang/NullPointerException");
    return object != nullptr;
}
