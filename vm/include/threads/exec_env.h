// The record that every thread of the machine owns. It lies directly in front of the host's thread block, and starts
// with the JNI function table, so that a thread's JNIEnv is its ExecEnv.
//
// A record is all zero until `eeInit` and again after `eeDetach`. Only its own thread writes it, except where a
// comment says otherwise. Each component may name words of its own in the reserved stretches.
#pragma once

#include "platform/thread_slot.h"
#include "storage/alloc_cache.h"
#include "types.h"

struct MmiLink;
struct ClassShadow;
struct ClassShadowRecord;
struct ClassStackNode;
struct InflatedMonitor;
struct JavaFrame;
struct JavaStackChunk;
struct JNINativeInterface_;
struct PrivilegedRecord;
struct ThreadDataNode;
struct ZtThreadData;

// The thread's view of the shared classes; all three are indexed by a class's shared index.
struct ThreadClassTables {
    ClassShadow** mirrors;
    uint32_t** statics;
    ClassShadowRecord* records;
};

// Entries lie at positions 1 to `depth`, the newest last.
struct MethodTraceStack {
    int32_t indentation;
    MethodBlock** methods;
    int32_t depth;
    int32_t capacity;
};

// One word in two halves, so that the owner and other threads never write the same bytes.
struct AsyncDeferral {
    int16_t criticalDepth;  // open JNI critical regions

    // Changed by any thread, under the thread-queue monitor.
    struct {
        uint16_t interruptDeferred : 1;
        int16_t depth : 15;  // open regions of `xmDeferAsyncRequests`
    };
};
static_assert(sizeof(AsyncDeferral) == 4);

// Values of `suspendWord`, which changes by compare-and-swap.
constexpr uint32_t kSuspendWordFree = 0;
constexpr uint32_t kSuspendWordMarking = 1;     // the thread does concurrent marking and must not be suspended
constexpr uint32_t kSuspendWordSuspending = 2;  // another thread is suspending it

// Bits of `creationFlags`.
constexpr uint32_t kThreadNotScanned = 1u << 0;  // the collector does not scan its stack
constexpr uint32_t kThreadNotStopped = 1u << 1;  // it keeps running when the world is stopped
constexpr uint32_t kServiceThreadFlags = kThreadNotScanned | kThreadNotStopped;

constexpr size_t kThreadMonitorCacheSize = 8;
constexpr size_t kThreadDataSlotCount = 8;

struct ExecEnv {
    const JNINativeInterface_* jniFunctions;
    ZtThreadData* ztThreadData;
    AllocCache allocCache;
    WriteBarrierWords barrier;
    uintptr_t flushCardLow;
    uintptr_t flushCardHigh;
    alignas(4) uint8_t exceptionPending;  // also set, after `pendingException`, by a thread that stops this one

    uint32_t lockIdent;  // the thread's ident, shifted to its place in a flat lock word
    InflatedMonitor* monitorCache[kThreadMonitorCacheSize];
    uint32_t waitingForFlatLock;
    uintptr_t stackLimit;   // Java code stays above this address
    uint32_t stackReserve;  // the bytes of stack below the limit, for the machine's own code and for natives
    uint32_t reservedA[2];

    ThreadClassTables classTables;
    JavaStackChunk* javaStack;  // the first chunk; null while the thread is not attached
    JavaFrame* currentFrame;
    Object* threadObject;  // null until the thread has its java/lang/Thread
    Object* pendingException;
    ClassStackNode* seenClasses;
    ClassStackNode* secondClassStack;
    AllocCache transientAllocCache;
    uint32_t reservedB[8];

    PrivilegedRecord* privilegedRecord;
    AsyncDeferral asyncDeferral;
    Object* deferredStop;  // written by any thread, under the thread-queue monitor
    uint32_t resettable;
    uint32_t sleeping;         // 1 inside `xmSleep`
    uint32_t suspendRequests;  // threads that use this record outside the queue monitor; its detach waits for them
    uint32_t createdByMachine;
    ThreadDataNode* dataSlots[kThreadDataSlotCount];
    uint32_t attached;
    uint32_t countedDaemon;  // 1 while the thread is in the counted-daemon count
    int32_t priority;
    uint32_t suspendWord;
    uint32_t execMode;
    MmiLink* mmiLink;  // of the newest call from native code into the interpreter
    int32_t methodType;            // see xeGetMethodType; 0 until it is first set
    uint32_t reservedC[9];

    JvmInstance* instance;
    uint32_t traceGuard;  // 1 while the thread is inside the trace entry
    char* traceFormatBuffer;
    void* profilerThreadLocal;
    void* rasThreadWord;
    char* eventLogBuffer;
    uint32_t eventLogCapacity;
    MethodTraceStack methodTraceStack;
    uint32_t countedUser;  // 1 while the thread is in the user-thread count

