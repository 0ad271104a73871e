// The machine's way to the host: `sysMalloc(8)` calls the entry of that name in the host's memory table, and so on
// for every operation of hpi.h and vhal.h, which describe them. Start-up fills `hpi` and `vhal`.
#pragma once

#include "hpi.h"
#include "vhal.h"

// Each host operation becomes a constexpr object whose call operator fetches one entry from one
// table and calls it, so a call site reads like a plain function call. The objects hold the
// address of the pointer to a table, not the table itself, so they can be constants although
// start-up fills the pointers later. The macros stamp out one object per entry name and are
// undefined again after the list. At the end, callCatchingFaults uses the exception entries to run
// a piece of code and turn a fault into a signal number.
struct HostTables {
    HpiMemoryTable* memory;
    HpiLibraryTable* library;
    HpiSystemTable* system;
    HpiThreadTable* thread;
    HpiExceptionTable* exception;
    HpiFileTable* file;
    HpiSocketTable* socket;  // null until JVM_InitializeSocketLibrary
};

extern HpiGetInterface hpiGetInterface __attribute__((visibility("hidden")));
extern HostTables hpi __attribute__((visibility("hidden")));
extern VhalBlock vhal __attribute__((visibility("hidden")));

// Calls one entry of one table with exactly the entry's signature, reading the table afresh each time.
template <typename Table, auto Entry>
struct HostCall;

// Matching the member pointer against this pattern yields the entry's result and parameter types,
// so nobody repeats them by hand. The primary template is only declared, so an entry that does not
// fit, such as one with a C ellipsis, fails to compile.
template <typename Table, typename Result, typename... Arguments, Result (*Table::*Entry)(Arguments...)>
struct HostCall<Table, Entry> {
    // One level of indirection more than a call needs: the address of the global pointer is known
    // at compile time, its value is not.
    Table* const* table;

    // Neither the table pointer nor the entry is tested for null, so the table must be filled in
    // before the first call.
    Result operator()(Arguments... arguments) const { return ((*table)->*Entry)(arguments...); }
};

// `vhal` is the block itself and not a pointer to one, while HostCall wants the address of a
// pointer; this constant provides it.
inline constexpr VhalBlock* kVhalTable = &vhal;

// For example, MEMORY_CALL(sysMalloc) defines `sysMalloc` as a HostCall<HpiMemoryTable,
// &HpiMemoryTable::sysMalloc> holding `&hpi.memory`. The name must be spelt exactly as the table's
// member.
#define HOST_CALL(Table, table, name) \
    inline constexpr HostCall<Table, &Table::name> name { &table }
#define MEMORY_CALL(name) HOST_CALL(HpiMemoryTable, hpi.memory, name)
#define LIBRARY_CALL(name) HOST_CALL(HpiLibraryTable, hpi.library, name)
#define SYSTEM_CALL(name) HOST_CALL(HpiSystemTable, hpi.system, name)
#define THREAD_CALL(name) HOST_CALL(HpiThreadTable, hpi.thread, name)
#define EXCEPTION_CALL(name) HOST_CALL(HpiExceptionTable, hpi.exception, name)
#define FILE_CALL(name) HOST_CALL(HpiFileTable, hpi.file, name)
#define SOCKET_CALL(name) HOST_CALL(HpiSocketTable, hpi.socket, name)
#define VHAL_CALL(name) HOST_CALL(VhalBlock, kVhalTable, name)

MEMORY_CALL(sysMalloc);
MEMORY_CALL(sysRealloc);
MEMORY_CALL(sysFree);
MEMORY_CALL(sysCalloc);
MEMORY_CALL(sysStrdup);
MEMORY_CALL(sysMapMem);
MEMORY_CALL(sysMapLargeMem);
MEMORY_CALL(sysUnmapMem);
MEMORY_CALL(sysCommitMem);
MEMORY_CALL(sysDecommitMem);

LIBRARY_CALL(sysBuildLibName);
LIBRARY_CALL(sysBuildFunName);
LIBRARY_CALL(sysLoadLibrary);
LIBRARY_CALL(sysUnloadLibrary);
LIBRARY_CALL(sysFindLibraryEntry);

SYSTEM_CALL(sysGetSysInfo);
SYSTEM_CALL(sysGetMilliTicks);
SYSTEM_CALL(sysTimeMillis);
SYSTEM_CALL(sysSignal);
SYSTEM_CALL(sysSignalRaise);
SYSTEM_CALL(sysSignalNotify);
SYSTEM_CALL(sysSignalWait);
SYSTEM_CALL(sysShutdown);
SYSTEM_CALL(sysSignalChain);
SYSTEM_CALL(sysSetContentionCallbacks);
SYSTEM_CALL(sysGetLastErrorString);
SYSTEM_CALL(sysSetTracing);
SYSTEM_CALL(sysSetMonitorTiming);
SYSTEM_CALL(sysSetMonitorCounting);
SYSTEM_CALL(sysHighResolutionTime);
SYSTEM_CALL(sysDump);
SYSTEM_CALL(sysDumpFileName);

