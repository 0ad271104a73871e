#pragma once

#include "hpi.h"
#include "kernel.h"

// Apart from `lock`, a monitor is changed only by its owner. So it has no inner lock that a stopped thread could keep.
struct sys_mon_t {
    enum : uint32_t { kFree, kHeld, kHeldWithSleepers };

    host::Futex lock;
    std::atomic<sys_thread_t*> owner;
    int entryCount;
    sys_thread_t* firstWaiter;  // those that wait to be notified, the longest waiting first
    sys_thread_t* lastWaiter;
    SysMonitorStatistics statistics;
    int64_t heldSince;  // 0 unless this tenure is being timed
};

namespace host {

size_t sysMonitorSizeof();
int sysMonitorInit(sys_mon_t* monitor);
int sysMonitorDestroy(sys_mon_t* monitor);
int sysMonitorEnter(sys_thread_t* self, sys_mon_t* monitor);
int sysMonitorTryEnter(sys_thread_t* self, sys_mon_t* monitor);
int sysMonitorEntered(sys_thread_t* self, sys_mon_t* monitor);
int sysMonitorExit(sys_thread_t* self, sys_mon_t* monitor);
int sysMonitorNotify(sys_thread_t* self, sys_mon_t* monitor);
int sysMonitorNotifyAll(sys_thread_t* self, sys_mon_t* monitor);
int sysMonitorWait(sys_thread_t* self, sys_mon_t* monitor, int64_t milliseconds);
int sysMonitorWaitFor(sys_thread_t* self, sys_mon_t* monitor, int64_t milliseconds, unsigned wakeOn);
int sysMonitorInUse(sys_mon_t* monitor);
sys_thread_t* sysMonitorOwner(sys_mon_t* monitor);
int sysMonitorGetInfo(sys_mon_t* monitor, SysMonitorInfo* info);
void sysMonitorResetStatistics(sys_mon_t* monitor);
void sysMonitorDiscountPause(sys_mon_t* monitor, int64_t pause);

void sysSetContentionCallbacks(int on);
void sysSetMonitorTiming(int on);
void sysSetMonitorCounting(int on);

void sysThreadInterrupt(sys_thread_t* thread);
int sysThreadIsInterrupted(sys_thread_t* thread, int clear);
void sysThreadPostException(sys_thread_t* thread, void* exception);

}  // namespace host
