// The registry of named host monitors. Changes are made under the "Monitor Registry lock", but walks take no lock, so
// an unregistered record is unlinked and never freed.
#include "registry.h"

#include "instance.h"
#include "support/host_memory.h"
#include "support/ordering.h"
#include "trace/locks.h"

MonitorRegistryRecord* monitorRegistry;

namespace {

// At start-up there is neither a lock nor a thread to take it.
template <typename Change>
void changeRegistry(ExecEnv* ee, Change change) {
    if (!ee || !systemMonitors.monitorRegistry) return change();
    SystemLock lock(ee, systemMonitors.monitorRegistry);
    change();
}

// Nor, then, can an exception be raised; the monitor works without its name.
void reportOutOfMemory(const char* message) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    if (ee && ee->attached) xeSignalOutOfMemory(ee, message);
}

}  // namespace

void lkRegisterMonitor(ExecEnv* ee, sys_mon_t* monitor, const char* name) {
    TRACE_CALL(lkRegisterMonitor, monitor, name);
    auto record = HostPtr<MonitorRegistryRecord>::zeroed();
    if (!record) return reportOutOfMemory("JVMLK018:OutOfMemoryError, sysMalloc returned NULL");
    record->monitor = monitor;
    record->name = sysStrdup(name);
    if (!record->name) return reportOutOfMemory("JVMLK019:OutOfMemoryError, sysMalloc returned NULL");

    changeRegistry(ee, [&] {
        record->next = monitorRegistry;
        storeRelease(monitorRegistry, record.release());
    });
}

void lkInitRegisteredMonitor(ExecEnv* ee, sys_mon_t* monitor, const char* name) {
    TRACE_CALL(lkInitRegisteredMonitor, monitor, name);
    sysMonitorInit(monitor);
    lkRegisterMonitor(ee, monitor, name);
}

void lkUnregisterMonitor(ExecEnv* ee, sys_mon_t* monitor) {
    TRACE_CALL(lkUnregisterMonitor, monitor);
    changeRegistry(ee, [&] {
        MonitorRegistryRecord** link = &monitorRegistry;
        while (*link && (*link)->monitor != monitor) link = &(*link)->next;
        if (*link) storeRelease(*link, (*link)->next);
    });
}

void lkForEachRegisteredMonitor(ExecEnv*, RegisteredMonitorVisitor visitor, void* argument) {
    TRACE_CALL(lkForEachRegisteredMonitor);
    for (const MonitorRegistryRecord* record = loadAcquire(monitorRegistry); record;) {
        const MonitorRegistryRecord* next = loadAcquire(record->next);
        visitor(record->monitor, record->name, argument);
        record = next;
    }
}

const char* lkGetRegisteredMonitorName(ExecEnv*, sys_mon_t* monitor) {
    TRACE_CALL(lkGetRegisteredMonitorName, monitor);
    const MonitorRegistryRecord* record = loadAcquire(monitorRegistry);
    while (record && record->monitor != monitor) record = loadAcquire(record->next);
    return record && record->name[0] != '_' ? record->name : nullptr;
}
