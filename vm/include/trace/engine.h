// The trace points of the engine's services (0-299; the interpreter's are in interpreter.h).
#pragma once

#include "diagnostics/trace.h"

// clang-format off
#define XE_TRACE_POINTS(CALL, EVENT) \
    CALL(0, xeInit) \
    CALL(2, xeFillInStackTrace) \
    CALL(4, xeGetStackTraceDepth) \
    CALL(6, xeGetStackTraceElement) \
    CALL(8, xePrintBacktrace) \
    CALL(10, xeInitClass) \
    CALL(12, xeNewInstance) \
    CALL(14, JVM_InitializeCompiler) \
    CALL(16, JVM_CompileClass) \
    CALL(18, JVM_CompileClasses) \
    CALL(20, JVM_CompilerCommand) \
    CALL(22, JVM_EnableCompiler) \
    CALL(24, JVM_DisableCompiler) \
    CALL(26, xeSignalException) \
    CALL(28, xePreallocateErrors) \
    CALL(30, xeFindCatchHandler) \
    CALL(32, xeDescribeException) \
    CALL(34, xeGetState) \
    CALL(36, xeSetState) \
    CALL(38, xeSetThresholds) \
    CALL(40, xeGetInterpreterRanges) \
    CALL(42, xeSkipFrames) \
    CALL(44, xeGetCallerClass) \
    CALL(46, xeFindClassFromCaller) \
    CALL(48, xeCountStackFrames) \
    CALL(50, afiWalkAll) \
    CALL(52, xeScanThreadFrames) \
    CALL(54, xeScanJniRefs) \
    CALL(56, xeSetInvoker) \
    CALL(58, mmiBindNative) \
    CALL(60, mmiLinkNativeMethod) \
    CALL(62, mmiSelectNativeInvoker) \
    CALL(64, xeInvokeBySignature) \
    CALL(66, xeInvokeJNIMethod) \
    CALL(68, xeCreateStack) \
    CALL(70, xeFreeStacks) \
    CALL(72, xeExtendStack) \
    CALL(74, xeInitLocalFrame) \
    CALL(76, xeCreateNativeFrame) \
    CALL(78, xeDeleteNativeFrame) \
    CALL(80, xeNewLocalRef) \
    CALL(82, xeDeleteLocalRef) \
    CALL(84, xeEnsureLocalCapacity) \
    CALL(86, xeTraceClassDependency) \
    CALL(88, mmiInitThresholds) \
    CALL(90, xeRegisterSignal) \
    CALL(92, xeMultiANewArray) \
    CALL(94, xeNewMultiArray) \
    CALL(96, mmiInvokeNative) \
    CALL(98, xeResolveMemberAtPC) \
    CALL(100, xeQuickenField) \
    CALL(102, xeQuickenStaticField) \
    CALL(104, xeQuickenInvoke) \
    CALL(106, xeQuickenInvokeAtPC) \
    CALL(108, xeSignalIncompatibleInterface) \
    CALL(110, xeInvokeReflected) \
    CALL(112, remapLocals) \
    CALL(114, xeCreateSystemThread) \
    CALL(116, xeNotifyThreadStart) \
    EVENT(118, xeJitHookOrFallback) \
    EVENT(119, xeJitNotifyClassInit) \
    EVENT(120, xeJitNotifyClassUnload) \
    EVENT(121, xeJitNotifyClassLink) \
    EVENT(122, xeJitNotifyClassLoad) \
    EVENT(123, xeJitNotifyRegisterNatives) \
    EVENT(124, xeJitNotifyUnregisterNatives) \
    EVENT(125, xeJitThreadStart) \
    EVENT(126, xeJitThreadEnd) \
    EVENT(127, xeJitSetProperty) \
    EVENT(128, xeJitUpdateLockFunctions) \
    EVENT(129, xeFacadeChecked) \
    EVENT(130, xeJitTraceCallReturn)
// clang-format on

DECLARE_TRACE_POINTS(xe, XE_TRACE_POINTS)
