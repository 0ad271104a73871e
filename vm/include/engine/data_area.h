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
    const void* invokeCompiled;  // called as an invoker is, and given the ExecEnv in esi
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

// What the machine offers a compiler library; all zero until one is started. The word numbers are an interface with a
// library built elsewhere, so every member keeps its place; the comments give the first word of each.
struct JitLinkBlock1 {
    using Entry = const void*;

    const uint32_t* version;                      // 0
    Entry unused1[2];                             // 1
    void* hookAddresses[17];                      // 3: of JitHooks words 9, 15, 16, 10, 13, 14, 17, 18, 20, 21, 24,
                                                  //    25, 28, 22, 23, 3 and 0
    Entry memory[5];                              // 20: host memory entries 0, 3, 1, 4, 2
    Entry unused25[2];                            // 25
    sys_mon_t** binclassLock;                     // 27
    Entry unused28;                               // 28
    ClassBlock* const* wellKnownClasses[7];       // 29: Class, Object, String, Throwable, Exception,
                                                  //     RuntimeException, Cloneable
    Entry currentExecEnv;                         // 36
    Entry signalException;                        // 37
    Entry preallocatedError;                      // 38
    Entry constantPoolClassName;                  // 39
    Entry findClassFromCaller;                    // 40
    Entry findClassFromClass;                     // 41
    Entry initClass;                              // 42
    Entry resolveInCallerClass;                   // 43
    Entry resolveInClass;                         // 44
    Entry verifyClassAccess;                      // 45
    Entry verifyMemberAccess;                     // 46
    Entry isSubclassOf;                           // 47
    Entry isInstanceOf;                           // 48
    Entry classNameString;                        // 49
    Entry allocObject;                            // 50
    Entry allocArray;                             // 51
    Entry newMultiArray;                          // 52
    Entry arrayDataSize;                          // 53
    Entry findNativeMethod;                       // 54
    Entry runJavaMethod;                          // 55
    Entry invokeByName;                           // 56
    Entry javaInvokers[4];                        // 57: Java, synchronized Java, abstract, unlinked native
    Entry nativeNotSupported;                     // 61
    Entry invokeCompiled;                         // 62
    Entry nativeNotSupportedToo;                  // 63
    Entry nativeInvokers[2];                      // 64: native, synchronized native
    Entry monitorOperations[3];                   // 66: locking slots 0, 1, 14
    Entry hostMonitors[4];                        // 69: host thread entries 27, 30, 32, 31
    Entry printThreadName;                        // 73
    Entry growStack;                              // 74
    Entry extendStack;                            // 75
    Entry enterJava;                              // 76
    Entry clockMillis;                            // 77
    uint32_t* libraryWord;                        // 78
    Entry nop;                                    // 79
    uint32_t* maximumJavaStack;                   // 80
    Entry snprintf;                               // 81
    Entry javaString2CString;                     // 82
    Entry newLocalRef;                            // 83
    Entry allocObjectNoFlags;                     // 84
    uint32_t* profilerEventMask;                  // 85
    Entry findDirectInvoker;                      // 86
    uint32_t seventeen;                           // 87
    uint32_t* profilerEventMaskAgain;             // 88
    Entry profilerPosters[3];                     // 89: method entry, compiled method exit, compiled method load
    Entry unused92;                               // 92
    Entry jitEventPoster;                         // 93
    void* hook26Address;                          // 94
    Entry monitorWaits[3];                        // 95: locking slots 2, 3, 4
    Entry hostMonitorWaits[3];                    // 98: host thread entries 35, 33, 34
    void* moreHookAddresses[3];                   // 101: of JitHooks words 11, 12 and 27
    sys_mon_t** threadQueueLock;                  // 104
    Entry suspendAll;                             // 105
    Entry resumeAll;                              // 106
    Entry enumerateThreads;                       // 107
    Entry allocThreadObject;                      // 108
    void* threadHookAddresses[5];                 // 109: of JitHooks words 34 to 38
    void* lockFunctionsHook;                      // 114: the address of word 39; non-null once the blocks are filled
    struct JitLinkBlock2* secondBlock;            // 115
};
static_assert(sizeof(JitLinkBlock1) == 116 * 4);
static_assert(offsetof(JitLinkBlock1, invokeCompiled) == 62 * 4 && offsetof(JitLinkBlock1, seventeen) == 87 * 4);

