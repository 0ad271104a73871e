// The events that components post to a debugger (JVMDI), a profiler (JVMPI) and a monitor (JVMMI), and the guards to
// test before each post. Any poster may run agent code that calls JNI, allocates or blocks, so frames must be
// walkable and cached operands visible round the call. The debugger's own guard is the option `debugMode`.
#pragma once

#include "types.h"

// Every component calls these within the machine alone. Declared so, they are called directly, and a hook that only
// passes its call on jumps to the poster.
#pragma GCC visibility push(hidden)

class _jobject;
struct JNINativeInterface_;

// ---- Debugger ----

extern int32_t jvmdiSingleStepCount;
extern int32_t jvmdiAccessWatchActive;
extern int32_t jvmdiModificationWatchActive;

namespace jvmdi {
extern uint32_t eventState[];  // by event kind: not zero while any thread may want the kind
}
// In debugging mode the interpreter calls its method hooks only while the debugger may want them: while the state of
// METHOD_ENTRY, or that of METHOD_EXIT, is not zero, or while a frame pop is awaited.
inline uint32_t& jvmdiMethodEntryState = jvmdi::eventState[40];
inline uint32_t& jvmdiMethodExitState = jvmdi::eventState[41];
extern int32_t jvmdiFramePopsAwaited;  // changed with the list of frame pops, under its lock

// Answers the opcode that the breakpoint at `pc` hides, or -1 with an error pending.
int jvmdiBreakpoint(ExecEnv*, const uint8_t* pc, bool postEvent);
// Changes the opcode that the breakpoint at `pc` hides; false with an error pending when there is none.
bool jvmdiReplaceBreakpointOpcode(ExecEnv*, const uint8_t* pc, uint8_t opcode);
void jvmdiSetThreadSingleStep(Object* thread, bool on);
// The live JNI table with the field functions wrapped, so that a debugger hears of accesses made through JNI.
const JNINativeInterface_* jvmdiBuildJniTable();

void jvmdiPostVMInit(ExecEnv*);
void jvmdiPostThreadStart(ExecEnv*, Object* thread);
void jvmdiPostThreadEnd(ExecEnv*, Object* thread);
void jvmdiPostClassLoad(ExecEnv*, ClassBlock*);
void jvmdiPostClassPrepare(ExecEnv*, ClassBlock*);
void jvmdiPostClassUnload(ExecEnv*, ClassBlock*);
void jvmdiPostMethodEntry(ExecEnv*);
void jvmdiPostMethodExit(ExecEnv*);
void jvmdiPostSingleStep(ExecEnv*, const uint8_t* pc);
void jvmdiPostException(ExecEnv*, const uint8_t* pc, Object* exception);
void jvmdiPostExceptionCatch(ExecEnv*, const uint8_t* pc, Object* exception);
void jvmdiPostFieldAccess(ExecEnv*, Object* holder, FieldBlock*);
void jvmdiPostFieldModification(ExecEnv*, Object* holder, FieldBlock*, uint64_t newValue);

// ---- Profiler ----

enum class JvmpiEvent : uint32_t {
    MethodEntry = 1,
    MethodEntry2 = 2,
    MethodExit = 3,
    ObjectAlloc = 4,
    ObjectFree = 5,
    ObjectMove = 6,
    ThreadStart = 33,
    ThreadEnd = 34,
    ClassLoadHook = 35,
    GlobalRefAlloc = 38,
    GlobalRefFree = 39,
    WeakGlobalRefAlloc = 40,
    WeakGlobalRefFree = 41,
    ClassLoad = 42,
    ClassUnload = 43,
    MonitorContendedEnter = 54,
    MonitorContendedEntered = 55,
    MonitorContendedExit = 56,
    MonitorWait = 57,
    MonitorWaited = 58,
    GCStart = 60,
    GCFinish = 61,
};

enum class JvmpiExtEvent : uint32_t { AllocationFailure = 2017, MonitorTiming = 2020 };

// The compiler library gets the address of the first word and expects the second behind it.
struct JvmpiMasks {
    uint32_t events;  // bit n for event n below 32; non-zero while a profiler is attached
    uint32_t extensionEvents;
};
extern JvmpiMasks jvmpiMasks;
inline constexpr uint32_t& jvmpiEventMask = jvmpiMasks.events;
inline constexpr uint32_t& jvmpiExtEventMask = jvmpiMasks.extensionEvents;

struct JvmpiEventEntry {
    int32_t status;
    int (*enableHook)(void*);
    int (*disableHook)(void*);

    static constexpr int32_t kEnabled = -2;
};
extern JvmpiEventEntry jvmpiEventTable[62];

constexpr uint32_t jvmpiEventBit(JvmpiEvent event) { return 1u << static_cast<uint32_t>(event); }

inline bool jvmpiIsAttached() { return __builtin_expect(jvmpiEventMask != 0, 0); }

