// The libraries that the machine loads by itself: -Xrun agents and the class library's native code.
#include "core/jni_env.h"
#include "creation.h"
#include "operating_system.h"

using namespace ci;

namespace {

// Agents wait in a linked list, in the order in which they were added, until ciLoadRunLibraries
// takes them from the head: it finds each library, calls its JVM_OnLoad and drops the record once
// that succeeds. The class library's native code goes another way: ciLoadClassLibraries loads two
// libraries, runs their JNI_OnLoad and keeps the handles, in which ciFindClassLibraryEntry then
// looks up symbols. Both ways share the directory search and the hook lookup.
struct RunLibrary {
    char* options;
    char* name;
    RunLibrary* next;
};

RunLibrary* runLibraries = nullptr;

void* javaLibrary = nullptr;
void* coreLibrary = nullptr;

// Keeps the file name and the error of the latest try, for the message.
struct LibrarySearch {
    char file[kMaxPathLength];
    char error[kLoaderErrorSize];

    void* tryDirectory(const char* directory, const char* name) {
        sysBuildLibName(file, sizeof(file), directory, name);
        return sysLoadLibrary(file, error, sizeof(error));
    }

    void* find(const char* name, const char* firstDirectory, const char* secondDirectory) {
        void* library = tryDirectory(firstDirectory, name);
        // Tried even when secondDirectory is null. After two failures the buffers describe the
        // second try, and the first error is gone.
        return library ? library : tryDirectory(secondDirectory, name);
    }
};

// A function of the library itself, not of one that it depends on, under its decorated or its plain name.
void* findLibraryHook(void* library, const char* name, int argumentBytes) {
    char decorated[32];
    // JVM_OnLoad with 12 argument bytes gives "_JVM_OnLoad@12", the stdcall form of 32-bit
    // Windows.
    jio_snprintf(decorated, sizeof(decorated), "_%s@%d", name, argumentBytes);
    for (const char* symbol : {static_cast<const char*>(decorated), name}) {
        void* hook = sysFindLibraryEntry(library, symbol);
        // Without the second test, a library that has no hook could run the hook of one it is
        // linked with.
        if (hook && libraryContains(library, hook)) return hook;
    }
    return nullptr;
}

JavaVM* javaVMOf(JNIEnv* env) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return vm;
}

// The list must not be empty, as the head is read to find its successor. The record owns both
// texts, so they go with it.
void dropFirstRunLibrary() {
    RunLibrary* first = std::exchange(runLibraries, runLibraries->next);
    sysFree(first->name);
    sysFree(first->options);
    sysFree(first);
}

bool xmloadJVMHelperLib(ExecEnv* ee, const char* name, char* options) {
    TRACE_CALL(xmloadJVMHelperLib, name, options);
    LibrarySearch search;
    void* library = search.find(name, ciGetSystemInfo()->binDir, nullptr);
    if (!library) return fail(false, "JVMCI158: Can't load \"%s\", because %s\n", search.file, search.error);

    using AgentEntry = jint(JNICALL*)(JavaVM*, char* options, void* reserved);
    auto onLoad = reinterpret_cast<AgentEntry>(findLibraryHook(library, "JVM_OnLoad", 12));
    if (!onLoad) return fail(false, "JVMCI160: Corrupted JVM helper library %s\n", name);
    // Any result from 0 up counts as success.
    if (onLoad(javaVMOf(jniEnvOf(ee)), options, nullptr) >= 0) return true;
    return fail(false, "JVMCI159: Unable to initialize JVM helper library %s\n", name);
}

bool ciRunJNIOnLoad(void* library) {
    TRACE_CALL(ciRunJNIOnLoad, library);
    // Stays unset when the library has no JNI_OnLoad; such a library is refused before the version
    // is read.
    jint version;
    if (!runLoadHook(jniEnvOf(eeGetCurrentExecEnv()), library, &version)) return fail(false, "corrupted library\n");
    return JVM_IsSupportedJNIVersion(version) || fail(false, "unsupported JNI version: %x", version);
}

}  // namespace

bool ci::runLoadHook(JNIEnv* env, void* library, jint* version) {
    auto onLoad = reinterpret_cast<decltype(&JNI_OnLoad)>(findLibraryHook(library, "JNI_OnLoad", 8));
    if (onLoad) *version = onLoad(javaVMOf(env), nullptr);
    return onLoad != nullptr;
}

void ci::runUnloadHook(JNIEnv* env, void* library) {
    auto onUnload = reinterpret_cast<decltype(&JNI_OnUnload)>(findLibraryHook(library, "JNI_OnUnload", 8));
    if (onUnload) onUnload(javaVMOf(env), nullptr);
}

// Also frees the agent whose failure stopped ciLoadRunLibraries, since that one is still at the
// head.
void ci::forgetRunLibraries() {
    while (runLibraries) dropFirstRunLibrary();
}

bool ciAddRunLibrary(std::string_view name, const char* options) {
    auto record = HostPtr<RunLibrary>::zeroed();
    HostPtr<char> ownName(concatenate(name));
    HostPtr<char> ownOptions(sysStrdup(options));
    // Checked before anything is linked, so a failed allocation leaves the list as it was.
    if (!record || !ownName || !ownOptions) return false;
    *record = {ownOptions.release(), ownName.release(), nullptr};
    // Points at the link to fill, which is the head itself for an empty list, so the first agent
    // needs no special case.
    RunLibrary** end = &runLibraries;
    while (*end) end = &(*end)->next;
    *end = record.release();
    return true;
}

int ciLoadRunLibraries(ExecEnv* ee) {
    TRACE_CALL(ciLoadRunLibraries);
    while (RunLibrary* agent = runLibraries) {
        if (!xmloadJVMHelperLib(ee, agent->name, agent->options)) {
            return fail(0, "JVMCI098: xmloadJVMHelperLib %s %s, failed\n", agent->name, agent->options);
        }
        // Only after success, because the failure message still prints the record's texts. The
        // options die here, so an agent must copy what it needs later.
        dropFirstRunLibrary();
    }
    return 1;
}

void* ciLoadSystemLibrary(const char* name) {
    TRACE_FUNCTION(ciLoadSystemLibrary, name);
    const char* binDir = ciGetSystemInfo()->binDir;
    char machineDir[kMaxPathLength];
    // The format is %c followed by "heirloom": /jre/bin becomes /jre/bin/heirloom. That directory
    // is searched before binDir, so its copy of a library wins.
    jio_snprintf(machineDir, sizeof(machineDir), "%s%cheirloom", binDir, kFileSeparator);
    LibrarySearch search;
    void* library = search.find(name, machineDir, binDir);
    if (!library) return fail(nullptr, "Can't load library \"%s\", because %s\n", search.file, search.error);
    return traced(ciRunJNIOnLoad(library) ? library : nullptr);
}

bool ciLoadClassLibraries() {
    TRACE_FUNCTION(ciLoadClassLibraries);
    javaLibrary = ciLoadSystemLibrary("java");
    coreLibrary = ciLoadSystemLibrary("core");
    // Both loads are tried even if the first fails, so each failure gets its own message.
    return traced(javaLibrary && coreLibrary);
}

void* ciFindClassLibraryEntry(const char* symbol) {
    TRACE_FUNCTION(ciFindClassLibraryEntry, symbol);
    // A symbol that both libraries export is taken from the java library; a handle that is still
    // null is skipped.
    for (void* library : {javaLibrary, coreLibrary}) {
        if (void* entry = library ? sysFindLibraryEntry(library, symbol) : nullptr) return traced(entry);
    }
    return nullptr;
}
