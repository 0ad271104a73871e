// Commits the misuse of JNI that its first argument names; the others are the machine's options.
#include <map>
#include <thread>

#include "fixture.h"

namespace {

jfieldID field(const char* name, const char* signature) { return env->GetFieldID(fixture, name, signature); }
jfieldID staticField(const char* name, const char* signature) {
    return env->GetStaticFieldID(fixture, name, signature);
}
// Both helpers find methods that return int and take nothing, so when one is called in the wrong
// way only the static or instance kind is at fault, not the signature.
jmethodID instanceMethod() { return env->GetMethodID(fixture, "hidden", "()I"); }
jmethodID staticMethod() { return env->GetStaticMethodID(fixture, "fail", "()I"); }

template <typename Handle>
Handle as(jobject reference) {
    // The handle itself stays the same; only its C++ type changes. This lets a string or an array
    // of longs pass the compiler as something it is not.
    return static_cast<Handle>(reference);
}

// The array has 3 elements, so index 0 is legal, 3 is the first int past the end, -1 the one just
// before the start, and -21 lies 84 bytes before it. The store is a plain memory write that the
// machine does not see; the release hands it the elements again.
void writeAndRelease(int index) {
    jintArray array = env->NewIntArray(3);
    jint* elements = env->GetIntArrayElements(array, nullptr);
    elements[index] = -1;
    env->ReleaseIntArrayElements(array, elements, 0);
}

// On a thread of its own, since the check is waived on one that has ever had an exception.
void callInsideCriticalRegion() {
    // This replaces the global env with the one of this thread. The main thread is waiting in join
    // meanwhile and does not use it.
    vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    env->GetPrimitiveArrayCritical(env->NewIntArray(1), nullptr);
    // The critical region opened above is still open here, and that is the whole misuse. Releasing
    // the array first would make the call legal.
    text("");
}

void deleteWeakTwice() {
    jweak weak = env->NewWeakGlobalRef(fixture);
    env->DeleteWeakGlobalRef(weak);
    // The same handle again, although the first delete has already ended its life.
    env->DeleteWeakGlobalRef(weak);
}

// Runs the code as a real native method: it is bound to the fixture's static method "first" and
// then called through the machine. Misuses that show only when a native method returns, or that
// need its frame, depend on this detour.
void callNative(jint (*code)(JNIEnv*, jclass)) {
    const JNINativeMethod method = intNative("first", code);
    env->RegisterNatives(fixture, &method, 1);
    env->CallStaticIntMethod(fixture, env->GetStaticMethodID(fixture, "first", "()I"));
}

// Maps the first argument to the misuse. The entries are lambdas without captures, which convert
// to plain function pointers, and nothing in them runs until main picks one. Apart from the fault
// it is named for, an entry should stay correct, or another check might answer first.
const std::map<std::string, void (*)()> kMisuses = {
    {"wrong-thread", [] { std::thread([] { env->MonitorEnter(fixture); }).join(); }},
    {"inside-critical-region", [] { std::thread(callInsideCriticalRegion).join(); }},
    {"bad-reference", [] { env->NewLocalRef(reinterpret_cast<jobject>(&env)); }},
    {"class-of-null", [] { env->GetObjectClass(nullptr); }},
    {"null-class", [] { env->CallStaticIntMethod(nullptr, staticMethod()); }},
    {"not-a-class", [] { env->GetMethodID(as<jclass>(text("")), "length", "()I"); }},
    {"negative-capacity", [] { env->PushLocalFrame(-1); }},
    {"instance-field-as-static", [] { env->GetStaticIntField(fixture, field("fieldI", "I")); }},
    {"null-static-field", [] { env->SetStaticIntField(fixture, nullptr, 0); }},
    {"static-field-as-instance", [] { env->GetIntField(newFixture(), staticField("staticI", "I")); }},
    {"field-of-another-class", [] { env->SetIntField(text(""), field("fieldI", "I"), 0); }},
    {"field-of-null", [] { env->GetIntField(nullptr, field("fieldI", "I")); }},
    {"long-field-as-int", [] { env->GetIntField(newFixture(), field("fieldJ", "J")); }},
    {"null-string", [] { env->GetStringUTFChars(nullptr, nullptr); }},
    {"chars-as-string", [] { env->GetStringLength(as<jstring>(env->NewCharArray(1))); }},
    {"null-array", [] { env->GetArrayLength(nullptr); }},
    {"longs-as-ints", [] { env->GetIntArrayElements(as<jintArray>(env->NewLongArray(1)), nullptr); }},
    {"enter-null", [] { env->MonitorEnter(nullptr); }},
    {"exit-null", [] { env->MonitorExit(nullptr); }},
    {"elements-of-another-array",
     [] {
         // The elements come from an array of 9 but are released for a different one of 1. Both
         // are valid in themselves; only the pairing is wrong.
         env->ReleaseIntArrayElements(env->NewIntArray(1), env->GetIntArrayElements(env->NewIntArray(9), nullptr), 0);
     }},
    {"foreign-critical-elements", [] { env->ReleasePrimitiveArrayCritical(env->NewIntArray(1), &env, 0); }},
    {"foreign-critical-chars",
     [] { env->ReleaseStringCritical(text("a"), env->GetStringCritical(text("b"), nullptr)); }},
    {"overrun", [] { writeAndRelease(3); }},
    {"underrun", [] { writeAndRelease(-1); }},
    {"underrun-into-header", [] { writeAndRelease(-21); }},

    {"wrong-result-type",
     [] { env->CallIntMethod(newFixture(), env->GetMethodID(fixture, "callJ", "(JFB)J"), jlong{0}, 0.0, 0); }},
    {"instance-method-as-static", [] { env->CallStaticIntMethod(fixture, instanceMethod()); }},
    {"static-method-as-instance", [] { env->CallIntMethod(newFixture(), staticMethod()); }},
    {"static-method-of-another-class", [] { env->CallStaticIntMethod(find("Calls"), staticMethod()); }},
    {"null-receiver", [] { env->CallIntMethod(nullptr, instanceMethod()); }},
    {"unrelated-receiver", [] { env->CallIntMethod(text(""), instanceMethod()); }},
    {"method-as-constructor", [] { env->NewObject(fixture, instanceMethod()); }},
    {"inherited-constructor", [] { env->NewObject(find("Overriding"), env->GetMethodID(fixture, "<init>", "()V")); }},
    {"throw-a-string", [] { env->Throw(as<jthrowable>(text(""))); }},
    {"weak-deleted-twice", deleteWeakTwice},
    {"natives-of-an-interface", [] { env->RegisterNatives(find("Calls"), nullptr, 0); }},
    {"release-without-get", [] { env->ReleasePrimitiveArrayCritical(env->NewIntArray(1), nullptr, 0); }},
    {"endless-local-references",
     [] {
         // Each turn adds a local reference that is never deleted. The loop ends by itself only if
         // NewLocalRef gives null.
         while (env->NewLocalRef(fixture)) {
         }
     }},
    {"return-inside-critical-region",
     [] {
         // The negation turns the pointer into an int, 0 when the elements were obtained, so the
         // method returns normally while its critical region is still open.
         callNative(
             [](JNIEnv*, jclass) -> jint { return !env->GetPrimitiveArrayCritical(env->NewIntArray(1), nullptr); });
     }},
    {"give-up", [] { callNative([](JNIEnv*, jclass) { return env->FatalError("no way on"), 0; }); }},

    // These only draw remarks under -verbose:jni.
    {"careless",
     [] {
         callNative([](JNIEnv*, jclass) {
             // JNI promises a native method room for 16 local references. These 18 exceed that
             // without a call to EnsureLocalCapacity.
             for (int i = 0; i < 18; i++) env->NewLocalRef(fixture);
             env->DeleteLocalRef(fixture);
             // Index 0 is within the array, so this round of get and release damages nothing.
             writeAndRelease(0);
             return 0;
         });
     }},
};

}  // namespace

int main(int count, char** arguments) {
    // The machine's options start after the program's name and the misuse. A failed start exits
    // with 2, which sets it apart from a misuse that simply returns and lets main end with 0.
    if (!startWithFixture(arguments + 2, arguments + count)) return 2;
    // An unknown name makes at throw std::out_of_range, so a mistyped argument cannot pass for a
    // misuse that went unnoticed.
    kMisuses.at(arguments[1])();
}
