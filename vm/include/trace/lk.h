// The trace points of locking (0-199).
#pragma once

#include "dg/trace.h"

// clang-format off
#define LK_TRACE_POINTS(CALL, EVENT) \
    CALL(0, lkInit)
// clang-format on

DECLARE_TRACE_POINTS(lk, LK_TRACE_POINTS)
