// The trace points of diagnostics. Only those below 327 are recorded during start-up and while tracing is suspended;
// 257-258, 327-499, 579-584, 614, 697-700 and 705-706 are kept for the tool interfaces.
#pragma once

#include "diagnostics/trace.h"

// clang-format off
#define DG_TRACE_POINTS(CALL, EVENT) \
    CALL(0, dgInitHpiTrace) \
    CALL(2, dgInitProperties) \
    CALL(4, dgInitFinal) \
    CALL(6, dgInitHighUse) \
    CALL(8, dgShutdown) \
    CALL(10, dgNotifyVMInitDone) \
    EVENT(12, rasTraceSuspendThis) \
    EVENT(13, rasTraceResumeThis) \
    EVENT(257, dgTraceLock) \
    EVENT(258, dgTraceUnlock)
// clang-format on

DECLARE_TRACE_POINTS(dg, DG_TRACE_POINTS)
