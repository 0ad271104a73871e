// The exports behind java.lang.Compiler. The class library has loaded the compiler library, if there is one, by the
// time it calls JVM_InitializeCompiler. All of this also runs without one.

#include <cstring>
#include <string_view>

#include "core/jni_env.h"
#include "engine_services.h"
#include "jvm.h"
#include "storage/shared_area.h"

// One of the master's properties for the compiler, kept in shared memory for its workers.
struct SavedJitProperty {
    char* key;
    char* value;
    SavedJitProperty* next;
};

namespace {

// By the library's verdict, from 1.
constexpr const char* kPropertyComplaints[] = {
    "The JIT property %s value %s is not recognized as a valid JIT property",
    "The JIT property %s value %s cannot be specified in a client JVM",
    "The JIT property %s value %s cannot be specified in a master JVM",
    "The JIT was not able to allocate storage for property %s value %s",
};
constexpr int32_t kNoStorageForProperty = 4;

constexpr SubpoolRequest kCompilerSubpool = {
    .number = 7,
    .initialSize = 1,
    .increment = 1,
    .lifetime = SubpoolRequest::Lifetime::Permanent,
    .elements = SubpoolRequest::Elements::Variable,
    .alignment = SubpoolRequest::Alignment::Word,
    .fillLimit = 100,
};

void startLibrary(ExecEnv* ee) {
    void* start = ciFindNativeInLoader(ee, nullptr, "java_lang_Compiler_start", nullptr);
    if (!start) return;
    xeFillJITLinkVector(ee);
    reinterpret_cast<void (*)(JitLinkBlock1*)>(start)(&xeData.linkBlock1);
}

bool isJitProperty(std::string_view key) { return key.starts_with("com.kyx.jit.") || key == "java.class.path"; }

void complainAboutProperty(int32_t verdict, const char* key, const char* value) {
    if (verdict < 1 || verdict > kNoStorageForProperty) return;
    jio_fprintf(stderr, kPropertyComplaints[verdict - 1], key, value);
}

// The record and its two texts are one allocation.
bool saveForWorkers(ExecEnv* ee, const char* key, const char* value) {
    const size_t keySize = std::strlen(key) + 1;
    const size_t size = sizeof(SavedJitProperty) + keySize + std::strlen(value) + 1;
    const SubpoolHandle pool = jvm.st.stCreateSubpool(ee, &kCompilerSubpool);
    auto* saved = static_cast<SavedJitProperty*>(pool ? jvm.st.stSubpoolAlloc(ee, size, pool) : nullptr);
    if (!saved) return false;
    char* texts = reinterpret_cast<char*>(saved + 1);
    *saved = {std::strcpy(texts, key), std::strcpy(texts + keySize, value), nullptr};

    SavedJitProperty** end = &jvm.sharedPropertyArea->compiler.savedProperties;
    while (*end) end = &(*end)->next;
    *end = saved;
    return true;
}

void replayMastersProperties(ExecEnv* ee) {
    for (const auto* saved = jvm.sharedPropertyArea->compiler.savedProperties; saved; saved = saved->next) {
        xeJitSetProperty(ee, saved->key, saved->value, true);
    }
}

void offerProperties(ExecEnv* ee) {
    const bool isWorker = jvm.mode == InstanceMode::Worker;
    if (isWorker) {
        replayMastersProperties(ee);
    } else {
        jvm.sharedPropertyArea->compiler.savedProperties = nullptr;
    }
    const ciFacade& ci = jvm.ci;
    for (PropertyEntry* entry = ci.ciGetFirstProperty(&jvm); entry; entry = ci.ciGetNextProperty(&jvm, entry)) {
        const char* key = ci.ciGetPropertyKey(&jvm, entry);
        const char* value = ci.ciGetPropertyValue(&jvm, entry);
        if (!isJitProperty(key)) continue;
        if (!value) value = "";
        complainAboutProperty(xeJitSetProperty(ee, key, value, !isWorker), key, value);
        if (jvm.mode == InstanceMode::Master && !saveForWorkers(ee, key, value)) {
            complainAboutProperty(kNoStorageForProperty, key, value);
        }
    }
}

int noteReferenceHandler(sys_thread_t* thread, void*) {
    ExecEnv* candidate = ExecEnv::of(thread);
    char name[xe::kTextSize];
    jvm.xm.xmGetThreadName(candidate, kThreadNameAsText, name, sizeof(name));
    if (!xeData.referenceHandler && std::string_view(name).starts_with("\"Reference Handler\"")) {
        xeData.referenceHandler = candidate;
    }
    return 0;
}

// Null, with NullPointerException pending, for a null argument.
Object* requireArgument(ExecEnv* ee, jobject argument) {
    Object* object = objectOf(argument);
    if (!object) xeSignalNullPointer(ee);
    return object;
}

jboolean requestCompilation(JNIEnv* env, int32_t (*compile)(Object*), jobject subject) {
    const JniBracket bracket(env);
    Object* object = requireArgument(bracket.ee(), subject);
    return object && compile && compile(object) != 0;
}

}  // namespace

void JVM_InitializeCompiler(JNIEnv* env, jclass) {
    storeRelaxed(xeData.compilerInitStarted, 1);
    const JniBracket bracket(env);
    TRACE_CALL(JVM_InitializeCompiler);
    ExecEnv* ee = bracket.ee();
    startLibrary(ee);
    offerProperties(ee);
    if (!xeData.referenceHandler) jvm.xm.xmEnumerateThreads(ee, noteReferenceHandler, nullptr);
    storeRelease(xeData.hooks.jitInitialized, 1);
    if (jvm.mode == InstanceMode::Master) jvm.sharedPropertyArea->compiler.masterStarted = 1;
}

jboolean JVM_IsSilentCompiler(JNIEnv*, jclass) { return JNI_TRUE; }

jboolean JVM_CompileClass(JNIEnv* env, jclass, jclass clazz) {
    TRACE_CALL(JVM_CompileClass, clazz);
    return requestCompilation(env, loadRelaxed(xeData.hooks.compileClass), clazz);
}

jboolean JVM_CompileClasses(JNIEnv* env, jclass, jstring pattern) {
    TRACE_CALL(JVM_CompileClasses, pattern);
    return requestCompilation(env, loadRelaxed(xeData.hooks.compileClasses), pattern);
}

jobject JVM_CompilerCommand(JNIEnv* env, jclass, jobject command) {
    const JniBracket bracket(env);
    TRACE_CALL(JVM_CompilerCommand, command);
    Object* object = requireArgument(bracket.ee(), command);
    auto* hook = loadRelaxed(xeData.hooks.command);
    return object && hook ? newLocalRef(bracket.ee(), hook(object)) : nullptr;
}

void JVM_EnableCompiler(JNIEnv*, jclass) {
    TRACE_CALL(JVM_EnableCompiler);
    if (auto* enable = loadRelaxed(xeData.hooks.enable)) enable();
}

void JVM_DisableCompiler(JNIEnv*, jclass) {
    TRACE_CALL(JVM_DisableCompiler);
    if (auto* disable = loadRelaxed(xeData.hooks.disable)) disable();
}
