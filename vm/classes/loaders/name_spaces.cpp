// Name spaces: what the machines of a set agree that each class name means. The records lie in the shared segment
// and are changed only by compare-and-swap, since several processes may race on them; a loser searches again and
// uses the winner's record, abandoning its own, which is never freed. Entries are never removed: an entry's class is
// claimed once, and a constraint link, once made, stays.
#include "loaders/loader_cache.h"
#include "loaders/name_space.h"
#include "names.h"
#include "platform/host.h"
#include "storage.h"

namespace {

constexpr char kNoNameSpaceMessage[] = "JVMCL042:OutOfMemoryError, unable to allocate NameSpace storage";
constexpr char kNoEntryMessage[] = "JVMCL044:OutOfMemoryError, unable to add name space cache entry";
constexpr char kTableFullMessage[] =
    "JVMCL031:Maximum number of shared classes exceeded, use -Xscmax<n> option to increase the limit";

ClSharedArea& sharedArea() { return *clData.sharedArea; }

NameSpace* findNameSpace(NameSpace* nameSpace, const Object* key) {
    while (nameSpace && nameSpace->key != key) nameSpace = nameSpace->next;
    return nameSpace;
}

NameSpace* parentNameSpaceOf(const LoaderShadow* shadow) {
    if (shadow->hasFlag(LoaderShadow::kPrimordial)) return nullptr;
    return clShadowOf(clParentOf(shadow->loader))->nameSpace;
}

// A loser of the race for the list's head abandons its record and answers the winner's.
NameSpace* clCreateNameSpace(ExecEnv* ee, const LoaderShadow* shadow, Object* key) {
    ClSharedArea& area = sharedArea();
    auto* created = static_cast<NameSpace*>(clAlloc(ee, PoolKind::Permanent, sizeof(NameSpace), true));
    if (!created) return nullptr;
    created->id = __atomic_fetch_add(&area.nextNameSpaceId, 1, __ATOMIC_SEQ_CST);
    created->key = key;
    created->parent = parentNameSpaceOf(shadow);
    created->byName = created->nameBuckets;
    created->byString = created->stringBuckets;
    return clPushUnique(area.nameSpaces, created, &NameSpace::next,
                        [&](NameSpace* first) { return findNameSpace(first, key); });
}

// The loader's cache starts out with every class that the name space has settled on.
bool clJoinNameSpace(ExecEnv* ee, LoaderShadow* shadow, NameSpace* nameSpace) {
    LoaderLock lock(ee, shadow->loader);
    shadow->nameSpace = nameSpace;
    shadow->nameSpaceLoader = nameSpace->key;
    for (NameSpaceEntry* head : nameSpace->nameBuckets) {
        for (NameSpaceEntry* shared = loadAcquire(head); shared; shared = shared->nameNext) {
            ClassBlock* clazz = loadAcquire(shared->classBlock);
            if (!clazz) continue;
            LoaderCacheEntry* entry = clFindOrAddLoaderCacheEntry(ee, shared->name, shadow, true, true);
            if (!entry) return false;
            if (!clData.bootstrapping && !clLinkEntryByString(ee, shadow, entry, clazz)) return false;
        }
    }
    return clSetNameSpaceLoader(ee, nameSpace, shadow->loader);
}

NameSpaceEntry* clFindNameSpaceEntry(NameSpaceEntry* entry, const char* name) {
    while (entry && entry->name != name) entry = entry->nameNext;
    return entry;
}

NameSpaceEntry*& nameBucket(NameSpace* nameSpace, const char* name) {
    return nameSpace->nameBuckets[addressOf(name) % NameSpace::kBucketCount];
}

NameSpaceEntry* clAddNameSpaceEntry(ExecEnv* ee, const char* name, NameSpace* nameSpace) {
    auto* created = static_cast<NameSpaceEntry*>(clAlloc(ee, PoolKind::SharedFixed, sizeof(NameSpaceEntry), true));
    if (!created) {
        // The raise may load the error's class, which takes the lock again.
        bool held = sysMonitorEntered(ee->hostThread(), systemMonitors.binclass) != 0;
        if (held) lkExitSystemMonitor(ee, systemMonitors.binclass);
        clRaiseOutOfMemory(ee, kNoEntryMessage);
        if (held) lkEnterSystemMonitor(ee, systemMonitors.binclass);
        return nullptr;
    }
    created->name = name;
    created->owner = nameSpace;
    return clPushUnique(nameBucket(nameSpace, name), created, &NameSpaceEntry::nameNext,
                        [&](NameSpaceEntry* first) { return clFindNameSpaceEntry(first, name); });
}

bool hasNameString(const NameSpaceEntry* entry, const Object* nameString, size_t length) {
    ClassBlock* clazz = loadAcquire(entry->classBlock);
    return loadAcquire(entry->nameLength) == length && clazz && clHasNameString(clazz, nameString);
}

// Whoever sets the length does the chaining, which no other process then touches; until it is done, a search by
// string may miss the entry and go on to the loader, as it would before the class was defined.
bool clLinkNameSpaceEntryByString(ExecEnv* ee, NameSpaceEntry* entry, ClassBlock* clazz) {
    Object* nameString = clGetClassNameString(ee, clazz);
    if (!nameString) return false;
    StringChars chars(nameString);
    auto length = static_cast<uint32_t>(chars.size());
    uint32_t unchained = 0;
    if (length == 0 || !clCompareAndSwap(entry->nameLength, unchained, length)) return true;

    if (clazz->nameHash == 0) clazz->nameHash = clHashString(chars.data(), chars.size());
    NameSpaceEntry*& head = entry->owner->stringBuckets[clazz->nameHash % NameSpace::kBucketCount];
    entry->stringNext = loadAcquire(head);
    while (!clCompareAndSwap(head, entry->stringNext, entry)) continue;
    return true;
}

// The first entry along the links that has a class decides; those before it that have none are claimed on the way.
bool matchAlongLinks(ExecEnv* ee, NameSpaceEntry* entry, ClassBlock* clazz) {
    for (; entry; entry = loadAcquire(entry->constraintLink)) {
        ClassBlock* holder = nullptr;
        if (clCompareAndSwap(entry->classBlock, holder, clazz)) continue;
        if (holder != clazz) {
            clThrowConstraintViolation(ee, clazz, "mismatch on shared class definitions");
            return false;
        }
        return clLinkNameSpaceEntryByString(ee, entry, clazz);
    }
    return true;
}

}  // namespace

