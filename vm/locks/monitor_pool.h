// The pool of inflated monitors, and the cache that binds them to objects. The "Monitor Cache lock" guards both.
#pragma once

#include "locks/locks.h"
#include "storage/object.h"
#include "support/ordering.h"

struct InflatedMonitor {
    // From kInUse on, the monitor's inflation is complete.
    enum State : uint32_t { kUnclaimed, kClaimed, kInUse, kWaitedOn, kOverflowed };

    // With this many timed waits a monitor stays inflated when it falls idle.
    static constexpr uint32_t kHotTimedWaits = 2500;

    char eyecatcher[4];  // "LKIM"
    uint32_t size;
    InflatedMonitor* next;  // in its hash chain, or in the free list
    uint32_t index;
    sys_mon_t* hostMonitor;
    Object* object;  // null while the record is free

    // Written only by the thread that holds `hostMonitor`.
    uint32_t waiters;
    int32_t count;
    uint32_t owner;       // a `lockIdent`, or 0
    uint32_t timedWaits;  // by threads that wanted the flat lock

    uint32_t state;
};
static_assert(sizeof(InflatedMonitor) == 44);

// Turns the index in a lock word into its record. Index 0 is never used. It is read without the lock, so `entries` is
// only ever replaced by a larger copy and the old arrays are kept.
struct MicbTable {
    uint32_t nextIndex;
    uint32_t capacity;
    InflatedMonitor** entries;
};

extern MicbTable micbTable;

inline LockWord lockWordOf(const Object* object) { return {loadAcquire(object->locknflags)}; }

inline InflatedMonitor* monIndexToMonitor(uint32_t index) { return loadAcquire(micbTable.entries)[index]; }
inline uint32_t monIndex(const InflatedMonitor* monitor) { return monitor->index; }

// False only when an out-of-memory hook has let the panic return.
bool monPoolInit();

// The record bound to the object; with `create` a free one is bound if need be, and the result is never null.
InflatedMonitor* lkLookupMonitor(ExecEnv* ee, Object* object, bool create);
InflatedMonitor* lkInflateMonitor(ExecEnv* ee, Object* object);

// The monitor that stands, in this process, for an object of a shared heap.
InflatedMonitor* lkGetLocalProxy(ExecEnv* ee, Object* object);

void lkForEachMonitorUnlocked(ExecEnv* ee, MonitorVisitor visitor, void* argument);

// Every local proxy, newest first. The list only grows, so it is walked without a lock.
void lkForEachLocalProxy(void (*visitor)(InflatedMonitor* monitor, void* argument), void* argument);

struct MonitorPoolCounts {
    uint32_t initial;
    uint32_t minimumFree;  // below this many free records the pool grows
    uint32_t total;
    uint32_t free;
};
MonitorPoolCounts lkMonitorPoolCounts();

void lkInitThreadIdents();
