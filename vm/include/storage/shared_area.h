// The anchor block, through which a master and its workers find what they share. It starts out all zero.
#pragma once

#include "facade.h"
#include "storage/subpool.h"

struct AssertionDirective;
struct SavedJitProperty;

// Each list holds the latest directive first, and the first match decides.
struct AssertionSettings {
    int32_t userDefault;
    int32_t systemDefault;  // for the boot loader's classes
    AssertionDirective* classDirectives;
    AssertionDirective* packageDirectives;
};

struct SharedCompilerWords {
    int32_t masterStarted;              // the master has initialised java.lang.Compiler
    SavedJitProperty* savedProperties;  // the master's properties for the compiler, in order
};

struct SharedPropertyArea {
    FacadeHeader header;
    uint8_t storageWords[kAnchorStorageEnd - kAnchorStorageStart];
    uint8_t classLoadingWords[33488];

    char** sharedPropertyValues;  // one for each shared property; null where the master has none
    AssertionSettings sharedAssertions;

    SharedCompilerWords compiler;
    int32_t globalLockPid;  // the master's, from which every process of the set names the global locks' mutexes
    uint32_t resettable;    // set by a resettable master or alone machine; a worker takes it over
    // Shared method blocks hold the addresses of invokers, so every process of a set has the interpreter here.
    uintptr_t interpreterCode;
};
static_assert(sizeof(SharedPropertyArea) == kAnchorBlockSize);
