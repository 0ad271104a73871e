// The named global locks, as far as they exclude the threads of this process.
#include "global_locks.h"

#include "instance.h"
#include "monitor_pool.h"
#include "registry.h"
#include "support/host_memory.h"
#include "trace/locks.h"

namespace {

// Indexed by the numeric value of GlobalLockId, so a name must stay at its lock's position. The
// last entry, 26, belongs to the last of the 27 locks.
constexpr const char* kLockNames[kGlobalLockCount] = {
    "",
    "System Heap lock",
    "ACS Heap lock",
    "PAM lock",
    "Intern String Table lock",
    "Classloader lock",
    "JIT Byte Code lock",
    "JIT Global Compile lock",
    "JIT BINCLASS lock",
    "JIT Debug lock",
    "JIT Log lock",
    "JITmemT 1 lock",
    "JITspaceT 1 lock",
    "JITcodeT 1 lock",
    "JITnccbT 1 lock",
    "JIT Invoke Interface Cache lock",
    "JIT Class Map lock",
    "JIT Code lock",
    "JITmblkT 1 lock",
    "JIT MB Update lock",
    "Permanent Variable subpool lock",
    "Intern String Buckets subpool lock",
    "UTF8 Cache subpool lock",
    "Namespace Cache subpool lock",
    "Class Storage subpool lock",
    "CL Tables subpool lock",
    "JIT General subpool lock",
};

struct RankedLock {
    GlobalLockId id;
    LockRank rank;
};
// A lock missing from this list has no rank, so the order check ignores it.
constexpr RankedLock kRankedLocks[] = {
    {GlobalLockId::SystemHeap, LockRank::SystemHeap},
    {GlobalLockId::InternTable, LockRank::InternTable},
    {GlobalLockId::JitSpace, LockRank::CompilerSpace},
    {GlobalLockId::JitCodeTable, LockRank::CompilerCodeTable},
};

constexpr auto kFirstSubpoolId = static_cast<int32_t>(GlobalLockId::FirstSubpool);

// Works only once lkInit has stored the table in jvm.lk.data, which is why lkInitDataArea uses its
// own pointer instead.
sys_mon_t* hostMonitorOf(GlobalLockId id) { return jvm.lk.data->locks[static_cast<int>(id)].hostMonitor; }

}  // namespace

const char* lkGlobalLockName(GlobalLockId id) { return kLockNames[static_cast<int>(id)]; }

// Spreads keys over a pool by remainder: in a pool of seven locks starting at id 20, key 9 gives
// 20 + 9 % 7 = 22. Key 2 gives 22 too, so different keys can share a lock. The pool must have at
// least one lock, which pool 1 does not, and the key must not be negative.
GlobalLockId lkGlobalLockIdInPool(int pool, int key) {
    const GlobalLockPool& members = jvm.lk.data->pools[pool];
    return static_cast<GlobalLockId>(members.firstId + key % members.lockCount);
}

GlobalLockTable* lkInitDataArea() {
    TRACE_CALL(lkInitDataArea);
    auto table = HostPtr<GlobalLockTable>::zeroed();
    if (!table) return nullptr;
    *table = {.eyecatcher = {'L', 'K', 'D', 'A'},
              .size = sizeof(GlobalLockTable),
              .micbTable = &micbTable,
              .registry = &monitorRegistry,
              .pools = {{kFirstSubpoolId, kGlobalLockCount - kFirstSubpoolId}, {kGlobalLockCount, 0}},
              .lockCount = kGlobalLockCount};
    // Id 0 gets a host monitor as well, though it is left out of the registration below.
    for (GlobalLockRecord& lock : table->locks) {
        lock.hostMonitor = static_cast<sys_mon_t*>(sysMalloc(sysMonitorSizeof()));
        if (!lock.hostMonitor || sysMonitorInit(lock.hostMonitor) != kSysOk) return nullptr;
    }
    for (const auto [id, rank] : kRankedLocks) lkRankLock(table->locks[static_cast<int>(id)].hostMonitor, rank);
    // Backwards, so that the registry lists them in ascending order.
    for (int id = kGlobalLockCount - 1; id > 0; id--) {
        lkRegisterMonitor(nullptr, table->locks[id].hostMonitor, kLockNames[id]);
    }
    // Ownership passes to the caller; until here an early return frees the table.
    return table.release();
}

