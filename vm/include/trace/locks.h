// The trace points of locking (0-199).
#pragma once

#include "diagnostics/trace.h"

// clang-format off
#define LK_TRACE_POINTS(CALL, EVENT) \
    CALL(0, lkInit) \
    CALL(2, lkSetTracedMonitors) \
    CALL(4, lkInitDataArea) \
    CALL(6, lkGlobalLockInit) \
    CALL(8, lkSharedModeShutdown) \
    CALL(10, lkLocalLockObtain) \
    CALL(12, lkLocalLockRelease) \
    CALL(14, lkLocalLockOwned) \
    CALL(16, lkLocalLockInUse) \
    CALL(18, monPoolExpand) \
    CALL(20, lkExpandMonitorPool) \
    CALL(22, monPoolInit) \
    CALL(24, lkLookupMonitor) \
    CALL(26, lkGetLocalProxy) \
    CALL(28, lkForEachMonitor) \
    CALL(30, lkMonitorCacheGC) \
    CALL(32, lkRehashMonitorCache) \
    EVENT(34, lkNotOwner) \
    EVENT(35, lkSetInflated) \
    CALL(36, lkMonitorEnter) \
    CALL(38, lkMonitorExit) \
    CALL(40, lkNotifyFlatContender) \
    CALL(42, lkMonitorWait) \
    CALL(44, lkMonitorNotify) \
    CALL(46, lkMonitorNotifyAll) \
    CALL(48, lkCheckMonitorIndex) \
    CALL(50, lkGetObjectLockInfo) \
    CALL(52, lkGetMonitorObject) \
    CALL(54, lkGetObjectSysMonitor) \
    CALL(56, lkGetObjectOwner) \
    CALL(58, lkGetOwnedMonitors) \
    CALL(60, lkRegisterMonitor) \
    CALL(62, lkInitRegisteredMonitor) \
    CALL(64, lkUnregisterMonitor) \
    CALL(66, lkForEachRegisteredMonitor) \
    CALL(68, lkGetRegisteredMonitorName) \
    CALL(70, lkAllocThreadIdent) \
    CALL(72, lkFreeThreadIdent) \
    CALL(74, lkInflateMonitor) \
    CALL(76, lkGetMonitorForWait) \
    CALL(78, lkGlobalLockObtain) \
    CALL(80, lkGlobalLockRelease) \
    CALL(82, lkGlobalLockOwned) \
    CALL(84, lkGlobalLockInUse) \
    CALL(86, lkGlobalLockTerm)
// clang-format on

DECLARE_TRACE_POINTS(lk, LK_TRACE_POINTS)
