// The native half of a class loader.
#pragma once

#include "classes/class_model.h"

struct LoaderCacheEntry;

// One of storage's entry points for class objects.
using ClassAllocator = Object* (*)(ExecEnv* ee, uint32_t dataBytes, MethodTable* methodTable);

// It lives from the loader's construction to its finalisation. Its references are not roots, and stay valid only
// because class loaders never move.
struct LoaderShadow {
    // Both primes. Most loaders hold a few classes. The boot loader and the class library's own loaders, among them
    // the class path's, may hold ten thousand, and the chains that every look-up walks must stay short for loading to
    // take time in proportion to the number of classes.
    static constexpr size_t kBucketCount = 101;
    static constexpr size_t kLargeBucketCount = 4093;

    LoaderCacheEntry** byName;  // the tables below, or for a large cache two tables after the shadow
    LoaderCacheEntry** byString;
    LoaderShadow* previous;  // the list of all shadows, newest first; changes under the "Binclass lock"
    LoaderShadow* next;
    Object* loader;           // null for the boot loader
    Object* nameSpaceLoader;  // the loader itself, until it joins a name space
    NameSpace* nameSpace;
    uint32_t flags;
    ClassAllocator allocator;
    ClassAllocator alternativeAllocator;
    LoaderShadowKind kind;
    uint32_t loadedClasses;
    uint32_t cachedClasses;
    uint32_t bucketCount;  // of each table
    LoaderCacheEntry* nameBuckets[kBucketCount];
    LoaderCacheEntry* stringBuckets[kBucketCount];

    static constexpr uint32_t kPrimordial = 0x01;
    static constexpr uint32_t kExtension = 0x02;
    static constexpr uint32_t kShareable = 0x04;
    static constexpr uint32_t kMiddleware = 0x08;
    static constexpr uint32_t kSystem = 0x10;
    static constexpr uint32_t kTrusted = 0x20;  // the boot loader, the system class loader and its ancestors
    static constexpr uint32_t kApplication = 0x40;
    static constexpr uint32_t kDelegating = 0x80;  // never asked itself: look-ups go to its parent

    bool hasFlag(uint32_t bits) const { return (flags & bits) != 0; }
    bool hasDefined(const ClassBlock* clazz) const { return clazz->nameSpaceLoader == nameSpaceLoader; }
};

// The boot shadow for a null loader. Null for a loader whose construction failed or that has been finalised.
LoaderShadow* clShadowOf(Object* loader);
