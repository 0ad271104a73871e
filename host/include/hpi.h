// The host porting interface: everything the machine asks of the operating system, as seven tables of functions.
//
// The tables are writable and callers go through them on every call, because fault injectors replace entries. Slot
// positions are fixed, since the compiler library's link blocks copy entries by number.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

struct sockaddr;
struct sys_thread_t;  // a thread's block; the room that the machine asked for lies directly in front of it
struct sys_mon_t;     // a re-entrant monitor, in memory of the caller's that is `sysMonitorSizeof` bytes long

constexpr int kSysOk = 0;
constexpr int kSysError = -1;
constexpr int kSysInterrupted = -2;
constexpr int kSysTimedOut = -3;
constexpr int kSysExceptionPosted = -4;  // only from sysMonitorWaitFor
constexpr int kSysNoMemory = -5;
constexpr int kSysBufferTooSmall = -7;

constexpr int64_t kSysWaitForever = -1;

// Memory

struct HpiMemoryTable {
    // The C library's heap, except while the world is stopped: then blocks come from mappings of their own and
    // frees wait for the restart, because a stopped thread may hold the heap's lock.
    void* (*sysMalloc)(size_t bytes);
    void* (*sysRealloc)(void* block, size_t bytes);
    void (*sysFree)(void* block);
    void* (*sysCalloc)(size_t count, size_t size);
    char* (*sysStrdup)(const char* text);

    // Reserves inaccessible address space on a 64 KB boundary, in whole pages.
    void* (*sysMapMem)(size_t bytes, size_t* mapped);
    void* (*sysMapLargeMem)(size_t bytes, size_t* mapped);
    // Answers `start`, or null on failure.
    void* (*sysUnmapMem)(void* start, size_t bytes, size_t* unmapped);
    // Rounds outward and answers the first page. Fresh pages read as zero; committed ones keep their contents.
    void* (*sysCommitMem)(void* start, size_t bytes, size_t* committed);
    // Rounds inward and answers the first page released, or null when the range holds no whole page.
    void* (*sysDecommitMem)(void* start, size_t bytes, size_t* released);
};

// Libraries

struct HpiLibraryTable {
    // Writes "directory/libNAME.so", or "libNAME.so" for a null or empty directory; "" when it does not fit.
    void (*sysBuildLibName)(char* buffer, int size, const char* directory, const char* name);
    // Decorates a function name in place. Answers 1 while `variant` is worth looking up, then 0.
    int (*sysBuildFunName)(char* name, int size, int argumentWords, int variant);
    void* (*sysLoadLibrary)(const char* path, char* error, int errorSize);
    void (*sysUnloadLibrary)(void* library);
    void* (*sysFindLibraryEntry)(void* library, const char* name);
};

// System services

// The machine's own signal numbers. The host translates, and folds a bus error into kSignalSegmentViolation and a
// hang-up into kSignalTerminate.
constexpr int kSignalInterrupt = 2;
constexpr int kSignalIllegalInstruction = 4;
constexpr int kSignalArithmetic = 8;
constexpr int kSignalSegmentViolation = 11;
constexpr int kSignalTerminate = 15;
constexpr int kSignalBreak = 21;
constexpr int kSignalAbort = 22;
constexpr int kSignalCount = 24;

// `info` and `context` are the system's siginfo_t and ucontext_t.
using SysSignalHandler = void (*)(int signal, void* info, void* context);

// Values that stand in a handler's place.
constexpr intptr_t kSysSignalDefault = 0;
constexpr intptr_t kSysSignalIgnore = 1;
constexpr intptr_t kSysSignalRefused = -1;

struct SysInfo {
    const char* threadModel;  // for the heading of a thread dump
    int multiprocessor;       // above 0 when the computer has several processors, whatever the affinity
};