bool clAttachNameSpace(ExecEnv* ee, LoaderShadow* shadow, Object* key) {
    NameSpace* nameSpace = findNameSpace(loadAcquire(sharedArea().nameSpaces), key);
    if (!nameSpace) nameSpace = clCreateNameSpace(ee, shadow, key);
    return nameSpace && clJoinNameSpace(ee, shadow, nameSpace);
}

void clRegisterNewClassLoader(ExecEnv* ee, Object* loader, Object* nameSpaceLoader) {
    if (!clIsSharedMachine()) return;
    LoaderShadow* shadow = clRequireShadow(ee, loader);
    if (!shadow) return;
    JavaClassLoader::from(loader)->wasReset = 1;
    if (!clAttachNameSpace(ee, shadow, nameSpaceLoader)) clRaiseOutOfMemory(ee, kNoNameSpaceMessage);
}

// The two loaders trade shadows, and the classes that the second loader had defined become the first one's, to be
// initialised again.
void clRegisterClassLoader(ExecEnv* ee, Object* loader, Object* other) {
    LoaderShadow* taken = clRequireShadow(ee, other);
    LoaderShadow* given = taken ? clRequireShadow(ee, loader) : nullptr;
    if (!given) return;
    {
        SystemLock lock(ee, systemMonitors.binclass);
        JavaClassLoader::from(loader)->shadow.set(taken);
        JavaClassLoader::from(other)->shadow.set(given);
        taken->loader = loader;
        given->loader = other;
        if (taken->nameSpace) given->nameSpace = taken->nameSpace;
        // A shadow in no name space stands for its own loader.
        for (LoaderShadow* shadow : {taken, given}) {
            if (!shadow->nameSpace) shadow->nameSpaceLoader = shadow->loader;
        }
    }
    if (taken->nameSpace) clResetNameSpaceLoader(ee, taken->nameSpace, loader);

    Object* nameSpaceLoader = taken->nameSpace ? taken->nameSpace->key : loader;
    clForEachCachedClass(taken, [&](ClassBlock* clazz) {
        if (!hasContext(ee, clazz) || loaderOf(ee, clazz) != other) return true;
        clearContextState(ee, clazz, ClassContext::kInitialized);
        clResetClassStatics(ee, clazz);
        storeClassReference(ee, clazz, clazz->nameSpaceLoader, nameSpaceLoader);
        storeClassReference(ee, clazz, contextOf(ee, clazz).loader, loader);
        return true;
    });
}

