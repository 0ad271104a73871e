// The life of a loader's shadow, from the loader's construction to its finalisation.
#include "loaders/loader_cache.h"
#include "loaders/name_space.h"
#include "support/host_memory.h"

namespace {

// Gives class loaders a native record, the shadow, which holds the lookup cache, the flags and the
// allocators for the loader's classes. clInitializeClassLoader derives the flags from the loader's
// class, links a new shadow into clData.shadows, lets classify choose kind and allocators, and
// then stores it in the loader, where clShadowOf finds it. A null loader means the boot loader,
// whose shadow must exist first because delegating loaders may be classified against it. Changes
// to the list are made under binclass; where the loader's lock is held too, it is taken first. A
// reset keeps the shadow, while finalisation unlinks and frees it.
constexpr char kExtensionLoaderClass[] = "sun/misc/Launcher$ExtClassLoader";

// What `addClass` answers for a class that is to live as long as the middleware.
constexpr uintptr_t kAddedAsMiddleware = 2;

// A large cache's tables follow the shadow in the same block.
LoaderShadow* clAllocLoaderShadow(ExecEnv* ee, Object* loader, bool large) {
    TRACE_CALL(clAllocLoaderShadow, loader);
    // Room for two tables of equal length, byName and then byString. The zeroed block makes all
    // buckets start out empty, and one sysFree releases shadow and tables together.
    size_t tableBytes = 2 * LoaderShadow::kLargeBucketCount * sizeof(LoaderCacheEntry*);
    auto* shadow = static_cast<LoaderShadow*>(sysCalloc(1, sizeof(LoaderShadow) + (large ? tableBytes : 0)));
    if (!shadow) return nullptr;
    if (large) {
        shadow->bucketCount = LoaderShadow::kLargeBucketCount;
        shadow->byName = reinterpret_cast<LoaderCacheEntry**>(shadow + 1);
        shadow->byString = shadow->byName + LoaderShadow::kLargeBucketCount;
    } else {
        shadow->bucketCount = LoaderShadow::kBucketCount;
        shadow->byName = shadow->nameBuckets;
        shadow->byString = shadow->stringBuckets;
    }
    shadow->loader = loader;
    shadow->nameSpaceLoader = loader;

    SystemLock lock(ee, systemMonitors.binclass);
    shadow->next = clData.shadows;
    if (shadow->next) shadow->next->previous = shadow;
    // Stored with release after `next` is set, because the list is also walked without this lock.
    // The flags are still zero here, so a walk that looks for kApplication passes over the new
    // shadow until classify has run.
    storeRelease(clData.shadows, shadow);
    return shadow;
}

void freeShadow(ExecEnv* ee, LoaderShadow* shadow) {
    {
        // A null `previous` marks the head of the list, so then clData.shadows itself is
        // redirected. The entries go before the block does, since a large cache keeps its tables
        // inside that block.
        SystemLock lock(ee, systemMonitors.binclass);
        (shadow->previous ? shadow->previous->next : clData.shadows) = shadow->next;
        if (shadow->next) shadow->next->previous = shadow->previous;
        clFreeLoaderCacheEntries(ee, shadow);
    }
    sysFree(shadow);
}

// ---- Classification ----

// Only a shared machine keeps some classes of a shareable loader to itself, through the alternative allocator.
void setAllocation(LoaderShadow* shadow, LoaderShadowKind kind, ClassAllocator allocator, ClassAllocator unshared) {
    shadow->kind = kind;
    shadow->allocator = allocator;
    shadow->alternativeAllocator = clIsSharedMachine() ? unshared : allocator;
}

void setSystemAllocation(LoaderShadow* shadow) {
    setAllocation(shadow, LoaderShadowKind::System, jvm.st.stAllocSystemClassObject, jvm.st.stAllocClassObject);
}

void classifyAsDelegate(LoaderShadow* shadow, const LoaderShadow* parent) {
    // This assignment replaces the flags found from the loader's own class. The parent's kTrusted
    // and kApplication carry over, so a delegate of an application loader is also visited by
    // clResetApplicationLoaders.
    shadow->flags = (parent->flags & ~(LoaderShadow::kShareable | LoaderShadow::kSystem)) | LoaderShadow::kDelegating;
    if (!clIsSharedMachine()) {
        setAllocation(shadow, parent->kind, jvm.st.stAllocClassObject, jvm.st.stAllocClassObject);
        return;
    }
    // Classes of a delegate are not shared, so it takes the parent's alternative allocator for
    // both cases. Under a System parent that is stAllocClassObject, the allocator that goes with
    // Middleware, hence the change of kind; an Application parent passes on its kind and
    // stAllocTransientClassObject.
    LoaderShadowKind kind = parent->kind == LoaderShadowKind::System ? LoaderShadowKind::Middleware : parent->kind;
    setAllocation(shadow, kind, parent->alternativeAllocator, parent->alternativeAllocator);
}

// The order of the tests is the precedence: system, middleware, delegating, application. A loader
// without a parent object gets the boot shadow as `parent`; a delegating loader whose parent has
// no shadow falls through to Application.
void classify(LoaderShadow* shadow) {
    const GCFacade& st = jvm.st;
    bool shareable = shadow->hasFlag(LoaderShadow::kShareable);
    const LoaderShadow* parent = clShadowOf(clParentOf(shadow->loader));

    if (shadow->hasFlag(LoaderShadow::kSystem)) {
        shadow->flags |= LoaderShadow::kShareable;
        setSystemAllocation(shadow);
    } else if (shadow->hasFlag(LoaderShadow::kMiddleware)) {
        setAllocation(shadow, LoaderShadowKind::Middleware,
                      shareable ? st.stAllocSystemClassObject : st.stAllocClassObject, st.stAllocClassObject);
    } else if (shadow->hasFlag(LoaderShadow::kDelegating) && parent) {
        classifyAsDelegate(shadow, parent);
    } else {
        shadow->flags |= LoaderShadow::kApplication;
        setAllocation(shadow, LoaderShadowKind::Application,
                      shareable ? st.stAllocShareableClassObject : st.stAllocTransientClassObject,
                      st.stAllocTransientClassObject);
    }
}

uint32_t flagsOfLoaderClass(ExecEnv* ee, ClassBlock* loaderClass) {
    const WellKnownClasses& known = jvm.cl.classes;
    uint32_t flags = 0;
    if (known.delegatingClassLoader && clIsSubclassOf(ee, loaderClass, known.delegatingClassLoader)) {
        flags |= LoaderShadow::kDelegating;
    }
    if (clImplementsInterface(ee, loaderClass, known.shareable)) flags |= LoaderShadow::kShareable;
    if (clImplementsInterface(ee, loaderClass, known.middleware)) flags |= LoaderShadow::kMiddleware;
    return flags;
}

bool isExtensionLoaderClass(ExecEnv* ee, ClassBlock* loaderClass) {
    // The name alone proves nothing, because another loader may define a class of the same name.
    // The class must also come from the boot loader.
    return !loaderOf(ee, loaderClass) && std::strcmp(loaderClass->name, kExtensionLoaderClass) == 0;
}

// Middleware outlives a reset, so the class of its loader must not be one that the reset discards.
bool isIllegalMiddleware(ExecEnv* ee, uint32_t flags, ClassBlock* loaderClass) {
    if ((flags & LoaderShadow::kMiddleware) == 0 || !jvm.xm.xmIsResettable(ee)) return false;
    LoaderShadow* definer = clShadowOf(loaderOf(ee, loaderClass));
    return definer && definer->hasFlag(LoaderShadow::kApplication);
}

// ---- Finalisation ----

// The locks under which a compiler library's code tables may change, which the library may have replaced.
class CodeTablesLock : NonCopyable {
public:
    // Takes the locks in the order hook, binclass, code tables; the destructor undoes these stages
    // in reverse. A library's lockCodeTables stands in for both locks in kLocks.
    explicit CodeTablesLock(ExecEnv* ee) : ee_(ee), hooks_(*jvm.st.linkBlock) {
        if (hooks_.beforeAllLocks) hooks_.beforeAllLocks(ee);
        lkEnterSystemMonitor(ee, systemMonitors.binclass);
        if (hooks_.lockCodeTables) {
            hooks_.lockCodeTables(ee);
        } else {
            for (GlobalLockId id : kLocks) jvm.lk.lkLocalLockObtain(ee, id, true);
        }
    }

