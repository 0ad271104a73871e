// The engine's data block. A compiler library is given the addresses of its words, so the layout is fixed.
#pragma once

#include "engine/engine.h"
#include "engine/frames.h"
#include "facade.h"

// What a compiler library publishes. A hook that is null was not given, so every caller reads it once and tests it.
struct JitHooks {
    int32_t jitActive;  // 1 even without a library
    int32_t instructionProfiling;
    int32_t jitInitialized;
    void* jitData;
    int32_t minimumChunkWords;      // of a Java stack
    Object* preallocatedErrors[3];  // by PreallocatedError; global references keep them alive
    uint32_t unused;

    int32_t (*classInit)(ClassBlock* clazz);
    void (*classUnload)(ClassBlock* clazz);
    int32_t (*classLink)(ClassBlock* clazz);
    void (*classLoad)(ClassBlock* clazz, const void* classFile, size_t length);
    int32_t (*registerNatives)(ClassBlock* clazz);
    int32_t (*unregisterNatives)(ClassBlock* clazz);
    const void* invokeCompiled;
    int32_t (*handleSignal)(int32_t signal, void* info, void* context);
    int32_t (*compileClass)(Object* clazz);
    int32_t (*compileClasses)(Object* names);
    Object* (*command)(Object* argument);
    int32_t (*enable)();
    int32_t (*disable)();
    MethodBlock* (*findMethodForPC)(const void* pc, const MethodBlock* method);
    void* libraryOnly[4];
    int32_t (*lineForPC)(const void* pc);
    uintptr_t (*callOrFallback)(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, JitFallback);
    const void* compileRequest;  // this and `transferFrame` take their arguments in the interpreter's registers
    const void* unusedByInterpreter;
    const void* transferFrame;
    void (*enterMethodUpdate)(ExecEnv* ee, MethodBlock* method);
    void (*exitMethodUpdate)(ExecEnv* ee, MethodBlock* method);
    int32_t (*threadStart)(ExecEnv* ee);
    int32_t (*threadEnd)(ExecEnv* ee);
    int32_t (*setProperty)(ExecEnv* ee, const char* key, const char* value, int32_t isMaster);
    void* moreLibraryOnly[2];
    void (*lockFunctionsChanged)(ExecEnv* ee);
};
static_assert(sizeof(JitHooks) == 40 * 4 && offsetof(JitHooks, compileRequest) == 29 * 4);

// What the machine offers a compiler library; all zero until one is started. Only the words that the engine itself
// reads again have names.
struct JitLinkBlock1 {
    void* offered[114];
    void* lockFunctionsHook;  // the address of that hook: non-null once the blocks are filled
    struct JitLinkBlock2* secondBlock;
};
static_assert(sizeof(JitLinkBlock1) == 116 * 4);

struct JitLinkBlock2 {
    struct LockOperations {
        void* current;  // follows the form of the named global locks
        void* local;
    };

    void* offered[108];
    LockOperations globalLocks[7];
    void* moreOffered[8];
    decltype(&xeDump) dumpHook;  // set by the library, like `codeRanges`
    void* formatAssert;
    void* codeRanges;
    void* lastOffered[5];
};
static_assert(sizeof(JitLinkBlock2) == 138 * 4 && offsetof(JitLinkBlock2, codeRanges) == 132 * 4);

struct InvokerTableEntry;

struct XeDataArea {
    FacadeHeader header;
    JitHooks hooks;
    JitLinkBlock1 linkBlock1;
    JitLinkBlock2 linkBlock2;
    InvokerTableEntry* directInvokers;  // sorted by signature; null if there was no memory for the table
    int32_t javaThreshold;              // where the invocation countdown of a bytecode method starts
    int32_t thresholdSpread;
    int32_t compilerInitStarted;
    ExecEnv* referenceHandler;  // the thread that never asks for compiled code
    uint32_t unusedCompilerWords[2];
    int32_t nativeThreshold;
    InvokerTableEntry* selectInvokers;  // like `directInvokers`, leading to the counting entries
    MmiSehHandler sehHandler;           // what a new CatchFrame registers
    void* sehHandlerAux;
    uint32_t unusedMixedModeWords[13];
    int32_t historyLength;  // bits of branch history
    int32_t historyShift;   // log2 of the bits that one history takes in a method's map
};
static_assert(sizeof(XeDataArea) == 1296);
static_assert(offsetof(XeDataArea, javaThreshold) == 1196 && offsetof(XeDataArea, historyLength) == 1288);

extern XeDataArea xeData __attribute__((visibility("hidden")));
