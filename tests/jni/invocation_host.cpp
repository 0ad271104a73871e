// Embeds the machine. The argument names the scenario; the class Embedded is in the current directory.
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "ejvm.h"
#include "host_checks.h"
#include "jvm.h"

namespace {

// Takes the caller's own JNIEnv, since one belongs to a single thread. The method must be static,
// without arguments or result, and must leave no exception pending.
void callEmbedded(JNIEnv* caller, const char* method) {
    jclass embedded = caller->FindClass("Embedded");
    caller->CallStaticVoidMethod(embedded, caller->GetStaticMethodID(embedded, method, "()V"));
    CHECK(!caller->ExceptionCheck());
}

void visitFromAnotherThread() {
    // Pointing own at itself makes it non-null, so the check for null below proves that GetEnv
    // wrote to it even though it failed.
    void* own = &own;
    CHECK(vm->GetEnv(&own, JNI_VERSION_1_2) == JNI_EDETACHED && !own);
    CHECK(vm->DetachCurrentThread() == JNI_EDETACHED);
    // Both ways of attaching go through the same round, which starts and ends detached, so the
    // second is not helped by what the first left behind.
    for (auto attach : {&JavaVM::AttachCurrentThread, &JavaVM::AttachCurrentThreadAsDaemon}) {
        JavaVMAttachArgs args = {JNI_VERSION_1_2, const_cast<char*>("visitor"), nullptr};
        void* again;
        CHECK((vm->*attach)(&own, &args) == JNI_OK);
        // Attaching again changes nothing and needs no arguments: it gives the same JNIEnv.
        // Attachments are not counted either, as the single detach below undoes both.
        CHECK((vm->*attach)(&again, nullptr) == JNI_OK && again == own);
        callEmbedded(static_cast<JNIEnv*>(own), "greet");
        CHECK(vm->DetachCurrentThread() == JNI_OK);
        CHECK(vm->GetEnv(&own, JNI_VERSION_1_2) == JNI_EDETACHED);
    }
}

void useExtensions() {
    const EjvmInterface** extensions;
    CHECK(vm->GetEnv(reinterpret_cast<void**>(&extensions), EJVM_VERSION) == JNI_OK);
    const EjvmInterface& table = **extensions;
    CHECK(memcmp(table.eyecatcher, "EJVM", 4) == 0 && table.size == 32 && table.vm == vm);
    // Every answer starts as 9, a mark for "not written". The query 5 in the middle is refused, so
    // the first has its answer, the third still holds 9, and the call as a whole returns
    // JNI_EINVAL.
    VMStateQuery queries[] = {{EJVM_QUERY_THREADS_ALIVE, 0, 9}, {5, 0, 9}, {EJVM_QUERY_TRANSIENT_ENTRIES, 0, 9}};
    CHECK(table.functions.queryVMState(vm, queries, 3) == JNI_EINVAL);
    CHECK(queries[0].answer == JNI_FALSE && queries[2].answer == 9);
    CHECK(table.functions.resetJavaVM(vm) == JNI_EINVAL);
    // With no room for results the call fails, yet it still stores a count above zero, by which a
    // caller could size its buffer.
    jint areas = 0;
    CHECK(table.functions.getHeapAreas(vm, &areas, nullptr, 0) == JNI_EINVAL && areas > 0);
}

void refuseDetachingUnderJavaFrames() {
    // The plus turns the lambda into a plain function pointer, which reinterpret_cast needs. The
    // lambda can capture nothing, so it reaches the machine through the global vm.
    auto detach = +[](JNIEnv*, jclass) { CHECK(vm->DetachCurrentThread() == JNI_ERR); };
    JNINativeMethod native = {const_cast<char*>("detach"), const_cast<char*>("()V"), reinterpret_cast<void*>(detach)};
    env->RegisterNatives(env->FindClass("Embedded"), &native, 1);
    callEmbedded(env, "detach");
}

void liveWholeLife() {
    JavaVM* listed = nullptr;
    jsize count;
    CHECK(JNI_GetCreatedJavaVMs(&listed, 1, &count) == JNI_OK && count == 0);
    CHECK(createMachine({"-Djava.class.path=."}) == JNI_OK);
    CHECK(JNI_GetCreatedJavaVMs(&listed, 1, &count) == JNI_OK && count == 1 && listed == vm);
    // A refused second creation must leave vm and env as they were, because the checks below go on
    // using both.
    CHECK(createMachine({}) == JNI_EEXIST);

    void* answer;
    CHECK(vm->GetEnv(&answer, JNI_VERSION_1_1) == JNI_OK && answer == env);
    CHECK(vm->GetEnv(&answer, 0x10003) == JNI_EVERSION && !answer);
    useExtensions();
    refuseDetachingUnderJavaFrames();
    // The join comes before this thread detaches, so the visitor has the machine to itself and its
    // writes to failedChecks are over before anyone else checks.
    std::thread(visitFromAnotherThread).join();

    // The creating thread may leave and come back like any other.
    CHECK(vm->DetachCurrentThread() == JNI_OK);
    // The new attachment may bring another JNIEnv, so env is overwritten; the old pointer ended
    // with the detach.
    CHECK(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK);

    callEmbedded(env, "leaveWork");
    // DestroyJavaVM reports JNI_ERR even here, and the process cannot create another machine
    // afterwards. The line printed next marks in the output when the call came back.
    CHECK(vm->DestroyJavaVM() == JNI_ERR);
    puts("destroyed");
    CHECK(createMachine({}) == JNI_EEXIST);
    CHECK(vm->DestroyJavaVM() == JNI_ERR);
}

void failToCreate() {
    // Only the version is set, the rest is zero. The unknown 0x10003 is replaced by 1.1 and the
    // defaults are filled in, but JNI_CreateJavaVM below still refuses arguments of that form.
    JDK1_1InitArgs old = {0x10003};
    CHECK(JNI_GetDefaultJavaVMInitArgs(&old) == JNI_OK && old.version == JNI_VERSION_1_1);
#ifdef _WIN32
    CHECK(old.javaStackSize == 409600 && strstr(old.classpath, "\\lib\\core.jar"));
#else
    CHECK(old.javaStackSize == 409600 && strstr(old.classpath, "/lib/core.jar"));
#endif
    CHECK(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &old) == JNI_EVERSION);
    CHECK(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), nullptr) == JNI_ERR);
    // createMachine passes JNI_FALSE for ignoring unknown options, so -Xfoo is an error. This
    // failure also clears vm and env.
    CHECK(createMachine({"-Xfoo"}) == JNI_EINVAL && !vm && !env);
    // The options that steer the loading of the core count in version 1.2 arguments, whose scan meets the null first.
    CHECK(createMachine({nullptr, "-Dkyx.load.ci=absent"}, JNI_VERSION_1_2) == JNI_EINVAL);
    // This attempt comes as far as the Java side, after which there can be no other.
    CHECK(createMachine({"-Xrunabsent"}) == JNI_ERR);
    CHECK(createMachine({}) == JNI_ERR);
}

