// The trace points of storage (0-1699).
#pragma once

#include "dg/trace.h"

// clang-format off
#define ST_TRACE_POINTS(CALL, EVENT) \
    CALL(0, stInit)
// clang-format on

DECLARE_TRACE_POINTS(st, ST_TRACE_POINTS)