struct HpiSystemTable {
    const SysInfo* (*sysGetSysInfo)();
    int32_t (*sysGetMilliTicks)();  // monotonic; wraps
    int64_t (*sysTimeMillis)();     // since 1970
    // Answers the previous handler, or kSysSignalRefused for a number that has no signal here.
    SysSignalHandler (*sysSignal)(int signal, SysSignalHandler handler);
    void (*sysSignalRaise)(int signal);
    // Hands a number below kSignalCount, 0 included, to sysSignalWait. Safe in a signal handler.
    int (*sysSignalNotify)(int signal);
    int (*sysSignalWait)();
    int (*sysShutdown)();
    // Calls the handler that the process had before the machine installed one, unless that was a default action.
    void (*sysSignalChain)(int signal, void* info, void* context);
    void (*sysSetContentionCallbacks)(int on);
    int (*sysGetLastErrorString)(char* buffer, int size);  // answers the text's length
    void (*sysSetTracing)(int on);
    void (*sysSetMonitorTiming)(int on);
    void (*sysSetMonitorCounting)(int on);
    int64_t (*sysHighResolutionTime)();  // monotonic nanoseconds
    void* reserved15;
    int (*sysDump)(int signal, int kind, const char* text);
    void* reserved17;
    char* (*sysDumpFileName)(const char* stem, const char* extension, char* buffer, int size);
};
static_assert(sizeof(HpiSystemTable) == 19 * sizeof(void*));

// Threads and monitors

constexpr size_t kSysDefaultStackSize = 1024 * 1024;
constexpr size_t kSysMinimumStackSize = 64 * 1024;
constexpr size_t kSysStackReserve = 128 * 1024;  // given on top of every requested size, for C code and signals

// A thread's status is one of the three states, with the two bits.
constexpr int kSysThreadRunnable = 1;
constexpr int kSysThreadMonitorWait = 2;
constexpr int kSysThreadConditionWait = 3;
constexpr int kSysThreadInterrupted = 0x4000;
constexpr int kSysThreadSuspended = 0x8000;

// What may end a sysMonitorWaitFor besides a notification and the time-out.
constexpr unsigned kSysWakeOnNothingElse = 0;
constexpr unsigned kSysWakeOnInterrupt = 1;
constexpr unsigned kSysWakeOnPostedException = 2;

struct SysStackRange {
    uintptr_t low;
    uintptr_t high;  // exclusive
};

// Gathered only while sysSetMonitorCounting and, for the time, sysSetMonitorTiming are on.
struct SysMonitorStatistics {
    uint32_t entries;
    uint32_t nestedEntries;
    uint32_t contendedEntries;
    uint32_t waits;
    uint32_t notifications;
    int64_t heldNanoseconds;
};

struct SysMonitorInfo {
    sys_thread_t* owner;
    int entryCount;
    sys_thread_t** enteringThreads;  // the caller's array
    sys_thread_t** waitingThreads;   // the caller's array
    int enteringCapacity;
    int waitingCapacity;
    int enteringCount;  // the true numbers, which may exceed the capacities
    int waitingCount;
    SysMonitorStatistics statistics;
};

using SysThreadVisitor = int (*)(sys_thread_t* thread, void* argument);

struct HpiThreadTable {
    // Adopts the calling thread as the first, makes the thread-queue monitor, and fixes how many zeroed bytes lie
    // in front of every thread block. A stack size of 0 is the default; small ones are raised to the minimum.
    int (*sysThreadBootstrap)(sys_thread_t** thread, sys_mon_t** queueMonitor, int bytesInFront, size_t stackSize);
    // The thread does not run before sysThreadResume. Its block is freed when `start` returns.
    int (*sysThreadCreate)(sys_thread_t** thread, size_t stackSize, void (*start)(void*), void* argument);
    sys_thread_t* (*sysThreadSelf)();
    void (*sysThreadYield)();
    int (*sysThreadSuspend)(sys_thread_t* thread);
    int (*sysThreadResume)(sys_thread_t* thread);
    int (*sysThreadSetPriority)(sys_thread_t* thread, int priority);  // 1 to 10
    void* reserved7;
    void* (*sysThreadStackPointer)(sys_thread_t* thread);
    // Registers of a stopped thread or of the caller; none for any other.
    const uintptr_t* (*sysThreadRegs)(sys_thread_t* thread, int* count);
    // Stops every other thread that vhThreadSet has not exempted. Calls by one thread nest.
    int (*sysThreadSuspendAll)();
    void (*sysThreadResumeAll)();
    // A non-zero answer of the visitor ends the walk and is returned.
    int (*sysThreadEnumerateOver)(SysThreadVisitor visitor, void* argument);
    int (*sysThreadIsRunning)(sys_thread_t* thread);
    // Ends the thread's current or next monitor wait as an interrupt would, without setting the interrupt flag.
    void (*sysThreadPostException)(sys_thread_t* thread, void* exception);
    void (*sysThreadInterrupt)(sys_thread_t* thread);
    int (*sysThreadIsInterrupted)(sys_thread_t* thread, int clear);
    int (*sysThreadAlloc)(sys_thread_t** thread);  // adopts the calling thread
    int (*sysThreadFree)();                        // and lets it go
    int64_t (*sysThreadCPUTime)();                 // nanoseconds
    int (*sysThreadGetStatus)(sys_thread_t* thread, sys_mon_t** awaited);
    // A 32-bit word that changes, as a futex, whenever the calling thread is interrupted.
    void* (*sysThreadInterruptEvent)();
    void* (*sysThreadNativeID)(sys_thread_t* thread);
    void (*sysThreadSetDaemon)(sys_thread_t* thread);
    void* reserved24;
    int (*sysAdjustTimeSlice)(int milliseconds);  // always kSysError: the kernel schedules
    void* reserved26;

