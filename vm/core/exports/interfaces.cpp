// Tables of the extension exports, for callers that would rather not link each one by name. The caller owns the
// request and declares its size; a size that differs from the table's is a caller built for another machine, and
// nothing it could do with a partly filled table would be safe, so the process ends.
#include <algorithm>
#include <array>
#include <span>

#include "core/export_support.h"
#include "storage/storage.h"
#include "threads/threads.h"

static_assert(sizeof(KyxInterfaceRequest) == 12);

namespace {

using Entry = void (*)();

template <typename... Functions>
auto tableOf(Functions... functions) {
    return std::array<Entry, sizeof...(Functions)>{reinterpret_cast<Entry>(functions)...};
}

const auto kClassLoading = tableOf(
    KyxJVM_FindClassFromClassLoader, KyxJVM_FindBootstrapSystemClass, KyxJVM_DefineClass, KyxJVM_ForName,
    KyxJVM_SearchForNameCache, KyxJVM_AddToForNameCache, KyxJVM_NewInstance2, KyxJVM_RegisterClassLoader,
    KyxJVM_RegisterNewClassLoader, KyxJVM_InitializeClassLoader, KyxJVM_FinalizeClassLoader, KyxJVM_LoadLibrary,
    KyxJVM_UnloadLibrary, KyxJVM_GetSystemHeapArray, KyxJVM_SetMirroredProtectionDomains, KyxJVM_AddNameSpacePackage,
    KyxJVM_GetNameSpacePackage, KyxJVM_GetNameSpacePackageNames, KyxJVM_CanUseReflectionCaches,
    KyxJVM_IsOldReflectionMode, KyxJVM_GetGlobalLock, KyxJVM_ReleaseGlobalLock);

const auto kStorage = tableOf(KyxJVM_ReferenceGetBarrier, KyxJVM_ResizeArray, KyxJVM_NewArray);

const auto kCollectionQueries = tableOf(
    st::stGcInterfaceCollect, KyxJVM_Gc_doNurseryGc, KyxJVM_Gc_getMarkStackSize, KyxJVM_Gc_getMatureAreaCurSize,
    KyxJVM_Gc_getMatureAreaFreeSpace, KyxJVM_Gc_getMatureAreaMaxSize, KyxJVM_Gc_getMaxNurseryObjectSize,
    KyxJVM_Gc_getNurseryFreeSpace, KyxJVM_Gc_getNurseryMaxSize, KyxJVM_Gc_isMatureAreaObject,
    KyxJVM_Gc_isNurseryObject, KyxJVM_Gc_isGenerationalGC, KyxJVM_Gc_getHeapMaxSize, KyxJVM_Gc_getHeapFreeSpace,
    KyxJVM_Gc_getHeapCurrentSize, KyxJVM_Gc_getLastCompactionState, KyxJVM_Gc_getNumMovedObjects,
    KyxJVM_Gc_getCompactionTrigger, KyxJVM_Gc_getGcHelpers, KyxJVM_Gc_getGcHelpersCeiling);

std::span<const Entry> tableFor(jint identifier) {
    switch (identifier) {
        case KYX_INTERFACE_CLASS_LOADING: return kClassLoading;
        case KYX_INTERFACE_STORAGE: return kStorage;
        case KYX_INTERFACE_COLLECTION: return kCollectionQueries;
        default: return {};
    }
}

}  // namespace

jint Kyx_GetInterface(KyxInterfaceRequest* request) {
    TRACE_FUNCTION(Kyx_GetInterface, request);
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (request->identifier == 0) xmPanic(ee, kPanicFatal, "Illegal probe of extension mechanism.");
    std::span<const Entry> table = tableFor(request->identifier);
    if (table.empty()) {
        request->filled = 0;
        return traced(KYX_INTERFACE_NOT_OFFERED);
    }
    const jint expected = KYX_INTERFACE_SIZE(table.size());
    if (request->size != expected) {
        xmPanic(ee, kPanicFatal, "Invalid extension interface size.  Expected %i, found %i.\n", expected,
                request->size);
    }
    std::ranges::copy(table, reinterpret_cast<Entry*>(request + 1));
    request->filled = 1;
    return traced(0);
}
