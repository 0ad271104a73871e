/*
 * Keeps, for each loader, the classes that names mean to it. The same entries hang in two sets of
 * chains, one by the address of the interned name and one by the hash of the Java string. Chains
 * are read without a lock and grow by compare-and-swap, while the entry pool and the binding of a
 * class to its entry are guarded by system monitors. Recording finds or makes the entry, runs the
 * checks, links the string chain and stores the class last. Removing a class only empties its
 * entry, which stays chained until the loader's whole cache is freed.
 */
#include "loaders/loader_cache.h"

#include "loaders/name_space.h"
#include "names.h"
#include "platform/host.h"

// Entries are allocated by the block, and blocks are never given back.
struct LoaderCacheBlock {
    LoaderCacheBlock* next;
    LoaderCacheEntry entries[256];
};

namespace {

constexpr char kCacheFullMessage[] = "JVMCL030:OutOfMemoryError, add into loader cache failed";

// ---- The pool ----

bool growPool() {
    // The caller must hold the freeLoaderCacheEntry monitor, since both the block list and the
    // free list are changed here.
    auto* block = static_cast<LoaderCacheBlock*>(sysMalloc(sizeof(LoaderCacheBlock)));
    if (!block) return false;
    block->next = clData.cacheBlocks;
    clData.cacheBlocks = block;
    // Runs backwards so that entry 255 is pushed first and entry 0 last, which leaves entry 0 at
    // the head and hands entries out in address order.
    for (size_t i = std::size(block->entries); i-- > 0;) {
        block->entries[i].nameNext = clData.freeCacheEntries;
        clData.freeCacheEntries = &block->entries[i];
    }
    return true;
}

// Free entries are linked through nameNext, the same field that chains them when in use. Null
// means that the host has no memory; nothing is raised, so the caller has to.
LoaderCacheEntry* clAllocLoaderCacheEntry(ExecEnv* ee) {
    SystemLock lock(ee, systemMonitors.freeLoaderCacheEntry);
    if (!clData.freeCacheEntries && !growPool()) return nullptr;
    LoaderCacheEntry* entry = clData.freeCacheEntries;
    // The link is read before the entry is zeroed, which wipes it.
    clData.freeCacheEntries = entry->nameNext;
    *entry = {};
    return entry;
}

// The entry must not be reachable from a name chain any more: its nameNext is overwritten, and a
// reader standing on it would wander into the free list.
void freeEntry(ExecEnv* ee, LoaderCacheEntry* entry) {
    SystemLock lock(ee, systemMonitors.freeLoaderCacheEntry);
    entry->nameNext = clData.freeCacheEntries;
    clData.freeCacheEntries = entry;
}

// ---- The chains ----

LoaderCacheEntry*& nameBucket(const LoaderShadow* shadow, const char* name) {
    // The address is the hash, so equal texts meet in one bucket only if both are the interned
    // copy.
    return shadow->byName[addressOf(name) % shadow->bucketCount];
}

LoaderCacheEntry* findInChain(LoaderCacheEntry* entry, const char* name) {
    while (entry && entry->name != name) entry = entry->nameNext;
    return entry;
}

// May return an entry other than the one allocated here, if another thread chained the same name
// first. Such an entry can already hold a class.
LoaderCacheEntry* clNewLoaderCacheEntry(ExecEnv* ee, const char* name, LoaderShadow* shadow, NameSpaceEntry* shared) {
    LoaderCacheEntry* entry = clAllocLoaderCacheEntry(ee);
    if (!entry) return nullptr;
    entry->name = name;
    // Points into the entry itself, so an entry must not be copied to another place.
    entry->domains = entry->inlineDomains;
    entry->domainCapacity = LoaderCacheEntry::kInlineDomainCount;
    entry->nameSpaceEntry = shared;
    // What the name space already knows is taken over before the entry is chained, while no other
    // thread can see it.
    if (shared && (shared->classBlock || shared->constraintLink)) {
        clResolveNameSpaceEntry(ee, shared);
        entry->classBlock = shared->classBlock;
    }
    // The chain is searched again as part of the push, so two threads that add one name at the
    // same time end up with one entry.
    LoaderCacheEntry* listed = clPushUnique(nameBucket(shadow, name), entry, &LoaderCacheEntry::nameNext,
                                            [&](LoaderCacheEntry* first) { return findInChain(first, name); });
    // The losing entry was never chained, so it can go straight back to the pool.
    if (listed != entry) freeEntry(ee, entry);
    return listed;
}

uint32_t hashOf(const Object* string) {
    StringChars chars(string);
    return clHashString(chars.data(), chars.size());
}

// The class of a chained entry has mostly cached its hash, which rules out a bucket's other names without reading them.
LoaderCacheEntry* clLookupLoaderCacheByString(ExecEnv* ee, Object* nameString, LoaderShadow* shadow) {
    uint32_t hash = hashOf(nameString);
    size_t length = StringChars(nameString).size();
    for (LoaderCacheEntry* entry = loadAcquire(shadow->byString[hash % shadow->bucketCount]); entry;
         entry = entry->stringNext) {
        // Entries in this chain have a length above zero, so an empty string matches none of them.
        ClassBlock* clazz = entry->nameLength == length ? entry->liveClass() : nullptr;
        // Zero means that the hash is not cached. The text decides then.
        uint32_t cachedHash = clazz ? loadRelaxed(clazz->nameHash) : 0;
        if (clazz && (cachedHash == hash || cachedHash == 0) && clHasNameString(clazz, nameString)) return entry;
    }
    if (!shadow->nameSpace) return nullptr;

    // The name space has its own number of buckets, so the same hash is reduced again.
    size_t sharedBucket = hash % NameSpace::kBucketCount;
    NameSpaceEntry* shared = clFindNameSpaceEntryByString(shadow->nameSpace, sharedBucket, nameString);
    // The shared entry supplies the interned name, which saves converting the string.
    LoaderCacheEntry* entry = shared ? clNewLoaderCacheEntry(ee, shared->name, shadow, shared) : nullptr;
    if (!entry) return nullptr;
    storeRelease(entry->classBlock, shared->classBlock);
    // Once linked, the entry is found by the loop above the next time.
    return clLinkEntryByString(ee, shadow, entry, shared->classBlock) ? entry : nullptr;
}

// ---- Recording ----

// An entry can outlast the class that brought its name, so from now on that class must not take the text with it.
void keepNameOf(ExecEnv* ee, ClassBlock* clazz) { clIntern(ee, clazz->name); }

// The addresses are printed beside the names because names are compared by address: two that look
// alike may still differ.
Raised raiseRedefinition(ExecEnv* ee, const char* code, ClassBlock* old, ClassBlock* clazz) {
    return clRaiseFormatted(ee, kLinkageError,
                            "%s:redefine of class %s (&name=%p). old_cb=%p, new_cb=%p, (&old_name=%p) old_name=%s",
                            code, clazz->name, clazz->name, old, clazz, old->name, old->name);
}

// The first class to arrive owns the shared entry. A failed swap leaves the present owner in
// `holder`, and if that is the class itself, the claim succeeds again.
bool claimNameSpaceEntry(ExecEnv* ee, NameSpaceEntry* shared, ClassBlock* clazz) {
    ClassBlock* holder = nullptr;
    if (!clCompareAndSwap(shared->classBlock, holder, clazz) && holder != clazz) {
        return raiseRedefinition(ee, "JVMCL049", holder, clazz);
    }
    return true;
}

// The class is stored last and in one step with its checks, so no thread ever finds a class that was refused.
bool bindEntry(ExecEnv* ee, LoaderCacheEntry* entry, ClassBlock* clazz) {
    ClassBlock* old = nullptr;
    const char* violation = nullptr;
    {
        SystemLock lock(ee, systemMonitors.binclass);
        // The test in recordInEntry was made without the lock, so another thread may have bound a
        // class since.
        old = entry->liveClass();
        if (!old) violation = clCheckDefinitionConstraints(entry, clazz);
        if (!old && !violation) storeRelease(entry->classBlock, clazz);
    }
    // Exceptions are raised after the lock is released. If the entry already holds this very
    // class, nothing is stored and the result is true.
    if (old && old != clazz) return raiseRedefinition(ee, "JVMCL048", old, clazz);
    if (violation) return clThrowConstraintViolation(ee, clazz, violation);
    return true;
}

// The steps that can fail for want of memory come before bindEntry, so a failure there leaves the
// entry without the new class.
bool clAddToLoaderCache(ExecEnv* ee, LoaderShadow* shadow, LoaderCacheEntry* entry, ClassBlock* clazz, Object* domain) {
    TRACE_CALL(clAddToLoaderCache, shadow, clazz->name, domain);
    if (entry->nameSpaceEntry && !clData.bootstrapping) {
        SystemLock lock(ee, systemMonitors.binclass);
        if (!clMatchSharedClass(ee, entry->nameSpaceEntry, clazz)) return false;
    }
    if (domain && !clAddProtectionDomain(ee, entry, domain)) return clRaiseOutOfMemory(ee, kCacheFullMessage);
    // During bootstrapping the string chain is left out, and clFinishBootLoaderCache makes up for
    // it later.
    if (!clData.bootstrapping && !clLinkEntryByString(ee, shadow, entry, clazz)) return false;
    return bindEntry(ee, entry, clazz);
}

bool recordInEntry(ExecEnv* ee, LoaderShadow* shadow, LoaderCacheEntry* entry, ClassBlock* clazz, Object* domain) {
    ClassBlock* old = entry->liveClass();
    // Refuses a plain redefinition early, before the shared entry is claimed or a domain is added.
    if (old && old != clazz) return raiseRedefinition(ee, "JVMCL048", old, clazz);
    if (!old && entry->nameSpaceEntry && !claimNameSpaceEntry(ee, entry->nameSpaceEntry, clazz)) return false;

    // The class's own domain needs no check. Any other one must pass it before it is added to the
    // entry.
    bool foreignDomain = domain && domain != contextOf(ee, clazz).protectionDomain;
    if (foreignDomain && !clCheckPackageAccess(ee, entry, clazz, domain)) return false;
    return clAddToLoaderCache(ee, shadow, entry, clazz, domain);
}

// The loader of a class that is being unloaded may have been swept already, so its fields must not be read.
LoaderShadow* definingShadow(ExecEnv* ee, ClassBlock* clazz) {
    Object* loader = loaderOf(ee, clazz);
    if (!clazz->hasFlag(ClassBlock::kBeingUnloaded)) return clShadowOf(loader);
    // Compares loader addresses only and reads nothing inside the loader. Null if no shadow in the
    // list belongs to it.
    LoaderShadow* shadow = clData.shadows;
    while (shadow && shadow->loader != loader) shadow = shadow->next;
    return shadow;
}

// ---- Promotion ----

bool promoteClasses(ExecEnv* ee, LoaderShadow* from, LoaderShadow* into) {
    // Answering true goes on to the next class; answering false ends the walk and makes the whole
    // promotion fail.
    return clForEachCachedClass(from, [&](ClassBlock* clazz) {
        // Classes that `from` merely passes on are skipped, as they are promoted from the loader
        // that defined them.
        if (!from->hasDefined(clazz)) return true;
        LoaderCacheEntry* entry = clFindOrAddLoaderCacheEntry(ee, clazz->name, into, true, true);
        if (!entry) return false;
        // A class that is already there stays. The order of the calls thus decides which of two
        // classes with one name is kept.
        return entry->classBlock || clAddToLoaderCache(ee, into, entry, clazz, contextOf(ee, clazz).protectionDomain);
    });
}

bool promoteAncestors(ExecEnv* ee, Object* loader) {
    LoaderShadow* into = clShadowOf(loader);
    // The boot classes go first, so they win over an ancestor's class of the same name, just as a
    // nearer ancestor wins over a farther one.
    if (!promoteClasses(ee, clData.bootShadow, into)) return false;
    // Ends at a null parent, the boot loader, which has been dealt with above.
    for (Object* ancestor = clParentOf(loader); ancestor; ancestor = clParentOf(ancestor)) {
        LoaderShadow* from = clShadowOf(ancestor);
        if (from && !promoteClasses(ee, from, into)) return false;
    }
    return true;
}

}  // namespace

