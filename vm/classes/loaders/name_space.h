// In the reusable mode a name space groups the loaders, in all machines, that must see the same classes. Its records
// lie in shared memory, are published by compare-and-swap and are never removed.
#pragma once

#include "loaders/loaders.h"

struct NameSpacePackage;

struct NameSpaceEntry {
    NameSpaceEntry* nameNext;
    NameSpaceEntry* stringNext;
    const char* name;
    ClassBlock* classBlock;  // claimed once
    uint32_t nameLength;
    NameSpaceEntry* constraintLink;  // the entry of the same name in an ancestor
    NameSpace* owner;
};
static_assert(sizeof(NameSpaceEntry) == 28);

struct NameSpace {
    static constexpr size_t kBucketCount = LoaderShadow::kBucketCount;

    NameSpaceEntry** byName;
    NameSpaceEntry** byString;
    NameSpace* next;
    NameSpace* parent;
    Object* key;  // the loader that stands for the name space; null for the boot loader's
    uint32_t id;
    NameSpacePackage* packages;
    uint32_t packageCount;
    NameSpaceEntry* nameBuckets[kBucketCount];
    NameSpaceEntry* stringBuckets[kBucketCount];
};

// By name-space id, the loader that stands for the name space in this machine.
struct NameSpaceLoaderTable {
    uint32_t capacity;
    LoaderShadow* shadows[];
};

// False when the table cannot grow; nothing is raised.
bool clSetNameSpaceLoader(ExecEnv* ee, NameSpace* nameSpace, Object* loader);
// For a name space that has its place in the table.
void clResetNameSpaceLoader(ExecEnv* ee, NameSpace* nameSpace, Object* loader);
// The loader of a shared class in this machine.
Object* clGetClassLoaderObject(ExecEnv* ee, ClassBlock* clazz);

bool clAttachNameSpace(ExecEnv* ee, LoaderShadow* shadow, Object* key);
NameSpaceEntry* clFindOrAddNameSpaceEntry(ExecEnv* ee, const char* name, NameSpace* nameSpace, bool create);
NameSpaceEntry* clFindNameSpaceEntryByString(NameSpace* nameSpace, size_t bucket, Object* nameString);
// Gives the entry the class of the first entry along its constraint links that has one.
void clResolveNameSpaceEntry(ExecEnv* ee, NameSpaceEntry* entry);
bool clMatchSharedClass(ExecEnv* ee, NameSpaceEntry* entry, ClassBlock* clazz);
bool clLinkNameSpaceConstraint(ExecEnv* ee, NameSpaceEntry* entry, NameSpaceEntry* other);
