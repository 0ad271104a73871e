// The engine's services that no program reaches, or whose effect none can see. One machine serves all the tests.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "classes/object_class.h"
#include "core/jni_env.h"
#include "diagnostics/tool_events.h"
#include "engine/arithmetic.h"
#include "engine/native_invokers.h"
#include "engine/interpreter.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/jit_callbacks.h"
#include "java_objects.h"
#include "jvm.h"
#include "locks/locks.h"
#include "platform/host.h"
#include "storage/shared_area.h"

namespace {

// Puts something else in a slot or a hook for a scope.
template <typename Word>
class Replaced {
public:
    Replaced(Word& word, std::type_identity_t<Word> value) : word_(word), original_(std::exchange(word, value)) {}
    // Runs on an early return from a failed ASSERT too, so the shared machine gets its own word
    // back.
    ~Replaced() { word_ = original_; }

private:
    Word& word_;
    Word original_;
};

// Holds the one machine that the tests share, with the JNI environment and thread they run on.
// What a test changes in the machine stays changed for the next one unless the test puts it back.
class Engine : public testing::Test {
protected:
    // The variables are set before the machine is created, and tests below rely on their values:
    // the threshold 1000 with spread 7 gives the countdowns 1000 to 1006, and the history length
    // appears in a word of the second link block.
    static void SetUpTestSuite() {
        setenv("_ALT_JAVA_HOME_DIR", HEIRLOOM_HOME, true);
        setenv("KYX_MIXED_MODE_THRESHOLD", "1000,7", true);
        setenv("KYX_MIXED_MODE_HISTORY_LENGTH", "3", true);
        JavaVMInitArgs args = {JNI_VERSION_1_4};
        JavaVM* vm;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        ee = eeGetFromJNIEnv(env);
    }

    // Gives each test a local frame of its own, so that TearDown drops the references that the
    // test leaves behind.
    void SetUp() override { ASSERT_EQ(env->PushLocalFrame(4), JNI_OK); }
    void TearDown() override { env->PopLocalFrame(nullptr); }

    static ClassBlock* stringClass() { return jvm.cl.classes.string; }
    // Each call takes another slot for the same class, and the reference is the address of that
    // slot; the tests on slots compare and count these addresses.
    static jobject newReference() { return newLocalRef(ee, stringClass()); }

    // The addresses of all the slots that the collector would be shown.
    static std::multiset<void*> scannedSlots() {
        // Static because the callback has no captures. A multiset keeps a slot that is shown twice
        // as two entries, so comparing sets also finds double scanning.
        static std::multiset<void*> slots;
        slots.clear();
        xeScanJniRefs(
            ee, ee, JniRefKind::Local,
            [](ExecEnv*, Object** first, Object** end, auto...) {
                ASSERT_LE(first, end);
                while (first < end) slots.insert(first++);
            },
            false);
        return slots;
    }

