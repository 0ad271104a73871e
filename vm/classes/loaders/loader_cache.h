// Each loader's cache holds the classes that the loader has defined or initiated, and what loader constraints demand
// of names that it has not loaded yet.
//
// Entries are chained twice: by the address of their interned name and, once they have a class, by the hash of its
// name string. Chains grow only at their heads and are taken apart only when the loader is finalised, so readers take
// no lock. An entry's class, its domains and its constraints change under the "Binclass lock".
#pragma once

#include "loaders/loaders.h"

struct ConstraintSpill;
struct NameSpaceEntry;

// One end of a constraint between two entries of the same name. The other entry holds the other end.
class ConstraintLink {
public:
    ConstraintLink() = default;
    ConstraintLink(LoaderCacheEntry* other, bool outgoing) : bits_(addressOf(other) | (outgoing ? kOutgoing : 0)) {}

    LoaderCacheEntry* other() const { return pointerTo<LoaderCacheEntry>(bits_ & ~kOutgoing); }
    // True at the entry of the loader whose class made the reference.
    bool isOutgoing() const { return (bits_ & kOutgoing) != 0; }

private:
    static constexpr uintptr_t kOutgoing = 1;
    uintptr_t bits_;
};

struct LoaderCacheEntry {
    static constexpr int32_t kInlineDomainCount = 4;

    LoaderCacheEntry* nameNext;  // also links the pool's free list
    LoaderCacheEntry* stringNext;
    const char* name;
    ClassBlock* classBlock;  // not a root: read it with liveClass()
    uint32_t nameLength;     // in UTF-16 units; 0 until the entry is chained by string
    int32_t domainCount;
    int32_t domainCapacity;
    NameSpaceEntry* nameSpaceEntry;
    ClassBlock* constraintClass;  // what the name must come to mean
    union {
        ConstraintLink constraintLink;     // while there is one link
        ConstraintSpill* constraintSpill;  // while there are more
    };
    int32_t constraintCount;
    Object** domains;  // the protection domains known to have access to the class's package; weak
    Object* inlineDomains[kInlineDomainCount];
    LoaderCacheEntry* nextToVisit;  // while a class is being spread along the links
    bool constraintIsImplied;       // `constraintClass` came against the direction of a link

    // A class that the collector has condemned stays in its entry until it is freed, which clears the entry before it
    // wipes the flags. Hence the second look.
    ClassBlock* liveClass() const {
        ClassBlock* clazz = loadAcquire(classBlock);
        if (!clazz || clazz->hasFlag(ClassBlock::kBeingUnloaded)) return nullptr;
        compilerBarrier();
        return loadAcquire(classBlock) == clazz ? clazz : nullptr;
    }
};

// Calls `visit` with each entry until it answers false, and answers whether it never did.
template <typename Visit>
bool clForEachCacheEntry(const LoaderShadow* shadow, Visit visit) {
    for (size_t bucket = 0; bucket < shadow->bucketCount; bucket++) {
        for (LoaderCacheEntry* entry = loadAcquire(shadow->byName[bucket]); entry; entry = entry->nameNext) {
            if (!visit(entry)) return false;
        }
    }
    return true;
}

// The same over the classes of the entries.
template <typename Visit>
bool clForEachCachedClass(const LoaderShadow* shadow, Visit visit) {
    return clForEachCacheEntry(shadow, [&](LoaderCacheEntry* entry) {
        ClassBlock* clazz = entry->liveClass();
        return !clazz || visit(clazz);
    });
}

// ---- Entries. A null answer raises nothing, unless the name space is out of memory. ----

LoaderCacheEntry* clFindLoaderCacheEntry(const char* name, const LoaderShadow* shadow);
// Even without `create`, a name that the loader's name space knows gets an entry.
LoaderCacheEntry* clFindOrAddLoaderCacheEntry(ExecEnv* ee, const char* name, LoaderShadow* shadow, bool create,
                                              bool useNameSpace);
// Lets look-ups by name string find an entry that has a class.
bool clLinkEntryByString(ExecEnv* ee, LoaderShadow* shadow, LoaderCacheEntry* entry, ClassBlock* clazz);

// Makes `clazz` what its name means to the loader, unless that would redefine the name or break a constraint.
// `domain`, if given, must have access to the class's package.
ClassBlock* clRecordDefinedClass(ExecEnv* ee, ClassBlock* clazz, LoaderShadow* shadow, Object* domain);

// Takes a class out of its defining loader's cache and out of every constraint.
void clRemoveFromLoaderCache(ExecEnv* ee, ClassBlock* clazz);
// The caller holds the "Binclass lock".
void clFreeLoaderCacheEntries(ExecEnv* ee, LoaderShadow* shadow);

// Does for the classes of the bootstrap what could not be done before there were strings.
bool clFinishBootLoaderCache(ExecEnv* ee);
// Spares the system class loader the trips up its chain for the classes that are loaded already.
bool promoteLoaderCaches(ExecEnv* ee);

// ---- Protection domains ----

// Whether the domain is known to have access to the class's package, or is now granted it by the class library.
bool clCheckPackageAccess(ExecEnv* ee, LoaderCacheEntry* entry, ClassBlock* clazz, Object* domain);
// False when memory is short; nothing is raised.
bool clAddProtectionDomain(ExecEnv* ee, LoaderCacheEntry* entry, Object* domain);
void clFreeProtectionDomains(LoaderCacheEntry* entry);
// Visits each remembered domain of every loader, as the collector's slot clEnumerateLoaderCache does.
void clWalkLoaderCacheDomains(ExecEnv* ee, ReferenceVisitor visit, void* argument);

// ---- Constraints. All but the first and the last need the "Binclass lock". ----

// Requires both loaders to mean the same class by the interned name.
bool clAddLoaderConstraint(ExecEnv* ee, const char* name, Object* loader1, Object* loader2);
// Binds the entries that `entry` is constrained to agree with to `clazz`. Answers null, or what forbids that.
const char* clCheckDefinitionConstraints(LoaderCacheEntry* entry, ClassBlock* clazz);
void clDropConstraintLinks(LoaderCacheEntry* entry);
void clForgetConstraintClass(ClassBlock* clazz);
Raised clThrowConstraintViolation(ExecEnv* ee, ClassBlock* clazz, const char* detail);
