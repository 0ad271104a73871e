// Class loading starts in two phases. clInit fills the facade while the components are being started, and touches no
// class; clStartup opens the boot class path once the main thread can run Java code.
#include "boot/boot_path.h"
#include "link/link.h"
#include "loaders/loaders.h"
#include "storage.h"
#include "support/host_memory.h"
#include "utf8_cache.h"

// The one data area of the class loader. clInit publishes its address in the facade, so it has to
// exist for as long as the process.
ClDataArea clData;

namespace {

constexpr uint32_t kMaxSharedClasses = 8192;

using Lifetime = SubpoolRequest::Lifetime;
using Elements = SubpoolRequest::Elements;

// A nonzero `fixedElementSize` makes a sub-pool of equal elements, zero one of variable sizes.
constexpr SubpoolRequest subpool(uint32_t number, uint32_t initialSize, uint32_t increment, Lifetime lifetime,
                                 uint32_t fixedElementSize = 0) {
    Elements elements = fixedElementSize != 0 ? Elements::Fixed : Elements::Variable;
    return {number, initialSize, increment, lifetime, elements, fixedElementSize, SubpoolRequest::Alignment::DoubleWord, 100};
}

// clCreateStoragePools goes through this table in order. The pools marked `onlyWhenShared` are
// left out in a machine that shares no classes, and their handles then stay zero.
constexpr struct {
    PoolKind kind;
    bool onlyWhenShared;
    SubpoolRequest request;
} kPools[] = {
    {PoolKind::Temporary, false, subpool(3, 0x40000, 0x40000, Lifetime::Temporary)},
    {PoolKind::Permanent, false, subpool(6, 4096, 4096, Lifetime::Permanent)},
    {PoolKind::SharedFixed, true, subpool(4, 4096, 4096, Lifetime::Permanent, 28)},
    {PoolKind::SharedTemporary, true, subpool(5, 0x10000, 0x8000, Lifetime::Temporary)},
};

void clInitGlobals(JvmInstance* instance) {
    // The assignment clears every member not named here, so it must come before anything else is
    // stored in clData.
    clData = {.header = FacadeHeader::of("CLDA", sizeof(ClDataArea), 1, 1)};
    clData.sharedArea = pointerTo<ClSharedArea>(addressOf(instance->sharedPropertyArea) + ClSharedArea::kOffsetInAnchor);
    clLinkInitGlobals();
    clInitBootPackages();
    clInitLookupGlobals();
}

// Reports the property if it is set. Answers its value, which is gone once the machine has been created, or null.
const char* clGetClassLoaderProperty(JvmInstance* instance, const char* key) {
    PropertyEntry* property = instance->ci.ciFindProperty(instance, key);
    if (!property) return nullptr;
    const char* value = instance->ci.ciGetPropertyValue(instance, property);
    // A property that is set without a value becomes an empty string, so that null keeps meaning
    // "not set". The report then shows the key alone instead of key=value.
    if (!value) value = "";
    jio_fprintf(stderr, "JVMCL200: Classloader system property %s%s%s\n", key, *value != '\0' ? "=" : "", value);
    return value;
}

// Any value turns it on, even "false".
void clReadEagerResolutionProperty(JvmInstance* instance) {
    clData.eagerResolution = clGetClassLoaderProperty(instance, "kyx.cl.eagerresolution") != nullptr;
}

bool clCreateStoragePools(ExecEnv* ee) {
    TRACE_CALL(clCreateStoragePools);
    for (const auto& pool : kPools) {
        if (pool.onlyWhenShared && !clIsSharedMachine()) continue;
        clData.pool(pool.kind) = jvm.st.stCreateSubpool(ee, &pool.request);
        // A handle of zero means that the sub-pool could not be created, and it ends the startup.
        if (clData.pool(pool.kind) == 0) return false;
    }
    return true;
}

// A worker uses what its master has put here.
bool fillSharedArea(ExecEnv* ee) {
    // The master has filled the area already. Writing it again would replace pointers that other
    // machines are using.
    if (clIsWorker()) return true;
    ClSharedArea& area = *clData.sharedArea;
    size_t pathSize = std::strlen(init_sysclasspath) + 1;
    // Beside the shared system properties, in the sub-pool that the core keeps them in.
    area.bootClassPath = static_cast<char*>(jvm.st.stSubpoolAlloc(ee, pathSize, kDefaultSubpoolHandle));
    if (!area.bootClassPath) return false;
    std::memcpy(area.bootClassPath, init_sysclasspath, pathSize);
    // The boot class path is needed in every machine, the table of shared classes only in one that
    // shares them.
    if (!clIsSharedMachine()) return true;

    area.maxSharedClasses = kMaxSharedClasses;
    size_t tableSize = (kMaxSharedClasses + 1) * sizeof(ClassBlock*);
    area.sharedClasses = static_cast<ClassBlock**>(clAlloc(ee, PoolKind::Permanent, tableSize, true));
    return area.sharedClasses != nullptr;
}

// A class library without this entry ends the startup, as clStartup goes on only after a success.
bool bindCanonicalize() {
    clData.canonicalize = reinterpret_cast<decltype(clData.canonicalize)>(ciFindClassLibraryEntry("Canonicalize"));
    return clData.canonicalize != nullptr;
}

// Makes the private counterparts of the shared class table, one entry for each possible shared
// class. Without sharing it succeeds and leaves the tables null, which clHasSharedClassTable
// relies on.
bool createClassTables(ExecEnv* ee) {
    if (!clIsSharedMachine()) return true;
    // Taken from the shared area and not from the constant, so a worker's tables have the size its
    // master chose.
    size_t count = clData.sharedArea->maxSharedClasses;
    auto mirrors = HostPtr<ClassShadow*>::zeroed(count);
    auto statics = HostPtr<uint32_t*>::zeroed(count);
    auto records = HostPtr<ClassShadowRecord>::zeroed(count);
    if (!mirrors || !statics || !records) return false;
    // Ownership passes on only when all three allocations have succeeded. Until then the HostPtr
    // objects free what was obtained.
    jvm.cl.tables = {mirrors.release(), statics.release(), records.release()};
    // The current thread existed before the tables did, so it has to be given its copy of the
    // pointers now.
    return jvm.cl.clInitThreadClassTables(ee);
}

// One body for two builds, with and without the trace call. Each thread gets a copy of the table
// pointers, so the tables must be in place before this runs.
template <bool Traced>
int initThreadClassTables(ExecEnv* ee) {
    TRACE_CALL_IF(Traced, clInitThreadClassTables, ee);
    ee->classTables = jvm.cl.tables;
    return 1;
}

}  // namespace

