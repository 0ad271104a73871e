// Calls Java methods of every return kind while rounding upwards, and prints what comes back.
#include <jni.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cstdio>

namespace {

// Two registers are asked, since the C library's rounding mode and the one SSE arithmetic obeys
// can differ. A call that put back only one of them still prints "changed".
const char* roundingMode() {
    return fegetround() == FE_UPWARD && _MM_GET_ROUNDING_MODE() == _MM_ROUND_UP ? "upward" : "changed";
}

}  // namespace

int main() {
    char classPath[] = "-Djava.class.path=.";
    JavaVMOption option = {classPath, nullptr};
    JavaVMInitArgs arguments = {JNI_VERSION_1_4, 1, &option, JNI_FALSE};
    JavaVM* vm;
    JNIEnv* env;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) return 1;
    jclass callee = env->FindClass("Callee");
    auto method = [&](const char* name, const char* signature) {
        return env->GetStaticMethodID(callee, name, signature);
    };

    fesetround(FE_UPWARD);
    env->CallStaticVoidMethod(callee, method("remember", "(I)V"), 41);
    printf("int %d\n", env->CallStaticIntMethod(callee, method("next", "()I")));
    printf("long %llx\n", env->CallStaticLongMethod(callee, method("shift", "(JI)J"), jlong{0x180000001}, 4));
    // 0x1000001 is 2^24 + 1, one bit more than a float holds. Rounded to nearest it becomes
    // 0x1p+24, rounded upwards 0x1.000002p+24, so the output shows which mode a conversion to
    // float ran in.
    printf("float %a\n", env->CallStaticFloatMethod(callee, method("narrow", "(J)F"), jlong{0x1000001}));
    printf("double %a\n", env->CallStaticDoubleMethod(callee, method("third", "(D)D"), 1.0));
    printf("%s\n", roundingMode());

    const jdouble none = env->CallStaticDoubleMethod(callee, method("fail", "()D"));
    printf("threw %d, result %g, %s\n", env->ExceptionCheck(), none, roundingMode());
    // Must come before the look-ups below, which may not run while an exception is pending.
    env->ExceptionClear();

    // An array has no method table of its own.
    jmethodID hashCode = env->GetMethodID(env->FindClass("java/lang/Object"), "hashCode", "()I");
    jintArray array = env->NewIntArray(3);
    // Two calls have to agree, so this prints 1 whatever the hash is.
    printf("array %d\n", env->CallIntMethod(array, hashCode) == env->CallIntMethod(array, hashCode));
    return 0;
}
