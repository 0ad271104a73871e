// The trace points of data conversion (0-157).
#pragma once

#include "dg/trace.h"

// clang-format off
#define DC_TRACE_POINTS(CALL, EVENT) \
    CALL(0, dcInit)
// clang-format on

DECLARE_TRACE_POINTS(dc, DC_TRACE_POINTS)
