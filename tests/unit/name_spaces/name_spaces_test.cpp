// Name spaces in a master machine: joining one, agreeing on a class, the shared class table, and constraint links up
// the chain of parents, which no Java program of a single machine reaches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/jni_env.h"
#include "loaders/loader_cache.h"
#include "loaders/name_space.h"

namespace {

using namespace std::string_view_literals;
using testing::IsSubstring;

// public class p.A {}
constexpr std::string_view kClassFile =
    "\xCA\xFE\xBA\xBE\0\0\0\x30"
    "\0\5" "\7\0\2" "\1\0\3p/A" "\7\0\4" "\1\0\x10java/lang/Object"
    "\0\x21\0\1\0\3" "\0\0\0\0\0\0\0\0"sv;

class NameSpaces : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("_ALT_JAVA_HOME_DIR", HEIRLOOM_HOME, true);
        JavaVMOption option = {const_cast<char*>("-Xjvmset")};
        JavaVMInitArgs args = {JNI_VERSION_1_4, 1, &option};
        JavaVM* vm;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        ee = eeGetFromJNIEnv(env);
    }

    // A loader whose parent is `parent`, or the system class loader.
    static Object* newLoader(Object* parent = nullptr) {
        jclass type = env->FindClass("java/security/SecureClassLoader");
        jobject loader = parent ? env->NewObject(type, env->GetMethodID(type, "<init>", "(Ljava/lang/ClassLoader;)V"),
                                                 newLocalRef(ee, parent))
                                : env->NewObject(type, env->GetMethodID(type, "<init>", "()V"));
        Object* object = objectOf(env->NewGlobalRef(loader));
        return object;
    }

    // A loader in the name space that it stands for.
    static NameSpace* registered(Object* loader, Object* key) {
        jvm.cl.clRegisterNewClassLoader(ee, loader, key);
        return clShadowOf(loader)->nameSpace;
    }

    static std::string takeException() {
        jthrowable thrown = env->ExceptionOccurred();
        if (!thrown) return "nothing thrown";
        env->ExceptionClear();
        jmethodID toString = env->GetMethodID(env->GetObjectClass(thrown), "toString", "()Ljava/lang/String;");
        return env->GetStringUTFChars(static_cast<jstring>(env->CallObjectMethod(thrown, toString)), nullptr);
    }

    static inline JNIEnv* env;
    static inline ExecEnv* ee;
};

TEST_F(NameSpaces, ALoaderWithTheKeyOfAnotherJoinsItsNameSpaceAndFindsItsClasses) {
    Object* first = newLoader();
    NameSpace* nameSpace = registered(first, first);
    ASSERT_NE(nameSpace, nullptr);
    EXPECT_EQ(nameSpace->key, first);
    EXPECT_EQ(nameSpace->parent, nullptr) << "the system class loader is in no name space";

    ClassBlock* string = jvm.cl.classes.string;
    EXPECT_EQ(clAddClassToNameSpace(ee, nameSpace, string), string);

    Object* second = newLoader();
    EXPECT_EQ(registered(second, first), nameSpace);
    LoaderShadow* shadow = clShadowOf(second);
    EXPECT_EQ(shadow->nameSpaceLoader, first);
    EXPECT_EQ(clLookupLoaderCache(ee, string->name, nullptr, shadow, nullptr), string);
    EXPECT_EQ(clLookupLoaderCache(ee, nullptr, string->javaName, shadow, nullptr), string) << "found by its name too";
    EXPECT_EQ(clData.nameSpaceLoaders->shadows[nameSpace->id], shadow);
}

TEST_F(NameSpaces, TwoDefinitionsOfOneNameDoNotMatch) {
    Object* loader = newLoader();
    NameSpace* nameSpace = registered(loader, loader);
    ClassBlock* thread = jvm.cl.classes.thread;
    NameSpaceEntry* entry = clFindOrAddNameSpaceEntry(ee, thread->name, nameSpace, true);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(clFindOrAddNameSpaceEntry(ee, thread->name, nameSpace, true), entry) << "one entry for each name";

    EXPECT_TRUE(clMatchSharedClass(ee, entry, thread));
    EXPECT_EQ(entry->classBlock, thread);
    EXPECT_TRUE(clMatchSharedClass(ee, entry, thread)) << "the same class again";
    EXPECT_FALSE(clMatchSharedClass(ee, entry, jvm.cl.classes.object));
    EXPECT_PRED_FORMAT2(IsSubstring, "mismatch on shared class definitions", takeException());
    EXPECT_EQ(entry->classBlock, thread);
}