bool clHasNameString(const ClassBlock* clazz, const Object* nameString) {
    if (clazz->javaName == nameString) return true;
    StringChars own(clazz->javaName);
    StringChars wanted(nameString);
    // The sizes are compared first, so memcmp cannot run past the shorter text.
    return own.size() == wanted.size() && std::memcmp(own.data(), wanted.data(), own.size_bytes()) == 0;
}

// Needs the interned name. An entry that is found may be without a class.
LoaderCacheEntry* clFindLoaderCacheEntry(const char* name, const LoaderShadow* shadow) {
    return findInChain(loadAcquire(nameBucket(shadow, name)), name);
}

LoaderCacheEntry* clFindOrAddLoaderCacheEntry(ExecEnv* ee, const char* name, LoaderShadow* shadow, bool create,
                                              bool useNameSpace) {
    if (LoaderCacheEntry* entry = clFindLoaderCacheEntry(name, shadow)) return entry;

    NameSpaceEntry* shared = nullptr;
    if (useNameSpace && shadow->nameSpace) {
        // Even with `create` false, a name that the name space already has gets a local entry
        // here, so a mere look-up can add to the cache.
        shared = clFindOrAddNameSpaceEntry(ee, name, shadow->nameSpace, create);
        if (!shared) return nullptr;
    } else if (!create) {
        return nullptr;
    }
    __atomic_fetch_add(&shadow->cachedClasses, 1, __ATOMIC_RELAXED);
    return clNewLoaderCacheEntry(ee, name, shadow, shared);
}

