// Class loading's global state.
#pragma once

#include "classes/classes.h"
#include "classes/loader_shadow.h"
#include "core/options.h"

struct BootPackageEntry;
struct ClassPathEntry;
struct LoaderCacheBlock;
struct NameSpaceLoaderTable;

// The storage sub-pools behind clAlloc. The two for shared data exist only in a master or a worker.
enum class PoolKind : uint32_t { Temporary = 0, SharedFixed = 1, SharedTemporary = 2, Permanent = 3 };
constexpr size_t kPoolKindCount = 4;

// Class loading's part of the anchor block, which a master shares with its workers.
struct ClSharedArea {
    static constexpr size_t kOffsetInAnchor = 2188;
    static constexpr size_t kPackageBucketCount = 31;
    static constexpr size_t kUtf8BucketCount = 8197;

    uint32_t packageCount;
    BootPackageEntry* packageBuckets[kPackageBucketCount];
    uint32_t utf8Header;
    uintptr_t utf8Buckets[kUtf8BucketCount];
    NameSpace* nameSpaces;
    uint32_t nextNameSpaceId;
    uint32_t reserved[2];
    uint32_t maxSharedClasses;
    ClassBlock** sharedClasses;
    WellKnownClasses classes;  // the master's facade words, for its workers
    WellKnownNames names;
    WellKnownMethods methods;
    char* bootClassPath;
};
static_assert(offsetof(ClSharedArea, maxSharedClasses) == 32936);
static_assert(offsetof(ClSharedArea, bootClassPath) == 33484);

// Read and written as one 64-bit word, so that a class is never seen with another entry's loader.
struct alignas(8) ForNameEntry {
    ClassBlock* clazz;
    Object* loader;
};

struct ClDataArea {
    static constexpr size_t kForNameCacheSize = 30;

    FacadeHeader header;
    void*(JNICALL* zipOpen)(const char* path, char** message);
    void*(JNICALL* zipFindEntry)(void* archive, const char* name, jint* size, jint* nameLength);
    jboolean(JNICALL* zipReadEntry)(void* archive, void* entry, unsigned char* buffer, char* name);
    ClassPathEntry** bootClassPath;  // ends with null
    uint32_t oldJavaMode;
    uint32_t bootstrapping;  // until the well-known classes are loaded
    uint32_t verboseClassDependencies;
    int(JNICALL* canonicalize)(char* path, char* buffer, int size);
    LoaderShadow* bootShadow;
    LoaderShadow* shadows;
    MethodTable* classMethodTable;  // of java/lang/Class; null early in the bootstrap
    Object* systemClassLoader;
    ForNameEntry forNameCache[kForNameCacheSize];
    ForNameEntry* forNameCursor;  // the oldest entry, which is overwritten next
    Object* extensionLoader;
    VerifyMode verifyMode;
    ClSharedArea* sharedArea;
    NameSpaceLoaderTable* nameSpaceLoaders;
    LoaderCacheBlock* cacheBlocks;
    LoaderCacheEntry* freeCacheEntries;
    uint32_t pools[kPoolKindCount];  // sub-pool handles
    uint32_t eagerResolution;

    uint32_t& pool(PoolKind kind) { return pools[static_cast<size_t>(kind)]; }
};
static_assert(sizeof(ClDataArea) == 352);

extern ClDataArea clData;