THREAD_CALL(sysThreadBootstrap);
THREAD_CALL(sysThreadCreate);
THREAD_CALL(sysThreadYield);
THREAD_CALL(sysThreadSuspend);
THREAD_CALL(sysThreadResume);
THREAD_CALL(sysThreadSetPriority);
THREAD_CALL(sysThreadStackPointer);
THREAD_CALL(sysThreadRegs);
THREAD_CALL(sysThreadSuspendAll);
THREAD_CALL(sysThreadResumeAll);
THREAD_CALL(sysThreadEnumerateOver);
THREAD_CALL(sysThreadIsRunning);
THREAD_CALL(sysThreadPostException);
THREAD_CALL(sysThreadInterrupt);
THREAD_CALL(sysThreadIsInterrupted);
THREAD_CALL(sysThreadCPUTime);
THREAD_CALL(sysThreadGetStatus);
THREAD_CALL(sysThreadInterruptEvent);
THREAD_CALL(sysThreadNativeID);
THREAD_CALL(sysThreadSetDaemon);
THREAD_CALL(sysAdjustTimeSlice);
THREAD_CALL(sysMonitorSizeof);
THREAD_CALL(sysMonitorInit);
THREAD_CALL(sysMonitorDestroy);
THREAD_CALL(sysMonitorEnter);
THREAD_CALL(sysMonitorEntered);
THREAD_CALL(sysMonitorExit);
THREAD_CALL(sysMonitorNotify);
THREAD_CALL(sysMonitorNotifyAll);
THREAD_CALL(sysMonitorWait);
THREAD_CALL(sysMonitorInUse);
THREAD_CALL(sysMonitorOwner);
THREAD_CALL(sysMonitorGetInfo);
THREAD_CALL(sysMonitorEnterDebug);
THREAD_CALL(sysMonitorWaitDebug);
THREAD_CALL(sysThreadStackBounds);
THREAD_CALL(sysThreadStackMark);
THREAD_CALL(sysThreadStackRanges);
THREAD_CALL(sysMonitorWaitFor);
THREAD_CALL(sysMonitorTryEnter);
THREAD_CALL(sysMonitorResetStatistics);
THREAD_CALL(sysMonitorDiscountPause);
THREAD_CALL(sysThreadIsWalkable);

EXCEPTION_CALL(sysExceptionSave);
EXCEPTION_CALL(sysExceptionMask);
EXCEPTION_CALL(sysExceptionCall);
EXCEPTION_CALL(sysExceptionUnmask);
EXCEPTION_CALL(sysExceptionRestore);
EXCEPTION_CALL(sysExceptionFilter);
EXCEPTION_CALL(sysExceptionCode);
EXCEPTION_CALL(sysExceptionSetHandler);
EXCEPTION_CALL(sysExceptionSetSorter);
EXCEPTION_CALL(sysExceptionResume);

FILE_CALL(sysNativePath);
FILE_CALL(sysFileType);
FILE_CALL(sysOpen);
FILE_CALL(sysClose);
FILE_CALL(sysSeek);
FILE_CALL(sysSetLength);
FILE_CALL(sysSync);
FILE_CALL(sysAvailable);
FILE_CALL(sysRead);
FILE_CALL(sysWrite);
FILE_CALL(sysFileSizeFD);
FILE_CALL(sysUcsOpen);

// These read `hpi.socket` at each call, so using one while that pointer is still null dereferences
// null.
SOCKET_CALL(sysSocketClose);
SOCKET_CALL(sysSocketAvailable);
SOCKET_CALL(sysConnect);
SOCKET_CALL(sysAccept);
SOCKET_CALL(sysSendTo);
SOCKET_CALL(sysRecvFrom);
SOCKET_CALL(sysListen);
SOCKET_CALL(sysRecv);
SOCKET_CALL(sysSend);
SOCKET_CALL(sysTimeout);
SOCKET_CALL(sysSocket);

VHAL_CALL(vhCompareAndSwap);
VHAL_CALL(vhAtomicOr);
VHAL_CALL(vhGetSystemInfo);
VHAL_CALL(vhAtomicAnd);
VHAL_CALL(vhThreadQuery);
VHAL_CALL(vhThreadSet);
VHAL_CALL(vhCompareAndSwapPtr);
VHAL_CALL(vhAtomicClearBits);
VHAL_CALL(vhAtomicSetBits);
VHAL_CALL(vhDumpSection);
VHAL_CALL(vhDumpNativeStack);
VHAL_CALL(vhGetPid);
VHAL_CALL(vhFindSignal);
VHAL_CALL(vhCreateSharedMemory);
VHAL_CALL(vhOpenSharedMemory);
VHAL_CALL(vhSharedMemorySize);
VHAL_CALL(vhCreateNamedMutex);
VHAL_CALL(vhCloseNamedMutex);
VHAL_CALL(vhOpenNamedMutex);
VHAL_CALL(vhObtainNamedMutex);
VHAL_CALL(vhReleaseNamedMutex);
VHAL_CALL(vhQueryNamedMutex);

#undef HOST_CALL
#undef MEMORY_CALL
#undef LIBRARY_CALL
#undef SYSTEM_CALL
#undef THREAD_CALL
#undef EXCEPTION_CALL
#undef FILE_CALL
#undef SOCKET_CALL
#undef VHAL_CALL

// Runs `action`, under a fault guard if `guarded`. Answers 0, or the number of the signal that ended it. A fault
// abandons the action's frames, so they must hold nothing that has a destructor.
template <typename Action>
int callCatchingFaults(bool guarded, Action action) {
    // Without the guard, 0 says only that the action returned; a fault in it is not caught here.
    if (!guarded) {
        action();
        return 0;
    }
    // The guard lives in this frame and is passed to each step up to the restore, so no early
    // return may be added in between.
    SysFaultGuard guard;
    sysExceptionSave(&guard);
    sysExceptionMask(&guard, kSysAllFaults);
    // The lambda captures nothing, so it converts to a plain function pointer; the action travels
    // beside it as an untyped address. It is this function's own copy of the action, so results
    // reach the caller only through what it captured by reference or pointer.
    const bool faulted = sysExceptionCall(
                             &guard, [](void* run) { (*static_cast<Action*>(run))(); }, &action)
                         != 0;
    sysExceptionUnmask(&guard);
    sysExceptionRestore(&guard);
    // The code is asked for only after a fault, so a normal run answers 0.
    return faulted ? sysExceptionCode() : 0;
}