bool clLinkEntryByString(ExecEnv* ee, LoaderShadow* shadow, LoaderCacheEntry* entry, ClassBlock* clazz) {
    Object* nameString = clGetClassNameString(ee, clazz);
    if (!nameString) return false;

    // Whoever sets the length does the chaining. An empty name could not tell, and is left to look-ups by name.
    auto length = static_cast<uint32_t>(StringChars(nameString).size());
    uint32_t unchained = 0;
    // For java.lang.String the length goes from 0 to 16. A second thread fails the swap, finds the
    // work taken and returns true without touching the chain; doing it twice would link the entry
    // to itself.
    if (length == 0 || !clCompareAndSwap(entry->nameLength, unchained, length)) return true;

    if (clazz->nameHash == 0) clazz->nameHash = hashOf(nameString);
    LoaderCacheEntry*& head = shadow->byString[clazz->nameHash % shadow->bucketCount];
    // A failed swap writes the current head into stringNext, so the empty loop retries with the
    // right successor.
    entry->stringNext = loadAcquire(head);
    while (!clCompareAndSwap(head, entry->stringNext, entry)) continue;
    return true;
}

ClassBlock* clLookupLoaderCache(ExecEnv* ee, const char* name, Object* nameString, LoaderShadow* shadow,
                                ClassBlock* requester) {
    TRACE_CALL(clLookupLoaderCache, name, nameString, shadow, requester);
    // A name is looked up in the name space as well, but with `create` false an unknown one adds
    // nothing.
    LoaderCacheEntry* entry = name ? clFindOrAddLoaderCacheEntry(ee, name, shadow, false, true)
                                   : clLookupLoaderCacheByString(ee, nameString, shadow);
    ClassBlock* clazz = entry ? entry->liveClass() : nullptr;
    if (!clazz || !requester) return clazz;

    Object* domain = contextOf(ee, requester).protectionDomain;
    // A refusal gives null like a missing class, but with an exception pending.
    return !domain || clCheckPackageAccess(ee, entry, clazz, domain) ? clazz : nullptr;
}