int clInit(JvmInstance* instance, clFacade* facade) {
    TRACE_CALL(clInit);
    *facade = {.header = facade->header};
    CL_FACADE_SLOTS(FILL_FACADE_SLOT, SKIP_FACADE_SLOT)
    facade->data = &clData;
    // Must come before the property is read, because it clears clData and would wipe out
    // eagerResolution.
    clInitGlobals(instance);
    clReadEagerResolutionProperty(instance);
    ExecEnv* ee = eeGetCurrentExecEnv();
    // A resettable machine starts in the old reflection mode, any other in the new one.
    clSetOldReflectionMode(ee, instance->xm.xmIsResettable(ee));
    return 0;
}

// The chain stops at the first step that fails and then answers 0. Its order matters: the pools
// come first because later steps allocate from them, and fillSharedArea comes before the boot
// class path is opened and the class tables are sized, as both read the shared area.
int clStartup(ExecEnv* ee) {
    TRACE_CALL(clStartup);
    clData.verifyMode = vmOptions.verifyMode;
    clData.verboseClassDependencies = vmOptions.verboseClassDependencies;
    return clCreateStoragePools(ee) && clLoadZipLibrary(ee) && fillSharedArea(ee) && bindCanonicalize()
           && clOpenBootClassPath(ee, clData.sharedArea->bootClassPath) && createClassTables(ee)
           && clCreateBootLoaderShadow(ee) && clInitUTF8Cache(ee);
}

int clInitThreadClassTables(ExecEnv* ee) { return initThreadClassTables<false>(ee); }
int clInitThreadClassTablesHighUse(ExecEnv* ee) { return initThreadClassTables<true>(ee); }

bool clHasSharedClassTable() { return jvm.cl.tables.mirrors != nullptr; }

int clSetHighUseVariants(ExecEnv*, int on) {
// Builds both function names from the slot's name, so a new line needs a plain function and one
// with the HighUse suffix: clAddUTF8String goes with clAddUTF8StringHighUse. `on` chooses which of
// them the facade slot gets.
#define INSTALL(slot) installBuild(jvm.cl.slot, slot, slot##HighUse, on)
    INSTALL(clInitThreadClassTables);
    INSTALL(clGetNameSpacePackageNames);
    INSTALL(clGetNameSpacePackage);
    INSTALL(clAddNameSpacePackage);
    INSTALL(clFindClassFromClassLoader);
    INSTALL(clGetObjectClass);
    INSTALL(clSearchForNameCache);
    INSTALL(clScanClassRefWords);
    INSTALL(clIsSpecialSuperCall);
    INSTALL(clAddUTF8String);
#undef INSTALL
    return 0;
}