inline bool jvmpiWants(JvmpiEvent event) {
    if (event <= JvmpiEvent::ObjectMove) return __builtin_expect((jvmpiEventMask & jvmpiEventBit(event)) != 0, 0);
    return jvmpiIsAttached() && jvmpiEventTable[static_cast<uint32_t>(event)].status == JvmpiEventEntry::kEnabled;
}

inline bool jvmpiWants(JvmpiExtEvent event) {
    constexpr uint32_t kFirstExtensionEvent = 2000;
    return (jvmpiExtEventMask >> (static_cast<uint32_t>(event) - kFirstExtensionEvent) & 1) != 0;
}

// The profiler's lock comes before every other lock of the machine.
void jvmpiLockEnter(ExecEnv*);
void jvmpiLockExit(ExecEnv*);

int jvmpiPostJVMInitDone();
void jvmpiPostArenaNew();
void jvmpiPostThreadStart(Object* thread);
void jvmpiPostThreadEnd(Object* thread);
// The agent may replace the class file by one that it got from `allocate`.
void jvmpi_load_class_hook(const uint8_t** start, const uint8_t** end, void* (*allocate)(size_t));
void jvmpiPostClassLoad(ClassBlock*);
void jvmpiPostClassUnload(ClassBlock*);
void jvmpiPostObjectAlloc(ExecEnv*, Object*);
void jvmpiPostAllocExtEvent(ExecEnv*, size_t size, uint32_t typeCode);
void jvmpiPostObjectFree(Object*);
void jvmpiPostObjectMove(Object* from, Object* to);
void jvmpiPostGCStart();
void jvmpiPostGCFinish(uint64_t usedObjects, uint64_t usedBytes, uint64_t totalBytes);
void jvmpiPostGlobalRefAlloc(ExecEnv*, _jobject* reference, Object*);
void jvmpiPostGlobalRefFree(ExecEnv*, _jobject* reference);
void jvmpiPostWeakGlobalRefAlloc(ExecEnv*, _jobject* reference, Object*);
void jvmpiPostWeakGlobalRefFree(ExecEnv*, _jobject* reference);
void jvmpiPostMonitorContendedEnter(ExecEnv*, Object*);
void jvmpiPostMonitorContendedEntered(ExecEnv*, Object*);
void jvmpiPostMonitorContendedExit(ExecEnv*, Object*);
void jvmpiPostMonitorWait(ExecEnv*, Object*, int64_t timeout);
void jvmpiPostMonitorWaited(ExecEnv*, Object*, int64_t elapsed);
void jvmpiPostRawMonitorContendedEnter(sys_thread_t*, sys_mon_t*);
void jvmpiPostRawMonitorContendedEntered(sys_thread_t*, sys_mon_t*);
void jvmpiPostRawMonitorContendedExit(sys_thread_t*, sys_mon_t*);
// Serves interpreted methods too.
void jvmpiPostNativeMethodEntry(ExecEnv*, Object* receiver);
// `result` points at the returned words, or is null.
void jvmpiPostMethodExit(ExecEnv*, const void* result);
// What a compiler library posts about its code and its frames.
void jvmpiPostMethodEntry(ExecEnv*, Object* receiver, MethodBlock* method);
void jvmpiPostCompiledMethodExit(ExecEnv*, MethodBlock* method);
void jvmpiPostCompiledMethodLoad(const void* loadBlock);
void jvmpiPostCompiledMethodUnload(MethodBlock* method);
void jvmpiPostJitEvent(void* record);

void jvmpiPostEntryExt2007(ExecEnv*, Object* receiver, MethodBlock* method);
void jvmpiPostEntryExt2009(ExecEnv*, Object* receiver, MethodBlock* method);
// Nothing in the machine posts instruction starts; an interpreter that reports them calls these.
void jvmpiPostInstructionStart(ExecEnv*, const uint8_t* pc, uint8_t opcode);
void jvmpiPostInstructionStartIf(ExecEnv*, const uint8_t* pc, uint8_t isTrue);
void jvmpiPostInstructionStartTableswitch(ExecEnv*, const uint8_t* pc, int32_t key, int32_t low, int32_t high);
void jvmpiPostInstructionStartLookupswitch(ExecEnv*, const uint8_t* pc, int32_t chosen, int32_t total);
// Whether method trace takes the method events for itself (its hooks or its triggers are on); the agent then hears
// none.
bool jvmpiMethodTraceActive();

// A collection writes a profiler's heap dump through these.
void jvmpiRecordThreadTraces(ExecEnv* thread);
void jvmpiDumpRootRecord(Object*, int kind, uintptr_t first, uintptr_t second);
void jvmpiDumpObjectRecord(Object*);
// Asks an attached profiler to dump and reset its data.
void jvmpi_dump(ExecEnv*);
int jvmpiDumpLevel();

// ---- Monitor ----