    static inline JNIEnv* env;
    static inline ExecEnv* ee;
};

// Conversions give 0 for NaN and clamp what lies out of range, where a C++ cast would be
// undefined. These functions need no machine, so this is a plain TEST.
TEST(Arithmetic, FollowsJavaWhereCppIsUndefined) {
    EXPECT_EQ(xeF2I(NAN), 0);
    EXPECT_EQ(xeF2I(3e10f), INT32_MAX);
    // Truncation towards zero comes first: -2147483648.9 becomes -2147483648, which still fits.
    EXPECT_EQ(xeD2I(-2147483648.9), INT32_MIN);
    EXPECT_EQ(xeD2I(-1.9), -1);
    EXPECT_EQ(xeD2L(0x1p63), INT64_MAX);
    EXPECT_EQ(xeF2L(-INFINITY), INT64_MIN);
    // The remainder takes the sign of the dividend, here -0.0. Comparing with 0 would accept +0.0
    // as well, so the sign bit is read.
    EXPECT_TRUE(std::signbit(xeDrem(-6, 3)));
    EXPECT_EQ(xeDrem(5, INFINITY), 5);
    EXPECT_TRUE(std::isnan(xeDrem(INFINITY, INFINITY)));
    // The arguments are the low word, the high word and the count. A 1 in the low word reaches the
    // top bit after 63 places.
    EXPECT_EQ(xeLongShl(1, 0, 63), 1ull << 63);
    EXPECT_EQ(xeLongShl(1, 1, 64), 0u);
}

TEST_F(Engine, CountdownsAreSpreadAboveTheThreshold) {
    std::set<int32_t> countdowns;
    // The set folds equal countdowns, so it shows which values occur among the methods of String
    // and not how often.
    for (MethodBlock& method : stringClass()->declaredMethods()) countdowns.insert(mmiInitialCountdown(ee, &method));
    EXPECT_EQ(countdowns, (std::set<int32_t>{0, 1000, 1001, 1002, 1003, 1004, 1005, 1006}));
    // These sizes are one bit per unit rounded up to whole bytes: 10 bits need 2 bytes and 100
    // bits need 13.
    EXPECT_EQ(mmiHistoryMapSize(ee, 10), 2);
    EXPECT_EQ(mmiHistoryMapSize(ee, 100), 13);

    // A threshold of 2001 is not taken and leaves 1000 in place. With 2000 the sum of threshold
    // and spread is 2000 + 1 = 2001; had it been refused too, the sum would still be 1000 + 7 =
    // 1007. The accepted pair stays set for later tests.
    xeSetThresholds(ee, 2001, 1);
    EXPECT_EQ(xeGetState(ee, XeState::JavaThreshold), 1000);
    xeSetThresholds(ee, 2000, 1);
    EXPECT_EQ(xeGetState(ee, XeState::JavaThreshold) + xeGetState(ee, XeState::ThresholdSpread), 2001);
}

TEST_F(Engine, NarrowParametersShareAnInvokerButNarrowResultsDoNot) {
    auto find = [](const std::string& codes) {
        return xeFindDirectInvoker(ee, reinterpret_cast<TerseSignature>(codes.c_str()));
    };
    // The table of shapes and the table of stubs run in parallel: shape i must find the direct
    // invoker of stub i.
    for (int i = 0; i < kNativeEntryStubCount; i++) {
        EXPECT_EQ(find(reinterpret_cast<const char*>(kCustomNativeShapes[i].signature)),
                  mmiInvokers.nativeStubs[i].direct);
    }
    // The escapes are octal. Four different codes ahead of \13 find the same invoker as four times
    // \10, while \6 behind \13 finds none.
    EXPECT_EQ(find("\4\5\6\7\13\12"), find("\10\10\10\10\13\12"));
    EXPECT_EQ(find("\13\6"), nullptr);
    EXPECT_EQ(find("\11\13\12"), nullptr);
    EXPECT_EQ(find(std::string(200, '\5') + "\13\12"), nullptr);
}

// References are deleted out of order, and some twice. A slot that entered the free list twice
// would be handed out twice, and two live references would then share it.
TEST_F(Engine, FreedSlotsAreReusedOnceEachAndLowestFirst) {
    jobject outer = newReference();
    env->PushLocalFrame(8);
    jobject slots[] = {newReference(), newReference(), newReference(), newReference()};
    for (int index : {1, 3, 0, 3, 2, 1}) env->DeleteLocalRef(slots[index]);
    // This slot belongs to the frame below the one just pushed. Deleting it from here must neither
    // offer it to newReference nor clear it, as the class check near the end shows.
    env->DeleteLocalRef(outer);

    EXPECT_EQ(newReference(), slots[0]);
    EXPECT_EQ(newReference(), slots[1]);
    EXPECT_EQ(newReference(), slots[2]);
    // Frees a slot in the middle of the reuse: it must come back before slot 3, which is higher
    // and still free.
    env->DeleteLocalRef(slots[2]);
    EXPECT_EQ(newReference(), slots[2]);
    EXPECT_EQ(newReference(), slots[3]);
    // With the free slots used up, the next reference goes above the highest.
    EXPECT_GT(newReference(), slots[3]);
    EXPECT_EQ(classBlockOf(static_cast<jclass>(outer)), stringClass());
    env->PopLocalFrame(nullptr);
}

TEST_F(Engine, SpilledSlotsAreScannedOnceEvenHalfwayThroughASpill) {
    // Starts from what is already scanned, since the machine has references of its own. The loop
    // below then goes on until there are at least 2500 slots and the newest chunk is exactly full,
    // so that the next reference would need another chunk.
    std::multiset<void*> expected = scannedSlots();
    JavaFrame* frame = ee->currentFrame;
    while (expected.size() < 2500 || frame->top != frame->chunk->end) expected.insert(newReference());
    EXPECT_EQ(scannedSlots(), expected);

    JavaStackChunk* full = frame->chunk;
    StackSlot* unused;
    // Makes the state in the middle of a spill: the frame already names the new chunk while its
    // top still points into the full one. The position returned is deliberately not stored in the
    // frame.
    ASSERT_TRUE(xeGrowStack(ee, &frame->chunk, &unused, 1));
    EXPECT_EQ(scannedSlots(), expected);
    // The chunk and the top must belong together again before the frame is used further.
    frame->chunk = full;
}

TEST_F(Engine, AFramePushedForAJavaMethodSparesTheSlotsThatSpilled) {
    jobject newest = nullptr;
    for (int i = 0; i < 1500; i++) newest = newReference();
    MethodBlock javaMethod = {.maxStack = 10};
    JavaFrame* frame = xeCreateNativeFrame(ee, ee->currentFrame, 0, &javaMethod, NativeFrameKind::LocalReferences, 1);
    // The new frame has to start right behind the newest reference; any lower and it would
    // overwrite slots that the caller still uses.
    EXPECT_EQ(reinterpret_cast<StackSlot*>(frame), reinterpret_cast<StackSlot*>(newest) + 1);
    xeDeleteNativeFrame(ee);
}

TEST_F(Engine, TheArgumentWordsOfANativeAreClippedToTheChunk) {
    JavaFrame* caller = ee->currentFrame;
    while (caller->chunk->end - caller->top > 2) newReference();
    const size_t before = scannedSlots().size();
    MethodBlock native = {.clazz = stringClass(), .access = kAccNative, .argsSize = 9};
    // The native claims 9 argument words, but the loop has left at most 2 between the caller's top
    // and the end of its chunk. Reading all 9 would run past the chunk, so the scan may grow by 2
    // only.
    xeCreateNativeFrame(ee, caller, native.argsSize, &native, NativeFrameKind::NativeMethod, 16);
    EXPECT_EQ(scannedSlots().size(), before + 2);
    xeDeleteNativeFrame(ee);
}

// Growth is refused once what the stack holds, with its newest chunk counted once more, passes -Xoss; the chunk to
// come is not counted, so one growth may carry the stack past the limit.
TEST_F(Engine, TheStackLimitCountsTheNewestChunkTwiceAndNotTheNextOne) {
    const struct {
        int32_t chunkWords;
        int32_t growthWords;
        bool refused;
    } cases[] = {
        {12500, 10, false},    // 50000 bytes twice is the limit itself
        {12501, 10, true},     // four bytes beyond it, however little is asked
        {1000, 50000, false},  // a new chunk twice the limit
    };
    // The limit is in bytes and a word has 4, so 12500 words are 50000 bytes, which counted twice
    // just reach it.
    Replaced limit(*jvm.xm.xmGetJavaStackSizeAddr(ee), 100000);
    for (const auto& [chunkWords, growthWords, refused] : cases) {
        // A stack apart from the thread's own, so that only this chunk counts. The first chunk is
        // kept in a variable of its own because growing moves the other pointer on to the new
        // chunk.
        JavaStackChunk* const first = xeCreateStack(ee, nullptr, chunkWords);
        JavaStackChunk* chunk = first;
        StackSlot* position = nullptr;
        EXPECT_EQ(xeGrowStack(ee, &chunk, &position, growthWords), !refused) << chunkWords;
        if (refused) {
            // A refusal leaves the caller's chunk as it was and an error pending. Taking the error
            // also clears it for the next case.
            EXPECT_EQ(chunk, first);
            Object* error = xe::takePendingException(ee);
            EXPECT_STREQ(plainClassOf(error)->name, "java/lang/StackOverflowError");
            char message[64];
            EXPECT_STREQ(
                jvm.dc.dcJavaString2UTF(ee, JavaThrowable::from(error)->detailMessage, message, sizeof(message)),
                "JVMXE018: Insufficient Java stack size");
        } else {
            // Success links the new chunk behind the old one and returns its first slot as the
            // position.
            EXPECT_EQ(chunk, first->next);
            EXPECT_EQ(position, chunk->slots());
        }
        xeFreeStacks(ee, first);
    }
}

TEST_F(Engine, AWalkStopsAtItsCapacity) {
    // The record is followed by room for two frames, so the capacity must not be set above 2.
    struct : AfiWalkRecord {
        AfiFrame room[2];
    } walk{{ee}};
    // The capacity is still at its initial value here, and the walk reports how many frames there
    // are. With room for both it succeeds again; with room for one it returns 1 and stops at a
    // count of 1.
    EXPECT_EQ(afiWalkAll(&walk), 0);
    EXPECT_EQ(walk.count, 2);
    walk.capacity = 2;
    EXPECT_EQ(afiWalkAll(&walk), 0);
    walk.capacity = 1;
    EXPECT_EQ(afiWalkAll(&walk), 1);
    EXPECT_EQ(walk.count, 1);

    char text[kAfiAssertSize];
    // For a number without a text of its own the message says so.
    afiFormatAssert(text, 77);
    EXPECT_STREQ(text, "AFI XEtsl  005: WRONG MESSAGE");
}

TEST_F(Engine, AMissingErrorClassDoesNotSpoilTheNextException) {
    // Signals an exception by class name and takes it at once, so that each call starts with
    // nothing pending unless a test signals something first.
    auto raisedClass = [](const char* name) {
        xeSignalException(ee, name, nullptr, "message");
        return plainClassOf(xe::takePendingException(ee));
    };
    EXPECT_EQ(raisedClass("no/such/Error"), jvm.cl.classes.noClassDefFoundError);
    {
        // With no class to be found at all, even java/lang/OutOfMemoryError ends as
        // NoClassDefFoundError. The block ends the replacement, and the next lookup must work
        // again.
        Replaced findsNothing(jvm.cl.clFindClassFromClass, [](auto...) -> ClassBlock* { return nullptr; });
        EXPECT_EQ(raisedClass("java/lang/OutOfMemoryError"), jvm.cl.classes.noClassDefFoundError);
    }
    EXPECT_EQ(raisedClass("java/lang/Error"), jvm.cl.classes.error);

    // Left pending on purpose: the error signalled after it does not displace it, so the null
    // pointer exception is what gets taken. The signal after that one is raised as usual.
    xeSignalNullPointer(ee);
    EXPECT_EQ(raisedClass("java/lang/OutOfMemoryError"), jvm.cl.classes.nullPointerException);
    EXPECT_EQ(raisedClass("java/lang/Error"), jvm.cl.classes.error);
}

// parseInt fails on the null text, and reflection would wrap that exception. When the wrapper
// cannot be allocated, the preallocated OutOfMemoryError is thrown in its place.
TEST_F(Engine, TheErrorThatStandsInForAWrapperIsNotGivenATarget) {
    jmethodID parse = env->GetStaticMethodID(env->FindClass("java/lang/Integer"), "parseInt", "(Ljava/lang/String;)I");
    Object* const noText = nullptr;
    ClassBlock* const parameter = stringClass();
    Object* error = xeGetPreallocatedError(ee, PreallocatedError::OutOfMemory);
    // Where the target would lie if the error were a wrapper. The error has no such field, so a
    // store there would hit memory behind it; the reference lets the test see the word before and
    // after the call.
    Object* const& behindError = JavaInvocationTargetException::from(error)->target;
    const Object* before = behindError;

    static auto* const allocate = jvm.st.stAllocObject;
    Replaced refusesWrappers(jvm.st.stAllocObject, [](ExecEnv* thread, ClassBlock* clazz) {
        // Refuses the wrapper alone. The exception that parseInt throws must still be allocated
        // for there to be something to wrap.
        return std::string(clazz->name).ends_with("InvocationTargetException") ? nullptr : allocate(thread, clazz);
    });
    EXPECT_EQ(xeInvokeReflected(ee, nullptr, methodBlockOf(parse), 1, &noText, &parameter, parameter, false), nullptr);
    EXPECT_EQ(xe::takePendingException(ee), error);
    EXPECT_EQ(behindError, before);
}

TEST_F(Engine, AThreadThatTheHostRefusesLeavesNoStartRecord) {
    static void* record;
    static void* freed;
    static auto* const release = hpi.memory->sysFree;
    // Stands for a host that cannot start a thread, and notes the argument that the new thread
    // would have been started with.
    Replaced refuses(hpi.thread->sysThreadCreate, [](sys_thread_t**, size_t, void (*)(void*), void* argument) {
        record = argument;
        return -1;
    });
    Replaced watches(hpi.memory->sysFree, [](void* block) {
        if (block == record) freed = block;
        release(block);
    });
    sys_thread_t* thread;
    EXPECT_EQ(xeCreateSystemThread(ee, &thread, 0, nullptr, nullptr), -1);
    // Checks for null first, since two null pointers would also compare equal.
    EXPECT_TRUE(freed && freed == record);
}

TEST_F(Engine, TheHooksOfACompilerLibraryAreAskedAndObeyed) {
    JitHooks& hooks = xeData.hooks;
    // Answers yes for String alone, so the true result below also shows that the class was handed
    // to the hook.
    Replaced compiles(hooks.compileClass, [](Object* clazz) -> int32_t { return clazz == stringClass()->asObject(); });
    Replaced echoes(hooks.command, [](Object* argument) { return argument; });
    Replaced refusesNatives(hooks.registerNatives, [](ClassBlock*) { return 0; });
    Replaced knowsNoProperty(hooks.setProperty, [](ExecEnv*, const char*, const char*, int32_t) { return 1; });
    jclass string = newLocalRef(ee, stringClass());

    EXPECT_TRUE(JVM_CompileClass(env, nullptr, string));
    EXPECT_TRUE(env->IsSameObject(JVM_CompilerCommand(env, nullptr, string), string));
    // The hook's 0 becomes an error for the caller, although there is no method to register.
    EXPECT_EQ(env->RegisterNatives(string, nullptr, 0), JNI_ERR);

    // Both properties are set before the compiler is initialized, which is when the hook is asked.
    // Only the first begins with com.kyx.jit. and may lead to a message; the exact comparison
    // would show a second one.
    jvm.ci.ciSetProperty(&jvm, "com.kyx.jit.level", "9");
    jvm.ci.ciSetProperty(&jvm, "com.kyx.jitter", "1");
    testing::internal::CaptureStderr();
    JVM_InitializeCompiler(env, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "The JIT property com.kyx.jit.level value 9 is not recognized as a valid JIT property");
    EXPECT_NE(xeData.referenceHandler, nullptr);
}

TEST_F(Engine, ALocationIsCutToItsBuffer) {
    MethodBlock* length = methodBlockOf(env->GetMethodID(newLocalRef(ee, stringClass()), "length", "()I"));
    char text[16] = "...............";
    // The buffer ends at index 11, so 10 characters and the terminator fit. The result points at
    // the terminator, and the dots from index 11 on must be untouched.
    EXPECT_EQ(xeFormatMethodLine(ee, nullptr, false, text, text + 11, length), text + 10);
    EXPECT_EQ(std::string(text, 13), std::string("java.lang.\0..", 13));
}

TEST_F(Engine, ABacktraceIsPrintedThroughAStream) {
    jclass integer = env->FindClass("java/lang/Integer");
    env->CallStaticIntMethod(integer, env->GetStaticMethodID(integer, "parseInt", "(Ljava/lang/String;)I"), nullptr);
    jthrowable thrown = env->ExceptionOccurred();
    // The exception has to be cleared before the JNI calls that follow; the local reference keeps
    // the object.
    env->ExceptionClear();
    jclass system = env->FindClass("java/lang/System");
    jobject errors = env->GetStaticObjectField(system, env->GetStaticFieldID(system, "err", "Ljava/io/PrintStream;"));

    testing::internal::CaptureStderr();
    xePrintBacktrace(ee, thrown, errors);
    const std::string printed = testing::internal::GetCapturedStderr();
    // One line for each frame, and no heading with the name of the exception.
    EXPECT_EQ(std::ranges::count(printed, '\n'), xeGetStackTraceDepth(ee, thrown));
    EXPECT_NE(printed.find("\tat java.lang.Integer.parseInt(Integer.java:"), std::string::npos);
}

// The misuses of JNI that a host program cannot bring about.
TEST_F(Engine, TheCheckedSetRefusesAStoppedWorldAndAFailingHost) {
    // Overwrites the hook without restoring it: EXPECT_DEATH runs the statement in a child
    // process, so this one keeps its own.
    auto callWhileStopped = [] {
        jvm.xm.xmAllThreadsSuspended = [](ExecEnv*) { return 1; };
        jniCheckedTable.GetVersion(env);
    };
    auto copyAfter = [](auto breakHost) {
        ciParsedOptions.jniGuardArrayCopies = true;
        jintArray array = env->NewIntArray(1);
        // The host is broken only after the array exists, so that the guarded copy is what meets
        // the failure.
        breakHost();
        jniCheckedTable.GetIntArrayElements(env, array, nullptr);
    };
    auto fail = [](auto...) -> void* { return nullptr; };
    EXPECT_DEATH(callWhileStopped(), "ZIREZ161.*JNI wrapper called during GC");
    EXPECT_DEATH(copyAfter([&] { hpi.memory->sysMapMem = fail; }), "nabounds/CopyArray: sysMapMem failed");
    EXPECT_DEATH(copyAfter([&] { hpi.memory->sysCommitMem = fail; }), "nabounds/CopyArray: sysCommitMem failed");
}

}  // namespace

