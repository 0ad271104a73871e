// What the parts of class loading offer each other beyond the facade. The conventions of classes/classes.h hold here too.
#pragma once

#include "classes/class_context.h"
#include "data_area.h"

// ---- The traced builds of the busiest slots ----

decltype(clInitThreadClassTables) clInitThreadClassTablesHighUse;
decltype(clGetNameSpacePackageNames) clGetNameSpacePackageNamesHighUse;
decltype(clGetNameSpacePackage) clGetNameSpacePackageHighUse;
decltype(clAddNameSpacePackage) clAddNameSpacePackageHighUse;
decltype(clFindClassFromClassLoader) clFindClassFromClassLoaderHighUse;
decltype(clGetObjectClass) clGetObjectClassHighUse;
decltype(clSearchForNameCache) clSearchForNameCacheHighUse;
decltype(clScanClassRefWords) clScanClassRefWordsHighUse;
decltype(clIsSpecialSuperCall) clIsSpecialSuperCallHighUse;

// ---- Registering a new class ----

// Enters a class that was just built into its loader's cache, and announces it. `domain` and `source` may be null.
ClassBlock* clAddLoadedClass(ExecEnv* ee, LoaderShadow* shadow, ClassBlock* clazz, Object* domain, const char* source);

// Makes the loader hold on to a class of any loader but the boot loader, which keeps it from being unloaded.
ClassBlock* clRegisterClassWithLoader(ExecEnv* ee, LoaderShadow* shadow, ClassBlock* clazz);

// ---- Looking classes up ----

// The class that the loader knows under the interned name or, when that is null, under the name string. A miss raises
// nothing, but the check of the requester's access to the package may.
ClassBlock* clLookupLoaderCache(ExecEnv* ee, const char* name, Object* nameString, LoaderShadow* shadow,
                                ClassBlock* requester);

// Requires both loaders to agree on every class that the signature names.
bool clCheckSignatureLoaders(ExecEnv* ee, const char* signature, Object* loader1, Object* loader2);

// Clears the pending exception of a load that was only tried, unless it is a lack of memory or the thread's death.
void clClearLoadingFailure(ExecEnv* ee);

// ---- Linking and resolving ----

// Resolves the supertypes, which is all that a class needs before it may be handed out. Null stays null.
ClassBlock* clEnsureLinked(ExecEnv* ee, ClassBlock* clazz);

// Eager resolution: loads every class that the pool names, and theirs in turn. Only OutOfMemoryError stays pending.
void clResolveConstantPool(ExecEnv* ee, ClassBlock* clazz);

// Creates the mirror of a shared class if this machine has none yet.
inline bool clEnsureMirror(ExecEnv* ee, ClassBlock* clazz) {
    return hasContext(ee, clazz) || clCreateClassMirror(ee, clazz, false);
}

// ---- Shared classes ----

// Whether the classes of shareable loaders go into the shared class table.
bool clHasSharedClassTable();

// Answers 0 when the table is full.
uint32_t clAllocSharedClassIndex(ExecEnv* ee, ClassBlock* clazz);
void clFreeSharedClassIndex(ExecEnv* ee, ClassBlock* clazz);

// Answers the class to use, which is an earlier one of that name if there is one.
ClassBlock* clAddClassToNameSpace(ExecEnv* ee, NameSpace* nameSpace, ClassBlock* clazz);