    size_t (*sysMonitorSizeof)();
    int (*sysMonitorInit)(sys_mon_t* monitor);
    int (*sysMonitorDestroy)(sys_mon_t* monitor);
    int (*sysMonitorEnter)(sys_thread_t* self, sys_mon_t* monitor);
    int (*sysMonitorEntered)(sys_thread_t* self, sys_mon_t* monitor);
    int (*sysMonitorExit)(sys_thread_t* self, sys_mon_t* monitor);
    int (*sysMonitorNotify)(sys_thread_t* self, sys_mon_t* monitor);
    int (*sysMonitorNotifyAll)(sys_thread_t* self, sys_mon_t* monitor);
    // Gives up every nested entry and never wakes spuriously. Answers kSysOk, kSysTimedOut, kSysInterrupted (and
    // clears the flag), or kSysError for a thread that is not the owner.
    int (*sysMonitorWait)(sys_thread_t* self, sys_mon_t* monitor, int64_t milliseconds);
    int (*sysMonitorInUse)(sys_mon_t* monitor);
    sys_thread_t* (*sysMonitorOwner)(sys_mon_t* monitor);
    int (*sysMonitorGetInfo)(sys_mon_t* monitor, SysMonitorInfo* info);
    int (*sysMonitorEnterDebug)(sys_thread_t* self, sys_mon_t* monitor);
    int (*sysMonitorWaitDebug)(sys_thread_t* self, sys_mon_t* monitor, int64_t milliseconds);

    // The whole stack that the thread may use, known from the moment it runs.
    void (*sysThreadStackBounds)(sys_thread_t* thread, SysStackRange* bounds);
    void (*sysThreadStackMark)(sys_thread_t* thread, void* address);
    // The live stack of a stopped thread or of the caller; none for any other. `count` goes in as the capacity and
    // comes out as the number needed.
    int (*sysThreadStackRanges)(sys_thread_t* thread, SysStackRange* ranges, int* count);
    // sysMonitorWait with a choice of kSysWakeOn bits. What is not chosen stays set for a later wait.
    int (*sysMonitorWaitFor)(sys_thread_t* self, sys_mon_t* monitor, int64_t milliseconds, unsigned wakeOn);
    void* reserved45;
    void* reserved46;
    int (*sysMonitorTryEnter)(sys_thread_t* self, sys_mon_t* monitor);  // kSysOk when entered
    void (*sysMonitorResetStatistics)(sys_mon_t* monitor);
    // Keeps a collection's pause, in sysHighResolutionTime's unit, out of the time the monitor counts as held.
    void (*sysMonitorDiscountPause)(sys_mon_t* monitor, int64_t pause);
    int (*sysThreadIsWalkable)(sys_thread_t* thread);  // the caller, or a thread that is being held still
};
static_assert(offsetof(HpiThreadTable, sysThreadInterrupt) == 15 * sizeof(void*));
static_assert(offsetof(HpiThreadTable, sysMonitorSizeof) == 27 * sizeof(void*));
static_assert(offsetof(HpiThreadTable, sysThreadStackMark) == 42 * sizeof(void*));
static_assert(sizeof(HpiThreadTable) == 51 * sizeof(void*));

// Fault guards

constexpr unsigned kSysAllFaults = 0x3F;

