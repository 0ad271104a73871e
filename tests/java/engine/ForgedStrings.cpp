// What the JNI string functions make of a string, whatever its fields say.
#include <string>

#include "jni.h"

// Passes one string through length, UTF, critical, UTF-16 and region access in turn. Only the
// length, the text and the region's outcome reach the answer; the two middle pairs are merely
// executed.
extern "C" JNIEXPORT jstring JNICALL Java_ForgedStrings_describe(JNIEnv* env, jclass, jstring forged) {
    std::string description = "length " + std::to_string(env->GetStringLength(forged));
    const char* text = env->GetStringUTFChars(forged, nullptr);
    description += std::string(", text \"") + (text ? text : "(none)") + "\"";
    if (text) env->ReleaseStringUTFChars(forged, text);

    const jchar* critical = env->GetStringCritical(forged, nullptr);
    if (critical) env->ReleaseStringCritical(forged, critical);
    const jchar* chars = env->GetStringChars(forged, nullptr);
    if (chars) env->ReleaseStringChars(forged, chars);

    jchar first = 0;
    env->GetStringRegion(forged, 0, 1, &first);
    // An empty string has no unit 0, so the region call raises. The exception must be cleared
    // before NewStringUTF runs.
    bool refused = env->ExceptionCheck();
    env->ExceptionClear();
    description += refused ? ", region refused" : ", region " + std::string(1, static_cast<char>(first));
    return env->NewStringUTF(description.c_str());
}
