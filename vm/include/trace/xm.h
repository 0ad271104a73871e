// The trace points of execution management (0-399).
#pragma once

#include "dg/trace.h"

// clang-format off
#define XM_TRACE_POINTS(CALL, EVENT) \
    CALL(0, xmInit)
// clang-format on

DECLARE_TRACE_POINTS(xm, XM_TRACE_POINTS)
