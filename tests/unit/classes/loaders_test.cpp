// The states of class loading that a Java program cannot bring about.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "core/jni_env.h"
#include "loaders/name_space.h"

namespace {

using namespace std::string_view_literals;
using testing::IsSubstring;

// public class p.A {}
constexpr std::string_view kClassFile =
    "\xCA\xFE\xBA\xBE\0\0\0\x30"
    "\0\5" "\7\0\2" "\1\0\3p/A" "\7\0\4" "\1\0\x10java/lang/Object"
    "\0\x21\0\1\0\3" "\0\0\0\0\0\0\0\0"sv;

class Loading : public testing::Test {
protected:
    static void SetUpTestSuite() {
        bootDirectory = testing::TempDir() + "bootXXXXXX";
        ASSERT_TRUE(mkdtemp(bootDirectory.data()));
        std::filesystem::create_directory(bootDirectory + "/p");
        std::ofstream(bootDirectory + "/p/A.class") << kClassFile;

        setenv("_ALT_JAVA_HOME_DIR", HEIRLOOM_HOME, true);
        std::string bootPath = "-Xbootclasspath/a:" + bootDirectory;
        JavaVMOption option = {bootPath.data()};
        JavaVMInitArgs args = {JNI_VERSION_1_4, 1, &option};
        JavaVM* vm;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        ee = eeGetFromJNIEnv(env);
    }

    static void TearDownTestSuite() { std::filesystem::remove_all(bootDirectory); }

    static jobject newLoader() {
        jclass type = env->FindClass("java/security/SecureClassLoader");
        return env->NewObject(type, env->GetMethodID(type, "<init>", "()V"));
    }

    static jclass define(jobject loader) {
        return env->DefineClass("p/A", loader, reinterpret_cast<const jbyte*>(kClassFile.data()), kClassFile.size());
    }

    static std::string takeException() {
        jthrowable thrown = env->ExceptionOccurred();
        if (!thrown) return "nothing thrown";
        env->ExceptionClear();
        jmethodID toString = env->GetMethodID(env->GetObjectClass(thrown), "toString", "()Ljava/lang/String;");
        return env->GetStringUTFChars(static_cast<jstring>(env->CallObjectMethod(thrown, toString)), nullptr);
    }

    static inline std::string bootDirectory;
    static inline JNIEnv* env;
    static inline ExecEnv* ee;
};

TEST_F(Loading, ADirectoryClassWhosePackageCannotBeRecordedIsAnError) {
    static const auto allocate = jvm.st.stSubpoolAlloc;
    jvm.st.stSubpoolAlloc = [](ExecEnv* ee, uint32_t size, SubpoolHandle pool) {
        return pool == clData.pool(PoolKind::Permanent) ? nullptr : allocate(ee, size, pool);
    };
    EXPECT_EQ(clFindSystemClass(ee, "p/A", false), nullptr);
    jvm.st.stSubpoolAlloc = allocate;
    EXPECT_PRED_FORMAT2(IsSubstring, "JVMCL011", takeException());
}

TEST_F(Loading, AFinalisedLoaderIsForgottenAndCanDefineNothing) {
    jobject loader = newLoader();
    ClassBlock* string = jvm.cl.classes.string;
    clAddToForNameCache(ee, string, objectOf(loader), string->javaName);
    EXPECT_EQ(clSearchForNameCache(ee, string->javaName, objectOf(loader), false), string);

    clFinalizeClassLoader(ee, objectOf(loader));
    EXPECT_EQ(clSearchForNameCache(ee, string->javaName, objectOf(loader), false), nullptr);
    EXPECT_EQ(define(loader), nullptr);
    EXPECT_PRED_FORMAT2(IsSubstring, "InternalError", takeException());
    EXPECT_EQ(clFindClassFromClassLoader(ee, "p/A", nullptr, false, objectOf(loader), nullptr, true), nullptr);
    EXPECT_PRED_FORMAT2(IsSubstring, "InternalError", takeException());
}

TEST_F(Loading, TheForNameCacheNeverPairsAClassWithAnotherEntrysLoader) {
    Object* loaders[] = {objectOf(newLoader()), objectOf(newLoader())};
    ClassBlock* classes[] = {jvm.cl.classes.string, jvm.cl.classes.thread};
    std::atomic<bool> writing = true;
    std::thread writer([&] {
        // Seven does not divide the ring's size, so each place keeps changing sides.
        for (int turn = 0; turn < 2'000'000; turn++) {
            size_t side = turn % 7 % 2;
            clAddToForNameCache(nullptr, classes[side], loaders[side], nullptr);
        }
        writing = false;
    });
    int mixedUp = 0;
    while (writing) mixedUp += clSearchForNameCache(ee, classes[0]->javaName, loaders[1], false) != nullptr;
    writer.join();
    EXPECT_EQ(mixedUp, 0);
}

TEST_F(Loading, AMirrorThatCanBeFoundHasItsStaticsEvenIfItsCreationFails) {
    ClassShadow* mirrors[2] = {};
    uint32_t* statics[2] = {};
    ClassShadowRecord records[2] = {};
    NameSpace nameSpace = {};
    ClassBlock shared = {.sharedIndex = 1, .name = "Shared", .staticWords = 2, .nameSpace = &nameSpace};
    ASSERT_TRUE(clSetNameSpaceLoader(ee, &nameSpace, nullptr));

    auto ownTables = std::exchange(ee->classTables, {mirrors, statics, records});
    auto addToList = std::exchange(jvm.st.stAddToLoadedClasses, [](ExecEnv*, ClassBlock*) { return false; });
    EXPECT_FALSE(clCreateClassMirror(ee, &shared, true));
    jvm.st.stAddToLoadedClasses = addToList;
    ee->classTables = ownTables;

    ASSERT_NE(mirrors[1], nullptr);
    EXPECT_EQ(statics[1], mirrors[1]->context.statics);
    EXPECT_PRED_FORMAT2(IsSubstring, "JVMCL008", takeException());
}

}  // namespace
