// The pool grows on demand and never shrinks. A record stays bound to its object through every deflation, and goes
// back to the free list only when the collector finds the object dead.
#include "monitor_pool.h"

#include <cstring>

#include "instance.h"
#include "support/host_memory.h"
#include "trace/locks.h"

// Binds monitor records to objects and gives them out again after the objects die. A bound record
// hangs in a hash chain chosen by its object's address and a free one in the free list, while
// `micbTable` finds either by index. lkInflateMonitor tries the thread's own cache first; on a
// miss lkLookupMonitor takes the lock, searches the chain and binds a free record, growing the
// pool if few are left. monPoolInit has to run before any of this. lkMonitorCacheGC clears the
// thread caches and takes back the records of dead objects.
MicbTable micbTable;

namespace {

constexpr uint32_t kDefaultPoolSize = 32;
constexpr uint32_t kMinimumFreeRecords = 5;
// Index 0 is unused and kProxyIndex is taken, so records get the indexes 1 to kProxyIndex - 1.
constexpr uint32_t kMaximumRecords = LockWord::kProxyIndex - 1;
constexpr uint32_t kFirstBucketCount = 128;

// Hot monitors are given the chance to cool down once in this many collections.
constexpr uint32_t kCollectionsBetweenCoolings = 100;

InflatedMonitor* firstBuckets[kFirstBucketCount];

struct Pool {
    bool initialized = false;
    uint32_t total = 0;
    uint32_t freeCount = 0;
    InflatedMonitor* freeList = nullptr;
    ExecEnv* expander = nullptr;
    std::span<InflatedMonitor*> buckets = firstBuckets;  // a power of two of them
    uint32_t collections = 0;
} pool;

struct LocalProxy {
    InflatedMonitor* monitor;
    Object* object;
    LocalProxy* next;
};

LocalProxy* localProxies;  // pushed without a lock and never removed

// The mask works only for a power of two. With 128 buckets the address 0x1000 gives 0x1010 after
// the exclusive or, 0x404 after the shift, and so bucket 4. The result refers to the chain's head
// itself, so that callers can push through it.
InflatedMonitor*& bucketFor(const Object* object, std::span<InflatedMonitor*> buckets = pool.buckets) {
    const uintptr_t address = addressOf(object);
    return buckets[((address >> 8 ^ address) >> 2) & (buckets.size() - 1)];
}

InflatedMonitor*& threadCacheSlotFor(ExecEnv* ee, const Object* object) {
    return ee->monitorCache[addressOf(object) / kObjectAlignment % kThreadMonitorCacheSize];
}

void push(InflatedMonitor*& list, InflatedMonitor* monitor) {
    monitor->next = list;
    list = monitor;
}

// The list must not be empty. The popped record keeps its old `next` until it is pushed elsewhere.
InflatedMonitor* pop(InflatedMonitor*& list) { return std::exchange(list, list->next); }

// ---- Growth ----

bool outOfMemory(ExecEnv* ee, const char* message) {
    xmPanic(ee, kPanicOutOfMemory, message);
    return false;
}

bool inflMonitorInit(ExecEnv* ee, InflatedMonitor& monitor) {
    std::memcpy(monitor.eyecatcher, "LKIM", sizeof monitor.eyecatcher);
    monitor.size = sizeof monitor;
    monitor.hostMonitor = static_cast<sys_mon_t*>(sysMalloc(sysMonitorSizeof()));
    if (!monitor.hostMonitor) return outOfMemory(ee, "JVMLK023: Cannot allocate memory in inflMonitorInit");
    sysMonitorInit(monitor.hostMonitor);
    return true;
}

// Makes room before any index is handed out, so a failure leaves the table as it was. From the
// default 32 records with capacity 64, growth by 16 needs 49 and fits; the next, by 24, needs 73
// and doubles the capacity to 128.
bool reserveIndexes(ExecEnv* ee, uint32_t count) {
    const uint32_t needed = micbTable.nextIndex + count;
    if (needed < micbTable.capacity) return true;
    uint32_t capacity = 2 * micbTable.capacity;
    if (needed >= capacity) capacity += count;

    auto entries = HostPtr<InflatedMonitor*>::zeroed(capacity);
    if (!entries) return outOfMemory(ee, "JVMLK022: Cannot allocate memory for new buffer in monPoolExpand");
    std::memcpy(entries.get(), micbTable.entries, micbTable.capacity * sizeof(InflatedMonitor*));
    storeRelease(micbTable.entries, entries.release());
    micbTable.capacity = capacity;
    return true;
}

// Without memory the table keeps its size, and its chains grow longer.
void growHashTableIfCrowded() {
    // Doubles until there are fewer than two records per bucket on average: 600 records take 128
    // buckets to 512.
    uint32_t bucketCount = pool.buckets.size();
    while (pool.total >= 2 * bucketCount) bucketCount *= 2;
    if (bucketCount == pool.buckets.size()) return;

    if (vmOptions.verboseMonitorGC) {
        jio_printf("JVMLK013: <Expanding monitor pool hash table from %d to %d buckets>\n", pool.buckets.size(),
                   bucketCount);
    }
    auto heads = HostPtr<InflatedMonitor*>::zeroed(bucketCount);
    if (!heads) return;
    const std::span buckets(heads.release(), bucketCount);
    for (InflatedMonitor*& chain : pool.buckets) {
        while (chain) {
            InflatedMonitor* monitor = pop(chain);
            push(bucketFor(monitor->object, buckets), monitor);
        }
    }
    if (pool.buckets.data() != firstBuckets) sysFree(pool.buckets.data());
    pool.buckets = buckets;
}

bool publishRecords(ExecEnv* ee, std::span<InflatedMonitor> records) {
    if (!reserveIndexes(ee, records.size())) return false;
    for (InflatedMonitor& record : records) {
        record.index = micbTable.nextIndex;
        record.next = &record + 1;
        micbTable.entries[record.index] = &record;
        // Raised only after the entry is stored, so a walker without the lock that finds this
        // index in range also finds its record.
        storeRelease(micbTable.nextIndex, record.index + 1);
    }
    records.back().next = std::exchange(pool.freeList, records.data());
    pool.total += records.size();
    pool.freeCount += records.size();
    growHashTableIfCrowded();
    return true;
}

// Called without the lock, which is taken only to publish the new records.
bool monPoolExpand(ExecEnv* ee, uint32_t count) {
    TRACE_CALL(monPoolExpand, count);
    // Only an expansion changes `total`, and one runs at a time, so it can be read without the
    // lock. It never exceeds the maximum, so the subtraction cannot wrap.
    const bool indexesSuffice = count <= kMaximumRecords - pool.total;
    auto block = indexesSuffice ? HostPtr<InflatedMonitor>::zeroed(count) : HostPtr<InflatedMonitor>();
    if (!block) return outOfMemory(ee, "JVMLK021: Cannot allocate memory for monitor buffer in monPoolExpand");
    if (vmOptions.verboseMonitorGC) {
        jio_printf("JVMLK012: <Expanding monitor pool by %d monitors to %d>\n", count, pool.total + count);
    }

    const std::span records(block.get(), count);
    // Declared after `block`, so on a failure it runs first, while the records it reads still
    // exist.
    ScopeExit freeHostMonitors([&] {
        for (InflatedMonitor& record : records) sysFree(record.hostMonitor);
    });
    for (InflatedMonitor& record : records) {
        if (!inflMonitorInit(ee, record)) return false;
    }

    if (pool.initialized) lkEnterSystemMonitor(ee, systemMonitors.monitorCache);
    const bool published = publishRecords(ee, records);
    if (pool.initialized) lkExitSystemMonitor(ee, systemMonitors.monitorCache);
    if (published) {
        freeHostMonitors.dismiss();
        block.release();
    }
    return published;
}

// Gives the lock up meanwhile. One thread expands, and the others wait for it.
bool lkExpandMonitorPool(ExecEnv* ee) {
    TRACE_CALL(lkExpandMonitorPool);
    if (pool.expander) {
        while (pool.expander) lkWaitUninterruptibly(ee, systemMonitors.monitorCache, kSysWaitForever);
        // True even if the expansion failed: the waiter then finds too few free records and tries
        // an expansion itself.
        return true;
    }
    pool.expander = ee;
    const uint32_t count = pool.total > 1 ? pool.total / 2 : 1;
    bool expanded = false;
    {
        SystemLockReleased released(ee, systemMonitors.monitorCache);
        expanded = monPoolExpand(ee, count);
    }
    // Cleared after a failure as well, or the waiting threads would never leave their loop.
    pool.expander = nullptr;
    sysMonitorNotifyAll(ee->hostThread(), systemMonitors.monitorCache);
    return expanded;
}

// ---- Binding ----

InflatedMonitor* findBound(const Object* object) {
    InflatedMonitor* monitor = bucketFor(object);
    while (monitor && monitor->object != object) monitor = monitor->next;
    return monitor;
}

InflatedMonitor* findOrBind(ExecEnv* ee, Object* object) {
    // Expanding gives up the lock, so each pass searches again in case another thread has bound
    // the object meanwhile. With 4 free records the first pass asks for growth; if that fails, the
    // reserve may be used down to its last record. With none left the loop keeps trying until a
    // record is free.
    for (bool canGrow = true;; canGrow = lkExpandMonitorPool(ee)) {
        if (InflatedMonitor* bound = findBound(object)) return bound;
        if (pool.freeCount >= (canGrow ? kMinimumFreeRecords : 1)) break;
    }
    InflatedMonitor* monitor = pop(pool.freeList);
    pool.freeCount--;
    monitor->object = object;
    push(bucketFor(object), monitor);
    return monitor;
}

// The record must be off its chain already, since the push reuses `next`. `index` and
// `hostMonitor` stay as they are for the next object.
void freeRecord(InflatedMonitor* monitor) {
    // Native code can lock an object and then drop it. The next object must not inherit that lock.
    if (monitor->owner != 0) sysMonitorInit(monitor->hostMonitor);
    monitor->owner = 0;
    monitor->count = 0;
    monitor->waiters = 0;
    monitor->object = nullptr;
    monitor->timedWaits = 0;
    monitor->state = InflatedMonitor::kUnclaimed;
    push(pool.freeList, monitor);
    pool.freeCount++;
}

// Calls `take` with every bound record for which `shouldLeave` holds, after unlinking it from its chain.
template <typename Test, typename Action>
void extractRecords(Test shouldLeave, Action take) {
    for (InflatedMonitor*& chain : pool.buckets) {
        // `link` addresses the pointer that leads to the current record, so the head and the
        // middle of a chain are unlinked alike. After a removal it already leads to the next
        // record and must not advance.
        for (InflatedMonitor** link = &chain; *link;) {
            if (shouldLeave(**link, chain)) {
                take(pop(*link));
            } else {
                link = &(*link)->next;
            }
        }
    }
}

int clearThreadCache(sys_thread_t* thread, void*) {
    for (InflatedMonitor*& slot : ExecEnv::of(thread)->monitorCache) slot = nullptr;
    return 0;
}

// Below kHotTimedWaits the count restarts at each collection, so a monitor gets hot only through
// waits between two collections. Once hot it keeps its count, and so is not deflated, until a pass
// that resets the hot ones too.
void coolMonitors() {
    const bool hotOnesToo = pool.collections == kCollectionsBetweenCoolings;
    for (InflatedMonitor* monitor : std::span(micbTable.entries + 1, pool.total)) {
        if (hotOnesToo || monitor->timedWaits < InflatedMonitor::kHotTimedWaits) monitor->timedWaits = 0;
    }
    pool.collections = hotOnesToo ? 0 : pool.collections + 1;
}

}  // namespace

