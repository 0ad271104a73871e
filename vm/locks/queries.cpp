// Who holds what: for Thread.holdsLock and the tool interfaces.
#include "instance.h"
#include "monitor_pool.h"
#include "object_monitors.h"
#include "platform/host.h"
#include "trace/locks.h"

namespace {

// The count and the owner are loaded one after the other without ordering, so while other threads
// run the pair is only a snapshot and may mix two moments.
ObjectLockInfo describe(const InflatedMonitor* monitor) {
    return {1, monitor->hostMonitor, loadRelaxed(monitor->count), loadRelaxed(monitor->owner)};
}

// A shared object's word says nothing about its lock, so it reads as unlocked.
ObjectLockInfo describe(LockWord word) {
    if (word.isInflated()) return describe(monIndexToMonitor(word.monitorIndex()));
    if (word.isProxy()) word = {word.flags()};
    return {0, nullptr, static_cast<int32_t>(word.entries()), word.owner()};
}

// lockIdent is in the shifted form that lkAllocThreadIdent stores, ident << kIdentShift, so it
// compares directly with a lock's owner; 0 stands for no owner.
struct OwnerSearch {
    uint32_t lockIdent;
    sys_thread_t* found;
};

struct OwnedMonitorWalk {
    uint32_t lockIdent;
    OwnedMonitorVisitor visitor;
    void* argument;
};

}  // namespace

// Sends an inflated word's monitor through monIndex and back, and answers -1 if another monitor
// comes out. An object with a flat lock has no index to check and passes with 0.
int lkCheckMonitorIndex(ExecEnv*, Object* object) {
    TRACE_CALL(lkCheckMonitorIndex, object);
    const LockWord word = lockWordOf(object);
    if (!word.isInflated()) return 0;
    const InflatedMonitor* monitor = monIndexToMonitor(word.monitorIndex());
    const InflatedMonitor* indexed = monIndexToMonitor(monIndex(monitor));
    if (indexed == monitor) return 0;
    jio_fprintf(stderr, "JVMLK017 obj %p mid %p monIndex(mid) %08X monIndexToMonitor(monIndex(mid)) %p\n", object,
                monitor, monIndex(monitor), indexed);
    return -1;
}

void lkGetObjectLockInfo(ExecEnv* ee, Object* object, ObjectLockInfo* info) {
    TRACE_CALL(lkGetObjectLockInfo, object);
    // Without a thread there is nobody to take the lock or to look up a class copy for, so the
    // word is described as it stands.
    if (!ee) {
        *info = describe(lockWordOf(object));
        return;
    }
    SystemLock lock(ee, systemMonitors.monitorCache);
    object = lkThreadClassObject(ee, object);
    const LockWord word = lockWordOf(object);
    // If the lookup finds no monitor for a shared object, its word is described instead, which
    // gives no owner and no entries.
    const InflatedMonitor* proxy = word.isProxy() ? lkLookupMonitor(ee, object, false) : nullptr;
    *info = proxy ? describe(proxy) : describe(word);
}

Object* lkGetMonitorObject(ExecEnv*, sys_mon_t* hostMonitor) {
    TRACE_CALL(lkGetMonitorObject, hostMonitor);
    // The bound is exclusive and is read again on each pass: with nextIndex at 4, monitors 1, 2
    // and 3 are compared.
    for (uint32_t index = 1; index < loadAcquire(micbTable.nextIndex); index++) {
        const InflatedMonitor* monitor = monIndexToMonitor(index);
        if (monitor->hostMonitor == hostMonitor) return monitor->object;
    }
    return nullptr;
}

sys_mon_t* lkGetObjectSysMonitor(ExecEnv* ee, Object* object) {
    TRACE_CALL(lkGetObjectSysMonitor, object);
    const InflatedMonitor* monitor = lkLookupMonitor(ee, object, false);
    return monitor ? monitor->hostMonitor : nullptr;
}

sys_thread_t* lkGetObjectOwner(ExecEnv*, Object* object) {
    TRACE_CALL(lkGetObjectOwner, object);
    // A null object gets ident 0, just like an unlocked one, and both return null before any
    // thread is looked at.
    OwnerSearch search{object ? describe(lockWordOf(object)).owner : 0, nullptr};
    if (search.lockIdent == 0) return nullptr;
    sysThreadEnumerateOver(
        [](sys_thread_t* thread, void* argument) -> int {
            auto& search = *static_cast<OwnerSearch*>(argument);
            if (ExecEnv::of(thread)->lockIdent == search.lockIdent) search.found = thread;
            return search.found != nullptr;
        },
        &search);
    return search.found;
}

void lkGetOwnedMonitors(ExecEnv* ee, sys_thread_t* thread, OwnedMonitorVisitor visitor, void* argument) {
    TRACE_CALL(lkGetOwnedMonitors, thread);
    OwnedMonitorWalk walk{thread ? ExecEnv::of(thread)->lockIdent : 0, visitor, argument};
    // Unlocked objects have owner 0 too, so a walk for ident 0 would report them all as owned.
    if (walk.lockIdent == 0) return;
    const HeapVisitor visitIfOwned = [](ExecEnv*, Object* object, void* context) {
        const auto& walk = *static_cast<OwnedMonitorWalk*>(context);
        const ObjectLockInfo info = describe(lockWordOf(object));
        if (info.owner == walk.lockIdent) walk.visitor(object, info.entryCount, walk.argument);
    };
    jvm.st.stWalkHeap(ee, visitIfOwned, &walk, WalkMode::Plain);
}
