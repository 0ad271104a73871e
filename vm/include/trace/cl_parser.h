// The trace points of the class-file parser, preparation and the verifier (800-999 of class loading's numbers).
#pragma once

#include "dg/trace.h"

// clang-format off
#define CL_PARSER_TRACE_POINTS(CALL, EVENT) \
    CALL(800, clVerifyClass)
// clang-format on

DECLARE_TRACE_POINTS(cl, CL_PARSER_TRACE_POINTS)