enum class JvmmiEventKind : uint32_t {
    ThreadStart,
    ThreadStop,
    ClassLoad,
    ClassUnload,
    ThreadCreated,
    ThreadCreationRequested,
    JVMInitDone,
    JVMShutdown,
    GCMarkStart,
    GCStart,
    GCFinish,
    HeapSize,
    HeapFull,
    HeapLow,
    AreaAlloc,
    OutOfMemory,
    GCMarkStackOverflow,
    GCCompact,
    GCObjectEnumerate,
    ObjectReferences,
    Heapdump,
    JVMReset,
    HeapDumpRequest,
};

// How many call-backs are registered for each event.
extern uint8_t jvmmiEventCounts[23];

inline bool jvmmiWants(JvmmiEventKind event) {
    return __builtin_expect(jvmmiEventCounts[static_cast<uint32_t>(event)] != 0, 0);
}

struct JvmmiHeapInfo {
    enum Heap : uint32_t { kMain = 1, kTransient = 2 } heap;
    uint32_t oldSize;
    uint32_t newSize;
    uint32_t freeBytes;
    uint32_t collectionCount;
    uint32_t allocationFailureCount;
    // The rest is zero but at the end of a collection.
    float percentTimeInCollection;
    float percentTimeOverTenCollections;
    uint32_t largestFreeChunk;
    uint32_t markMillis;
    uint32_t sweepMillis;
    uint32_t compactMillis;
};

void jvmmiPostJVMInitDone(ExecEnv*);
void jvmmiPostJVMShutdown(ExecEnv*);
void jvmmiPostJVMReset(ExecEnv*, uint32_t resetCount, int result);
// Answers false when an agent refuses the thread.
bool jvmmiPostThreadCreationRequested(ExecEnv*);
void jvmmiPostThreadCreated(ExecEnv* creator, ExecEnv* created);
void jvmmiPostThreadStart(ExecEnv*);
void jvmmiPostThreadStop(ExecEnv*);
void jvmmiPostClassLoad(ExecEnv*, ClassBlock*);
void jvmmiPostClassUnload(ExecEnv*, ClassBlock*);
void jvmmiPostGCStart(ExecEnv*, const JvmmiHeapInfo&);
void jvmmiPostGCFinish(ExecEnv*, const JvmmiHeapInfo&);
void jvmmiPostHeapSize(ExecEnv*, const JvmmiHeapInfo&);
void jvmmiPostHeapFull(ExecEnv*, const JvmmiHeapInfo&);
void jvmmiPostHeapLow(ExecEnv*, const JvmmiHeapInfo&);
void jvmmiPostAreaAlloc(ExecEnv*, uint32_t bytes);
void jvmmiPostOutOfMemory(ExecEnv*, const char* message, uint32_t allocatedBytes, uint32_t collectionCount,
                          uint32_t maxHeapSize, uint32_t freeListBytes);
// A concurrent cycle begins, with this much free space and that much expected after the allocation.
void jvmmiPostGCMarkStart(ExecEnv*, uint32_t freeBytes, float expectedFree, uint32_t kickoffThreshold);
void jvmmiPostGCMarkStackOverflow(ExecEnv*, uint32_t overflowCount);
void jvmmiPostGCCompact(ExecEnv*, int action, int reason, uint32_t count);
// The call-backs registered for an event, appended to the terminated text in the buffer and cut to `size`.
void jvmmiDumpCallbacks(int event, char* buffer, size_t size);
void jvmmiPostHeapdump(ExecEnv*, const char* reason);
void jvmmiPostHeapDumpRequest(ExecEnv*);
// After a heap walk, with what it counted in each heap and in the flushed allocation caches.
void jvmmiPostGCObjectEnumerate(ExecEnv*, int checked, uint32_t collected, uint32_t transient, uint32_t system,
                                uint32_t acsClasses, uint32_t cached);
void jvmmiPostObjectReferences(ExecEnv*, int moreFollow, char* references, char* header);
// The interface's lock, which every posting holds, for the scope.
class JvmmiLockScope {
public:
    explicit JvmmiLockScope(ExecEnv* ee);
    ~JvmmiLockScope();
    JvmmiLockScope(const JvmmiLockScope&) = delete;
    JvmmiLockScope& operator=(const JvmmiLockScope&) = delete;

private:
    ExecEnv* ee_;
    bool held_;
};
// A thread's lock ident, as callbacks receive it.
int jvmmiThreadIdent(ExecEnv*);
// The identity of a thread that records carry: its ExecEnv.
ExecEnv* jvmmiThreadId(ExecEnv*);
// The thread's name, rendered and cut to fit, as the thread records carry it.
constexpr size_t kJvmmiThreadNameSize = 64;
char* jvmmiThreadName(ExecEnv*, char (&name)[kJvmmiThreadNameSize]);

// ---- The interface tables that `GetEnv` hands out; null while an interface is not available ----

void* jvmpi_interface();
void* jvmdiGetInterface(void* javaVM);
void* jvmmiGetInterface(void* javaVM);

#pragma GCC visibility pop
