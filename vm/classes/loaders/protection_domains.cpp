// The protection domains that a loader-cache entry remembers as having access to its class's package.
//
// The set is scanned without a lock. When it grows, the outgrown array is therefore kept for one more generation,
// in a word behind the slots of its successor.
#include "loaders/loader_cache.h"
#include "platform/host.h"

namespace {

constexpr int32_t kDomainGrowth = 4;

Object**& outgrownArrayOf(Object** domains, int32_t capacity) { return *reinterpret_cast<Object***>(domains + capacity); }

// The count is read first: every array that can be seen after it is at least that long.
std::span<Object*> domainsOf(const LoaderCacheEntry* entry) {
    auto count = static_cast<size_t>(loadAcquire(entry->domainCount));
    return {loadAcquire(entry->domains), count};
}

Object** findSlot(const LoaderCacheEntry* entry, const Object* domain) {
    for (Object*& slot : domainsOf(entry)) {
        if (loadRelaxed(slot) == domain) return &slot;
    }
    return nullptr;
}

bool clHasProtectionDomain(const LoaderCacheEntry* entry, const Object* domain) {
    return findSlot(entry, domain) != nullptr;
}

bool grow(LoaderCacheEntry* entry) {
    int32_t capacity = entry->domainCapacity + kDomainGrowth;
    auto* grown = static_cast<Object**>(sysCalloc(capacity + 1, sizeof(Object*)));
    if (!grown) return false;
    std::memcpy(grown, entry->domains, entry->domainCount * sizeof(Object*));
    if (entry->domains != entry->inlineDomains) {
        if (Object** oldest = outgrownArrayOf(entry->domains, entry->domainCapacity)) sysFree(oldest);
        outgrownArrayOf(grown, capacity) = entry->domains;
    }
    entry->domainCapacity = capacity;
    storeRelease(entry->domains, grown);
    return true;
}

}  // namespace

bool clAddProtectionDomain(ExecEnv* ee, LoaderCacheEntry* entry, Object* domain) {
    TRACE_CALL(clAddProtectionDomain, entry->name, domain);
    SystemLock lock(ee, systemMonitors.binclass);
    if (clHasProtectionDomain(entry, domain)) return true;
    if (Object** cleared = findSlot(entry, nullptr)) {
        storeRelease(*cleared, domain);
        return true;
    }
    if (entry->domainCount == entry->domainCapacity && !grow(entry)) return false;
    entry->domains[entry->domainCount] = domain;
    storeRelease(entry->domainCount, entry->domainCount + 1);
    return true;
}

bool clCheckPackageAccess(ExecEnv* ee, LoaderCacheEntry* entry, ClassBlock* clazz, Object* domain) {
    if (clHasProtectionDomain(entry, domain)) return true;
    TRACE_CALL(clCheckPackageAccess, clazz->name, domain);
    if (!clMayRunJava(ee)) return false;
    if (!clazz->packageName) return true;

    Object* package = clUTFClassName2JavaString(ee, clazz->packageName);
    if (!package) return false;
    jvm.xe.xeRunJavaMethod(ee, jvm.cl.classes.classLoader, nullptr, nullptr, jvm.cl.methods.checkPackageAccess, false,
                           package, domain);
    return !ee->exceptionPending && clAddProtectionDomain(ee, entry, domain);
}

void clFreeProtectionDomains(LoaderCacheEntry* entry) {
    if (entry->domains == entry->inlineDomains) return;
    if (Object** outgrown = outgrownArrayOf(entry->domains, entry->domainCapacity)) sysFree(outgrown);
    sysFree(entry->domains);
}

// Every protection domain that some entry of some loader remembers, for the collector to mark and update.
void clWalkLoaderCacheDomains(ExecEnv* ee, ReferenceVisitor visit, void* argument) {
    for (LoaderShadow* shadow = clData.shadows; shadow; shadow = shadow->next) {
        clForEachCacheEntry(shadow, [&](LoaderCacheEntry* entry) {
            for (Object*& slot : domainsOf(entry)) {
                if (slot) visit(ee, &slot, argument);
            }
            return true;
        });
    }
}

void clEnumerateLoaderCache(ExecEnv* ee, ReferenceVisitor visit, void* argument) {
    TRACE_CALL(clEnumerateLoaderCache);
    clWalkLoaderCacheDomains(ee, visit, argument);
}
