// Loader constraints. When a member's signature names a class, the loader of the class that declares the member and
// the loader of the class that uses it must mean the same class by that name, whether or not they have loaded it yet.
//
// Such a pair of cache entries is linked, and all entries that links connect form a group that may only ever hold one
// class. As soon as one member has that class, every other is bound to it, so a check never has to search the group.
// Both entries of a pair hold the link, so that the class can spread from any member and a dying loader can take its
// links along. Links outlast the class that satisfied them, since that class may yet be withdrawn or unloaded.
//
// All of this is guarded by the "Binclass lock", and errors are raised only after it has been released.
#include <utility>

#include "loaders/loader_cache.h"
#include "loaders/name_space.h"
#include "names.h"
#include "platform/host.h"

struct ConstraintSpill {
    int32_t capacity;
    ConstraintLink links[];
};

namespace {

constexpr int32_t kSpillGrowth = 4;
constexpr char kMismatch[] = "definition mismatch between parent and child loaders";
constexpr char kAlreadyLoaded[] = "parent and child already loaded different classes";

std::span<ConstraintLink> linksOf(LoaderCacheEntry* entry) {
    auto count = static_cast<size_t>(entry->constraintCount);
    return {count > 1 ? entry->constraintSpill->links : &entry->constraintLink, count};
}

// Answers null, or the message for the memory that was short.
const char* addLink(LoaderCacheEntry* entry, ConstraintLink link) {
    int32_t count = entry->constraintCount;
    if (count == 1 || (count > 1 && count == entry->constraintSpill->capacity)) {
        int32_t capacity = count == 1 ? kSpillGrowth : count + kSpillGrowth;
        auto* spill = static_cast<ConstraintSpill*>(sysMalloc(sizeof(ConstraintSpill) + capacity * sizeof(link)));
        if (!spill) {
            return count == 1 ? "JVMCL039:OutOfMemoryError, failure allocating constraint spill area"
                              : "JVMCL039:OutOfMemoryError, failure reallocating constraint spill area";
        }
        spill->capacity = capacity;
        std::memcpy(spill->links, linksOf(entry).data(), count * sizeof(link));
        if (count > 1) sysFree(entry->constraintSpill);
        entry->constraintSpill = spill;
    }
    entry->constraintCount++;
    linksOf(entry).back() = link;
    return nullptr;
}

void removeLink(LoaderCacheEntry* entry, const LoaderCacheEntry* other) {
    std::span<ConstraintLink> links = linksOf(entry);
    for (ConstraintLink& link : links) {
        if (link.other() == other) link = links.back();
    }
    if (--entry->constraintCount == 1) {
        ConstraintSpill* spill = entry->constraintSpill;
        entry->constraintLink = spill->links[0];
        sysFree(spill);
    }
}

ClassBlock* requiredClassOf(const LoaderCacheEntry* entry) {
    return entry->classBlock ? entry->classBlock : entry->constraintClass;
}

// Either way a bound entry accepts one class only. The two differ in the words of the error.
enum class Binding { None, Implied, Required };

Binding bindingOf(const LoaderCacheEntry* entry) {
    if (!requiredClassOf(entry)) return Binding::None;
    return !entry->classBlock && entry->constraintIsImplied ? Binding::Implied : Binding::Required;
}

void bind(LoaderCacheEntry* entry, ClassBlock* clazz, Binding binding) {
    clazz->addFlags(ClassBlock::kConstrained);
    entry->constraintClass = clazz;
    entry->constraintIsImplied = binding == Binding::Implied;
}

// A class is required along outgoing links, and implied along all. The entries still to be visited are threaded through
// themselves: a group may be of any size, and this must neither recurse nor fail.
void spread(LoaderCacheEntry* start, ClassBlock* clazz, Binding binding) {
    start->nextToVisit = nullptr;
    for (LoaderCacheEntry* waiting = start; waiting;) {
        LoaderCacheEntry* entry = std::exchange(waiting, waiting->nextToVisit);
        for (ConstraintLink link : linksOf(entry)) {
            LoaderCacheEntry* other = link.other();
            if (other == start || bindingOf(other) >= binding) continue;
            if (binding == Binding::Required && !link.isOutgoing()) continue;
            bind(other, clazz, binding);
            other->nextToVisit = std::exchange(waiting, other);
        }
    }
}

void clPropagateConstraint(LoaderCacheEntry* entry, ClassBlock* clazz) {
    spread(entry, clazz, Binding::Implied);
    spread(entry, clazz, Binding::Required);
}

// The class that the entry has, or that its group demands of it.
ClassBlock* clResolveConstraint(ExecEnv* ee, LoaderCacheEntry* entry) {
    if (NameSpaceEntry* shared = entry->nameSpaceEntry) {
        clResolveNameSpaceEntry(ee, shared);
        if (shared->classBlock) {
            storeRelease(entry->classBlock, shared->classBlock);
            clPropagateConstraint(entry, shared->classBlock);
        }
    }
    return requiredClassOf(entry);
}

void clConstrainEntry(LoaderCacheEntry* entry, ClassBlock* clazz) {
    if (bindingOf(entry) == Binding::Required) return;
    bind(entry, clazz, Binding::Required);
    clPropagateConstraint(entry, clazz);
}

// Only a link of their own counts: a way through a third loader is lost when that loader dies.
bool clConstraintReaches(LoaderCacheEntry* entry, LoaderCacheEntry* target) {
    if (entry->constraintCount > target->constraintCount) std::swap(entry, target);
    for (ConstraintLink link : linksOf(entry)) {
        if (link.other() == target) return true;
    }
    return false;
}

// Answers null, or the message for the memory that was short.
const char* clLinkConstraintEntries(LoaderCacheEntry* entry, LoaderCacheEntry* other) {
    if (clConstraintReaches(entry, other)) return nullptr;
    if (const char* failure = addLink(entry, ConstraintLink(other, true))) return failure;
    const char* failure = addLink(other, ConstraintLink(entry, false));
    if (failure) removeLink(entry, other);
    return failure;
}

// No link is needed for a class that cannot go away while either loader lives.
bool isSettledForGood(const LoaderCacheEntry* entry, const LoaderCacheEntry* other, const ClassBlock* clazz) {
    if (!clazz->hasState(ClassBlock::kSupertypesResolved)) return false;
    return clazz->hasFlag(ClassBlock::kTrusted) || (entry->classBlock && other->classBlock);
}

struct Refusal {
    ClassBlock* mismatched;
    const char* outOfMemory;
};

Refusal constrain(ExecEnv* ee, LoaderCacheEntry* entry, LoaderCacheEntry* other) {
    SystemLock lock(ee, systemMonitors.binclass);
    ClassBlock* own = clResolveConstraint(ee, entry);
    ClassBlock* others = clResolveConstraint(ee, other);
    if (own && others && own != others) return {.mismatched = own};

    ClassBlock* clazz = own ? own : others;
    if (!clazz && entry->nameSpaceEntry) {
        clLinkNameSpaceConstraint(ee, entry->nameSpaceEntry, other->nameSpaceEntry);
        return {};
    }
    if (!clazz || !isSettledForGood(entry, other, clazz)) {
        if (const char* failure = clLinkConstraintEntries(entry, other)) return {.outOfMemory = failure};
    }
    if (clazz) {
        clConstrainEntry(entry, clazz);
        clConstrainEntry(other, clazz);
    }
    return {};
}

}  // namespace

