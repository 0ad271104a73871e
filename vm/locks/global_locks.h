// The locking component's data area, which is mostly the table of the named global locks.
#pragma once

#include "locks/locks.h"

struct MicbTable;
struct MonitorRegistryRecord;

constexpr int kGlobalLockCount = 27;  // id 0 has no name and no user

struct GlobalLockRecord {
    // Only in the reusable mode, and under the host monitor.
    int32_t owner;  // this process's id while it holds the named mutex
    int32_t count;
    int32_t namedMutex;

    sys_mon_t* hostMonitor;
};

struct GlobalLockPool {
    int32_t firstId;
    int32_t lockCount;
};

struct GlobalLockTable {
    char eyecatcher[4];  // "LKDA"
    uint32_t size;
    uint32_t unset;
    MicbTable* micbTable;
    MonitorRegistryRecord** registry;
    GlobalLockPool pools[2];
    int32_t lockCount;
    GlobalLockRecord locks[kGlobalLockCount];
    uint32_t unused[4];
};
static_assert(sizeof(GlobalLockTable) == 488);

// Null when memory is short.
GlobalLockTable* lkInitDataArea();

// The lock's name in the monitor registry.
const char* lkGlobalLockName(GlobalLockId id);
// The lock of the sub-pool that a key selects.
GlobalLockId lkGlobalLockIdInPool(int pool, int key);

// The named mutexes of the reusable mode; 0 for success. Opening also switches the facade's "Global" slots over to
// the builds that exclude other processes too, and the end switches them back.
int lkOpenNamedMutexes(ExecEnv* ee);
int lkGlobalLockTerm(ExecEnv* ee);

// The builds that exclude the threads of every process of the set.
void lkGlobalLockObtain(ExecEnv* ee, GlobalLockId id, int wait);
void lkGlobalLockRelease(ExecEnv* ee, GlobalLockId id);
int lkGlobalLockOwned(ExecEnv* ee, GlobalLockId id);
int lkGlobalLockInUse(ExecEnv* ee, GlobalLockId id);
void lkGlobalPoolLockObtain(ExecEnv* ee, int pool, int key, int wait);
void lkGlobalPoolLockRelease(ExecEnv* ee, int pool, int key);
int lkGlobalPoolLockOwned(ExecEnv* ee, int pool, int key);
