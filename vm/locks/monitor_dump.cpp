// Locking's section of the text dump: the monitor pool, every monitor in use with its owner and its waiting threads,
// the registered system monitors, the thread idents, every locked object, the global locks of a machine set, and the
// deadlocks among the threads.
//
// While the monitors are listed, each waiting thread is given four words: the thread that owns what it waits for, that
// monitor's object and host monitor, and a mark. A deadlock is then a cycle of waitingForThread links. A thread that
// waits for a flat lock waits to be notified on the object's inflated monitor, whose owner is the flat word's, so such
// deadlocks are found through the notify queues as well.
//
// The dump runs with the other threads stopped and the monitor locks held by the dump driver, so it reads everything
// as it is. Each block runs under a fault guard of its own.
#include "global_locks.h"
#include "instance.h"
#include "monitor_pool.h"
#include "object_monitors.h"
#include "platform/host.h"
#include "threads/threads.h"

namespace {

constexpr int kListedWaiters = 1000;
constexpr size_t kObjectTextSize = 100;

struct MonitorDump {
    ExecEnv* ee;
    DumpLineWriter write;
    bool deadlockHeaderWritten;
};

// ---- Threads ----

template <typename Visitor>
void forEachThread(Visitor visit) {
    sysThreadEnumerateOver(
        [](sys_thread_t* thread, void* visitor) {
            (*static_cast<Visitor*>(visitor))(ExecEnv::of(thread));
            return 0;
        },
        &visit);
}

ExecEnv* threadWithIdent(uint32_t lockIdent) {
    ExecEnv* found = nullptr;
    forEachThread([&](ExecEnv* thread) {
        if (!found && thread->lockIdent == lockIdent) found = thread;
    });
    return found;
}

InflatedMonitor* inflatedRecordOf(const Object* object) {
    if (!object) return nullptr;
    const LockWord word = lockWordOf(object);
    return word.isInflated() ? monIndexToMonitor(word.monitorIndex()) : nullptr;
}

const char* describe(Object* object, char (&text)[kObjectTextSize]) { return obj2cstr(object, text, sizeof text); }

// ---- The details of one monitor, which also fill the deadlock words of its waiters ----

struct WaiterArrays {
    sys_thread_t* entering[kListedWaiters];
    sys_thread_t* waiting[kListedWaiters];
};
WaiterArrays waiterArrays;  // the dumps are serialised by the driver's locks

void listWaiters(const MonitorDump& dump, const char* queueTag, const char* queueTitle, const char* waiterTag,
                 sys_thread_t** threads, int count, ExecEnv* owner, Object* object, sys_mon_t* hostMonitor) {
    if (count == 0) return;
    dump.write(dump.ee, queueTag, queueTitle);
    for (int index = 0; index < count; index++) {
        dump.write(dump.ee, waiterTag, "          ");
        if (index == kListedWaiters) {
            dump.write(dump.ee, "NULL", "... (%d more not shown)\n", count - kListedWaiters);
            return;
        }
        ExecEnv* waiter = ExecEnv::of(threads[index]);
        jvm.xm.xmDumpThreadLine(waiter, dump.write);
        dump.write(dump.ee, "NULL", "\n");
        if (owner) waiter->waitingForThread = owner;
        waiter->waitingForObject = object;
        waiter->waitingForMonitor = hostMonitor;
    }
}

void lkDumpMonitorDetails(const MonitorDump& dump, Object* object, sys_mon_t* hostMonitor, int32_t count) {
    SysMonitorInfo info{};
    info.enteringThreads = waiterArrays.entering;
    info.waitingThreads = waiterArrays.waiting;
    info.enteringCapacity = info.waitingCapacity = kListedWaiters;
    if (sysMonitorGetInfo(hostMonitor, &info) != kSysOk) return;
    const int32_t shownCount = count != 0 ? count : info.entryCount;

    ExecEnv* owner = nullptr;
    const LockWord word = object ? lockWordOf(object) : LockWord{0};
    if (info.owner) {
        owner = ExecEnv::of(info.owner);
        dump.write(dump.ee, "2LKOWNER", "owner ");
        jvm.xm.xmDumpThreadLine(owner, dump.write);
        dump.write(dump.ee, "2LKENTRYCOUNT", ", entry count %d\n", shownCount);
    } else if (object && word.isFlat() && word.owner() != 0) {
        dump.write(dump.ee, "2LKFLATLOCKBY", "Flat locked by thread ident 0x%02X, entry count %d\n",
                   word.owner() >> LockWord::kIdentShift, word.entries());
        owner = threadWithIdent(word.owner());
    } else {
        dump.write(dump.ee, "NULL", "<unowned>\n");
    }
    listWaiters(dump, "3LKWAITERQ", "       Waiting to enter:\n", "3LKWAITER", waiterArrays.entering, info.enteringCount, owner,
                object, hostMonitor);
    listWaiters(dump, "3LKNOTIFYQ", "       Waiting to be notified:\n", "3LKWAITNOTIFY", waiterArrays.waiting,
                info.waitingCount, owner, object, hostMonitor);
}

// ---- The blocks of the section ----

void writePoolInfo(const MonitorDump& dump) {
    const MonitorPoolCounts counts = lkMonitorPoolCounts();
    dump.write(dump.ee, "NULL", "\n");
    dump.write(dump.ee, "1LKPOOLINFO", "Monitor pool info:\n");
    dump.write(dump.ee, "2LKPOOLINIT", "  Initial monitor count: %d\n", counts.initial);
    dump.write(dump.ee, "2LKPOOLEXPNUM", "  Minimum number of free monitors before expansion: %d\n", counts.minimumFree);
    dump.write(dump.ee, "2LKPOOLEXPBY", "  Pool will next be expanded by: %d\n", counts.total >> 1);
    dump.write(dump.ee, "2LKPOOLTOTAL", "  Current total number of monitors: %d\n", counts.total);
    dump.write(dump.ee, "2LKPOOLFREE", "  Current number of free monitors: %d\n", counts.free);
}

void writePoolMonitors(MonitorDump& dump) {
    lkForEachMonitorUnlocked(
        dump.ee,
        [](sys_mon_t* hostMonitor, Object** slot, int32_t count, void* argument) {
            const MonitorDump& dump = *static_cast<MonitorDump*>(argument);
            if (!hostMonitor || !sysMonitorInUse(hostMonitor)) return;
            Object* object = *slot;
            dump.write(dump.ee, "2LKMONINUSE", "  sys_mon_t:0x%08p infl_mon_t: 0x%08p:\n", hostMonitor,
                       inflatedRecordOf(object));
            if (object) {
                char text[kObjectTextSize];
                dump.write(dump.ee, "3LKMONOBJECT", "    %s: ", describe(object, text));
            } else {
                dump.write(dump.ee, "NULL", "    unknown object at: 0x%08X ", 0);
            }
            lkDumpMonitorDetails(dump, object, hostMonitor, count);
        },
        &dump);
}

void writeRegisteredMonitors(MonitorDump& dump) {
    jvm.lk.lkForEachRegisteredMonitor(
        dump.ee,
        [](sys_mon_t* monitor, const char* name, void* argument) {
            const MonitorDump& dump = *static_cast<MonitorDump*>(argument);
            dump.write(dump.ee, "2LKREGMON", "    %s (0x%08p): ", name, monitor);
            lkDumpMonitorDetails(dump, nullptr, monitor, 0);
        },
        &dump);
}

void writeThreadIdents(const MonitorDump& dump) {
    forEachThread([&](ExecEnv* thread) {
        dump.write(dump.ee, "2LKFLATMON", "    ident 0x%02X ", thread->lockIdent >> LockWord::kIdentShift);
        jvm.xm.xmDumpThreadLine(thread, dump.write);
        dump.write(dump.ee, "NULL", " ee 0x%08p\n", thread);
    });
}

void writeLockedObject(ExecEnv* ee, Object* object, void* argument) {
    const MonitorDump& dump = *static_cast<MonitorDump*>(argument);
    const LockWord word = lockWordOf(object);
    if (word.isProxy() || (word.isFlat() && word.owner() == 0 && word.entries() == 1)) return;
    char text[kObjectTextSize];
    const char* description = describe(object, text);
    if (*description == '\0') return;
    if (word.isInflated()) {
        dump.write(ee, "2LKINFLATEDMON", "    %s\n", description);
        dump.write(ee, "3LKINFLDETAILS", "        locknflags %08X Monitor inflated infl_mon 0x%08p\n", word.bits,
                   monIndexToMonitor(word.monitorIndex()));
    } else {
        dump.write(ee, "2LKFLATLOCKED", "    %s\n", description);
        dump.write(ee, "3LKFLATDETAILS", "        locknflags %08X Flat locked by thread ident 0x%02X, entry count %d\n",
                   word.bits, word.owner() >> LockWord::kIdentShift, word.entries());
    }
}

// Without waiting for anybody, that is. The walk would enter the Heap lock and the Thread queue lock, and stop the world
// unless it is stopped. The dump's driver holds both locks and has stopped the world, except on the way to a fatal
// signal's end, where it waits only a while for each, since their holders may be waiting for the crashing thread.
bool heapCanBeWalked(ExecEnv* ee) {
    sys_thread_t* self = ee->hostThread();
    return jvm.xm.xmAllThreadsSuspended(ee) && sysMonitorEntered(self, systemMonitors.heap)
           && sysMonitorEntered(self, systemMonitors.threadQueue);
}

void writeLockedObjects(MonitorDump& dump) {
    const char* impossible = nullptr;
    if (vhThreadQuery(dump.ee->hostThread()) == 1) {
        impossible = "dump generated during GC from a special system thread";
    } else if (!heapCanBeWalked(dump.ee)) {
        impossible = "the heap is locked by another thread, or the threads could not be stopped";
    }
    if (impossible) {
        dump.write(dump.ee, "NULL", "\n");
        dump.write(dump.ee, "1LKNOTPOSS", "    Not possible (%s)\n", impossible);
        return;
    }
    if (Object* lastGood = jvm.st.stWalkHeap(dump.ee, writeLockedObject, &dump, WalkMode::Checked)) {
        dump.write(dump.ee, "2LKOBJENUMERR", "    Error during object enumeration.  Address of last good object 0x%08p\n",
                   lastGood);
    }
}

// A machine of a set takes its global locks across the processes, and reaches the objects of the shared heaps through
// local proxies.
void writeGlobalLocks(const MonitorDump& dump) {
    dump.write(dump.ee, "NULL", "\n");
    dump.write(dump.ee, "2LKGLBLLOCKTBL", "Global Lock Table:\n");
    for (int id = 0; id < kGlobalLockCount; id++) {
        const GlobalLockRecord& lock = jvm.lk.data->locks[id];
        dump.write(dump.ee, "3LKGLBLLOCK", "    entry %02d semid: %d", id, lock.namedMutex);
        if (lock.owner != 0) dump.write(dump.ee, "NULL", " owner pid: %d threadcount: %d", lock.owner, lock.count);
        dump.write(dump.ee, "NULL", " sys_mon_t: 0x%08X: ", addressOf(lock.hostMonitor));
        lkDumpMonitorDetails(dump, nullptr, lock.hostMonitor, 0);
    }

    dump.write(dump.ee, "NULL", "\n");
    dump.write(dump.ee, "2LKSHOBJPROXYL", "Shared Object Proxy List:\n");
    struct ProxyWalk {
        const MonitorDump& dump;
        int count;
    } walk{dump, 0};
    lkForEachLocalProxy(
        [](InflatedMonitor* monitor, void* argument) {
            auto& walk = *static_cast<ProxyWalk*>(argument);
            walk.count++;
            if (!sysMonitorInUse(monitor->hostMonitor)) return;
            walk.dump.write(walk.dump.ee, "3LKSHOBJPROXY", "    sys_mon_t: 0x%08X infl_mon_t: 0x%08X: ",
                            addressOf(monitor->hostMonitor), addressOf(monitor));
            lkDumpMonitorDetails(walk.dump, nullptr, monitor->hostMonitor, monitor->count);
        },
        &walk);
    dump.write(dump.ee, "3LKNUMPROXIES", "    Current number of proxies: %d\n", walk.count);
}

// ---- Deadlocks ----

void writeCycleThread(const MonitorDump& dump, ExecEnv* thread) {
    dump.write(dump.ee, "2LKDEADLOCKTHR", " Thread ");
    jvm.xm.xmDumpThreadLine(thread, dump.write);
    dump.write(dump.ee, "2LKDEADLOCKTHR", "\n");
}

void reportCycle(MonitorDump& dump, ExecEnv* start) {
    if (!dump.deadlockHeaderWritten) {
        dump.write(dump.ee, "NULL", "\n");
        dump.write(dump.ee, "1LKDEADLOCK   ", "Deadlock detected !!!\n");
        dump.write(dump.ee, "NULL", "---------------------\n");
        dump.deadlockHeaderWritten = true;
    }
    dump.write(dump.ee, "NULL", "\n");
    ExecEnv* thread = start;
    do {
        writeCycleThread(dump, thread);
        dump.write(dump.ee, "3LKDEADLOCKWTR", "   %sis waiting for:\n", thread == start ? "" : "which ");
        dump.write(dump.ee, "4LKDEADLOCKMON", "     sys_mon_t:0x%08p infl_mon_t: 0x%08p:\n", thread->waitingForMonitor,
                   inflatedRecordOf(thread->waitingForObject));
        if (thread->waitingForObject) {
            char text[kObjectTextSize];
            dump.write(dump.ee, "4LKDEADLOCKOBJ", "     %s:\n", describe(thread->waitingForObject, text));
        }
        dump.write(dump.ee, "3LKDEADLOCKOWN", "   which is owned by:\n");
        thread = thread->waitingForThread;
    } while (thread != start);
    writeCycleThread(dump, start);
    dump.write(dump.ee, "NULL", "\n");
}

enum DeadlockMark : int32_t { kUnvisited, kOnChain, kSettled, kInCycle };

// Follows the chain of waits from `start`. A chain that comes back to one of its own threads has found a cycle, which
// is reported from that thread on and stays marked, so that it is reported once, also when threads outside it wait for
// one of its members.
void lkDetectDeadlock(MonitorDump& dump, ExecEnv* start) {
    if (start->deadlockMark != kUnvisited) return;
    ExecEnv* thread = start;
    while (thread && thread->deadlockMark == kUnvisited) {
        thread->deadlockMark = kOnChain;
        thread = thread->waitingForThread;
    }
    for (ExecEnv* lead = start; lead != thread; lead = lead->waitingForThread) lead->deadlockMark = kSettled;
    if (!thread || thread->deadlockMark != kOnChain) return;
    reportCycle(dump, thread);
    for (ExecEnv* member = thread; member->deadlockMark == kOnChain; member = member->waitingForThread) {
        member->deadlockMark = kInCycle;
    }
}

void clearDeadlockWords() {
    forEachThread([](ExecEnv* thread) {
        thread->waitingForThread = nullptr;
        thread->waitingForObject = nullptr;
        thread->waitingForMonitor = nullptr;
        thread->deadlockMark = 0;
    });
}

template <typename Block>
void guardedBlock(const MonitorDump& dump, const char* errorTag, Block block) {
    if (int fault = callCatchingFaults(vmOptions.sigcatchEnabled, block)) {
        dump.write(dump.ee, errorTag, "*** Exception %d received during dump processing, dump truncated.\n", fault);
    }
}

}  // namespace

