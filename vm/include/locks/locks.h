// Locking: object monitors, the machine's own system monitors, and the named global locks.
//
// The order in which locks are taken is given once, among the invariants in docs/architecture.md.
#pragma once

#include "diagnostics/diagnostics.h"
#include "facade.h"
#include "locks/lock_word.h"
#include "support/basics.h"

struct GlobalLockTable;
struct lkFacade;

int lkInit(JvmInstance* instance, lkFacade* facade);  // 0 for success
// Puts the traced or the plain builds of enter, exit and contender notification into the facade. Answers 0.
int lkSetTracedMonitors(ExecEnv* ee, int on);

// ---- Object monitors. A thread that is not the owner gets IllegalMonitorStateException. ----

void lkMonitorEnter(ExecEnv* ee, Object* object);
int lkMonitorExit(ExecEnv* ee, Object* object);  // 0, or -1 with the exception pending
// -1 waits without a time-out.
void lkMonitorWait(ExecEnv* ee, Object* object, int64_t milliseconds);
void lkMonitorNotify(ExecEnv* ee, Object* object);
void lkMonitorNotifyAll(ExecEnv* ee, Object* object);
// For code that has released a flat lock inline and found the contention bit set.
void lkNotifyFlatContender(ExecEnv* ee, Object* object);

// Holds an object's monitor for a scope.
class [[nodiscard]] ObjectLock : NonCopyable {
public:
    ObjectLock(ExecEnv* ee, Object* object);
    ~ObjectLock();

private:
    ExecEnv* ee_;
    Object* object_;
};

// ---- The pool of inflated monitors ----

// Free records are visited too; their object is null. The collector rewrites `*object` when it moves one.
using MonitorVisitor = void (*)(sys_mon_t* hostMonitor, Object** object, int32_t entryCount, void* argument);

void lkForEachMonitor(ExecEnv* ee, MonitorVisitor visitor, void* argument);
// These two run with the world stopped: after objects have moved, and after marking (answering the number freed).
void lkRehashMonitorCache(ExecEnv* ee);
int lkMonitorCacheGC(ExecEnv* ee);

void lkAllocThreadIdent(ExecEnv* ee);
void lkFreeThreadIdent(ExecEnv* ee);

// ---- Queries ----

struct ObjectLockInfo {
    uint32_t inflated;
    sys_mon_t* hostMonitor;  // null for a flat lock
    int32_t entryCount;      // 1 also for an unlocked object
    uint32_t owner;          // the owner's `lockIdent`, or 0
};

using OwnedMonitorVisitor = void (*)(Object* object, int32_t entryCount, void* argument);

int lkCheckMonitorIndex(ExecEnv* ee, Object* object);  // 0, or -1 after a report
// With a null `ee` no lock is taken.
void lkGetObjectLockInfo(ExecEnv* ee, Object* object, ObjectLockInfo* info);
Object* lkGetMonitorObject(ExecEnv* ee, sys_mon_t* hostMonitor);
sys_mon_t* lkGetObjectSysMonitor(ExecEnv* ee, Object* object);
sys_thread_t* lkGetObjectOwner(ExecEnv* ee, Object* object);
void lkGetOwnedMonitors(ExecEnv* ee, sys_thread_t* thread, OwnedMonitorVisitor visitor, void* argument);
DumpSectionWriter lkDumpMonitors;

// ---- The registry of named host monitors. `ee` may be null; a failure leaves OutOfMemoryError pending. ----

using RegisteredMonitorVisitor = void (*)(sys_mon_t* monitor, const char* name, void* argument);

void lkRegisterMonitor(ExecEnv* ee, sys_mon_t* monitor, const char* name);
void lkInitRegisteredMonitor(ExecEnv* ee, sys_mon_t* monitor, const char* name);
void lkUnregisterMonitor(ExecEnv* ee, sys_mon_t* monitor);
void lkForEachRegisteredMonitor(ExecEnv* ee, RegisteredMonitorVisitor visitor, void* argument);
// Null also for a hidden monitor, one whose name begins with '_'.
const char* lkGetRegisteredMonitorName(ExecEnv* ee, sys_mon_t* monitor);

