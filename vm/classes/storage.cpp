/*
 * Gives class loading its memory, from storage's pools or from the host, and hands loaded classes
 * to storage. The kSharedStorage flag of a class picks the source on allocation and again on
 * release, so it must not change in between. The plain allocators return null quietly, while the
 * array and class-list functions signal OutOfMemoryError themselves.
 */
#include "storage.h"

#include <cstring>

#include "instance.h"
#include "platform/host.h"
#include "storage/object.h"
#include "trace/class_parser.h"

void* clAlloc(ExecEnv* ee, PoolKind kind, size_t size, bool zero) {
    void* block = jvm.st.stSubpoolAlloc(ee, size, clData.pool(kind));
    if (block && zero) std::memset(block, 0, size);
    return block;
}

void clFree(ExecEnv* ee, PoolKind kind, void* block) {
    if (block) jvm.st.stSubpoolFree(ee, block, clData.pool(kind));
}

void* clAllocForClass(ExecEnv* ee, const ClassBlock* clazz, uint64_t size) {
    // A larger size fails like exhausted memory, before the cast could cut it short where size_t
    // has 32 bits.
    if (size > PTRDIFF_MAX) return nullptr;
    auto bytes = static_cast<size_t>(size);
    return clazz->hasFlag(ClassBlock::kSharedStorage) ? clAlloc(ee, PoolKind::SharedTemporary, bytes, true)
                                                      : sysCalloc(1, bytes);
}

void clFreeForClass(ExecEnv* ee, const ClassBlock* clazz, void* block) {
    if (clazz->hasFlag(ClassBlock::kSharedStorage)) {
        clFree(ee, PoolKind::SharedTemporary, block);
    } else if (block) {
        sysFree(block);
    }
}

Object* clAllocObjectArray(ExecEnv* ee, ClassBlock* elementClass, int32_t length) {
    TRACE_CALL(clAllocObjectArray, elementClass, length);
    Object* array = jvm.st.stAllocArray(ee, ArrayType::Reference, length);
    if (!array) {
        xeSignalOutOfMemory(ee, "JVMCL027:OutOfMemoryError, allocating an array of objects");
        return nullptr;
    }
    storeReference(ee, array, reinterpret_cast<Object**>(&array->elementClass()), elementClass->asObject());
    return array;
}

bool clAddToStorageList(ExecEnv* ee, ClassBlock* clazz) {
    {
        // The inner scope ends the lock before the error is signalled, so xeSignalOutOfMemory runs
        // without binclass held.
        SystemLock lock(ee, systemMonitors.binclass);
        if (jvm.st.stAddToLoadedClasses(ee, clazz)) return true;
    }
    xeSignalOutOfMemory(ee, "JVMCL008:OutOfMemoryError, stAddToLoadedClasses failed");
    return false;
}