TEST_F(NameSpaces, AFullSharedClassTableIsReported) {
    ClSharedArea& area = *clData.sharedArea;
    std::vector<uint32_t> filled;
    ClassBlock* stand = jvm.cl.classes.object;
    for (uint32_t index = 1; index < area.maxSharedClasses; index++) {
        if (area.sharedClasses[index]) continue;
        area.sharedClasses[index] = stand;
        filled.push_back(index);
    }
    EXPECT_EQ(clAllocSharedClassIndex(ee, jvm.cl.classes.string), 0u);
    EXPECT_PRED_FORMAT2(IsSubstring, "JVMCL031:Maximum number of shared classes exceeded, use -Xscmax<n> option",
                        takeException());

    area.sharedClasses[filled.back()] = nullptr;
    EXPECT_EQ(clAllocSharedClassIndex(ee, jvm.cl.classes.string), filled.back()) << "a freed slot is taken again";
    for (uint32_t index : filled) area.sharedClasses[index] = nullptr;
}

// grandparent <- parent <- child, and an uncle beside the parent.
TEST_F(NameSpaces, AConstraintLinksUpThroughTheNameSpacesBetweenAndStopsAtTheRoot) {
    Object* grandparent = newLoader();
    NameSpace* top = registered(grandparent, grandparent);
    Object* parent = newLoader(grandparent);
    NameSpace* middle = registered(parent, parent);
    Object* child = newLoader(parent);
    NameSpace* bottom = registered(child, child);
    Object* uncle = newLoader(grandparent);
    NameSpace* aside = registered(uncle, uncle);
    ASSERT_EQ(bottom->parent, middle);
    ASSERT_EQ(middle->parent, top);
    ASSERT_EQ(aside->parent, top);

    const char* name = jvm.cl.classes.classClass->name;
    NameSpaceEntry* low = clFindOrAddNameSpaceEntry(ee, name, bottom, true);
    NameSpaceEntry* high = clFindOrAddNameSpaceEntry(ee, name, top, true);
    EXPECT_EQ(clFindOrAddNameSpaceEntry(ee, name, middle, false), nullptr);
    ASSERT_TRUE(clLinkNameSpaceConstraint(ee, low, high));
    NameSpaceEntry* between = clFindOrAddNameSpaceEntry(ee, name, middle, false);
    ASSERT_NE(between, nullptr);
    EXPECT_EQ(low->constraintLink, between);
    EXPECT_EQ(between->constraintLink, high);
    EXPECT_TRUE(clLinkNameSpaceConstraint(ee, low, high)) << "linked already";

    // The uncle's name space is no ancestor: the walk ends at the root and links nothing.
    NameSpaceEntry* beside = clFindOrAddNameSpaceEntry(ee, name, aside, true);
    EXPECT_TRUE(clLinkNameSpaceConstraint(ee, low, beside));
    EXPECT_EQ(high->constraintLink, nullptr);
    EXPECT_EQ(beside->constraintLink, nullptr);
    EXPECT_TRUE(clLinkNameSpaceConstraint(ee, low, nullptr)) << "a loader in no name space";

    // What the top settles on reaches every entry on the way.
    high->classBlock = jvm.cl.classes.classClass;
    clResolveNameSpaceEntry(ee, low);
    EXPECT_EQ(low->classBlock, jvm.cl.classes.classClass);
    EXPECT_EQ(between->classBlock, jvm.cl.classes.classClass);
}

TEST_F(NameSpaces, ALoaderThatTakesAnothersShadowTakesItsClassesToBeInitialisedAgain) {
    Object* taker = newLoader();
    Object* giver = newLoader();
    LoaderShadow* takersOwn = clShadowOf(taker);
    LoaderShadow* giversOwn = clShadowOf(giver);
    jclass defined = env->DefineClass("p/A", newLocalRef(ee, giver), reinterpret_cast<const jbyte*>(kClassFile.data()),
                                      kClassFile.size());
    ASSERT_NE(defined, nullptr) << takeException();
    ClassBlock* clazz = ClassBlock::from(objectOf(defined));
    jvm.cl.clInitClass(ee, clazz);
    ASSERT_TRUE(isInitialized(ee, clazz));

    jvm.cl.clRegisterClassLoader(ee, taker, giver);
    EXPECT_EQ(clShadowOf(taker), giversOwn);
    EXPECT_EQ(clShadowOf(giver), takersOwn);
    EXPECT_EQ(giversOwn->loader, taker);
    EXPECT_TRUE(giversOwn->hasDefined(clazz)) << "the shadow stands for its new loader";
    EXPECT_EQ(loaderOf(ee, clazz), taker);
    EXPECT_EQ(clazz->nameSpaceLoader, taker);
    EXPECT_FALSE(isInitialized(ee, clazz));
}

}  // namespace