// ---- System monitors ----

// `sysThreadBootstrap` makes the thread queue's; `xmInitMainThread` makes the rest.
struct SystemMonitors {
    sys_mon_t* monitorRegistry;
    sys_mon_t* threadQueue;
    sys_mon_t* binclass;
    sys_mon_t* classloader;
    sys_mon_t* globalReference;
    sys_mon_t* pinning;
    sys_mon_t* monitorCache;
    sys_mon_t* heap;
    sys_mon_t* methodTrace;
    sys_mon_t* sleep;
    sys_mon_t* heapPromotion;
    sys_mon_t* evacuationRegion;
    sys_mon_t* io;
    sys_mon_t* freeLoaderCacheEntry;
};
extern SystemMonitors systemMonitors __attribute__((visibility("hidden")));

// For any host monitor; the enter is the host's debugging one under -Xdebug.
void lkEnterSystemMonitor(ExecEnv* ee, sys_mon_t* monitor);
void lkExitSystemMonitor(ExecEnv* ee, sys_mon_t* monitor);

// The order in which the machine takes its own host monitors, first to last, as docs/architecture.md lists it. The
// monitors of classes and loaders come before all of them, and `Reference.lock`, a Java monitor, between the intern
// table's lock and the thread queue's; neither is a host monitor, so neither has a rank. Whoever makes a ranked
// monitor gives it its rank. In the debug preset each thread counts its entries into each ranked monitor, and one
// that enters a monitor that it does not hold while it holds one of a later rank fails an assertion, unless it has
// stopped every other thread.
enum class LockRank : uint8_t {
    Classloader,
    Profiler,  // taken by class definition, under the class loader's lock, round the heap's
    Heap,
    ConcurrentMarker,
    SystemHeap,
    InternTable,
    ThreadQueue,
    Binclass,
    GlobalReference,
    MonitorCache,
    MonitorRegistry,
    CompilerSpace,
    CompilerCodeTable,
    None,  // the monitors that the order leaves free
};
void lkRankLock(sys_mon_t* monitor, LockRank rank);
// Round every enter and exit of a monitor that may be ranked. A monitor that is only tried, and so never waits,
// is exempt from the order, but counts as held once it is entered.
enum class LockEntry : bool { Waits, Tried };
void lkNoteLockEntry(sys_mon_t* monitor, LockEntry entry = LockEntry::Waits);
void lkNoteLockExit(sys_mon_t* monitor);

// For a thread that tries a host monitor now and then and may wait for it only a while, as a dump on the way to a
// fatal signal's end does. Where others take the monitor back to back, as threads that collect in a loop take the
// heap's, such a thread would never find it free: while its claim lasts, threads that come to the monitor through
// lkEnterSystemMonitor stand back, unless they hold it already. One claim at a time: false when another thread has
// one, and then nothing is claimed; only the thread that it answered true ends the claim.
bool lkClaimSystemMonitor(sys_mon_t* monitor);
void lkEndClaim();

// Waits in a host monitor as Java code does. Answers as sysMonitorWaitFor, but kSysExceptionPosted only with the
// exception still pending.
int lkWaitInterruptibly(ExecEnv* ee, sys_mon_t* monitor, int64_t milliseconds);
// Leaves an interrupt, or a stop, for later.
void lkWaitUninterruptibly(ExecEnv* ee, sys_mon_t* monitor, int64_t milliseconds);

// Holds a host monitor for a scope: `SystemLock lock(ee, systemMonitors.heap);`
class [[nodiscard]] SystemLock : NonCopyable {
public:
    SystemLock(ExecEnv* ee, sys_mon_t* monitor) : ee_(ee), monitor_(monitor) { lkEnterSystemMonitor(ee, monitor); }
    ~SystemLock() { lkExitSystemMonitor(ee_, monitor_); }

private:
    ExecEnv* ee_;
    sys_mon_t* monitor_;
};

// Gives up every entry that the thread has of a host monitor, if any, and takes them back when the scope ends.
class [[nodiscard]] SystemLockReleased : NonCopyable {
public:
    SystemLockReleased(ExecEnv* ee, sys_mon_t* monitor);
    ~SystemLockReleased();

private:
    ExecEnv* ee_;
    sys_mon_t* monitor_;
    int entries_ = 0;
};

