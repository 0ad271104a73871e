// Class loaders and the ways in which classes come to them.
#pragma once

#include "loading_basics.h"

// A loader's lock is its Java monitor; the boot loader's is the "Classloader lock". Whoever defines a class holds it
// from the moment the class enters the loader's cache until the class has its supertypes or has been withdrawn.
void clLockLoader(ExecEnv* ee, Object* loader);
void clUnlockLoader(ExecEnv* ee, Object* loader);

class [[nodiscard]] LoaderLock : NonCopyable {
public:
    LoaderLock(ExecEnv* ee, Object* loader) : ee_(ee), loader_(loader) { clLockLoader(ee, loader); }
    ~LoaderLock() { clUnlockLoader(ee_, loader_); }

private:
    ExecEnv* ee_;
    Object* loader_;
};

inline Object* clParentOf(Object* loader) { return JavaClassLoader::from(loader)->parent; }

// clShadowOf, raising an error for a loader that has none.
LoaderShadow* clRequireShadow(ExecEnv* ee, Object* loader);

bool clCreateBootLoaderShadow(ExecEnv* ee);

// Empties the application loaders that take part in a reset.
bool clResetApplicationLoaders(ExecEnv* ee);

// Parses a class file, or what a profiler puts in its place, and enters the class into its loader's cache.
struct ClassDefinition;
ClassBlock* clDefineClassFromBytes(ExecEnv* ee, ClassDefinition definition);

// `name` begins with '['. A malformed name raises nothing. A null shadow is the boot loader's.
ClassBlock* clFindArrayClass(ExecEnv* ee, const char* name, LoaderShadow* shadow, ClassBlock* requester,
                             bool throwError);

// The classes that have no class file. `component` is null for a one-dimensional array of a primitive type.
ClassBlock* clCreateArrayClass(ExecEnv* ee, const char* name, ArrayType innermostType, uint32_t depth,
                               ClassBlock* component, LoaderShadow* shadow);
ClassBlock* clNewPrimitiveClassBlock(ExecEnv* ee, const PrimitiveType& type);

void clInitLookupGlobals();
void clRemoveFromForNameCache(ClassBlock* clazz);
void clRemoveLoaderFromForNameCache(Object* loader);

// Whether the class's name string, which it must have, holds the same characters as `nameString`.
bool clHasNameString(const ClassBlock* clazz, const Object* nameString);
