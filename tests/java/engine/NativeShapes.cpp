/*
 * Registers natives of many signatures on the Java class NativeShapes, each of which reports what
 * it received and returns a fixed value of its type. JNI_OnLoad builds the table, in which shape
 * derives both the descriptor and the function pointer from one list of template parameters, so
 * the two cannot disagree. The function behind it, noteAndReturn, sends its target and its boxed
 * arguments to the Java method note. A few more natives leave local frames open, return garbage
 * after throwing, or fill more bits than their declared result has.
 */
#include <string>
#include <type_traits>
#include <vector>

#include "jni.h"

namespace {

// The fallback serves jobject. Any type without a specialization, jstring included, would also be
// described as Object.
template <typename T>
constexpr const char* kSignature = "Ljava/lang/Object;";
template <>
constexpr const char* kSignature<void> = "V";
template <>
constexpr const char* kSignature<jboolean> = "Z";
template <>
constexpr const char* kSignature<jbyte> = "B";
template <>
constexpr const char* kSignature<jchar> = "C";
template <>
constexpr const char* kSignature<jshort> = "S";
template <>
constexpr const char* kSignature<jint> = "I";
template <>
constexpr const char* kSignature<jlong> = "J";
template <>
constexpr const char* kSignature<jfloat> = "F";
template <>
constexpr const char* kSignature<jdouble> = "D";

// Turns an argument into something note accepts: references pass through, with null shown as the
// text "no-handle", and primitives go through String.valueOf.
template <typename T>
jobject asObject(JNIEnv* env, T value) {
    if constexpr (std::is_same_v<T, jobject>) {
        return value ? value : env->NewStringUTF("no-handle");
    } else {
        jclass string = env->FindClass("java/lang/String");
        // Unary plus promotes the way the variadic call below does: jbyte, jshort and jchar become
        // int, so a jchar of 65 selects valueOf(I) and is noted as "65", not "A". A jfloat keeps
        // F.
        const std::string signature = std::string("(") + kSignature<decltype(+value)> + ")Ljava/lang/String;";
        return env->CallStaticObjectMethod(string, env->GetStaticMethodID(string, "valueOf", signature.c_str()), value);
    }
}

// The parameters follow the layout of a JNI native: environment, then class or receiver, then the
// Java arguments. The target is therefore the class for a static method and the object for an
// instance method.
template <typename Result, typename... Parameters>
Result noteAndReturn(JNIEnv* env, jobject target, Parameters... arguments) {
    jclass owner = env->FindClass("NativeShapes");
    jmethodID note = env->GetStaticMethodID(owner, "note", "(Ljava/lang/Object;)V");
    // The braced list is evaluated left to right and in full before the first call, so the target
    // is noted first and the arguments follow in order.
    for (jobject value : {target, asObject(env, arguments)...}) env->CallStaticVoidMethod(owner, note, value);

    // Just the branch for Result is compiled, and void matches none. The jlong value needs more
    // than 32 bits, so losing its upper half would show; -2.25 is exact in both float and double.
    if constexpr (std::is_same_v<Result, jobject>) return env->NewStringUTF("result");
    if constexpr (std::is_same_v<Result, jboolean>) return JNI_TRUE;
    if constexpr (std::is_same_v<Result, jint>) return -77;
    if constexpr (std::is_same_v<Result, jlong>) return -5000000001;
    if constexpr (std::is_floating_point_v<Result>) return -2.25;
}

template <typename Result, typename... Parameters>
JNINativeMethod shape(const char* name) {
    // Static, so that the pointer stays valid after the return. There is one string per
    // instantiation: shape<jint, jobject, jshort, jchar> yields "(Ljava/lang/Object;SC)I", and "j"
    // and "staticJ" share both string and function.
    static std::string signature = (std::string("(") + ... + kSignature<Parameters>)+")" + kSignature<Result>;
    return {const_cast<char*>(name), signature.data(), reinterpret_cast<void*>(noteAndReturn<Result, Parameters...>)};
}

// Returns a reference of a local frame that it leaves open, as the frames of its callers must survive that.
jobject leaveFramesOpen(JNIEnv* env, jclass) {
    env->PushLocalFrame(4);
    env->PushLocalFrame(4);
    return env->NewStringUTF("inner");
}

// The result is meaningless once the native has thrown; reading through it would fault.
jobject throwWithGarbageResult(JNIEnv* env, jclass) {
    env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "thrown");
    return reinterpret_cast<jobject>(0x10);
}

// Registered for narrower results, so that only the low bits of the register count.
jint dirtyResult(JNIEnv*, jclass) { return 0x12348180; }

// The descriptor promises a narrow type while the function fills a whole jint. Cut to its low
// bits, 0x12348180 is -128 as a byte, 33152 as a char and -32384 as a short.
JNINativeMethod dirty(const char* name, const char* signature) {
    return {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(dirtyResult)};
}

}  // namespace

jint JNI_OnLoad(JavaVM* vm, void*) {
    const std::vector<JNINativeMethod> methods = {
        shape<void, jint>("vI"),
        shape<jobject, jint, jobject, jint, jint>("lILII"),
        shape<void, jobject, jint, jobject, jint, jint>("vLILII"),
        shape<jint, jobject, jint, jint, jobject>("iLIIL"),
        shape<jboolean>("z"),
        shape<void, jobject, jint, jint>("vLII"),
        shape<void>("v"),
        shape<void, jint, jint, jint, jint>("vIIII"),
        shape<void, jobject>("vL"),
        shape<jobject, jobject, jobject>("lLL"),
        shape<jobject>("l"),
        shape<jint, jobject, jint, jint>("iLII"),
        shape<jint, jobject, jint, jint, jobject, jobject>("iLIILL"),
        shape<jobject, jobject>("lL"),
        shape<jlong>("j"),
        shape<jint>("i"),
        shape<jdouble, jdouble>("dD"),
        shape<jobject, jobject, jint, jobject>("lLIL"),
        shape<void, jobject, jobject, jobject, jobject>("vLLLL"),
        shape<void, jobject, jint, jint, jobject>("vLIIL"),
        shape<void, jobject, jobject, jobject>("vLLL"),
        shape<jlong>("staticJ"),
        shape<jdouble, jdouble>("staticD"),
        shape<jint, jobject, jshort, jchar>("narrowArguments"),
        shape<jdouble, jbyte, jlong, jfloat, jdouble, jobject>("mixed"),
        shape<jfloat, jlong, jobject>("generic"),
        shape<jlong, jobject, jdouble>("locked"),
        {const_cast<char*>("leaveFramesOpen"), const_cast<char*>("()Ljava/lang/Object;"),
         reinterpret_cast<void*>(leaveFramesOpen)},
        {const_cast<char*>("throwWithGarbageResult"), const_cast<char*>("()Ljava/lang/Object;"),
         reinterpret_cast<void*>(throwWithGarbageResult)},
        dirty("dirtyBoolean", "()Z"),
        dirty("dirtyByte", "()B"),
        dirty("dirtyChar", "()C"),
        dirty("dirtyShort", "()S"),
    };
    JNIEnv* env;
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    env->RegisterNatives(env->FindClass("NativeShapes"), methods.data(), methods.size());
    return JNI_VERSION_1_4;
}