// A compiler library finds each call-back and address by its word number.
TEST_F(Engine, TheLinkBlocksHoldEachWordAtItsNumber) {
    xeFillJITLinkVector(ee);
    const auto* block1 = reinterpret_cast<const void* const*>(&xeData.linkBlock1);
    const auto* block2 = reinterpret_cast<const void* const*>(&xeData.linkBlock2);
    // Turns a function into the plain address that the blocks hold.
    auto entry = [](auto* function) { return reinterpret_cast<const void*>(function); };
    JitHooks& hooks = xeData.hooks;
    const HpiThreadTable& threads = *hpi.thread;

    EXPECT_EQ(*static_cast<const uint32_t*>(block1[0]), 0x062d0003u);
    EXPECT_EQ(*static_cast<const uint32_t*>(block2[0]), 0x02001001u);
    // Two kinds of entry: for a hook or a variable the word holds the address of the slot itself,
    // so a change of its value is seen through the block; for a service it holds the function that
    // the table has at this moment.
    const std::pair<int, const void*> first[] = {
        {3, &hooks.classInit}, {4, &hooks.invokeCompiled}, {5, &hooks.handleSignal}, {6, &hooks.classUnload},
        {7, &hooks.registerNatives}, {8, &hooks.unregisterNatives}, {9, &hooks.compileClass},
        {10, &hooks.compileClasses}, {11, &hooks.enable}, {12, &hooks.disable}, {13, &hooks.libraryOnly[1]},
        {14, &hooks.libraryOnly[2]}, {15, &hooks.callOrFallback}, {16, &hooks.findMethodForPC},
        {17, &hooks.libraryOnly[0]}, {18, &hooks.jitData}, {19, &hooks.jitActive},
        {20, entry(hpi.memory->sysMalloc)}, {21, entry(hpi.memory->sysCalloc)}, {22, entry(hpi.memory->sysRealloc)},
        {23, entry(hpi.memory->sysStrdup)}, {24, entry(hpi.memory->sysFree)}, {27, &systemMonitors.binclass},
        {29, &jvm.cl.classes.classClass}, {30, &jvm.cl.classes.object}, {35, &jvm.cl.classes.cloneable},
        {36, entry(jvm.xm.eeGetCurrentExecEnv)}, {37, entry(xeJitSignalException)}, {40, entry(jvm.xe.xeFindClassFromCaller)},
        {50, entry(jvm.st.stAllocObject)}, {51, entry(jvm.st.stAllocArray)}, {54, entry(ciFindNativeMethod)},
        {57, mmiInvokers.invokeJava}, {59, mmiInvokers.invokeAbstract}, {62, mmiInvokers.invokeCompiled},
        {64, mmiInvokers.invokeNative}, {66, entry(jvm.lk.lkMonitorEnter)}, {68, entry(jvm.lk.lkInitRegisteredMonitor)},
        {69, entry(threads.sysMonitorSizeof)}, {72, entry(threads.sysMonitorEntered)}, {74, entry(xeGrowStack)},
        {75, entry(xeExtendStack)}, {77, entry(jvm.dg.dgGetClockMillis)}, {80, jvm.xm.xmGetJavaStackSizeAddr(ee)},
        {85, &jvmpiEventMask}, {88, &jvmpiEventMask}, {94, &hooks.libraryOnly[3]}, {98, entry(threads.sysMonitorWait)},
        {101, &hooks.classLink}, {102, &hooks.classLoad}, {103, &hooks.lineForPC}, {104, &systemMonitors.threadQueue},
        {107, entry(threads.sysThreadEnumerateOver)}, {108, entry(jvm.xm.xmAllocThreadObject)},
        {109, &hooks.threadStart}, {111, &hooks.setProperty}, {114, &hooks.lockFunctionsChanged},
        {115, &xeData.linkBlock2},
    };
    for (const auto& [word, expected] : first) EXPECT_EQ(block1[word], expected) << "block 1 word " << word;
    // Holds a number in the word itself, not an address, as does word 54 of the second block.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block1[87]), 17u);
    // Words expected to be empty; they are checked so that an entry moved by one word does not go
    // unnoticed.
    for (int word : {1, 2, 25, 26, 28, 92}) EXPECT_EQ(block1[word], nullptr) << "block 1 word " << word;

    const std::pair<int, const void*> second[] = {
        {3, &jvm.xe.xeFrameFirst}, {4, &jvm.xe.afiStart}, {15, &jvm.st.linkBlock}, {27, entry(xeGetState)},
        {28, entry(xeSetState)}, {30, entry(mmiIsPresent)}, {33, mmiInvokers.invokeJavaCatch},
        {35, mmiInvokers.countInvokeJava}, {39, mmiInvokers.invokeUnlinkedNativeJit}, {43, mmiResumeAtHandler},
        {49, &hooks.compileRequest}, {53, &hooks.exitMethodUpdate}, {56, entry(xeGrowJITStack)},
        {57, entry(xeFindExceptionHandler)}, {58, entry(xeJitInterfaceSlotAddress)}, {59, entry(xeJitDrem)},
        {60, entry(jvm.st.stAllocConextArray)}, {65, entry(jvm.st.stAllocTransientObject)}, {84, entry(xeJitThrow)},
        {97, entry(xeJitNewMultiArrayChecked)}, {108, entry(jvm.lk.lkGlobalLockObtain)},
        {121, entry(jvm.lk.lkLocalPoolLockRelease)}, {128, entry(xeJitReturnZero)}, {129, entry(mmiInitialCountdown)},
        {136, entry(xeTerminateOnCOEMatch)},
    };
    for (const auto& [word, expected] : second) EXPECT_EQ(block2[word], expected) << "block 2 word " << word;
    for (int word : {1, 2, 45, 46, 74, 79, 130, 132, 133, 137}) EXPECT_EQ(block2[word], nullptr) << "block 2 word " << word;
    EXPECT_EQ(reinterpret_cast<intptr_t>(block2[54]), xeData.historyLength);
}