// One guarded region. The guards of a thread form a chain, and the innermost armed one takes a fault.
struct SysFaultGuard {
    SysFaultGuard* outer;
    unsigned mask;
    void* landing;
};

// Where to go on, all other registers unchanged, after the instruction faulted at the address; null if nowhere.
using SysFaultSorter = const void* (*)(const void* instruction, uintptr_t address);

struct HpiExceptionTable {
    void (*sysExceptionSave)(SysFaultGuard* guard);  // opens the region
    void (*sysExceptionMask)(SysFaultGuard* guard, unsigned mask);
    // Answers 0, or 1 when a fault ended the routine. No destructor of the abandoned frames runs.
    int (*sysExceptionCall)(SysFaultGuard* guard, void (*routine)(void*), void* argument);
    void (*sysExceptionUnmask)(SysFaultGuard* guard);
    void (*sysExceptionRestore)(SysFaultGuard* guard);  // closes the region
    int (*sysExceptionFilter)(int signal);              // 1 when a guard of this thread would take the signal
    int (*sysExceptionCode)();                          // the signal that this thread last caught
    // Installs a handler of the machine's own. Faults reach it on an alternate stack, and only when no guard takes
    // them. If it restores the default action and returns, the signal ends the process.
    void (*sysExceptionSetHandler)(int signal, SysSignalHandler handler);
    // The sorter sees a memory fault before any guard or handler does.
    void (*sysExceptionSetSorter)(SysFaultSorter sorter);
    // Ends the call of the innermost armed guard as a fault of this signal would have, for code that caught a fault
    // to tidy up and passes it on. Returns only when no guard would take the signal.
    void (*sysExceptionResume)(int signal);
};

// Files and sockets. Descriptors, open flags, `whence` and errno are the system's own.

constexpr int kSysFileRegular = 0;
constexpr int kSysFileDirectory = 1;
constexpr int kSysFileOther = 2;

struct HpiFileTable {
    char* (*sysNativePath)(char* path);    // tidies the separators in place
    int (*sysFileType)(const char* path);  // negative for a missing file
    int (*sysOpen)(const char* path, int flags, int permissions);
    int (*sysClose)(int fd);
    int64_t (*sysSeek)(int fd, int64_t offset, int whence);
    int (*sysSetLength)(int fd, int64_t length);
    int (*sysSync)(int fd);
    int (*sysAvailable)(int fd, int64_t* count);  // non-zero on success
    int (*sysRead)(int fd, void* buffer, unsigned count);
    int (*sysWrite)(int fd, const void* buffer, unsigned count);
    int (*sysFileSizeFD)(int fd, int64_t* size);  // 0 on success
    int (*sysUcsOpen)(const uint16_t* path, int flags, int permissions);
};

struct HpiSocketTable {
    int (*sysSocketClose)(int fd);
    int (*sysSocketAvailable)(int fd, int* count);  // non-zero on success
    int (*sysConnect)(int fd, const sockaddr* address, int length);
    int (*sysAccept)(int fd, sockaddr* address, int* length);
    int (*sysSendTo)(int fd, const char* buffer, int count, int flags, const sockaddr* address, int length);
    int (*sysRecvFrom)(int fd, char* buffer, int count, int flags, sockaddr* address, int* length);
    int (*sysListen)(int fd, int backlog);
    int (*sysRecv)(int fd, char* buffer, int count, int flags);
    int (*sysSend)(int fd, const char* buffer, int count, int flags);
    int (*sysTimeout)(int fd, long milliseconds);  // above 0 when readable, 0 after the time-out
    void* reserved10;
    int (*sysSocket)(int domain, int type, int protocol);
};

// Obtaining the tables

constexpr int kHpiVersion = 1;

// Stores the table called "Memory", "Library", "System", "Thread", "Exception", "File" or "Socket"; 0 on success.
using HpiGetInterface = int (*)(void** table, const char* name, int version);

using HpiContentionCallback = void (*)(sys_thread_t* contender, sys_mon_t* monitor);

struct HpiCallbacks {
    int (*print)(FILE* stream, const char* format, ...);
    void (*panic)(const char* format, ...);
    void* reserved;
    HpiContentionCallback contendedEnter;
    HpiContentionCallback contendedEntered;
    HpiContentionCallback contendedExit;
};