bool monPoolInit() {
    TRACE_CALL(monPoolInit);
    const uint32_t count = vmOptions.monitorPoolSize != 0 ? vmOptions.monitorPoolSize : kDefaultPoolSize;
    if (count > kMaximumRecords) {
        jio_fprintf(stderr, "Bad number of monitors: -Xnm must be between 0 and %u\n", kMaximumRecords);
        return false;
    }
    micbTable = {.nextIndex = 1, .capacity = 2 * count};
    micbTable.entries = HostPtr<InflatedMonitor*>::zeroed(micbTable.capacity).release();
    if (!micbTable.entries) {
        return outOfMemory(nullptr, "JVMLK020: Cannot allocate memory for micb table in monPoolInit");
    }
    if (!monPoolExpand(nullptr, count)) return false;
    pool.initialized = true;
    lkInitThreadIdents();
    return true;
}

InflatedMonitor* lkLookupMonitor(ExecEnv* ee, Object* object, bool create) {
    TRACE_CALL(lkLookupMonitor, object, create);
    SystemLock lock(ee, systemMonitors.monitorCache);
    InflatedMonitor* monitor = create ? findOrBind(ee, object) : findBound(object);
    if (monitor) threadCacheSlotFor(ee, object) = monitor;
    return monitor;
}