// The prefix goes straight to stdout, whatever stream was asked for, and is not part of the
// returned length.
jint JNICALL printHook(FILE*, const char* format, va_list arguments) {
    printf("hook: ");
    return vprintf(format, arguments);
}

void JNICALL exitHook(jint status) { printf("exit hook: %d\n", status); }

void useHooks() {
    // A hook travels in the second member of its option, cast to a data pointer; ordinary options
    // leave that member null.
    JavaVMOption options[] = {{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(printHook)},
                              {const_cast<char*>("exit"), reinterpret_cast<void*>(exitHook)},
                              {const_cast<char*>("-Xargencoding:foo"), nullptr},
                              {const_cast<char*>("-verbose:class"), nullptr}};
    JavaVMInitArgs args = {JNI_VERSION_1_2, std::size(options), options, JNI_FALSE};
    CHECK(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) == JNI_OK);
    // Asking for the usage text must not start the machine up again, which would forget the hooks.
    CHECK(GetXUsage(nullptr) == 0);
    jclass system = env->FindClass("java/lang/System");
    // System.exit does not return, so main never hands back failedChecks in this scenario. A
    // failed check shows only in its printed line, and the exit hook should report 7.
    env->CallStaticVoidMethod(system, env->GetStaticMethodID(system, "exit", "(I)V"), 7);
}

}  // namespace

int main(int, char** argv) {
    // Each run plays one scenario, because a process gets only one machine: after a life or a late
    // failure, creation is refused.
    std::string_view scenario = argv[1];
    if (scenario == "life") liveWholeLife();
    if (scenario == "failure") failToCreate();
    if (scenario == "hooks") useHooks();
    return failedChecks;
}
