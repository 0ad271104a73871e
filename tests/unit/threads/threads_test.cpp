// What no Java program can bring about: failures of the host and of other components, panics, and the data slots.
// The machine is the real library, reached through the facades of its instance block.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/jni_env.h"
#include "instance.h"
#include "java_objects.h"
#include "platform/atomic.h"

namespace {

// Puts a stand-in into a table's slot for a scope.
template <typename Slot>
[[nodiscard]] auto replace(Slot& slot, std::type_identity_t<Slot> standIn) {
    return ScopeExit([&slot, original = std::exchange(slot, standIn)] { slot = original; });
}

// GoogleTest runs suites whose names end in DeathTest before the others, so this one forks before
// the machine and its threads exist.
TEST(AtomicsDeathTest, ThePrefixesCanBeTakenOutAndPutBack) {
    const auto* code = reinterpret_cast<const volatile uint8_t*>(&atomicOr);
    constexpr int kPrefixOffset = 8;
    // The first swap expects 0x100 and fails, the second stores 7. Then 7 | 0x18 is 0x1F, & 0x1E
    // gives 0x1E, and + 2 gives 0x20.
    uint32_t word = 0x101;
    atomicUnlockPrefixes();
    // The byte at this offset in the code of atomicOr is the x86 LOCK prefix, 0xF0, or the
    // one-byte NOP, 0x90, that takes its place.
    EXPECT_EQ(code[kPrefixOffset], 0x90);
    EXPECT_EQ(atomicCompareAndSwap(&word, 0x100, 7), 0);
    EXPECT_EQ(atomicCompareAndSwap(&word, 0x101, 7), 1);
    atomicOr(&word, 0x18);
    atomicAnd(&word, 0x1E);
    atomicAdd(&word, 2);
    EXPECT_EQ(word, 0x20u);
    atomicRestoreLockPrefixes();
    EXPECT_EQ(code[kPrefixOffset], 0xF0);
    // Once the prefixes are back the code can no longer be written to, so this store has to kill
    // the child process.
    EXPECT_DEATH(*const_cast<volatile uint8_t*>(code) = 0, "");
}

// Holds one running machine for all the tests of the suite. They share its threads, locks and
// tables, so a test must put back whatever it replaces.
class Machine : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("JAVA_DUMP_OPTS", "ONANYSIGNAL(NONE)", 1);  // a panic would abort into a text dump
        void* library = dlopen(HEIRLOOM_HOME "/bin/heirloom/libjvm.so", RTLD_NOW);
        // The entry point is looked up by name in the loaded library, and from the environment it
        // returns the tests go on to the instance block.
        const auto create = reinterpret_cast<decltype(&JNI_CreateJavaVM)>(dlsym(library, "JNI_CreateJavaVM"));
        JavaVMInitArgs args = {JNI_VERSION_1_4, 0, nullptr, JNI_FALSE};
        ASSERT_EQ(create(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        ee = eeGetFromJNIEnv(env);
        machine = ee->instance;
    }

    template <typename Table>
    static Table* hostTable(const char* name) {
        // Opening a library that is already loaded gives the same copy again, so a slot replaced
        // in this table is replaced for the machine as well.
        void* library = dlopen(HEIRLOOM_HOME "/bin/libvhal.so", RTLD_NOW);
        HpiGetInterface getInterface = nullptr;
        reinterpret_cast<decltype(&vhLoadHPI)>(dlsym(library, "vhLoadHPI"))(&getInterface, nullptr);
        void* table = nullptr;
        getInterface(&table, name, kHpiVersion);
        return static_cast<Table*>(table);
    }

    static HpiThreadTable* hostThreads() { return hostTable<HpiThreadTable>("Thread"); }

    // The visitor is a plain function pointer, so the wanted name and the result travel together
    // through its untyped argument. An unknown name gives null.
    static sys_mon_t* registeredMonitor(std::string_view name) {
        std::pair<std::string_view, sys_mon_t*> search(name, nullptr);
        const RegisteredMonitorVisitor match = [](sys_mon_t* monitor, const char* registered, void* argument) {
            auto& [wanted, found] = *static_cast<decltype(search)*>(argument);
            if (wanted == registered) found = monitor;
        };
        machine->lk.lkForEachRegisteredMonitor(ee, match, &search);
        return search.second;
    }

    // However a start or an attach has failed, DestroyJavaVM must not wait for the thread.
    void TearDown() override {
        // An exception left over from a failed test must not be pending when the next one starts.
        // The count of 1 is the thread that runs the tests.
        env->ExceptionClear();
        EXPECT_EQ(machine->xm.xmLiveThreadCount(ee), 1);
    }

    static jobject newObject(const char* className) {
        jclass clazz = env->FindClass(className);
        return env->NewObject(clazz, env->GetMethodID(clazz, "<init>", "()V"));
    }

    // An exception that the method throws stays pending for the test to look at.
    static void call(jobject object, const char* method) {
        env->CallVoidMethod(object, env->GetMethodID(env->GetObjectClass(object), method, "()V"));
    }

    static inline JavaVM* vm;
    static inline JNIEnv* env;
    static inline ExecEnv* ee;
    static inline JvmInstance* machine;
};

// Takes the place of xeCreateStack, so that a thread finds no Java stack when it starts or
// attaches.
JavaStackChunk* noStack(ExecEnv*, JavaStackChunk*, int32_t) { return nullptr; }

TEST_F(Machine, AThreadThatCannotAttachCanStillBeJoined) {
    jobject thread = newObject("java/lang/Thread");
    const auto restore = replace(machine->xe.xeCreateStack, noStack);
    call(thread, "start");
    call(thread, "join");
}

TEST_F(Machine, AThreadThatCannotBeResumedIsNotAlive) {
    jobject thread = newObject("java/lang/Thread");
    const auto restore = replace(hostThreads()->sysThreadResume, [](sys_thread_t*) { return kSysError; });
    call(thread, "start");
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    EXPECT_TRUE(thrown && env->IsInstanceOf(thrown, env->FindClass("java/lang/InternalError")));
    // The Thread object must not keep a link to a native thread that was never set going.
    EXPECT_EQ(JavaThread::from(objectOf(thread))->link.get(), nullptr);
}

TEST_F(Machine, AFailedAttachLeavesTheThreadDetached) {
    // Has to run on a new thread each time, since the one that runs the tests is attached already.
    // GetEnv shows that neither attempt left anything behind.
    const auto attachBothWays = [] {
        void* visitor = nullptr;
        EXPECT_NE(vm->AttachCurrentThread(&visitor, nullptr), JNI_OK);
        EXPECT_NE(vm->AttachCurrentThreadAsDaemon(&visitor, nullptr), JNI_OK);
        EXPECT_EQ(vm->GetEnv(&visitor, JNI_VERSION_1_4), JNI_EDETACHED);
    };
    {
        const auto restore = replace(machine->xe.xeCreateStack, noStack);
        std::thread(attachBothWays).join();
    }
    {
        const auto restore =
            replace(machine->st.stAllocObject, [](ExecEnv*, ClassBlock*) -> Object* { return nullptr; });
        std::thread(attachBothWays).join();
    }

    // The constructor of the attaching thread's Thread throws: its group is gone.
    jclass groupClass = env->FindClass("java/lang/ThreadGroup");
    // A global reference is needed because a local one is valid only in the thread that made it,
    // and the group is used by another thread below.
    jobject group = env->NewGlobalRef(env->NewObject(
        groupClass, env->GetMethodID(groupClass, "<init>", "(Ljava/lang/String;)V"), env->NewStringUTF("gone")));
    call(group, "destroy");
    // This attach gets as far as running Java code: the constructor tries to join the destroyed
    // group and throws, and the attach must then be taken back completely.
    std::thread([group] {
        JavaVMAttachArgs arguments = {JNI_VERSION_1_2, const_cast<char*>("late"), group};
        void* visitor = nullptr;
        EXPECT_EQ(vm->AttachCurrentThread(&visitor, &arguments), JNI_ERR);
        EXPECT_EQ(vm->GetEnv(&visitor, JNI_VERSION_1_4), JNI_EDETACHED);
    }).join();
    env->DeleteGlobalRef(group);
}

TEST_F(Machine, TheLastIdentFreedIsTheNextOneUsed) {
    const auto identOfAVisitor = [] {
        uint32_t ident = 0;
        std::thread([&] {
            void* visitor = nullptr;
            vm->AttachCurrentThread(&visitor, nullptr);
            // The ident is read while the thread is still attached, since detaching frees it.
            ident = machine->xm.eeGetCurrentExecEnv()->lockIdent;
            vm->DetachCurrentThread();
        }).join();
        return ident;
    };
    // A thread of an earlier test may still be on its way out after its join, and free its ident between two
    // visits. That can happen now and then, but not every time.
    bool reused = false;
    // Both visits of an attempt are joined before the comparison, so they never overlap, and the
    // second should be given what the first has just freed.
    for (int attempt = 0; attempt < 10 && !reused; attempt++) reused = identOfAVisitor() == identOfAVisitor();
    EXPECT_TRUE(reused);
}

// Three threads take part. The marker holds its own suspend word and leaves once a suspension is
// requested, the releaser frees the word a little later, and the test thread, already interrupted,
// has to wait in between without losing its interrupt or getting an exception.
TEST_F(Machine, ASuspenderKeepsItsInterruptWhileItWaitsForTheTarget) {
    std::atomic<ExecEnv*> target = nullptr;
    std::atomic<bool> done = false;
    std::thread marker([&] {
        void* visitor = nullptr;
        vm->AttachCurrentThread(&visitor, nullptr);
        ExecEnv* own = machine->xm.eeGetCurrentExecEnv();
        // The word is taken before the target is published, so the suspender cannot find it free
        // too early.
        own->suspendWord = kSuspendWordMarking;
        target = own;
        while (!done && loadAcquire(own->suspendRequests) == 0) sched_yield();
        vm->DetachCurrentThread();  // with the word still taken
    });
    while (!target) sched_yield();

    // The marker leaves without freeing its word, so another thread has to do it. The delay gives
    // the suspender time to begin waiting.
    std::thread releaser([&] {
        usleep(100'000);
        storeRelease(target.load()->suspendWord, kSuspendWordFree);
    });
    // The interrupt comes before the suspension, so that a wait which reacts to interrupts would
    // notice it at once.
    machine->xm.xmInterruptThread(ee);
    const int suspended = machine->xm.xmSuspendThread(target);
    if (suspended) machine->xm.xmResumeThread(target);  // only on a computer so busy that the target had not left yet
    // Lets the marker out of its loop even if it has seen no request.
    done = true;
    EXPECT_FALSE(ee->exceptionPending);
    EXPECT_TRUE(machine->xm.xmIsInterrupted(ee, 1));
    releaser.join();
    marker.join();
}

TEST_F(Machine, TheMonitorOfADeadObjectComesBackUnlocked) {
    jobject object = newObject("java/lang/Object");
    // The lock is nested 257 deep and not exited, so the clean-up has to undo all the levels and
    // not just one.
    for (int i = 0; i < 257; i++) env->MonitorEnter(object);
    sys_mon_t* hostMonitor = machine->lk.lkGetObjectSysMonitor(ee, objectOf(object));
    EXPECT_EQ(machine->lk.lkGetObjectOwner(ee, objectOf(object)), ee->hostThread());

    static Object* dead = objectOf(object);
    // Declares this one object dead and all others live, which spares the test a real collection.
    // The object still exists, because `object` refers to it.
    const auto restore =
        replace(machine->st.stIsObjectLive, [](ExecEnv*, Object* asked) -> int { return asked != dead; });
    EXPECT_EQ(machine->lk.lkMonitorCacheGC(ee), 1);
    EXPECT_FALSE(hostThreads()->sysMonitorInUse(hostMonitor));
    EXPECT_EQ(machine->lk.lkGetMonitorObject(ee, hostMonitor), nullptr);
}

TEST_F(Machine, DataSlotsBelongToTheirKeys) {
    int value = 0;
    // Each key gets two neighbouring slots: 100 has 0 and 1, 101 has 2 and 3, up to 103 with 6 and
    // 7. That uses up all eight, so the next request fails.
    for (int index = 0; index < 8; index++) EXPECT_EQ(machine->xm.eeReserveSlot(ee, 100 + index / 2), index);
    EXPECT_EQ(machine->xm.eeReserveSlot(ee, 1), kNoFreeDataSlot);
    EXPECT_EQ(machine->xm.eeFindSlot(ee, 101), 2);
    EXPECT_EQ(machine->xm.eeFindSlot(ee, 1), kNoSuchDataSlot);
    // One index lies below the range, one belongs to key 100, and one lies past the end; neither
    // setting nor releasing may work with them.
    for (int index : {-1, 1, 8})
        EXPECT_FALSE(machine->xm.eeSetSlotValue(ee, 101, index, &value) || machine->xm.eeReleaseSlot(ee, 101, index));
    EXPECT_TRUE(machine->xm.eeSetSlotValue(ee, 101, 3, &value));
    EXPECT_TRUE(machine->xm.eeReleaseSlot(ee, 101, 2));
    // With slot 2 released, the search for the key moves on to slot 3, which still has its value.
    EXPECT_EQ(machine->xm.eeGetSlotValue(ee, 101, machine->xm.eeFindSlot(ee, 101)), &value);
}

TEST_F(Machine, TheRegistryShowsTheNewestNameUnlessItIsHidden) {
    sys_mon_t* monitor = registeredMonitor("Sleep lock");
    // The monitor keeps its first name underneath. The leading underscore hides the new one, and
    // the lookup then gives null and does not fall back to the older name. Unregistering takes off
    // just the newest.
    machine->lk.lkRegisterMonitor(ee, monitor, "_hidden");
    EXPECT_EQ(machine->lk.lkGetRegisteredMonitorName(ee, monitor), nullptr);
    machine->lk.lkUnregisterMonitor(ee, monitor);
    EXPECT_STREQ(machine->lk.lkGetRegisteredMonitorName(ee, monitor), "Sleep lock");
}

TEST_F(Machine, AKeyPicksOneOfTheSevenSubpoolLocks) {
    // Keys are taken modulo 7, so 9 and 2 mean the same lock, and it can be obtained with one and
    // released with the other.
    machine->lk.lkGlobalPoolLockObtain(ee, kSubpoolLockPool, 9, 1);
    EXPECT_EQ(hostThreads()->sysMonitorOwner(registeredMonitor("UTF8 Cache subpool lock")), ee->hostThread());
    machine->lk.lkGlobalPoolLockRelease(ee, kSubpoolLockPool, 2);
}

// The walk has stopped the world and holds the Heap lock when its visitor faults; the fault still reaches the
// caller's guard, and the world is as it was before.
TEST_F(Machine, AFaultInAHeapWalkLeavesTheWorldAsItFoundIt) {
    HpiExceptionTable* exceptions = hostTable<HpiExceptionTable>("Exception");
    struct Walk {
        int visits;
        static void visit(ExecEnv*, Object*, void* argument) {
            // The write through null on the hundredth visit raises a real segment violation in the
            // middle of the walk.
            if (++static_cast<Walk*>(argument)->visits == 100) *static_cast<volatile int*>(nullptr) = 0;
        }
        static void run(void* argument) { machine->st.stWalkHeap(ee, visit, argument, WalkMode::Plain); }
    } walk{0};
    SysFaultGuard guard;
    exceptions->sysExceptionSave(&guard);
    exceptions->sysExceptionMask(&guard, kSysAllFaults);
    // The walk runs inside the guarded call, which gives 1 when a fault ended it. Mask and unmask,
    // save and restore enclose it in pairs, so the guard is gone before the checks.
    EXPECT_EQ(exceptions->sysExceptionCall(&guard, Walk::run, &walk), 1);
    exceptions->sysExceptionUnmask(&guard);
    exceptions->sysExceptionRestore(&guard);
    EXPECT_EQ(exceptions->sysExceptionCode(), kSignalSegmentViolation);
    EXPECT_EQ(walk.visits, 100);
    EXPECT_FALSE(machine->xm.xmAllThreadsSuspended(ee));
    // A lock that still had an owner would stop the next thread that needs it, in this test or a
    // later one.
    for (const char* name : {"Heap lock", "Thread queue lock", "Monitor Cache lock"}) {
        EXPECT_EQ(hostThreads()->sysMonitorOwner(registeredMonitor(name)), nullptr) << name;
    }
}

// The full thread dump shows the call stack that method trace keeps: all of it up to 99 methods, beyond that the
// newest 50 and the oldest 49 round a line that counts the rest.
std::vector<std::string> methodLines;

void collectMethodLines(ExecEnv*, const char* tag, const char* format, ...) {
    // Lets through the lines about threads except the extended information. They are collected in
    // a global because the printer has no argument for the caller's own data.
    if (std::string_view(tag).substr(0, 9) != "4XMTHREAD" || std::string_view(tag) == "4XMTHREADINFOEX") return;
    char text[200];
    va_list values;
    va_start(values, format);
    vsnprintf(text, sizeof text, format, values);
    va_end(values);
    methodLines.push_back(std::string(tag) + text);
}

TEST_F(Machine, AThreadDumpShowsTheEndsOfADeepMethodTraceStack) {
    ClassBlock clazz{};
    clazz.name = "Deep";
    std::vector<std::string> names(200);
    std::vector<MethodBlock> methods(200);
    // Position 0 is not used: the stack counts from 1, so 200 methods need 201 places.
    std::vector<MethodBlock*> stack(201);
    for (int position = 1; position <= 200; position++) {
        names[position - 1] = "m" + std::to_string(position);
        methods[position - 1] = {};
        methods[position - 1].clazz = &clazz;
        methods[position - 1].name = names[position - 1].c_str();
        methods[position - 1].signature = "()V";
        stack[position] = &methods[position - 1];
    }
    // The trace stack belongs to the running thread, so its real value is put back at the end.
    const MethodTraceStack kept = ee->methodTraceStack;
    const auto at = [](int position) { return "4XMTHREADMETH        at Deep.m" + std::to_string(position) + "()V\n"; };
    // A depth of 99 is shown whole. At 150 the dump shows 150 to 101, counts 51 as skipped and
    // goes on with 49 to 1.
    for (const auto& [depth, skipped] : {std::pair{0, 0}, {99, 0}, {100, 1}, {150, 51}}) {
        ee->methodTraceStack = {0, stack.data(), depth, 201};
        methodLines.clear();
        machine->xm.xmDumpThreads(ee, collectMethodLines);
        std::vector<std::string> expected{"4XMTHREADSTCK        Stack trace (In-lined methods may not appear)\n"};
        for (int position = depth; position > 0; position--) {
            // Follows the rule from the newest method down: at depth 150 the line comes at
            // position 100, and taking off 51 continues at 49.
            if (skipped && position == depth - 50) {
                expected.push_back("4XMTHREADXS          ( " + std::to_string(skipped) + " entries skipped )\n");
                position -= skipped;
            }
            expected.push_back(at(position));
        }
        EXPECT_EQ(methodLines, expected) << depth;
    }

    // Stopped halfway through an entry: the depth raised before the array grew, or before the method was stored.
    stack[2] = nullptr;
    // The depth of 3 points just past an array of three places, and place 2 holds no method. Both
    // must be passed over, which leaves m1 alone.
    ee->methodTraceStack = {0, stack.data(), 3, 3};
    methodLines.clear();
    machine->xm.xmDumpThreads(ee, collectMethodLines);
    EXPECT_EQ(methodLines, (std::vector<std::string>{
                               "4XMTHREADSTCK        Stack trace (In-lined methods may not appear)\n", at(1)}));
    ee->methodTraceStack = kept;
}

TEST_F(Machine, PanicsAbortUnlessAnOutOfMemoryHookTakesThem) {
    // EXPECT_DEATH runs its statement in a child process, so the test's own process survives and
    // the hooks set in the third case do not stay behind.
    EXPECT_DEATH(machine->xm.xmPanic(ee, 7, "unused"), "\\*\\*\\* panic: Invalid reason code passed to panic \\(7\\)");
    EXPECT_DEATH(machine->xm.xmPanic(ee, kPanicOutOfMemory, "no %s", "room"),
                 "\\*\\*Out of memory, aborting\\*\\*\n\n\\*\\*\\* panic: no room");
    // The message of 300 characters reaches the print hook cut to 255, and the abort procedures
    // run in reverse order of their registration.
    EXPECT_DEATH(
        {
            machine->xm.xmSetPanicPrintHook(ee, [](const char* text) { fprintf(stderr, "[%zu]", strlen(text)); });
            machine->xm.xmAddAbortProc(ee, [] { fputs("first", stderr); });
            machine->xm.xmAddAbortProc(ee, [] { fputs("second", stderr); });
            machine->xm.xmPanic(ee, kPanicFatal, "%s", std::string(300, 'x').c_str());
        },
        "\\[255\\]secondfirst");

    static bool called = false;
    machine->xm.xmSetOutOfMemoryHook(ee, [] { called = true; });
    // With a hook set the call returns, so it can run here without a child process. The hook is
    // removed right after, before any other test can meet it.
    machine->xm.xmPanic(ee, kPanicOutOfMemory, "no room");
    machine->xm.xmSetOutOfMemoryHook(ee, nullptr);
    EXPECT_TRUE(called);
}

TEST_F(Machine, ExitProceduresRunOnceAndTheNewestFirst) {
    static std::string order;
    machine->xm.xmAddExitProc(ee, [] { order += 'A'; });
    machine->xm.xmAddExitProc(ee, [] { order += 'B'; });
    machine->xm.xmShutdown(ee, 0);
    // A second shutdown must find no procedures left to run, or the result would be BABA.
    machine->xm.xmShutdown(ee, 0);
    EXPECT_EQ(order, "BA");
}

}  // namespace
