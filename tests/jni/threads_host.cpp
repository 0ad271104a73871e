// Foreign threads, and the signals of a program that embeds the machine.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "host_checks.h"
#include "jvm.h"

namespace {

// Looks the method up in the receiver's own class and passes no arguments, so the signature must
// take none and return an object.
jobject call(JNIEnv* caller, jobject receiver, const char* name, const char* signature) {
    return caller->CallObjectMethod(receiver, caller->GetMethodID(caller->GetObjectClass(receiver), name, signature));
}

void printCurrentThread(JNIEnv* caller) {
    jclass threadClass = caller->FindClass("java/lang/Thread");
    jobject thread = caller->CallStaticObjectMethod(
        threadClass, caller->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;"));
    auto text = static_cast<jstring>(call(caller, thread, "toString", "()Ljava/lang/String;"));
    const bool daemon = caller->CallBooleanMethod(thread, caller->GetMethodID(threadClass, "isDaemon", "()Z"));
    printf("%s%s\n", caller->GetStringUTFChars(text, nullptr), daemon ? " daemon" : "");
}

// Attaches the calling thread, which must not be left attached here unless it is a daemon: that
// one returns without detaching, so its thread ends while the machine still counts it.
void visit(jint version, const char* name, bool daemon) {
    JavaVMAttachArgs arguments = {version, const_cast<char*>(name), nullptr};
    void* visitor = nullptr;
    CHECK(
        (daemon ? vm->AttachCurrentThreadAsDaemon(&visitor, &arguments) : vm->AttachCurrentThread(&visitor, &arguments))
        == JNI_OK);
    printCurrentThread(static_cast<JNIEnv*>(visitor));
    if (!daemon) CHECK(vm->DetachCurrentThread() == JNI_OK);
}

void attach() {
    CHECK(createMachine({}) == JNI_OK);
    // Joining at once lets one visitor finish before the next starts, which keeps the printed
    // order fixed.
    std::thread(visit, JNI_VERSION_1_2, "worker", false).join();
    std::thread(visit, JNI_VERSION_1_4, "ends attached", true).join();

    // The collection must not wait for the thread that is gone.
    jclass system = env->FindClass("java/lang/System");
    env->CallStaticVoidMethod(system, env->GetStaticMethodID(system, "gc", "()V"));

    // From here env is no longer valid. The main thread attaches again inside visit, detaches, and
    // so calls DestroyJavaVM while unattached.
    CHECK(vm->DetachCurrentThread() == JNI_OK);
    visit(JNI_VERSION_1_4, "back again", false);
    vm->DestroyJavaVM();
}

void registerSignals() {
    CHECK(createMachine({"-Xnosigint"}) == JNI_OK);
    const auto registerJava = [](jint number) {
        return reinterpret_cast<intptr_t>(JVM_RegisterSignal(number, reinterpret_cast<void*>(2)));
    };
    for (jint refused : {-1, 0, 2, 11, 21, 22, 24}) CHECK(registerJava(refused) == -1);
    registerJava(15);
    // The second registration answers the handler that the first one put in place, hence 2.
    CHECK(registerJava(15) == 2);
    CHECK(JVM_FindSignal("QUIT") == 21 && JVM_FindSignal("NONE") == -1);
}

// Calls write directly because signal handlers use this, where buffered output such as printf is
// not safe.
void say(std::string_view line) { CHECK(write(STDOUT_FILENO, line.data(), line.size()) > 0); }

void JNICALL sayAborting() { say("abort hook\n"); }
// The mask leaves a multiple of 16 below 4096, as process 4660 (0x1234) gives 0x230, so the store
// hits the normally unmapped first page. The compiler cannot foresee the address, and volatile
// keeps the store.
void JNICALL faultWhileAborting() { *reinterpret_cast<volatile int*>(getpid() & 0xFF0) = 0; }
void JNICALL abortWhileAborting() { abort(); }

// The program's own handler is chained, the abort hook runs, and the process still ends by the signal.
void crash(std::string_view how) {
    // Has to precede the machine's creation, so that the machine finds this handler already
    // installed and can chain to it.
    signal(SIGSEGV, [](int) { say("own handler\n"); });
    void(JNICALL * onAbort)() = sayAborting;
    if (how == "faulting-hook") onAbort = faultWhileAborting;
    if (how == "aborting-hook") onAbort = abortWhileAborting;

    JavaVMOption option = {const_cast<char*>("abort"), reinterpret_cast<void*>(onAbort)};
    JavaVMInitArgs args = {JNI_VERSION_1_4, 1, &option, JNI_FALSE};
    CHECK(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) == JNI_OK);
#ifdef _WIN32
    if (how == "sent") raise(SIGSEGV);
#else
    // The signal goes to the process as a whole, so another thread may take it; the sleep below
    // keeps the main thread from returning first.
    if (how == "sent") kill(getpid(), SIGSEGV);
#endif
    if (how == "abort") abort();
    if (how != "sent") *reinterpret_cast<volatile int*>(getpid() & 0xFF0) = 0;
    sleep(10);
}

}  // namespace

int main(int, char** argv) {
    std::string_view scenario = argv[1];
    if (scenario == "attach") attach();
    if (scenario == "register") registerSignals();
    if (scenario == "crash") crash(argv[2]);
    return failedChecks;
}
