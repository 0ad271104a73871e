// The trace points of method trace: the entry and exit of each traced Java method, with the values when asked.
#pragma once

#include "diagnostics/trace.h"

// Each return point carries the value of its type after the class and method names.
// clang-format off
#define MT_RETURN_POINTS(EVENT, first, kind) \
    EVENT(first, kind##ReturnLong) \
    EVENT(first + 1, kind##ReturnDouble) \
    EVENT(first + 2, kind##ReturnBoolean) \
    EVENT(first + 3, kind##ReturnShort) \
    EVENT(first + 4, kind##ReturnByte) \
    EVENT(first + 5, kind##ReturnChar) \
    EVENT(first + 6, kind##ReturnInt) \
    EVENT(first + 7, kind##ReturnFloat) \
    EVENT(first + 8, kind##ReturnReference) \
    EVENT(first + 9, kind##ReturnString) \
    EVENT(first + 10, kind##ReturnVoid)

#define MT_TRACE_POINTS(CALL, EVENT) \
    EVENT(12, mtInstanceEntryValues) \
    EVENT(13, mtInstanceEntry) \
    EVENT(14, mtInstanceEntryCompiled) \
    EVENT(15, mtInstanceEntryNative) \
    EVENT(16, mtStaticEntryValues) \
    EVENT(17, mtStaticEntry) \
    EVENT(18, mtStaticEntryCompiled) \
    EVENT(19, mtStaticEntryNative) \
    EVENT(20, mtInstanceExit) \
    MT_RETURN_POINTS(EVENT, 21, mtInstance) \
    EVENT(32, mtInstanceExitCompiled) \
    EVENT(33, mtInstanceExitNative) \
    EVENT(34, mtStaticExit) \
    MT_RETURN_POINTS(EVENT, 35, mtStatic) \
    EVENT(46, mtStaticExitCompiled) \
    EVENT(47, mtStaticExitNative) \
    EVENT(48, mtInstanceThrow) \
    EVENT(49, mtInstanceThrowCompiled) \
    EVENT(50, mtInstanceThrowNative) \
    EVENT(51, mtStaticThrow) \
    EVENT(52, mtStaticThrowCompiled) \
    EVENT(53, mtStaticThrowNative)
// clang-format on

DECLARE_TRACE_POINTS(methodTrace, MT_TRACE_POINTS)