// A standalone machine opens no mutexes, so its "Global" slots keep the local builds that lkInit
// put there.
int lkGlobalLockInit(ExecEnv* ee) {
    TRACE_CALL(lkGlobalLockInit);
    if (jvm.mode == InstanceMode::Standalone) return 0;
    if (lkOpenNamedMutexes(ee) != 0) return -1;
    if (jvm.dg.tracedGlobalLocks) lkSetTracedMonitors(ee, 1);
    return 0;
}

int lkSharedModeShutdown(ExecEnv* ee) {
    TRACE_CALL(lkSharedModeShutdown);
    if (jvm.mode != InstanceMode::Master) return 0;
    xeJitUpdateLockFunctions(ee);
    return lkGlobalLockTerm(ee);
}

// Blocks until the monitor is free, whatever the last argument says. The entry is noted first, so
// that a checked build catches a wrong order before the thread can get stuck in it.
void lkLocalLockObtain(ExecEnv* ee, GlobalLockId id, int) {
    TRACE_CALL(lkLocalLockObtain, id, lkGlobalLockName(id));
    lkNoteLockEntry(hostMonitorOf(id));
    if (sysMonitorEnter(ee->hostThread(), hostMonitorOf(id)) != kSysOk) {
        xmPanic(ee, kPanicFatal, "JVMLK028: Failed to obtain local monitor");
    }
}

bool lkLocalLockTryObtain(ExecEnv* ee, GlobalLockId id) {
    if (sysMonitorTryEnter(ee->hostThread(), hostMonitorOf(id)) != kSysOk) return false;
    // Noted only after success, since a failed try leaves nothing to count down. An attempt that
    // cannot block is exempt from the rank order.
    lkNoteLockEntry(hostMonitorOf(id), LockEntry::Tried);
    return true;
}

void lkLocalLockRelease(ExecEnv* ee, GlobalLockId id) {
    TRACE_CALL(lkLocalLockRelease, id, lkGlobalLockName(id));
    if (sysMonitorExit(ee->hostThread(), hostMonitorOf(id)) != kSysOk) {
        xmPanic(ee, kPanicFatal, "JVMLK029: Failed to release local monitor");
    }
    // The count belongs to the calling thread alone, so it can be lowered after the monitor is
    // given up.
    lkNoteLockExit(hostMonitorOf(id));
}

int lkLocalLockOwned(ExecEnv* ee, GlobalLockId id) {
    TRACE_CALL(lkLocalLockOwned, id, lkGlobalLockName(id));
    return sysMonitorEntered(ee->hostThread(), hostMonitorOf(id));
}

int lkLocalLockInUse(ExecEnv*, GlobalLockId id) {
    TRACE_CALL(lkLocalLockInUse, id, lkGlobalLockName(id));
    return sysMonitorInUse(hostMonitorOf(id));
}

void lkLocalPoolLockObtain(ExecEnv* ee, int pool, int key, int wait) {
    lkLocalLockObtain(ee, lkGlobalLockIdInPool(pool, key), wait);
}

// Needs the pool and key given on entry, or a key that selects the same lock.
void lkLocalPoolLockRelease(ExecEnv* ee, int pool, int key) { lkLocalLockRelease(ee, lkGlobalLockIdInPool(pool, key)); }

int lkLocalPoolLockOwned(ExecEnv* ee, int pool, int key) { return lkLocalLockOwned(ee, lkGlobalLockIdInPool(pool, key)); }

// Goes through the facade's slots, so kAllProcesses excludes other processes only after
// lkOpenNamedMutexes has switched them.
GlobalLock::GlobalLock(ExecEnv* ee, GlobalLockId id, Reach reach) : ee_(ee), id_(id), reach_(reach) {
    (reach == kAllProcesses ? jvm.lk.lkGlobalLockObtain : jvm.lk.lkLocalLockObtain)(ee, id, 1);
}

// Reads the slot afresh, so the builds must not be switched while such a lock is held.
GlobalLock::~GlobalLock() {
    (reach_ == kAllProcesses ? jvm.lk.lkGlobalLockRelease : jvm.lk.lkLocalLockRelease)(ee_, id_);
}