// A master's named global locks exclude the threads of another process and nest within its own; its shutdown closes
// them and removes their names.
TEST_F(Engine, TheGlobalLocksOfAMasterExcludeAnotherProcess) {
    static SharedPropertyArea area;
    // The mode and the area are in place before the locks are initialized. Initialization records
    // this process in the area and exchanges the lock functions in the facade, so the calls below
    // go through the facade.
    Replaced master(jvm.mode, InstanceMode::Master);
    Replaced shared(jvm.sharedPropertyArea, &area);
    lkFacade& lk = jvm.lk;
    ASSERT_EQ(lk.lkGlobalLockInit(ee), 0);
    EXPECT_EQ(area.globalLockPid, getpid());
    EXPECT_NE(lk.lkGlobalLockObtain, lk.lkLocalLockObtain);

    char name[48];
    snprintf(name, sizeof(name), "KYX_JVM_GLOBAL_MONITOR_%010d_%03d", getpid(), 6);  // lock 5's mutex is 006
    // Asks from a forked child, because this process may take its own lock again and would not be
    // kept out. The child leaves with _exit, so that it does not run the exit handlers of the test
    // program. The status starts as 1, which does not read as a normal exit, so a failed fork or
    // wait counts as not obtained.
    const auto anotherProcessCanTakeIt = [&] {
        const pid_t child = fork();
        if (child == 0) {
            const int mutex = vhOpenNamedMutex(name);
            _exit(mutex != 0 && vhObtainNamedMutex(mutex, 0) ? 0 : 1);
        }
        int status = 1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    lk.lkGlobalLockObtain(ee, GlobalLockId::Classloader, 1);
    // Taken twice, so it needs two releases: after the first the other process must still be shut
    // out.
    lk.lkGlobalLockObtain(ee, GlobalLockId::Classloader, 1);
    EXPECT_NE(lk.lkGlobalLockInUse(ee, GlobalLockId::Classloader), 0);
    EXPECT_FALSE(anotherProcessCanTakeIt());
    lk.lkGlobalLockRelease(ee, GlobalLockId::Classloader);
    EXPECT_FALSE(anotherProcessCanTakeIt()) << "this process still holds it once";
    lk.lkGlobalLockRelease(ee, GlobalLockId::Classloader);
    EXPECT_EQ(lk.lkGlobalLockInUse(ee, GlobalLockId::Classloader), 0);
    EXPECT_TRUE(anotherProcessCanTakeIt());

    // Shutdown brings back the local lock functions, and the name can then no longer be opened.
    EXPECT_EQ(lkSharedModeShutdown(ee), 0);
    EXPECT_EQ(lk.lkGlobalLockObtain, lk.lkLocalLockObtain);
    EXPECT_EQ(vhOpenNamedMutex(name), 0);
}

// The inliner's gates, asked with a strict caller on the stack and the JIT-active word cleared: a callee with
// exception handlers is refused before analysis, and a virtual call of an overridable callee is refused whichever of
// the three quick forms it has. The same callee without handlers, or final, is replaced, so the gates are what refuse.
TEST_F(Engine, TheInlinerRefusesCalleesWithHandlersAndOverridableVirtualOnes) {
    const int32_t jitActive = std::exchange(xeData.hooks.jitActive, 0);
    MethodBlock caller = {.clazz = stringClass(), .access = kAccStrict, .maxStack = 4};
    // A frame of the caller's own, made newest as it would be outside the interpreter.
    xeCreateNativeFrame(ee, ee->currentFrame, 0, &caller, NativeFrameKind::NativeMethod, 1);
    // With the link in place the current method would not be read from the frame just made. The
    // check that follows confirms that the strict caller is the one found.
    auto* const link = std::exchange(ee->mmiLink, nullptr);
    EXPECT_EQ(xeCurrentMethod(ee), &caller);
    uint8_t code[] = {opcodeByte(Opcode::return_)};
    // Builds a fresh callee and instruction for each question, so that neither a recorded verdict
    // nor a replaced opcode carries over to the next.
    auto verdict = [&](uint8_t form, uint16_t access, uint16_t handlers) {
        MethodBlock callee = {.clazz = jvm.cl.classes.object, .access = static_cast<uint16_t>(kAccStrict | access),
                              .argsSize = static_cast<uint16_t>(access & kAccStatic ? 0 : 1)};
        callee.code = code;
        callee.codeLength = 1;
        callee.handlerCount = handlers;
        uint8_t instruction[3] = {form, 1, 2};
        return xeTryInlineCallee(ee, &callee, instruction);
    };
    const uint8_t invokestatic = opcodeByte(Opcode::invokestatic_quick);
    EXPECT_EQ(verdict(invokestatic, kAccStatic, 1), Inlining::Declined);
    EXPECT_EQ(verdict(invokestatic, kAccStatic, 0), Inlining::Replaced);
    for (Opcode form : {Opcode::invokevirtual_quick, Opcode::invokevirtual_quick_w, Opcode::invokevirtualobject_quick}) {
        EXPECT_EQ(verdict(opcodeByte(form), 0, 0), Inlining::Declined) << opcodeByte(form);
        EXPECT_EQ(verdict(opcodeByte(form), kAccFinal, 0), Inlining::Replaced) << opcodeByte(form);
    }
    // Undone in reverse order: the link, then the frame, then the JIT-active word that the rest of
    // the machine shares.
    ee->mmiLink = link;
    xeDeleteNativeFrame(ee);
    xeData.hooks.jitActive = jitActive;
}
