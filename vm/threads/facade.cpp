// The facade, the data area and its accessors.
#include "execution_state.h"

// Holds the single data area of execution management and gives access to its stack sizes and
// thread groups. xmInit fills the facade's slots, resets the area and publishes its address
// through the facade. The accessors then read or write the area directly, without a lock.
XmDataArea xmData;

namespace {

constexpr uint32_t kDefaultJavaStackSize = 400 * 1024;

XmDataArea* xmGetDataArea() { return &xmData; }

void xmInitDataArea(XmDataArea& area) {
    // Assigns the whole structure, so each field not named here becomes zero or null: no hooks, no
    // procedures, no threads counted, and a native stack size of 0 beside a Java one of 409600
    // bytes.
    area = {.header = FacadeHeader::of("XMDA", sizeof area, 1, 1), .javaStackSize = kDefaultJavaStackSize};
}

}  // namespace

int xmInit(JvmInstance* instance, xmFacade* facade) {
    TRACE_CALL(xmInit);
    XM_FACADE_SLOTS(FILL_FACADE_SLOT, SKIP_FACADE_SLOT)
    xmInitDataArea(*xmGetDataArea());
    // A worker leaves the shared state as it finds it.
    if (instance->mode != InstanceMode::Worker) xmClearSharedResettable();
    // Must follow the reset of the area, which would wipe it out.
    xmData.instance = instance;
    facade->data = xmGetDataArea();
    return 0;
}

uint32_t xmGetNativeStackSize(ExecEnv*) {
    TRACE(xmGetNativeStackSize, xmData.nativeStackSize);
    return xmData.nativeStackSize;
}

// A write through this address changes the size without passing the setter's trace point.
uint32_t* xmGetNativeStackSizeAddr(ExecEnv*) {
    TRACE(xmGetNativeStackSizeAddr, &xmData.nativeStackSize);
    return &xmData.nativeStackSize;
}

void xmSetNativeStackSize(ExecEnv*, uint32_t bytes) {
    TRACE(xmSetNativeStackSize, bytes);
    xmData.nativeStackSize = bytes;
}

uint32_t xmGetJavaStackSize(ExecEnv*) {
    TRACE(xmGetJavaStackSize, xmData.javaStackSize);
    return xmData.javaStackSize;
}

uint32_t* xmGetJavaStackSizeAddr(ExecEnv*) {
    TRACE(xmGetJavaStackSizeAddr, &xmData.javaStackSize);
    return &xmData.javaStackSize;
}

void xmSetJavaStackSize(ExecEnv*, uint32_t bytes) {
    TRACE(xmSetJavaStackSize, bytes);
    xmData.javaStackSize = bytes;
}

Object* xmGetMainThreadGroup(ExecEnv*) {
    TRACE(xmGetMainThreadGroup, xmData.mainThreadGroup);
    return xmData.mainThreadGroup;
}

Object** xmGetMainThreadGroupAddr(ExecEnv*) {
    TRACE(xmGetMainThreadGroupAddr, &xmData.mainThreadGroup);
    return &xmData.mainThreadGroup;
}

Object* xmGetSystemThreadGroup(ExecEnv*) {
    TRACE(xmGetSystemThreadGroup, xmData.systemThreadGroup);
    return xmData.systemThreadGroup;
}

Object** xmGetSystemThreadGroupAddr(ExecEnv*) {
    TRACE(xmGetSystemThreadGroupAddr, &xmData.systemThreadGroup);
    return &xmData.systemThreadGroup;
}