InflatedMonitor* lkInflateMonitor(ExecEnv* ee, Object* object) {
    TRACE_CALL(lkInflateMonitor, object);
    InflatedMonitor* cached = loadRelaxed(threadCacheSlotFor(ee, object));
    if (cached && loadRelaxed(cached->object) == object) return cached;
    return lkLookupMonitor(ee, object, true);
}

InflatedMonitor* lkGetLocalProxy(ExecEnv* ee, Object* object) {
    TRACE_CALL(lkGetLocalProxy, object);
    // The push succeeds only if the list still starts with the `head` that was searched. If
    // another thread pushed first, this node is discarded and the search begins again, so an
    // object gets at most one proxy.
    for (;;) {
        LocalProxy* head = loadAcquire(localProxies);
        for (const LocalProxy* proxy = head; proxy; proxy = proxy->next) {
            if (proxy->object == object) return proxy->monitor;
        }
        auto proxy = HostPtr<LocalProxy>::zeroed();
        if (!proxy) {
            outOfMemory(ee, "JVMLK030: Cannot allocate memory in lkGetLocalProxy()");
            return lkInflateMonitor(ee, object);
        }
        *proxy = {lkInflateMonitor(ee, object), object, head};
        if (vhCompareAndSwapPtr(&localProxies, head, proxy.get())) return proxy.release()->monitor;
    }
}

