// Which of this machine's loaders stands for each name space, and the packages that a name space's loaders share.
#include "loaders/name_space.h"
#include "storage.h"
#include "support/host_memory.h"

struct NameSpacePackage {
    NameSpacePackage* next;
    Object* name;   // compared by identity
    Object* value;  // an array in the system heap
};

namespace {

constexpr uint32_t kTableHeadroom = 5;

bool makeRoomFor(uint32_t id) {
    NameSpaceLoaderTable* old = clData.nameSpaceLoaders;
    if (old && id < old->capacity) return true;
    uint32_t capacity = id + kTableHeadroom;
    auto* table = static_cast<NameSpaceLoaderTable*>(sysCalloc(1, sizeof(*old) + capacity * sizeof(LoaderShadow*)));
    if (!table) return false;
    table->capacity = capacity;
    clData.nameSpaceLoaders = table;
    if (old) {
        std::memcpy(table->shadows, old->shadows, old->capacity * sizeof(LoaderShadow*));
        sysFree(old);
    }
    return true;
}

NameSpace* nameSpaceOf(Object* loader) {
    LoaderShadow* shadow = clShadowOf(loader);
    return shadow ? shadow->nameSpace : nullptr;
}

NameSpacePackage* findPackage(NameSpacePackage* package, const Object* name) {
    while (package && package->name != name) package = package->next;
    return package;
}

bool clNameSpaceAddPackage(ExecEnv* ee, NameSpace* nameSpace, Object* name, Object* value) {
    if (findPackage(loadAcquire(nameSpace->packages), name)) return true;
    Object* copy = jvm.st.stClonePrimitiveArrayToSystemHeap(ee, value);
    if (!copy) return false;
    auto* package = static_cast<NameSpacePackage*>(clAlloc(ee, PoolKind::Permanent, sizeof(NameSpacePackage), true));
    if (!package) return false;
    *package = {.name = name, .value = copy};
    auto find = [&](NameSpacePackage* first) { return findPackage(first, name); };
    if (clPushUnique(nameSpace->packages, package, &NameSpacePackage::next, find) == package) {
        __atomic_fetch_add(&nameSpace->packageCount, 1, __ATOMIC_SEQ_CST);
    }
    return true;
}

template <bool Traced>
int addNameSpacePackage(ExecEnv* ee, Object* loader, Object* name, Object* value) {
    TRACE_CALL_IF(Traced, clAddNameSpacePackage, loader, name, value);
    NameSpace* nameSpace = nameSpaceOf(loader);
    if (!nameSpace || clNameSpaceAddPackage(ee, nameSpace, name, value)) return 1;
    return clRaiseOutOfMemory(ee, "JVMCL024:OutOfMemoryError, add package to shared NameSpace failed");
}

template <bool Traced>
Object* getNameSpacePackage(Object* loader, Object* name) {
    TRACE_CALL_IF(Traced, clGetNameSpacePackage, loader, name);
    NameSpace* nameSpace = nameSpaceOf(loader);
    NameSpacePackage* package = nameSpace ? findPackage(loadAcquire(nameSpace->packages), name) : nullptr;
    return package ? package->value : nullptr;
}

// The list only grows at its head, so what lies behind one reading of the head can be walked twice.
template <bool Traced>
Object* getNameSpacePackageNames(ExecEnv* ee, Object* loader) {
    TRACE_CALL_IF(Traced, clGetNameSpacePackageNames, loader);
    NameSpace* nameSpace = nameSpaceOf(loader);
    NameSpacePackage* first = nameSpace ? loadAcquire(nameSpace->packages) : nullptr;
    if (!first) return nullptr;

    int32_t count = 0;
    for (NameSpacePackage* package = first; package; package = package->next) count++;
    Object* names = clAllocObjectArray(ee, jvm.cl.classes.string, count);
    if (!names) return nullptr;
    Object** slot = names->references();
    for (NameSpacePackage* package = first; package; package = package->next) {
        storeReference(ee, names, slot++, package->name);
    }
    return names;
}

}  // namespace

bool clSetNameSpaceLoader(ExecEnv* ee, NameSpace* nameSpace, Object* loader) {
    TRACE_CALL(clSetNameSpaceLoader, nameSpace, loader);
    SystemLock lock(ee, systemMonitors.binclass);
    if (!makeRoomFor(nameSpace->id)) return false;
    clResetNameSpaceLoader(ee, nameSpace, loader);
    return true;
}

void clResetNameSpaceLoader(ExecEnv* ee, NameSpace* nameSpace, Object* loader) {
    SystemLock lock(ee, systemMonitors.binclass);
    clData.nameSpaceLoaders->shadows[nameSpace->id] = clShadowOf(loader);
}

Object* clGetClassLoaderObject(ExecEnv* ee, ClassBlock* clazz) {
    SystemLock lock(ee, systemMonitors.binclass);
    return clData.nameSpaceLoaders->shadows[clazz->nameSpace->id]->loader;
}

int clAddNameSpacePackage(ExecEnv* ee, Object* loader, Object* name, Object* value) {
    return addNameSpacePackage<false>(ee, loader, name, value);
}

int clAddNameSpacePackageHighUse(ExecEnv* ee, Object* loader, Object* name, Object* value) {
    return addNameSpacePackage<true>(ee, loader, name, value);
}

Object* clGetNameSpacePackage(ExecEnv*, Object* loader, Object* name) { return getNameSpacePackage<false>(loader, name); }

Object* clGetNameSpacePackageHighUse(ExecEnv*, Object* loader, Object* name) {
    return getNameSpacePackage<true>(loader, name);
}

Object* clGetNameSpacePackageNames(ExecEnv* ee, Object* loader) { return getNameSpacePackageNames<false>(ee, loader); }

Object* clGetNameSpacePackageNamesHighUse(ExecEnv* ee, Object* loader) {
    return getNameSpacePackageNames<true>(ee, loader);
}