ClassBlock* clRecordDefinedClass(ExecEnv* ee, ClassBlock* clazz, LoaderShadow* shadow, Object* domain) {
    TRACE_CALL(clRecordDefinedClass, clazz->name, shadow, domain);
    // Only a shared class involves the name space. Other classes get an entry of this loader
    // alone.
    LoaderCacheEntry* entry = clFindOrAddLoaderCacheEntry(ee, clazz->name, shadow, true, clazz->isShared());
    if (!entry) return clRaiseOutOfMemory(ee, kCacheFullMessage);
    if (recordInEntry(ee, shadow, entry, clazz, domain)) return clazz;
    keepNameOf(ee, clazz);
    return nullptr;
}

// Serves unloading and the withdrawal of a class that could not be linked. The entry keeps its
// name and its place in both chains, so a later class of that name can fill it again.
void clRemoveFromLoaderCache(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clRemoveFromLoaderCache, clazz);
    if (!clazz->name || !hasContext(ee, clazz)) return;
    {
        // The same monitor as in bindEntry, so no class is checked against constraints while this
        // one is being taken out of them.
        SystemLock lock(ee, systemMonitors.binclass);
        clForgetConstraintClass(clazz);
        LoaderShadow* shadow = definingShadow(ee, clazz);
        LoaderCacheEntry* entry = shadow ? clFindLoaderCacheEntry(clazz->name, shadow) : nullptr;
        // The entry may belong to another class of the same name by now, which must stay.
        if (!entry || entry->classBlock != clazz) return;
        storeRelease(entry->classBlock, nullptr);
    }
    keepNameOf(ee, clazz);
}

