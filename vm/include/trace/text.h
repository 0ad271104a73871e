// The trace points of data conversion (0-157).
#pragma once

#include "diagnostics/trace.h"

// clang-format off
#define DC_TRACE_POINTS(CALL, EVENT) \
    CALL(0, dcInit) \
    CALL(2, dcCString2JavaString) \
    CALL(4, dcUTF2JavaString) \
    CALL(6, dcUTFClassName2JavaString) \
    CALL(8, dcJavaString2NewPlatformString) \
    CALL(10, dcPlatformString2JavaString) \
    CALL(12, dcUnwrapLocalizedStream) \
    CALL(14, dcJavaString2ClassName) \
    CALL(16, dcUTF2UnicodeNext) \
    CALL(18, dcVerifyUTF8) \
    CALL(20, dcInt642CString) \
    CALL(22, dcJavaString2NewCString) \
    CALL(24, dcJavaString2CString) \
    CALL(26, dcJavaString2UTF) \
    CALL(28, dcUnicode2UTF) \
    CALL(30, dcUnicode2UTFLength)
// clang-format on

DECLARE_TRACE_POINTS(dc, DC_TRACE_POINTS)
