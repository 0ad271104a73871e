// Makes a class ready for use. The protocol by which threads agree on who runs <clinit> is the execution engine's.
#include "link/link.h"
#include "loaders/loader_cache.h"

namespace {

// Each machine that initialises a shared class comes to know it through the class's loader.
bool adoptSharedClass(ExecEnv* ee, ClassBlock* clazz) {
    if (!clEnsureMirror(ee, clazz)) return false;
    Object* loader = loaderOf(ee, clazz);
    if (!loader) return true;
    LoaderShadow* shadow = clRequireShadow(ee, loader);
    if (!shadow) return false;
    {
        SystemLock lock(ee, systemMonitors.binclass);
        if (LoaderCacheEntry* entry = clFindOrAddLoaderCacheEntry(ee, clazz->name, shadow, true, true)) {
            if (!entry->classBlock) storeRelease(entry->classBlock, clazz);
            return true;
        }
    }
    return clRaiseOutOfMemory(ee, "JVMCL051:OutOfMemoryError, unable to allocate a loader cache entry");
}

}  // namespace

void clInitClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clInitClass, clazz->name);
    if (clazz->isShared() && !adoptSharedClass(ee, clazz)) return;
    if (!clEnsurePrepared(ee, clazz)) {
        if (!clMayRunJava(ee)) ee->exceptionPending = 0;
        return;
    }
    if (!needsInitialization(ee, clazz)) return;
    if (clazz->isArray() || clazz->isPrimitive()) {
        addContextState(ee, clazz, ClassContext::kInitialized);
        return;
    }
    if (!clCheckStackRoom(ee)) return;
    AsyncRequestsDeferred deferred(ee);
    if (!ee->exceptionPending) jvm.xe.xeInitClass(ee, clazz);
}