uint32_t clAllocSharedClassIndex(ExecEnv* ee, ClassBlock* clazz) {
    ClSharedArea& area = sharedArea();
    for (uint32_t index = 1; index < area.maxSharedClasses; index++) {
        ClassBlock* free = nullptr;
        if (!loadRelaxed(area.sharedClasses[index]) && clCompareAndSwap(area.sharedClasses[index], free, clazz)) {
            return index;
        }
    }
    clRaiseOutOfMemory(ee, kTableFullMessage);
    return 0;
}

void clFreeSharedClassIndex(ExecEnv*, ClassBlock* clazz) {
    ClassBlock* expected = clazz;
    clCompareAndSwap(sharedArea().sharedClasses[clazz->sharedIndex], expected, nullptr);
}

ClassBlock* clAddClassToNameSpace(ExecEnv* ee, NameSpace* nameSpace, ClassBlock* clazz) {
    NameSpaceEntry* entry = clFindOrAddNameSpaceEntry(ee, clazz->name, nameSpace, true);
    if (!entry) return nullptr;
    ClassBlock* holder = nullptr;
    if (!clCompareAndSwap(entry->classBlock, holder, clazz) && holder != clazz) {
        clFreeSharedClassIndex(ee, clazz);
        clazz->sharedIndex = 0;
        jvm.cl.clFreeClass(ee, clazz);
        clazz = holder;
    }
    if (!clData.bootstrapping && !clLinkNameSpaceEntryByString(ee, entry, clazz)) return nullptr;
    return clazz;
}

NameSpaceEntry* clFindOrAddNameSpaceEntry(ExecEnv* ee, const char* name, NameSpace* nameSpace, bool create) {
    if (NameSpaceEntry* entry = clFindNameSpaceEntry(loadAcquire(nameBucket(nameSpace, name)), name)) return entry;
    return create ? clAddNameSpaceEntry(ee, name, nameSpace) : nullptr;
}

NameSpaceEntry* clFindNameSpaceEntryByString(NameSpace* nameSpace, size_t bucket, Object* nameString) {
    size_t length = StringChars(nameString).size();
    for (NameSpaceEntry* entry = loadAcquire(nameSpace->stringBuckets[bucket]); entry; entry = entry->stringNext) {
        if (hasNameString(entry, nameString, length)) return entry;
    }
    return nullptr;
}

void clResolveNameSpaceEntry(ExecEnv*, NameSpaceEntry* entry) {
    NameSpaceEntry* settled = entry;
    while (settled && !loadAcquire(settled->classBlock)) settled = loadAcquire(settled->constraintLink);
    if (!settled) return;
    ClassBlock* clazz = settled->classBlock;
    for (NameSpaceEntry* on = entry; on != settled; on = on->constraintLink) {
        ClassBlock* unset = nullptr;
        clCompareAndSwap(on->classBlock, unset, clazz);
    }
}

bool clMatchSharedClass(ExecEnv* ee, NameSpaceEntry* entry, ClassBlock* clazz) {
    return matchAlongLinks(ee, entry, clazz);
}

// The link runs from an entry up its name space's chain of parents to the other entry's name space, through an entry
// of the name in each name space between. When the other name space is not an ancestor there is nothing to link to:
// the walk ends at the root, links nothing more and answers as for a loader in no name space.
bool clLinkNameSpaceConstraint(ExecEnv* ee, NameSpaceEntry* entry, NameSpaceEntry* other) {
    if (!other) return true;
    while (entry) {
        NameSpaceEntry* link = loadAcquire(entry->constraintLink);
        if (link == other) return true;
        if (link) {
            entry = link;
            continue;
        }
        NameSpace* parent = entry->owner->parent;
        if (!parent) return true;
        NameSpaceEntry* up = parent == other->owner ? other : clFindOrAddNameSpaceEntry(ee, entry->name, parent, true);
        if (!up) return false;
        NameSpaceEntry* none = nullptr;
        if (!clCompareAndSwap(entry->constraintLink, none, up)) up = none;
        if (up == other) return true;
        entry = up;
    }
    return true;
}
