// The trace points of the core interface (0-376 and 815-1580; the other numbers belong to JNI and the tool interfaces).
#pragma once

#include "dg/trace.h"

// clang-format off
#define CI_TRACE_POINTS(CALL, EVENT) \
    CALL(0, ciInit)
// clang-format on

DECLARE_TRACE_POINTS(ci, CI_TRACE_POINTS)
