// The trace points of JNI, which shares the core interface's numbers.
#pragma once

#include "dg/trace.h"

// clang-format off
#define JNI_TRACE_POINTS(CALL, EVENT) \
    CALL(2430, jniInitEnv)
// clang-format on

DECLARE_TRACE_POINTS(ci, JNI_TRACE_POINTS)
