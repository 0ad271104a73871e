// The trace points of the engine's services (0-299; the interpreter's are in mmi.h).
#pragma once

#include "dg/trace.h"

// clang-format off
#define XE_TRACE_POINTS(CALL, EVENT) \
    CALL(0, xeInit)
// clang-format on

DECLARE_TRACE_POINTS(xe, XE_TRACE_POINTS)