    ~CodeTablesLock() {
        if (hooks_.unlockCodeTables) {
            hooks_.unlockCodeTables(ee_);
        } else {
            for (GlobalLockId id : kLocks) jvm.lk.lkLocalLockRelease(ee_, id);
        }
        lkExitSystemMonitor(ee_, systemMonitors.binclass);
        if (hooks_.afterAllLocks) hooks_.afterAllLocks(ee_);
    }

private:
    static constexpr GlobalLockId kLocks[] = {GlobalLockId::JitSpace, GlobalLockId::JitCodeTable};

    ExecEnv* ee_;
    // A copy, not a reference, so that the destructor tests the same hooks the constructor did,
    // even if the link block is changed in between.
    const StorageLinkBlock hooks_;
};

// Reading and clearing the word under one hold of the loader's lock lets a single caller obtain
// the shadow. A later caller gets null and has nothing to free.
LoaderShadow* detachShadow(ExecEnv* ee, Object* loader) {
    LoaderLock lock(ee, loader);
    LoaderShadow* shadow = clShadowOf(loader);
    JavaClassLoader::from(loader)->shadow.set(nullptr);
    return shadow;
}

bool resetLoader(ExecEnv* ee, LoaderShadow* shadow) {
    JavaClassLoader* loader = JavaClassLoader::from(shadow->loader);
    LoaderLock lock(ee, loader);
    // Cleared before the Java call, so a loader whose setSize throws is not picked up again by the
    // next pass.
    loader->resetState = 0;
    loader->wasReset = 1;
    jvm.xe.xeRunDynamicMethod(ee, loader->classes, "setSize", "(I)V", 0);
    if (ee->exceptionPending) return false;
    // A shareable loader keeps its cache entries across the reset.
    if (!shadow->hasFlag(LoaderShadow::kShareable)) {
        SystemLock binclassLock(ee, systemMonitors.binclass);
        clFreeLoaderCacheEntries(ee, shadow);
    }
    return true;
}

}  // namespace

