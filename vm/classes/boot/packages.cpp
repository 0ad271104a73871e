// Where each package of the boot loader came from. The table is shared with the workers of the reusable mode, so it
// takes no lock: records are pushed by compare-and-swap and never removed.
#include "boot/boot_path.h"
#include "loading_basics.h"
#include "storage.h"
#include "support/host_memory.h"

// Keeps a hash table of chains that maps a package name to the location its classes came from.
// Names are hashed and compared by address, so a name must be interned before it is looked up or
// added. An entry is filled before it is pushed, and from then on putPackage changes only its
// location, which is why that field is written with release and read with acquire.
struct BootPackageEntry {
    const char* name;  // both are interned
    const char* location;
    BootPackageEntry* next;
};

namespace {

BootPackageEntry*& bucketOf(const char* name) {
    return clData.sharedArea->packageBuckets[addressOf(name) % ClSharedArea::kPackageBucketCount];
}

BootPackageEntry* findInChain(BootPackageEntry* entry, const char* name) {
    while (entry && entry->name != name) entry = entry->next;
    return entry;
}

BootPackageEntry* find(const char* name) { return findInChain(loadAcquire(bucketOf(name)), name); }

BootPackageEntry* add(ExecEnv* ee, const char* name, const char* location) {
    auto* entry = static_cast<BootPackageEntry*>(clAlloc(ee, PoolKind::Permanent, sizeof(BootPackageEntry), true));
    if (!entry) return nullptr;
    *entry = {name, location};
    // The search runs again from the head that the push sees, which catches a name added since
    // putPackage looked.
    BootPackageEntry* listed = clPushUnique(bucketOf(name), entry, &BootPackageEntry::next,
                                            [&](BootPackageEntry* first) { return findInChain(first, name); });
    // If another thread listed the name first, its entry is returned and the count stays as it is.
    if (listed == entry) __atomic_fetch_add(&clData.sharedArea->packageCount, 1, __ATOMIC_SEQ_CST);
    return listed;
}

bool collectNames(HostVector<const char*>& names) {
    // Even an empty list needs an array, since null stands for a failure.
    if (!names.reserve(loadRelaxed(clData.sharedArea->packageCount) + 1)) return false;
    for (BootPackageEntry*& head : clData.sharedArea->packageBuckets) {
        for (BootPackageEntry* entry = loadAcquire(head); entry; entry = entry->next) {
            // The count is raised only after a push, so the walk may meet more entries than were
            // reserved, and the list may have to grow.
            if (!names.push(entry->name)) return false;
        }
    }
    return true;
}

}  // namespace

void clInitBootPackages() {
    // A worker shares the area with its master, so a reset there would lose the count of packages
    // already listed.
    if (!clIsWorker()) clData.sharedArea->packageCount = 0;
}

bool clIsBootPackageKnown(const char* packageName) { return !packageName || find(packageName); }

bool putPackage(ExecEnv* ee, const char* packageName, const char* location) {
    TRACE_CALL(putPackage, packageName, location);
    location = clIntern(ee, location);
    if (!location) return false;
    if (!packageName) return true;

    BootPackageEntry* entry = find(packageName);
    if (!entry) entry = add(ee, packageName, location);
    // Known packages are updated too: after calls with "a.jar" and then "b.jar", the location is
    // "b.jar".
    if (entry) storeRelease(entry->location, location);
    return entry != nullptr;
}

const char* clGetSystemPackage(ExecEnv* ee, const char* name) {
    TRACE_CALL(clGetSystemPackage, name);
    // A name that was never interned cannot be a key, so the answer is null without a walk.
    const char* interned = name ? clFindInterned(ee, name) : nullptr;
    BootPackageEntry* entry = interned ? find(interned) : nullptr;
    return entry ? loadAcquire(entry->location) : nullptr;
}

// The caller takes over the array, but the strings in it still belong to the table. A null array
// means failure, and a count of 0 with an array means no packages.
void clGetSystemPackages(ExecEnv*, const char*** names, int* count) {
    TRACE_CALL(clGetSystemPackages);
    HostVector<const char*> found;
    bool complete = collectNames(found);
    *count = complete ? static_cast<int>(found.size()) : 0;
    *names = complete ? found.release() : nullptr;
}
