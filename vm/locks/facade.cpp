// The locking facade: its init, and the switch between the plain and traced builds of its three busiest slots.
#include "global_locks.h"
#include "instance.h"
#include "monitor_pool.h"
#include "object_monitors.h"
#include "trace/locks.h"

namespace {

constexpr uint32_t kFacadeVersion = 7;

}  // namespace

#define FILL_IDLE_SLOT(number) facade->idleSlot##number = [] {};
#define FILL_SLOT_PAIR(name) facade->lkGlobal##name = facade->lkLocal##name = ::lkLocal##name;

int lkInit(JvmInstance*, lkFacade* facade) {
    TRACE_CALL(lkInit);
    facade->header.version = kFacadeVersion;
    LK_FACADE_SLOTS(FILL_FACADE_SLOT, FILL_IDLE_SLOT, FILL_SLOT_PAIR)
    if (!monPoolInit()) return -1;
    facade->data = lkInitDataArea();
    return facade->data ? 0 : -1;
}

int lkSetTracedMonitors(ExecEnv*, int on) {
    TRACE_CALL(lkSetTracedMonitors, on);
    installBuild(jvm.lk.lkMonitorEnter, lkMonitorEnter, lkMonitorEnterTraced, on);
    installBuild(jvm.lk.lkMonitorExit, lkMonitorExit, lkMonitorExitTraced, on);
    installBuild(jvm.lk.lkNotifyFlatContender, lkNotifyFlatContender, lkNotifyFlatContenderTraced, on);
    return 0;
}