LoaderShadow* clShadowOf(Object* loader) {
    return loader ? JavaClassLoader::from(loader)->shadow.get() : clData.bootShadow;
}

// For callers that cannot go on without a shadow. On failure an InternalError is pending and the
// result is null.
LoaderShadow* clRequireShadow(ExecEnv* ee, Object* loader) {
    if (LoaderShadow* shadow = clShadowOf(loader)) return shadow;
    return clRaise(ee, kInternalError, "class loader is not initialized or has been finalized");
}

// The boot loader has no object whose monitor could be entered, so a system monitor serves
// instead. clUnlockLoader makes the same choice and must be given the same loader.
void clLockLoader(ExecEnv* ee, Object* loader) {
    TRACE_CALL(clLockLoader, loader);
    if (loader) {
        jvm.lk.lkMonitorEnter(ee, loader);
    } else {
        lkEnterSystemMonitor(ee, systemMonitors.classloader);
    }
}

void clUnlockLoader(ExecEnv* ee, Object* loader) {
    TRACE_CALL(clUnlockLoader, loader);
    if (loader) {
        jvm.lk.lkMonitorExit(ee, loader);
    } else {
        lkExitSystemMonitor(ee, systemMonitors.classloader);
    }
}

bool clCreateBootLoaderShadow(ExecEnv* ee) {
    TRACE_CALL(clCreateBootLoaderShadow);
    LoaderShadow* shadow = clData.bootShadow = clAllocLoaderShadow(ee, nullptr, true);
    if (!shadow) return false;
    // Set directly, without classify, which would ask for the parent of a null loader.
    shadow->flags =
        LoaderShadow::kPrimordial | LoaderShadow::kShareable | LoaderShadow::kSystem | LoaderShadow::kTrusted;
    setSystemAllocation(shadow);
    return !clIsSharedMachine() || clAttachNameSpace(ee, shadow, nullptr);
}