void lkDumpMonitors(int, int, void*, void*, DumpLineWriter write, const char*, ExecEnv* ee) {
    MonitorDump dump{ee, write, false};
    guardedBlock(dump, "2LKERROR6", clearDeadlockWords);
    writePoolInfo(dump);
    write(ee, "NULL", "\n");
    write(ee, "1LKMONPOOLDUMP", "Monitor Pool Dump (flat & inflated object-monitors):\n");
    guardedBlock(dump, "2LKERROR1", [&] { writePoolMonitors(dump); });
    write(ee, "NULL", "\n");
    write(ee, "1LKREGMONDUMP", "JVM System Monitor Dump (registered monitors):\n");
    guardedBlock(dump, "2LKERROR2", [&] { writeRegisteredMonitors(dump); });
    write(ee, "NULL", "\n");
    write(ee, "1LKFLATMONDUMP", "Thread identifiers (as used in flat monitors):\n");
    guardedBlock(dump, "2LKERROR3", [&] { writeThreadIdents(dump); });
    write(ee, "NULL", "\n");
    write(ee, "1LKOBJMONDUMP", "Java Object Monitor Dump (flat & inflated object-monitors):\n");
    guardedBlock(dump, "2LKERROR4", [&] { writeLockedObjects(dump); });
    if (jvm.mode != InstanceMode::Standalone) guardedBlock(dump, "2LKERROR5", [&] { writeGlobalLocks(dump); });
    guardedBlock(dump, "2LKERROR7", [&] { forEachThread([&](ExecEnv* thread) { lkDetectDeadlock(dump, thread); }); });
}
