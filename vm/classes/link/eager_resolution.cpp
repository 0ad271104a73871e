// With the property kyx.cl.eagerresolution, the classes that a pool names are loaded as soon as its class is, and
// theirs in turn. A class that cannot be had is no error yet: its entry is left for the first real use.
#include "link/link.h"

namespace {

bool isDoneOrUnderWay(ExecEnv* ee, ClassBlock* clazz) {
    return hasContextState(ee, clazz, ClassContext::kPoolProcessed) || eeSecondClassStackContains(ee, clazz);
}

void markDone(ExecEnv* ee, ClassBlock* clazz) {
    clazz->addState(ClassBlock::kPoolResolved);
    addContextState(ee, clazz, ClassContext::kPoolProcessed);
}

void clEagerResolveClassEntry(ExecEnv* ee, ClassBlock* clazz, uint16_t index) {
    ConstantPool* pool = clazz->constantPool;
    ConstantPoolEntry entry = pool->load(index);
    if (entry.isUnresolved()) {
        entry.clazz = clFindClassFromClass(ee, pool->utf8(entry.utf8Index()), false, clazz);
        if (!entry.clazz || !clCheckClassAccess(ee, clazz, entry.clazz, true)) {
            clClearLoadingFailure(ee);
            return;
        }
        pool->resolve(index, entry);
        clNoteStoreInto(ee, clazz);
    }
    clResolveConstantPool(ee, entry.clazz);
}

}  // namespace

void clResolveConstantPool(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clResolveConstantPool, clazz->name);
    if (!clEnsureMirror(ee, clazz) || isDoneOrUnderWay(ee, clazz) || !clHasStackRoom(ee)) return;

    // A class that the caller is linking may well be named by this pool, which is no circularity.
    ClassStackEntry hideSeenClasses(ee, ee->seenClasses, nullptr);
    ClassStackEntry resolving(ee, ee->secondClassStack, clazz);
    for (uint16_t index = 1; index < clazz->constantPoolCount; index++) {
        if (clazz->constantPool->tag(index) == ConstantTag::Class) clEagerResolveClassEntry(ee, clazz, index);
        if (ee->exceptionPending) return;
    }
    markDone(ee, clazz);
}

bool clMirrorConstantPoolClasses(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clMirrorConstantPoolClasses, clazz->name);
    if (isDoneOrUnderWay(ee, clazz)) return true;

    ClassStackEntry resolving(ee, ee->secondClassStack, clazz);
    ConstantPool* pool = clazz->constantPool;
    bool allMirrored = true;
    for (uint16_t index = 1; index < clazz->constantPoolCount; index++) {
        if (pool->tag(index) != ConstantTag::Class) continue;
        if (pool->isResolved(index)) {
            allMirrored &= clEnsureMirror(ee, pool->entry(index).clazz);
        } else if (clData.eagerResolution && !clazz->hasState(ClassBlock::kPoolResolved)) {
            clEagerResolveClassEntry(ee, clazz, index);
        }
    }
    markDone(ee, clazz);
    return allMirrored;
}
