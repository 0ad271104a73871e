// The trace points of the class-file parser, preparation and the verifier (800-999 of class loading's numbers).
#pragma once

#include "diagnostics/trace.h"

// clang-format off
#define CL_PARSER_TRACE_POINTS(CALL, EVENT) \
    CALL(800, clVerifyClass) \
    CALL(802, clParseClassFile) \
    CALL(804, clPrepareClass) \
    CALL(806, clLayoutFields) \
    CALL(808, clBuildMethodTable) \
    CALL(810, clBuildInterfaceTable) \
    CALL(812, clInitUTF8Cache) \
    CALL(814, clAddUTF8String) \
    CALL(816, clFindUTF8NameAndSig) \
    CALL(818, clJavaString2UTF8Cached) \
    CALL(820, clReleaseUTF8Strings) \
    CALL(822, clAllocObjectArray) \
    CALL(824, clClassName2String) \
    EVENT(826, clFormatError) \
    EVENT(827, clVerifyMethod) \
    EVENT(828, clVerifyError)
// clang-format on

DECLARE_TRACE_POINTS(cl, CL_PARSER_TRACE_POINTS)