MonitorPoolCounts lkMonitorPoolCounts() {
    return {vmOptions.monitorPoolSize != 0 ? vmOptions.monitorPoolSize : kDefaultPoolSize, kMinimumFreeRecords,
            pool.total, pool.freeCount};
}

void lkForEachMonitorUnlocked(ExecEnv*, MonitorVisitor visitor, void* argument) {
    // The limit is read anew on each pass, so records added meanwhile are visited too. Free
    // records are included, with a null object.
    for (uint32_t index = 1; index < loadAcquire(micbTable.nextIndex); index++) {
        InflatedMonitor* monitor = monIndexToMonitor(index);
        visitor(monitor->hostMonitor, &monitor->object, monitor->count, argument);
    }
}

void lkForEachLocalProxy(void (*visitor)(InflatedMonitor* monitor, void* argument), void* argument) {
    for (const LocalProxy* proxy = loadAcquire(localProxies); proxy; proxy = proxy->next) {
        visitor(proxy->monitor, argument);
    }
}

void lkForEachMonitor(ExecEnv* ee, MonitorVisitor visitor, void* argument) {
    TRACE_CALL(lkForEachMonitor);
    SystemLock lock(ee, systemMonitors.monitorCache);
    lkForEachMonitorUnlocked(ee, visitor, argument);
}

int lkMonitorCacheGC(ExecEnv* ee) {
    TRACE_ENTRY(lkMonitorCacheGC);
    const uint32_t start = sysGetMilliTicks();
    const uint32_t freeBefore = pool.freeCount;
    // The caches go first, so that no slot still leads to a record once it is free. No lock is
    // taken here, so the caller must keep other threads away from the pool.
    sysThreadEnumerateOver(clearThreadCache, nullptr);
    extractRecords([&](InflatedMonitor& monitor, auto&) { return !jvm.st.stIsObjectLive(ee, monitor.object); },
                   freeRecord);
    coolMonitors();

    const int freed = pool.freeCount - freeBefore;
    if (vmOptions.verboseMonitorGC) {
        jio_printf("JVMLK014: <Monitor cache GC freed %d of %d monitors in %ld ms (%d total free)>\n", freed,
                   pool.total, static_cast<long>(sysGetMilliTicks() - start), pool.freeCount);
    }
    TRACE_EXIT(lkMonitorCacheGC, freed);
    return freed;
}

void lkRehashMonitorCache(ExecEnv*) {
    TRACE_CALL(lkRehashMonitorCache);
    // A record whose object has a new address sits in the wrong chain, where findBound would miss
    // it and a second record would be bound. One moved to a chain not yet visited is met again
    // there, but is then in its place and stays.
    extractRecords(
        [](InflatedMonitor& monitor, InflatedMonitor*& chain) { return &bucketFor(monitor.object) != &chain; },
        [](InflatedMonitor* monitor) { push(bucketFor(monitor->object), monitor); });
}
