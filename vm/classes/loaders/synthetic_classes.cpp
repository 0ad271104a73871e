// Array classes and primitive classes have no class file; the machine makes their blocks itself.
#include "diagnostics/tool_events.h"
#include "loaders/loader_cache.h"
#include "names.h"
#include "storage.h"

namespace {

constexpr uint16_t kSyntheticMajorVersion = 46;
constexpr uint16_t kSyntheticAccess = kAccFinal | kAccAbstract;

// Both kinds of pool end with the names of the class and of its superclass.
constexpr uint16_t kArrayPoolCount = 6;
constexpr uint16_t kPrimitivePoolCount = 3;

bool claimSharedIndex(ExecEnv* ee, ClassBlock* clazz, const LoaderShadow* shadow, uint32_t& sharedIndex) {
    if (!shadow->hasFlag(LoaderShadow::kShareable) || !clHasSharedClassTable()) return true;
    sharedIndex = clAllocSharedClassIndex(ee, clazz);
    if (sharedIndex == 0) return false;
    clazz->addFlags(ClassBlock::kSharedStorage);
    return true;
}

bool createPool(ExecEnv* ee, ClassBlock* clazz, uint16_t count) {
    void* storage = clAllocForClass(ee, clazz, ConstantPool::allocationSize(count));
    if (!storage) return clRaiseOutOfMemory(ee, "JVMCL013:OutOfMemoryError, unable to allocate storage for pool buffer");
    clazz->constantPool = ConstantPool::create(storage, clazz, count);
    storeRelease(clazz->constantPoolCount, count);
    return true;
}

bool setNames(ExecEnv* ee, ClassBlock* clazz, const char* name) {
    constexpr char kNoName[] = "JVMCL014:OutOfMemoryError, cbName returned NULL";
    clazz->name = jvm.cl.clAddUTF8String(ee, name, std::strlen(name), clazz);
    if (!clazz->name) return clRaiseOutOfMemory(ee, kNoName);
    clazz->superName = jvm.cl.names.objectClass;
    clazz->constantPool->setResolved(clazz->constantPoolCount - 2, ConstantTag::Utf8, {.utf8 = clazz->name});
    clazz->constantPool->setResolved(clazz->constantPoolCount - 1, ConstantTag::Utf8, {.utf8 = clazz->superName});
    if (!clSetPackageName(ee, clazz)) return clRaiseOutOfMemory(ee, kNoName);
    return true;
}

ClassBlock* clNewSyntheticClassBlock(ExecEnv* ee, const char* name, LoaderShadow* shadow, uint16_t poolCount) {
    TRACE_CALL(clNewSyntheticClassBlock, name, shadow);
    ClassBlock* clazz = ClassBlock::from(shadow->allocator(ee, ClassBlock::kBodySize, clData.classMethodTable));
    if (!clazz) return clRaiseOutOfMemory(ee, "JVMCL012:OutOfMemoryError, allocation failed");
    clazz->clearBody();
    clazz->majorVersion = kSyntheticMajorVersion;
    clazz->heapKind = clazz->contextKind = shadow->kind;
    clazz->nameSpace = shadow->nameSpace;
    storeClassReference(ee, clazz, clazz->context.loader, shadow->loader);
    storeClassReference(ee, clazz, clazz->nameSpaceLoader, shadow->nameSpaceLoader);
    storeClassReference(ee, clazz, clazz->context.self, clazz);
    // Not left to the loader, which may have an Object of its own: an array has the methods of the real one only.
    storeClassReference(ee, clazz, clazz->superclass, jvm.cl.classes.object);

    uint32_t sharedIndex = 0;
    if (!claimSharedIndex(ee, clazz, shadow, sharedIndex) || !createPool(ee, clazz, poolCount)
        || !setNames(ee, clazz, name)) {
        jvm.st.stRemoveLoadedClass(ee, clazz);
        return nullptr;
    }
    clazz->sharedIndex = sharedIndex;
    return clazz;
}

// Another machine of the set finds a shared block as soon as it is in the name space, so the block must be whole by
// then. The result is the block that other machine put there first, if it was first.
ClassBlock* publish(ExecEnv* ee, ClassBlock* clazz, const LoaderShadow* shadow) {
    if (clazz->sharedIndex == 0) return clazz;
    clazz = clAddClassToNameSpace(ee, shadow->nameSpace, clazz);
    return clazz && clCreateClassMirror(ee, clazz, true) ? clazz : nullptr;
}

void describeArray(ClassBlock* array, ArrayType innermostType, uint32_t depth, ClassBlock* component) {
    ConstantPool* pool = array->constantPool;
    pool->setResolved(ClassBlock::kArrayDepthEntry, ConstantTag::Integer, {depth});
    pool->setResolved(ClassBlock::kArrayTypeCodeEntry, ConstantTag::Integer, {static_cast<uint32_t>(innermostType)});
    pool->setResolved(ClassBlock::kArrayComponentEntry, component ? ConstantTag::Class : ConstantTag::Integer,
                      {.clazz = component});
    array->access = kSyntheticAccess | (component ? component->access & kAccPublic : kAccPublic);
}

// The mirror of a shared class has put it on the list already.
bool addToLoadedClasses(ExecEnv* ee, ClassBlock* clazz) {
    return clazz->hasFlag(ClassBlock::kSharedStorage) || clAddToStorageList(ee, clazz);
}

}  // namespace

ClassBlock* clCreateArrayClass(ExecEnv* ee, const char* name, ArrayType innermostType, uint32_t depth,
                               ClassBlock* component, LoaderShadow* shadow) {
    TRACE_CALL(clCreateArrayClass, name, shadow);
    ClassBlock* array = clNewSyntheticClassBlock(ee, name, shadow, kArrayPoolCount);
    if (!array) return nullptr;
    describeArray(array, innermostType, depth, component);
    if (!shadow->loader) array->addFlags(ClassBlock::kSystemClass);
    array = publish(ee, array, shadow);
    if (!array) return nullptr;
    if (!addToLoadedClasses(ee, array) || !clAddLoadedClass(ee, shadow, array, nullptr, nullptr)) {
        jvm.st.stRemoveLoadedClass(ee, array);
        return nullptr;
    }
    if (!clRegisterClassWithLoader(ee, shadow, clEnsureLinked(ee, array))) return nullptr;

    // This word is no root. It is safe only now that the component's loader holds on to the array class too.
    if (component) storeClassReference(ee, component, component->arrayClass, array);
    return array;
}

ClassBlock* clNewPrimitiveClassBlock(ExecEnv* ee, const PrimitiveType& type) {
    TRACE_CALL(clNewPrimitiveClassBlock, type.name);
    ClassBlock* clazz = clNewSyntheticClassBlock(ee, type.name, clData.bootShadow, kPrimitivePoolCount);
    if (!clazz) return nullptr;
    clazz->primitiveInfo = {type.typeCode, type.signature, type.valueSize, type.elementSize};
    clazz->access = kSyntheticAccess | kAccPublic;
    clazz->addFlags(ClassBlock::kPrimitive | ClassBlock::kSystemClass);
    clazz = publish(ee, clazz, clData.bootShadow);
    if (!clazz) return nullptr;
    if (jvmmiWants(JvmmiEventKind::ClassLoad)) jvmmiPostClassLoad(ee, clazz);
    if (jvmpiWants(JvmpiEvent::ClassLoad)) jvmpiPostClassLoad(clazz);
    return clazz;
}
