// The host tables, and the calls into them that keep the machine's own per-thread word up to date.
#include "platform/host.h"

#include "threads/exec_env.h"

HpiGetInterface hpiGetInterface;
HostTables hpi;
VhalBlock vhal;

int sysThreadAlloc(sys_thread_t** thread) {
    const int result = hpi.thread->sysThreadAlloc(thread);
    if (result == kSysOk) eeOfThisThread = ExecEnv::of(*thread);
    return result;
}

int sysThreadFree() {
    eeOfThisThread = nullptr;
    return hpi.thread->sysThreadFree();
}
