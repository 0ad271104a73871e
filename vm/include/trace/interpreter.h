// The trace points of the interpreter (300-899 of the engine's numbers).
#pragma once

#include "diagnostics/trace.h"

// clang-format off
#define MMI_TRACE_POINTS(CALL, EVENT) \
    EVENT(327, mmiEstimateIfLoopEntry) \
    EVENT(328, mmiEstimateIfLoopNoJit) \
    EVENT(329, mmiEstimateIfLoopInInitializer) \
    EVENT(330, mmiEstimateIfLoopExit) \
    EVENT(331, mmiEstimateIcmpLoopEntry) \
    EVENT(332, mmiEstimateIcmpLoopNoJit) \
    EVENT(333, mmiEstimateIcmpLoopInInitializer) \
    EVENT(334, mmiEstimateIcmpLoopExit) \
    EVENT(364, mmiFastInitObjectArray) \
    EVENT(365, mmiFastInitByteArray) \
    EVENT(366, mmiFastInitCharArray) \
    EVENT(367, mmiFastInitIntArray) \
    CALL(500, mmiInitInterpreter) \
    CALL(502, mmiQuickenInstanceField) \
    CALL(504, mmiQuickenStatic) \
    CALL(506, mmiQuickenNew) \
    CALL(508, mmiQuickenInvokeinterface) \
    CALL(510, mmiResolveInvoke) \
    CALL(512, mmiMultiANewArray) \
    CALL(514, mmiThrowClassCast) \
    CALL(516, mmiThrowAbstractMethodError) \
    CALL(518, mmiSehHandler) \
    CALL(520, mmiSignalByName) \
    CALL(522, mmiSignalThrowable) \
    EVENT(524, mmiJitLinkNotify) \
    CALL(677, mmiDefaultLoopThreshold) \
    EVENT(683, mmiSelectLoopTransferEntry) \
    EVENT(684, mmiSelectLoopTransferDisabled) \
    EVENT(685, mmiSelectLoopTransferExit) \
    EVENT(686, mmiSelectLoopTransferFiltered) \
    CALL(691, mmiReadSelectOptions) \
    CALL(693, mmiLookupSwitchProfiled)
// clang-format on

DECLARE_TRACE_POINTS(xe, MMI_TRACE_POINTS)
