// The named global locks across the processes of a machine set. Each lock is the host monitor of this process, which
// orders its threads and counts their nesting, and a named mutex, which the process takes at its outermost obtain and
// gives back at its last release, so that one lock excludes the threads of every process of the set. The master makes
// the mutexes under names formed from its process id, which it leaves in the shared area for its workers.
#include <iterator>

#include "core/print.h"
#include "global_locks.h"
#include "instance.h"
#include "platform/host.h"
#include "storage/shared_area.h"
#include "trace/locks.h"

namespace {

constexpr char kMutexNameFormat[] = "KYX_JVM_GLOBAL_MONITOR_%010d_%03d";

struct MutexName {
    char text[48];
};

MutexName mutexNameOf(int32_t masterPid, int id) {
    MutexName name;
    jio_snprintf(name.text, sizeof(name.text), kMutexNameFormat, masterPid, id + 1);
    return name;
}

GlobalLockRecord& recordOf(GlobalLockId id) { return jvm.lk.data->locks[static_cast<int>(id)]; }

int32_t masterPid() { return jvm.sharedPropertyArea->globalLockPid; }

}  // namespace

void lkGlobalLockObtain(ExecEnv* ee, GlobalLockId id, int wait) {
    TRACE_CALL(lkGlobalLockObtain, id, lkGlobalLockName(id));
    GlobalLockRecord& lock = recordOf(id);
    lkNoteLockEntry(lock.hostMonitor);
    if (sysMonitorEnter(ee->hostThread(), lock.hostMonitor) != kSysOk) {
        xmPanic(ee, kPanicFatal, "JVMLK024: Failed to obtain local monitor");
    }
    if (lock.count == 0) {
        if (vhObtainNamedMutex(lock.namedMutex, wait) == 0) {
            sysMonitorExit(ee->hostThread(), lock.hostMonitor);
            xmPanic(ee, kPanicFatal, "JVMLK025: Failed to obtain global monitor");
        }
        lock.owner = vhGetPid();
    }
    lock.count++;
}

void lkGlobalLockRelease(ExecEnv* ee, GlobalLockId id) {
    TRACE_CALL(lkGlobalLockRelease, id, lkGlobalLockName(id));
    GlobalLockRecord& lock = recordOf(id);
    if (lock.count == 1) {
        if (vhReleaseNamedMutex(lock.namedMutex) == 0)
            xmPanic(ee, kPanicFatal, "JVMLK026: Failed to release global monitor");
        lock.owner = 0;
    }
    lock.count--;
    if (sysMonitorExit(ee->hostThread(), lock.hostMonitor) != kSysOk) {
        xmPanic(ee, kPanicFatal, "JVMLK027: Failed to release local monitor");
    }
    lkNoteLockExit(lock.hostMonitor);
}

int lkGlobalLockOwned(ExecEnv* ee, GlobalLockId id) {
    TRACE_CALL(lkGlobalLockOwned, id, lkGlobalLockName(id));
    return sysMonitorEntered(ee->hostThread(), recordOf(id).hostMonitor);
}

int lkGlobalLockInUse(ExecEnv*, GlobalLockId id) {
    TRACE_CALL(lkGlobalLockInUse, id, lkGlobalLockName(id));
    return vhQueryNamedMutex(recordOf(id).namedMutex);
}

void lkGlobalPoolLockObtain(ExecEnv* ee, int pool, int key, int wait) {
    lkGlobalLockObtain(ee, lkGlobalLockIdInPool(pool, key), wait);
}

void lkGlobalPoolLockRelease(ExecEnv* ee, int pool, int key) { lkGlobalLockRelease(ee, lkGlobalLockIdInPool(pool, key)); }

int lkGlobalPoolLockOwned(ExecEnv* ee, int pool, int key) { return lkGlobalLockOwned(ee, lkGlobalLockIdInPool(pool, key)); }

namespace {

void installBuilds(bool acrossProcesses) {
    lkFacade& lk = jvm.lk;
    if (acrossProcesses) {
        lk.lkGlobalLockObtain = lkGlobalLockObtain;
        lk.lkGlobalPoolLockObtain = lkGlobalPoolLockObtain;
        lk.lkGlobalLockOwned = lkGlobalLockOwned;
        lk.lkGlobalLockInUse = lkGlobalLockInUse;
        lk.lkGlobalPoolLockOwned = lkGlobalPoolLockOwned;
        lk.lkGlobalLockRelease = lkGlobalLockRelease;
        lk.lkGlobalPoolLockRelease = lkGlobalPoolLockRelease;
    } else {
        lk.lkGlobalLockObtain = lk.lkLocalLockObtain;
        lk.lkGlobalPoolLockObtain = lk.lkLocalPoolLockObtain;
        lk.lkGlobalLockOwned = lk.lkLocalLockOwned;
        lk.lkGlobalLockInUse = lk.lkLocalLockInUse;
        lk.lkGlobalPoolLockOwned = lk.lkLocalPoolLockOwned;
        lk.lkGlobalLockRelease = lk.lkLocalLockRelease;
        lk.lkGlobalPoolLockRelease = lk.lkLocalPoolLockRelease;
    }
}

}  // namespace

// The master makes the mutexes and a worker opens them; a mutex that cannot be had undoes the others.
int lkOpenNamedMutexes(ExecEnv* ee) {
    const bool isMaster = jvm.mode == InstanceMode::Master;
    if (isMaster) jvm.sharedPropertyArea->globalLockPid = vhGetPid();
    for (int id = 0; id < kGlobalLockCount; id++) {
        const MutexName name = mutexNameOf(masterPid(), id);
        const int handle = isMaster ? vhCreateNamedMutex(name.text) : vhOpenNamedMutex(name.text);
        if (handle == 0) {
            lkGlobalLockTerm(ee);
            return -1;
        }
        jvm.lk.data->locks[id].namedMutex = handle;
    }
    installBuilds(true);
    return 0;
}

// A mutex that some process holds is released first; a release by a process that does not hold it fails harmlessly.
int lkGlobalLockTerm(ExecEnv*) {
    TRACE_CALL(lkGlobalLockTerm);
    installBuilds(false);
    int result = 0;
    for (int id = 0; id < kGlobalLockCount; id++) {
        GlobalLockRecord& lock = jvm.lk.data->locks[id];
        if (lock.namedMutex == 0) continue;
        const MutexName name = mutexNameOf(masterPid(), id);
        if (vhQueryNamedMutex(lock.namedMutex)) vhReleaseNamedMutex(lock.namedMutex);
        if (vhCloseNamedMutex(name.text, lock.namedMutex)) {
            lock.namedMutex = 0;
        } else {
            result = -1;
        }
    }
    return result;
}