void clFreeLoaderCacheEntries(ExecEnv* ee, LoaderShadow* shadow) {
    TRACE_CALL(clFreeLoaderCacheEntries, shadow);
    for (size_t bucket = 0; bucket < shadow->bucketCount; bucket++) {
        LoaderCacheEntry* entry = shadow->byName[bucket];
        shadow->byName[bucket] = nullptr;
        // Needs no walk of its own, because each entry in a string chain is also in a name chain.
        shadow->byString[bucket] = nullptr;
        while (entry) {
            // Read before freeEntry, which reuses nameNext for the free list.
            LoaderCacheEntry* next = entry->nameNext;
            clDropConstraintLinks(entry);
            clFreeProtectionDomains(entry);
            freeEntry(ee, entry);
            entry = next;
        }
    }
}

// Completes the entries made during bootstrapping, which have no string link yet. Until then a
// look-up by Java string cannot find them in this cache's own chains.
bool clFinishBootLoaderCache(ExecEnv* ee) {
    TRACE_CALL(clFinishBootLoaderCache);
    // Only a master that resolves eagerly goes on to resolve the constant pools and match the
    // classes with their shared entries.
    bool sharesResolvedPools = jvm.mode == InstanceMode::Master && clData.eagerResolution;
    return clForEachCacheEntry(clData.bootShadow, [&](LoaderCacheEntry* entry) {
        ClassBlock* clazz = entry->classBlock;
        if (!clazz) return true;
        if (!clLinkEntryByString(ee, clData.bootShadow, entry, clazz)) return false;
        if (!sharesResolvedPools) return true;
        clResolveConstantPool(ee, clazz);
        // Resolution reports failure by a pending exception, and this ends the walk.
        return !ee->exceptionPending
               && (!entry->nameSpaceEntry || clMatchSharedClass(ee, entry->nameSpaceEntry, clazz));
    });
}

// Copies the classes of the system class loader's ancestors into its own cache, so that later
// look-ups there find them without calling loadClass. Leaving this out counts as success.
bool promoteLoaderCaches(ExecEnv* ee) {
    TRACE_CALL(promoteLoaderCaches);
    ClassBlock* system = clFindSystemClass(ee, "java/lang/System", true);
    if (!system) return true;
    // A security manager must be asked about each class.
    uintptr_t manager = jvm.xe.xeRunStaticMethod(ee, system, "getSecurityManager", "()Ljava/lang/SecurityManager;");
    if (manager != 0 || ee->exceptionPending || clIsWorker()) return true;

    if (promoteAncestors(ee, clData.systemClassLoader)) return true;
    return clRaiseOutOfMemory(ee, "JVMCL033:OutOfMemoryError, promoteLoaderCaches failed");
}
