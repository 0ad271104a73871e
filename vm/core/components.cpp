// Starting the components. The property "kyx.load.<code>" names a library whose "<code>Init" replaces the built-in
// init; if that library or its entry is missing, the built-in one runs after a message.
#include "creation.h"
#include "operating_system.h"

using namespace ci;

namespace {

constexpr size_t kSymbolSize = 256;

void* missingLibrary(const char* name, const char* reason) {
    printError("JVMCI106: Failed to find library %s\n", name);
    printError("%s\n", reason);
    return nullptr;
}

void* missingEntryPoint(const char* name) { return fail(nullptr, "JVMCI104: Failed to locate entry point %s", name); }

// The core is loaded before the host's library table exists.
void* findCoreOverride(const char* name) {
    PlatformText file;
    file << kLibraryPrefix << name << kLibrarySuffix;
    void* library = loadPlatformLibrary(file.chars());
    if (!library) return missingLibrary(name, lastLoaderError());
    void* entry = findPlatformSymbol(library, "ciInit");
    return entry ? entry : missingEntryPoint("ciInit");
}

void* findOverride(JvmInstance* instance, const char* property, const char* entryName) {
    const char* name = ciPropertyValue(property);
    if (!name) return nullptr;
    printVerbose("Library     = %s\n", name);
    void* library = ciFindLibrary(instance, name);
    if (!library) return nullptr;
    printVerbose("Entry Point = %s\n", entryName);
    return ciFindEntryPoint(instance, library, entryName);
}

template <auto Init, typename Facade>
int startComponent(JvmInstance* instance, const char* code, Facade& facade) {
    auto builtIn = [](JvmInstance* instance, void* facade) { return Init(instance, static_cast<Facade*>(facade)); };
    return ciLoadSubcomponent(instance, code, &facade, builtIn);
}

}  // namespace

int ciLoadCoreInterface(JvmInstance** instance, JavaVMInitArgs* args) {
    TRACE_CALL(ciLoadCoreInterface, args);
    if (!instance) return fail(JNI_ERR, "JVMCI093: Unable to load Core Interface - JVM Anchor Reference is missing\n");
    verbose = false;
    void* replacement = nullptr;
    for (const JavaVMOption& option : earlyOptionsOf(*args)) {
        // Of "-Dkyx.ci.verbose" the last letter is not compared.
        if (afterPrefix(option.optionString, "-Dkyx.ci.verbos")) verbose = true;
        const char* rest = afterPrefix(option.optionString, "-Dkyx.load.ci");
        if (const char* equals = rest ? strchr(rest, '=') : nullptr) {
            printVerbose("Core Interface Library (%s)\n", equals);
            replacement = findCoreOverride(equals + 1);
        }
    }
    auto init = replacement ? reinterpret_cast<decltype(&ciInit)>(replacement) : ciInit;
    return init(*instance, &(*instance)->ci);
}

int ciStartSubcomponents(JvmInstance* instance) {
    TRACE_CALL(ciStartSubcomponents);
    if (int status = startComponent<xmInit>(instance, "xm", instance->xm)) return status;
    instance->dg.dgParseDumpOptions(eeGetCurrentExecEnv());
    if (int status = startComponent<dcInit>(instance, "dc", instance->dc)) return status;
    if (int status = startComponent<lkInit>(instance, "lk", instance->lk)) return status;

    if (xmInitMainThread(instance) != 1) return JNI_ERR;
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (vmOptions.resettable && instance->xm.xmSetResettableMode(ee) != 0) return JNI_ERR;
    ee->resettable = instance->xm.xmIsResettable(ee);

    if (int status = startComponent<stInit>(instance, "st", instance->st)) return status;
    if (int status = dgInitMethodTriggering()) return status;
    if (int status = startComponent<clInit>(instance, "cl", instance->cl)) return status;
    if (int status = startComponent<xeInit>(instance, "xe", instance->xe)) return status;
    if (vmOptions.mixedModeThresholdGiven) {
        instance->xe.xeSetThresholds(ee, vmOptions.mixedModeThreshold, vmOptions.mixedModeThresholdSpread);
    }
    instance->dg.dgRegisterDumpRoutines(ee);
    return JNI_OK;
}

int ciLoadSubcomponent(JvmInstance* instance, const char* code, void* facade, ComponentInit builtIn) {
    TRACE_FUNCTION(ciLoadSubcomponent, code);
    HostPtr<char> property(concatenate("kyx.load.", code));
    if (!property) return fail(JNI_ENOMEM, "JVMCI107: Unable to allocate memory for Library Name Property\n");
    HostPtr<char> entryName(concatenate(code, "Init"));
    if (!entryName) return fail(JNI_ENOMEM, "JVMCI108: Unable to allocate memory for Initial Function Name\n");

    printVerbose("Loading Subcomponent %s\n", code);
    auto init = reinterpret_cast<ComponentInit>(findOverride(instance, property.get(), entryName.get()));
    if (!init) {
        printVerbose("Using default Entry Point\n");
        init = builtIn;
    }
    if (!init) return fail(JNI_OK, "JVMCI109: No initialisation point found for sub component %s\n", property.get());
    printVerbose("Calling initialisation entry point\n");
    int status = init(instance, facade);
    printVerbose("sub-component initialisation returned %d\n", status);
    return traced(status);
}

void* ciFindLibrary(JvmInstance*, const char* name) {
    TRACE_FUNCTION(ciFindLibrary, name);
    char file[kMaxPathLength];
    char error[kLoaderErrorSize];
    sysBuildLibName(file, sizeof(file), nullptr, name);
    void* library = sysLoadLibrary(file, error, sizeof(error));
    return traced(library ? library : missingLibrary(name, error));
}

void* ciFindEntryPoint(JvmInstance*, void* library, const char* name) {
    TRACE_FUNCTION(ciFindEntryPoint, library, name);
    constexpr int kUndecoratedVariant = 1;
    char symbol[kSymbolSize];
    if (jio_snprintf(symbol, sizeof(symbol), "%s", name) < 0
        || sysBuildFunName(symbol, sizeof(symbol), 0, kUndecoratedVariant) != 1) {
        return fail(nullptr, "\nJVMCI105: Build of Function name for %s failed", name);
    }
    void* entry = sysFindLibraryEntry(library, symbol);
    return traced(entry ? entry : missingEntryPoint(name));
}
