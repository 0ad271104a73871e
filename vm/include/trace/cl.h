// The trace points of class loading (0-799; those of the parser and the verifier are in cl_parser.h).
#pragma once

#include "dg/trace.h"

// clang-format off
#define CL_TRACE_POINTS(CALL, EVENT) \
    CALL(0, clInit)
// clang-format on

DECLARE_TRACE_POINTS(cl, CL_TRACE_POINTS)
