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
    storeRelaxed(jvm.lk.lkMonitorEnter, on ? lkMonitorEnterTraced : lkMonitorEnter);
    storeRelaxed(jvm.lk.lkMonitorExit, on ? lkMonitorExitTraced : lkMonitorExit);
    storeRelaxed(jvm.lk.lkNotifyFlatContender, on ? lkNotifyFlatContenderTraced : lkNotifyFlatContender);
    return 0;
}