// The interpreter's share of block 2, from word 30.
struct MmiJitLink {
    using Entry = const void*;

    Entry isPresent;              // answers 1
    Entry linkNotify;             // only records a trace point
    Entry interpreterRange;       // fills a CodeRange
    Entry catchingInvokers[2];    // Java with handlers, and synchronized
    Entry countingInvokers[4];    // the four counting Java invokers
    Entry unlinkedNativeJit;
    Entry countingNativeInvokers[2];
    Entry selectNativeInvoker;
    Entry resumeAtHandler;
    Entry findHandlerInFrame;
    Entry unused[2];
    Entry sehHandlers[2];         // replace the interpreter's exception-handler words
    void* compileHookAddresses[5];  // of JitHooks words 29 to 33
    int32_t historyLength;
    int32_t historyShift;
};
static_assert(sizeof(MmiJitLink) == 26 * 4);

struct JitLinkBlock2 {
    using Entry = const void*;
    struct LockOperations {
        Entry current;  // follows the form of the named global locks
        Entry local;
    };

    const uint32_t* version;                      // 0
    Entry unused1[2];                             // 1
    void* frameSlots;                             // 3: engine facade slot 9
    void* frameIteration;                         // 4: engine facade slot 35
    Entry formatLocation;                         // 5
    Entry isSpecialSuperCall;                     // 6
    Entry milliTicks;                             // 7
    Entry objectText;                             // 8
    Entry emptyHooks[6];                          // 9
    const void* storageLink;                      // 15
    Entry fillInStackTrace;                       // 16
    Entry newStringUTF;                           // 17
    Entry hostMonitorInit;                        // 18: host thread entries 28 and 36
    Entry hostMonitorInUse;                       // 19
    Entry notifyFlatContender;                    // 20
    Entry addExitProc;                            // 21
    Entry linkClass;                              // 22
    Entry enumerateLoaderClasses;                 // 23
    Entry hostThreadStacks[3];                    // 24: host thread entries 41, 47, 50
    Entry getState;                               // 27
    Entry setState;                               // 28
    Entry threadIsRunning;                        // 29
    MmiJitLink interpreter;                       // 30
    Entry growJitStack;                           // 56
    Entry findExceptionHandler;                   // 57
    Entry interfaceSlotAddress;                   // 58
    Entry drem;                                   // 59
    Entry contextAllocators[6];                   // 60: storage slots 16, 12, 14, 10, 15, 11
    Entry barrierModes;                           // 66
    Entry fileRead;                               // 67
    Entry fileWrite;                              // 68
    Entry identityHash;                           // 69
    Entry methodRefQueries[4];                    // 70: name, reference, signature, class name
    Entry unused74;                               // 74
    Entry fieldRefQueries[4];                     // 75
    Entry unused79;                               // 79
    Entry barriers[3];                            // 80: storage slots 75, 76, 77
    Entry checkCast;                              // 83
    Entry checkingCallbacks[14];                  // 84: throw to the checked multi-array allocation
    Entry signatureQueries[2];                    // 98: return type, argument words
    Entry isWellKnownClassName;                   // 100
    Entry hostEntry49;                            // 101
    Entry subpools[5];                            // 102: create, allocate, free, destroy, empty
    Entry hostEntry35;                            // 107
    LockOperations globalLocks[7];                // 108
    const void* traceInterface;                   // 122
    Entry systemInfo;                             // 123
    Entry smallAllocators[4];                     // 124: storage slots 84 to 87
    Entry returnZero;                             // 128
    Entry initialCountdown;                       // 129
    decltype(&xeDump) dumpHook;                   // 130: set by the library, like `codeRanges`
    Entry formatAssert;                           // 131
    void* codeRanges;                             // 132
    Entry unused133;                              // 133
    Entry assistProcessorOn;                      // 134
    Entry traceCallReturn;                        // 135
    Entry terminateOnCoeMatch;                    // 136
    Entry unused137;                              // 137
};
static_assert(sizeof(JitLinkBlock2) == 138 * 4);
static_assert(offsetof(JitLinkBlock2, interpreter) == 30 * 4 && offsetof(JitLinkBlock2, growJitStack) == 56 * 4);
static_assert(offsetof(JitLinkBlock2, globalLocks) == 108 * 4 && offsetof(JitLinkBlock2, codeRanges) == 132 * 4);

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