Raised clThrowConstraintViolation(ExecEnv* ee, ClassBlock* clazz, const char* detail) {
    TRACE_CALL(clThrowConstraintViolation, clazz->name, detail);
    return clRaiseFormatted(ee, kLinkageError, "Class %s violates loader constraints:  %s", clazz->name, detail);
}

bool clAddLoaderConstraint(ExecEnv* ee, const char* name, Object* loader1, Object* loader2) {
    TRACE_CALL(clAddLoaderConstraint, name, loader1, loader2);
    LoaderShadow* shadow1 = clRequireShadow(ee, loader1);
    LoaderShadow* shadow2 = clRequireShadow(ee, loader2);
    if (!shadow1 || !shadow2) return false;
    LoaderCacheEntry* entry1 = clFindOrAddLoaderCacheEntry(ee, name, shadow1, true, true);
    LoaderCacheEntry* entry2 = clFindOrAddLoaderCacheEntry(ee, name, shadow2, true, true);
    if (!entry1 || !entry2) {
        return clRaiseOutOfMemory(ee, "JVMCL038:OutOfMemoryError, unable to allocate a loader cache entry");
    }

    Refusal refusal = constrain(ee, entry1, entry2);
    if (refusal.mismatched) return clThrowConstraintViolation(ee, refusal.mismatched, kMismatch);
    if (refusal.outOfMemory) return clRaiseOutOfMemory(ee, refusal.outOfMemory);
    return !ee->exceptionPending;
}

const char* clCheckDefinitionConstraints(LoaderCacheEntry* entry, ClassBlock* clazz) {
    TRACE_CALL(clCheckDefinitionConstraints, clazz->name);
    if (entry->constraintClass && entry->constraintClass != clazz) {
        return entry->constraintIsImplied ? kMismatch : kAlreadyLoaded;
    }
    clPropagateConstraint(entry, clazz);
    return nullptr;
}

void clDropConstraintLinks(LoaderCacheEntry* entry) {
    for (ConstraintLink link : linksOf(entry)) removeLink(link.other(), entry);
    if (entry->constraintCount > 1) sysFree(entry->constraintSpill);
    entry->constraintCount = 0;
}

void clForgetConstraintClass(ClassBlock* clazz) {
    if (!clazz->hasFlag(ClassBlock::kConstrained)) return;
    for (LoaderShadow* shadow = clData.shadows; shadow; shadow = shadow->next) {
        LoaderCacheEntry* entry = clFindLoaderCacheEntry(clazz->name, shadow);
        if (entry && entry->constraintClass == clazz) entry->constraintClass = nullptr;
    }
}

bool clCheckSignatureLoaders(ExecEnv* ee, const char* signature, Object* loader1, Object* loader2) {
    if (loader1 == loader2) return true;
    TRACE_CALL(clCheckSignatureLoaders, signature, loader1, loader2);
    for (const char* element = signature; (element = std::strpbrk(element, "L[")) != nullptr;) {
        size_t length = clSignatureElementLength(element);
        // An array type stands for its innermost class: each loader derives its array classes from that.
        const char* className = element + std::strspn(element, "[");
        element += length;
        if (*className != 'L' || element[-1] != ';') continue;

        const char* name = jvm.cl.clAddUTF8String(ee, className + 1, element - className - 2, nullptr);
        if (!name) return clRaiseOutOfMemory(ee, "JVMCL032:OutOfMemoryError, clAddUTF8String failed");
        if (!clAddLoaderConstraint(ee, name, loader1, loader2)) return false;
    }
    return true;
}