// ---- Named global locks ----
//
// In the reusable mode the "Global" slots of the facade also exclude the other processes; the "Local" ones never do.
// Call them through the facade. Every caller passes 1 for `wait`.

enum class GlobalLockId : int32_t {
    SystemHeap = 1,
    AcsHeap = 2,
    Pam = 3,
    InternTable = 4,
    Classloader = 5,
    JitSpace = 12,
    JitCodeTable = 13,
    JitCode = 17,
    FirstSubpool = 20,
};

// The one pool that has locks; a key picks one of its seven.
constexpr int kSubpoolLockPool = 0;

int lkGlobalLockInit(ExecEnv* ee);  // 0 for success, like the next
int lkSharedModeShutdown(ExecEnv* ee);

void lkLocalLockObtain(ExecEnv* ee, GlobalLockId id, int wait);
void lkLocalPoolLockObtain(ExecEnv* ee, int pool, int key, int wait);
// Takes the lock only if it is free or already the caller's; for those that must not wait.
bool lkLocalLockTryObtain(ExecEnv* ee, GlobalLockId id);
int lkLocalLockOwned(ExecEnv* ee, GlobalLockId id);
int lkLocalLockInUse(ExecEnv* ee, GlobalLockId id);
int lkLocalPoolLockOwned(ExecEnv* ee, int pool, int key);
void lkLocalLockRelease(ExecEnv* ee, GlobalLockId id);
void lkLocalPoolLockRelease(ExecEnv* ee, int pool, int key);

// Holds a global lock for a scope, against other processes too unless `reach` says otherwise.
class [[nodiscard]] GlobalLock : NonCopyable {
public:
    enum Reach { kAllProcesses, kThisProcess };

    GlobalLock(ExecEnv* ee, GlobalLockId id, Reach reach = kAllProcesses);
    ~GlobalLock();

private:
    ExecEnv* ee_;
    GlobalLockId id_;
    Reach reach_;
};

// IDLE is a slot that does nothing. PAIR is the two slots lkGlobalNAME and lkLocalNAME, which start out alike.
// clang-format off
#define LK_FACADE_SLOTS(SLOT, IDLE, PAIR) \
    SLOT(lkMonitorEnter) SLOT(lkMonitorExit) SLOT(lkMonitorWait) SLOT(lkMonitorNotify) SLOT(lkMonitorNotifyAll) \
    SLOT(lkNotifyFlatContender) SLOT(lkForEachMonitor) SLOT(lkCheckMonitorIndex) SLOT(lkGetObjectLockInfo) \
    SLOT(lkGetMonitorObject) SLOT(lkGetObjectSysMonitor) IDLE(11) IDLE(12) \
    SLOT(lkRegisterMonitor) SLOT(lkInitRegisteredMonitor) SLOT(lkUnregisterMonitor) \
    SLOT(lkRehashMonitorCache) SLOT(lkMonitorCacheGC) \
    SLOT(lkForEachRegisteredMonitor) SLOT(lkGetRegisteredMonitorName) \
    SLOT(lkAllocThreadIdent) SLOT(lkFreeThreadIdent) SLOT(lkDumpMonitors) SLOT(lkGlobalLockInit) \
    PAIR(LockObtain) PAIR(PoolLockObtain) PAIR(LockOwned) PAIR(LockInUse) PAIR(PoolLockOwned) \
    PAIR(LockRelease) PAIR(PoolLockRelease) \
    SLOT(lkGetObjectOwner) SLOT(lkGetOwnedMonitors)
// clang-format on

#define LK_IDLE_SLOT(number) void (*idleSlot##number)();
#define LK_SLOT_PAIR(name)                     \
    decltype(&::lkLocal##name) lkGlobal##name; \
    FACADE_SLOT(lkLocal##name)

struct lkFacade {
    FacadeHeader header;
    LK_FACADE_SLOTS(FACADE_SLOT, LK_IDLE_SLOT, LK_SLOT_PAIR)
    GlobalLockTable* data;
};
static_assert(sizeof(lkFacade) == 180);