    uint32_t markedBytes;
    uint32_t stackScanned;
    uint32_t heldForReset;  // suspended singly while the reset stops the world; see xmSuspendAll
    uint32_t reservedD;
    uint32_t nativeStackMarked;  // non-zero while the thread runs the machine's code and not a native's
    uint32_t exemptAtReset;
    ExecEnv* creator;
    int32_t traceSuspendCount;
    uint32_t creationFlags;
    uint32_t validatingJniArguments;
    uint32_t outOfMemoryInProgress;
    char outOfMemoryCode[12];  // the eight characters of the message code, terminated

    // Changed by any thread, under the thread-queue monitor.
    uint32_t selfSuspended;
    uint32_t interruptWhileSuspended;

    // Written only by the deadlock search of a dump.
    ExecEnv* waitingForThread;
    Object* waitingForObject;
    sys_mon_t* waitingForMonitor;
    int32_t deadlockMark;

    uint32_t classLockReleased;  // class loading has given up the "Binclass lock" to raise an error
    // A stop that no handler has taken yet. Code that sets its own exception aside may put it back over a stop that
    // came meanwhile; the next catch then posts the stop again. Set under the thread-queue monitor, cleared by the
    // thread itself when the stop reaches a handler or native code.
    Object* undeliveredStop;

    sys_thread_t* hostThread() { return reinterpret_cast<sys_thread_t*>(this + 1); }
    static ExecEnv* of(sys_thread_t* thread) { return reinterpret_cast<ExecEnv*>(thread) - 1; }
};
static_assert(offsetof(ExecEnv, exceptionPending) == 16 * 4);
static_assert(offsetof(ExecEnv, privilegedRecord) == 55 * 4);
static_assert(offsetof(ExecEnv, instance) == 86 * 4);
static_assert(offsetof(ExecEnv, nativeStackMarked) == 102 * 4);
static_assert(sizeof(ExecEnv) == 480);

// Set when the host adopts or starts a thread, and cleared when it lets the thread go.
extern THREAD_SLOT(ExecEnv*) eeOfThisThread __attribute__((visibility("hidden"), tls_model("initial-exec")));

// Null on a thread that the machine does not know, and on every thread before `xmInitMainThread`.
inline ExecEnv* eeGetCurrentExecEnv() { return eeOfThisThread; }

// Adopt the calling thread and let it go, through the host. These also keep eeGetCurrentExecEnv right, which is the
// machine's one way to ask for the current thread.
int sysThreadAlloc(sys_thread_t** thread);
int sysThreadFree();

// The thread has taken `exception` into a handler or native code. If that was the stop, it has been delivered.
inline void eeTakeException(ExecEnv* ee, Object* exception) {
    Object* stop = __atomic_load_n(&ee->undeliveredStop, __ATOMIC_ACQUIRE);
    if (stop != nullptr && stop == exception) {
        __atomic_compare_exchange_n(&ee->undeliveredStop, &stop, nullptr, false, __ATOMIC_SEQ_CST, __ATOMIC_RELAXED);
    }
}

// Makes a stop that another thread posted, and that no handler or native code has taken, pending again unless it is
// `current`, the exception that the thread already has in hand. True when it did. Code that has just cleared the flag
// calls this after a full fence, which orders the clearing before the look: a stop posted later sets the flag itself.
inline bool eeRepostStop(ExecEnv* ee, const Object* current) {
    Object* stop = __atomic_load_n(&ee->undeliveredStop, __ATOMIC_ACQUIRE);
    if (stop == nullptr || stop == current) return false;
    __atomic_store_n(&ee->pendingException, stop, __ATOMIC_RELAXED);
    __atomic_store_n(&ee->exceptionPending, 1, __ATOMIC_RELEASE);
    return true;
}

// `stackMark` is null or the address in the native stack at which the thread entered the machine. Answers 1.
int eeInit(ExecEnv* ee, Object* threadObject, void* stackMark);
// On the thread itself. Answers 0 when its Java stack or class tables cannot be made.
int eeAttach(ExecEnv* ee);
int eeDetach(ExecEnv* ee);

// The first invariant of the record that does not hold, in words, or null. Heap verification reports it for every
// thread, and a debug build asserts it whenever a thread attaches or detaches.
const char* eeFindFault(const ExecEnv* ee);

bool eeSeenClassStackContains(ExecEnv* ee, const ClassBlock* cb);
bool eeSecondClassStackContains(ExecEnv* ee, const ClassBlock* cb);

// Per-thread data for libraries outside the machine, under keys of their choice.
constexpr int kNoFreeDataSlot = -1;
constexpr int kNoSuchDataSlot = -2;
int eeReserveSlot(ExecEnv* ee, uint32_t key);
int eeFindSlot(ExecEnv* ee, uint32_t key);
// These three answer 0 unless the slot at `index` is reserved for the key.
int eeReleaseSlot(ExecEnv* ee, uint32_t key, int index);
int eeSetSlotValue(ExecEnv* ee, uint32_t key, int index, void* value);
void* eeGetSlotValue(ExecEnv* ee, uint32_t key, int index);