void clInitializeClassLoader(ExecEnv* ee, Object* loader) {
    TRACE_CALL(clInitializeClassLoader, loader);
    ClassBlock* loaderClass = loader->methodTable->clazz;
    uint32_t flags = flagsOfLoaderClass(ee, loaderClass);
    // Tested before anything is allocated, so a refusal leaves nothing to undo.
    if (isIllegalMiddleware(ee, flags, loaderClass)) {
        clRaise(ee, "com/kyx/jvm/InvalidMiddlewareClassLoaderException", loaderClass->name);
        return;
    }

    // A loader of the class library's own may serve a whole class path; one that only delegates holds a class or two.
    bool large = !loaderOf(ee, loaderClass) && (flags & LoaderShadow::kDelegating) == 0;
    LoaderLock lock(ee, loader);
    LoaderShadow* shadow = clAllocLoaderShadow(ee, loader, large);
    if (!shadow) {
        clRaiseOutOfMemory(ee, "JVMCL033:OutOfMemoryError, creation of loader shadow failed");
        return;
    }
    shadow->flags = flags;
    // The first match claims the role; a later instance of the same class is classified like any
    // other loader. The added kSystem makes classify treat this one as a shareable system loader.
    if (!clData.extensionLoader && isExtensionLoaderClass(ee, loaderClass)) {
        clData.extensionLoader = loader;
        shadow->flags |= LoaderShadow::kExtension | LoaderShadow::kSystem;
    }
    classify(shadow);
    // Comes last, so that nobody reaches a half-classified shadow through the loader. Until then
    // clRequireShadow raises an error for it.
    JavaClassLoader::from(loader)->shadow.set(shadow);
}

void clFinalizeClassLoader(ExecEnv* ee, Object* loader) {
    TRACE_CALL(clFinalizeClassLoader, loader);
    if (!loader) return;
    {
        // The scope ends before detachShadow, so binclass is not held while the loader's lock is
        // taken, which would reverse the order used in clInitializeClassLoader. The classes are
        // unloaded while the loader still has its shadow.
        CodeTablesLock lock(ee);
        jvm.cl.clUnloadLoaderClasses(ee, loader);
    }
    LoaderShadow* shadow = detachShadow(ee, loader);
    clRemoveLoaderFromForNameCache(loader);
    if (shadow) freeShadow(ee, shadow);
}

ClassBlock* clRegisterClassWithLoader(ExecEnv* ee, LoaderShadow* shadow, ClassBlock* clazz) {
    // A null class passes straight through, which lets clCreateArrayClass hand over the result of
    // clEnsureLinked unchecked. Classes of the boot loader have no Java object to register with.
    if (!clazz || !loaderOf(ee, clazz)) return clazz;
    TRACE_CALL(clRegisterClassWithLoader, shadow, clazz->name);
    uintptr_t added =
        jvm.xe.xeRunJavaMethod(ee, shadow->loader, nullptr, nullptr, jvm.cl.methods.addClass, true, clazz);
    if (ee->exceptionPending) return nullptr;
    if (added == kAddedAsMiddleware) {
        clazz->heapKind = clazz->contextKind = LoaderShadowKind::Middleware;
        // The methods carry a kind of their own, which has to follow that of the class.
        for (MethodBlock& method : clazz->declaredMethods()) method.kind = LoaderShadowKind::Middleware;
    }
    addContextState(ee, clazz, ClassContext::kRegistered);
    return clazz;
}

bool clResetApplicationLoaders(ExecEnv* ee) {
    TRACE_CALL(clResetApplicationLoaders);
    for (LoaderShadow* shadow = clData.shadows; shadow; shadow = shadow->next) {
        // This test must precede the next one: the boot shadow is on the list too, and its loader
        // is null.
        if (!shadow->hasFlag(LoaderShadow::kApplication)) continue;
        // A failure ends the walk with the exception pending. Loaders already handled have
        // resetState 0, while those not yet reached keep their 1 and are taken by a repeated call.
        if (JavaClassLoader::from(shadow->loader)->resetState == 1 && !resetLoader(ee, shadow)) return false;
    }
    return true;
}
