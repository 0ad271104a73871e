// Loading the libraries that stand between the machine and the platform. None of this can use the host tables.
#include "creation.h"
#include "diagnostics/tool_events.h"
#include "memprobe.h"
#include "operating_system.h"

using namespace ci;

namespace {

void* memprobeLibrary = nullptr;

struct VhalEntries {
    decltype(&vhInit) init;
    decltype(&vhInitDg) initTrace;
    decltype(&vhLoadHPI) loadHPI;
};
VhalEntries vhalEntries;

template <typename Function>
bool findEntry(Function*& entry, void* library, const char* name) {
    entry = reinterpret_cast<Function*>(findPlatformSymbol(library, name));
    return entry != nullptr;
}

template <typename Function>
bool findMemprobeEntry(Function*& entry, const char* name) {
    if (findEntry(entry, memprobeLibrary, name)) return true;
    fprintf(stderr, "Unable to find %s in memprobe: %s\n", name, lastLoaderError());
    return false;
}

// Null after a message.
void* loadFromBinDir(const char* name, PlatformText& path) {
    path << ciGetSystemInfo()->binDir << kFileSeparator << kLibraryPrefix << name << kLibrarySuffix;
    if (path.failed() || !fileExists(path.chars())) {
        fprintf(stderr, "Unable to find %s, path used %s\n", name, path.chars());
        return nullptr;
    }
    void* library = loadPlatformLibrary(path.chars());
    if (!library) fprintf(stderr, "Error loading: %s\n", path.chars());
    return library;
}

void* loadFromBinDir(const char* name) {
    PlatformText path;
    return loadFromBinDir(name, path);
}

const char* abridged(std::span<char> buffer, const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    jio_vsnprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    return buffer.data();
}

int ciHpiPrint(FILE* stream, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char text[128];
    TRACE_CALL(ciHpiPrint, abridged(text, format, arguments));
    int count = jio_vfprintf(stream, format, arguments);
    va_end(arguments);
    return count;
}

void ciHpiPanic(const char* format, ...) {
    TRACE_CALL(ciHpiPanic, format);
    va_list arguments;
    va_start(arguments, format);
    xmPanic(eeGetCurrentExecEnv(), kPanicWithArgumentList, format, arguments);
    va_end(arguments);
}

constexpr HpiCallbacks kHpiCallbacks = {
    ciHpiPrint,
    ciHpiPanic,
    nullptr,
    jvmpiPostRawMonitorContendedEnter,
    jvmpiPostRawMonitorContendedEntered,
    jvmpiPostRawMonitorContendedExit,
};

bool obtainPortingInterface() {
    return (hpiGetInterface || vhalEntries.loadHPI(&hpiGetInterface, &kHpiCallbacks) == 0) && hpiGetInterface;
}

template <typename Table>
bool obtainTable(Table*& table, const char* name) {
    return hpiGetInterface(reinterpret_cast<void**>(&table), name, kHpiVersion) == 0;
}

}  // namespace

int ciLoadCompanionLibraries() {
    TRACE_CALL(ciLoadCompanionLibraries);
    if (!loadFromBinDir("sigchn")) return JNI_ERR;
    memprobeLibrary = loadFromBinDir("memprobe");
    decltype(&memprobeInit) init;
    if (!memprobeLibrary || !findMemprobeEntry(init, "memprobeInit")) return JNI_ERR;
    init();
    return JNI_OK;
}

TraceComponentInfo* ciMemprobeTraceInit(const RasHpiInterface* ras) {
    TRACE_CALL(ciMemprobeTraceInit, ras);
    decltype(&memprobeTraceInit) init;
    return findMemprobeEntry(init, "memprobeTraceInit") ? init(ras) : nullptr;
}

void ciHostTraceInit(const RasHpiInterface* ras, TraceComponentInfo** hpiComponent,
                     TraceComponentInfo** vhalComponent) {
    vhalEntries.initTrace(ras, hpiComponent, vhalComponent);
}

int ciLoadVhalLibrary() {
    TRACE_CALL(ciLoadVhalLibrary);
    PlatformText path;
    void* library = loadFromBinDir("vhal", path);
    if (!library) return JNI_ERR;
    if (findEntry(vhalEntries.init, library, "vhInit") && findEntry(vhalEntries.initTrace, library, "vhInitDg") &&
        findEntry(vhalEntries.loadHPI, library, "vhLoadHPI")) {
        return JNI_OK;
    }
    fprintf(stderr, "Can't find required vhal interfaces in: %s\n", path.chars());
    return JNI_ERR;
}

int ciLoadHPI(JavaVMInitArgs* args) {
    TRACE_CALL(ciLoadHPI, args);
    printVerbose("Loading HPI\n");
    if (!args) return fail(JNI_ERR, "JVMCI096: Unable to load HPI - JVM initialisation arguments missing\n");
    for (const JavaVMOption& option : earlyOptionsOf(*args)) {
        if (isOption(option, "_hpi")) hpiGetInterface = reinterpret_cast<HpiGetInterface>(option.extraInfo);
    }
    bool complete = obtainPortingInterface() && obtainTable(hpi.memory, "Memory") &&
                    obtainTable(hpi.library, "Library") && obtainTable(hpi.system, "System") &&
                    obtainTable(hpi.thread, "Thread") && obtainTable(hpi.exception, "Exception") &&
                    obtainTable(hpi.file, "File");
    return complete ? JNI_OK : JNI_ERR;
}

int ciLoadVHAL(JavaVMInitArgs* args) {
    TRACE_CALL(ciLoadVHAL, args);
    printVerbose("Loading VHAL\n");
    vhal = {{'V', 'H', 'A', 'L'}, sizeof(vhal), kVhalVersion, kVhalModification, kVhalLaunchedByHostProgram};
    for (const JavaVMOption& option : earlyOptionsOf(*args)) {
        if (isOption(option, "-Dinvokedviajava")) vhal.launchKind = kVhalLaunchedByJava;
    }
    bool loaded = obtainPortingInterface() && vhalEntries.init(&hpiGetInterface, &vhal) == 0;
    printVerbose(loaded ? "Loaded VHAL successfully\n" : "Loading VHAL failed\n");
    return loaded ? JNI_OK : JNI_ERR;
}
