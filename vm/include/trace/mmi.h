// The trace points of the interpreter (300-899 of the engine's numbers).
#pragma once

#include "dg/trace.h"

// clang-format off
#define MMI_TRACE_POINTS(CALL, EVENT) \
    CALL(500, mmiInitInterpreter)
// clang-format on

DECLARE_TRACE_POINTS(xe, MMI_TRACE_POINTS)
