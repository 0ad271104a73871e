// The execution engine's services: running Java code from the machine's own, initialising classes, choosing
// invokers, and the calls that keep a compiler library informed.
#pragma once

#include <cstdarg>

#include "classes/class_model.h"
#include "engine/exceptions.h"
#include "engine/java_stack.h"
#include "facade.h"
#include "jni.h"

struct CodeRange;
struct XeDataArea;

// State.

enum class XeState : int32_t {
    JitActive = 0,
    InstructionProfiling = 1,
    JavaThreshold = 2,
    QuickStart = 3,  // read-only
    ThresholdSpread = 4,
};

int32_t xeGetState(ExecEnv* ee, XeState state);
void xeSetState(ExecEnv* ee, XeState state, int32_t value);
// Ignored when the threshold exceeds 2000.
void xeSetThresholds(ExecEnv* ee, int32_t threshold, int32_t spread);

// The interpreter's code ranges, and the word in which a compiler library may publish its own.
const CodeRange* xeGetInterpreterRanges(ExecEnv* ee, int32_t* count, const CodeRange** ranges, void** compilerWord);

// Writes the engine's section of a text dump.
DumpSectionWriter xeDump;

// Running Java methods. Arguments follow the rules of variable argument lists, with references passed as Object*.
// The result is one word (cast it for a reference), and 0 when an exception is pending afterwards. A call that gets as
// far as the method clears the pending flag first. `ee` may be null.

uintptr_t xeRunStaticMethod(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature, ...);
uintptr_t xeRunDynamicMethod(ExecEnv* ee, Object* receiver, const char* name, const char* signature, ...);
// `target` is the receiver or, for a static call, the class. A given `method` runs as it is, with no initialisation,
// look-up or dispatch, and the name and signature are ignored.
uintptr_t xeRunJavaMethod(ExecEnv* ee, void* target, const char* name, const char* signature, MethodBlock* method,
                          int isVirtual, ...);
uintptr_t xeInvokeBySignature(ExecEnv* ee, void* target, const char* name, const char* signature, MethodBlock* method,
                              int isVirtual, va_list arguments);

// Pushes a JNI call's arguments from one of the two sources, and answers where the signature's return code stands.
using ArgumentPusher = TerseSignature (*)(ExecEnv* ee, TerseSignature signature, JavaFrame* frame, va_list list,
                                          const jvalue* array);
TerseSignature xePushArgsVa(ExecEnv* ee, TerseSignature signature, JavaFrame* frame, va_list list, const jvalue* array);
TerseSignature xePushArgsArray(ExecEnv* ee, TerseSignature signature, JavaFrame* frame, va_list list,
                               const jvalue* array);

enum class JniCallKind : uint8_t { Virtual = 1, Nonvirtual = 2, Static = 3 };

struct JniCallCode {
    TerseCode result;  // what the caller expects
    JniCallKind kind;
};

// The body of JNI's call functions. Misuse is fatal. Answers the bits of the result, a reference as a new local one.
uint64_t xeInvokeJNIMethod(ExecEnv* ee, jobject target, MethodBlock* method, ArgumentPusher pushArguments, va_list list,
                           const jvalue* array, JniCallCode code);

// The call behind Method.invoke and Constructor.newInstance: runs exactly `method`, unboxing the arguments and boxing
// the result. What the method throws is left pending inside an InvocationTargetException. The caller keeps the two
// arrays that `arguments` and `parameterClasses` point into alive.
Object* xeInvokeReflected(ExecEnv* ee, Object* receiver, MethodBlock* method, int32_t argumentCount,
                          Object* const* arguments, ClassBlock* const* parameterClasses, ClassBlock* returnClass,
                          bool hasReceiver);

// Classes and objects.

// Runs the initialiser of a linked class once, or waits for the thread that does. Failure leaves an exception pending.
void xeInitClass(ExecEnv* ee, ClassBlock* clazz);

// As the `ee` of xeNewInstance: the current thread, without access checks. Null is the current thread with them.
inline ExecEnv* uncheckedCurrentThread() { return reinterpret_cast<ExecEnv*>(-1); }

// Allocates an object and runs a constructor. Give the class or its name, and the constructor or its signature.
// The object is returned even when the constructor threw, so test for a pending exception.
Object* xeNewInstance(ExecEnv* ee, const char* className, ClassBlock* clazz, const char* signature,
                      MethodBlock* constructor, ...);

// `counts` points at the first dimension's count, and the others follow at descending addresses, as on the operand
// stack. None is negative. Null on failure, perhaps with nothing pending.
Object* xeMultiANewArray(ExecEnv* ee, int32_t dimensions, ClassBlock* arrayClass, const int32_t* counts);
// Array.newInstance(Class, int[]). Null with an exception pending on failure.
jobject xeNewMultiArray(ExecEnv* ee, jclass elementClass, jintArray dimensions);

// Prints who asked for a class, under -verbose:Xclassdep.
void xeTraceClassDependency(ExecEnv* ee, const char* className);

// Location texts such as "p.C.run(C.java:12)". Each writes a terminated text before `end`, and answers where it stops.

char* xeFormatMethodLine(ExecEnv* ee, const uint8_t* pc, bool compiled, char* buffer, char* end,
                         const MethodBlock* method);
char* xeFormatFrameLine(ExecEnv* ee, const uint8_t* pc, const FrameIterator* frame, char* buffer, char* end,
                        const MethodBlock* method);
// For the frame's method or else the method that holds `pc`; empty if there is none. `frame` may be null.
char* xeFormatPCLine(ExecEnv* ee, const uint8_t* pc, const FrameIterator* frame, char* buffer, char* end);

// Invokers.

enum class InvokerReason : int32_t { MethodCreated = 0, NativeRegistered = 1 };

// Gives a new method its invoker and countdown, or binds native code to a method (null code unbinds it).
void xeSetInvoker(ExecEnv* ee, MethodBlock* method, InvokerReason reason, void* code);
// From the first character of a return type.
ReturnKind xeGetReturnKind(ExecEnv* ee, char type);
// Bytes of branch history for a method with this much code.
int32_t mmiHistoryMapSize(ExecEnv* ee, int32_t codeLength);

// Threads and signals.

// Has the host create a suspended thread. 0, the host's error, or -5 when memory is short.
int xeCreateSystemThread(ExecEnv* ee, sys_thread_t** thread, size_t stackSize, void (*start)(void*), void* argument);
void xeNotifyThreadStart(ExecEnv* ee);
void xeNotifyThreadEnd();
// Always -1: the engine handles no signals of its own on this platform.
int32_t xeRegisterSignal(ExecEnv* ee, int32_t signal, void* handler);

// The compiler library. Each call goes to a hook that the library may have set, and has a harmless answer without it.

using JitFallback = uintptr_t (*)(uintptr_t first, uintptr_t third, uintptr_t zero);

uintptr_t xeJitHookOrFallback(ExecEnv* ee, uintptr_t first, uintptr_t second, uintptr_t third, uintptr_t fourth,
                              uintptr_t fifth, uintptr_t sixth, JitFallback fallback);
void* xeGetJitData();
// True once java.lang.Compiler has been initialised, with or without a library.
int32_t xeIsJitInitialized();
int32_t xeCompilerInitStarted();
void xeJitNotifyClassUnload(ExecEnv* ee, ClassBlock* clazz);
int32_t xeJitNotifyClassLink(ExecEnv* ee, ClassBlock* clazz);
void xeJitNotifyClassLoad(ExecEnv* ee, ClassBlock* clazz, const void* classFile, size_t length);
// These two answer 0 when the library refuses.
int32_t xeJitNotifyRegisterNatives(ExecEnv* ee, ClassBlock* clazz);
int32_t xeJitNotifyUnregisterNatives(ExecEnv* ee, ClassBlock* clazz);
// 1 when the library has dealt with the signal.
int32_t xeJitHandleSignal(ExecEnv* ee, int32_t signal, void* info, void* context);
// Non-null when `pc` lies in compiled code: that of `method`, unless it is null.
MethodBlock* xeJitFindMethodForPC(ExecEnv* ee, const void* pc, const MethodBlock* method);
int32_t xeJitThreadStart(ExecEnv* ee);
int32_t xeJitThreadEnd(ExecEnv* ee);
// The named global locks have changed their form, so the library's copies of their operations are stale.
void xeJitUpdateLockFunctions(ExecEnv* ee);

// clang-format off
#define XE_STATE_AND_STACK_SLOTS(SLOT) \
    SLOT(xeGetState) SLOT(xeSetState) SLOT(xeSetThresholds) SLOT(xeCreateStack) SLOT(xeFreeStacks) \
    SLOT(xeEnsureLocalCapacity) SLOT(xeInitLocalFrame) SLOT(xeCreateNativeFrame) SLOT(xeDeleteNativeFrame)

#define XE_FRAME_SLOTS(SLOT, EMPTY) \
    SLOT(xeFrameFirst) SLOT(xeFrameCopy) SLOT(xeFrameNext) SLOT(xeFrameValid) SLOT(xeFrameMethod) SLOT(xeFramePC) \
    SLOT(xeFrameThis) SLOT(xeFrameNop) SLOT(xeHasJavaFrame) SLOT(xeCurrentMethod) SLOT(xeCurrentPC) \
    SLOT(xeCurrentFrame) SLOT(xeSetExecMode) SLOT(xeGetExecMode) EMPTY(23) SLOT(xeFrameIsCompiled) \
    SLOT(xeFrameToWord) SLOT(xeFrameFromWord) SLOT(xeFrameAddress) SLOT(xeFrameLastPC) SLOT(xeFrameSetLastPC) \
    SLOT(xeFrameLocalAddress) SLOT(xeGetMethodType) EMPTY(32) SLOT(xeSetMethodType) SLOT(xeFrameMarkBit)

#define XE_SERVICE_SLOTS(SLOT, EMPTY) \
    SLOT(afiStart) SLOT(afiNext) SLOT(afiEnd) SLOT(afiWalkAll) SLOT(xeScanThreadFrames) SLOT(xeCountStackFrames) \
    SLOT(xeSkipFrames) SLOT(xeGetCallerClass) SLOT(xeFindClassFromCaller) SLOT(xeNewLocalRef) SLOT(xeDeleteLocalRef) \
    SLOT(xeScanJniRefs) SLOT(xeGetLocalLong) SLOT(xeGetLocalDouble) SLOT(xeSetLocalLong) SLOT(xeSetLocalDouble) \
    SLOT(xeGetInterpreterRanges) SLOT(xeInitClass) SLOT(xeNewInstance) SLOT(xeRunStaticMethod) \
    SLOT(xeRunDynamicMethod) SLOT(xeRunJavaMethod) SLOT(xeInvokeBySignature) SLOT(xeInvokeJNIMethod) EMPTY(59) \
    SLOT(xePushArgsVa) SLOT(xePushArgsArray) SLOT(xeJitHookOrFallback) SLOT(xeGetJitData) SLOT(xeIsJitInitialized) \
    SLOT(xeJitNotifyClassUnload) SLOT(xeJitNotifyClassLink) SLOT(xeJitNotifyClassLoad) \
    SLOT(xeJitNotifyRegisterNatives) SLOT(xeJitNotifyUnregisterNatives) SLOT(xeJitHandleSignal) \
    SLOT(xeJitFindMethodForPC) SLOT(xeJitThreadStart) SLOT(xeJitThreadEnd) EMPTY(74) EMPTY(75) \
    SLOT(xeCompilerInitStarted) SLOT(xePreallocateErrors) SLOT(xeDescribeException) SLOT(xeSignalException) \
    SLOT(xeFindCatchHandler) SLOT(xePrintStackTrace) SLOT(xePrintBacktrace) SLOT(xeFillInStackTrace) \
    SLOT(xeGetStackTraceDepth) SLOT(xeGetStackTraceElement) SLOT(xeTraceClassDependency) SLOT(xeNewMultiArray) \
    SLOT(xeSetInvoker) SLOT(xeGetReturnKind) SLOT(xeRegisterSignal) SLOT(mmiHistoryMapSize) SLOT(xeDump) \
    SLOT(xeCreateSystemThread) SLOT(xeNotifyThreadStart) SLOT(xeNotifyThreadEnd)
// clang-format on

struct xeFacade {
    FacadeHeader header;
    XE_STATE_AND_STACK_SLOTS(FACADE_SLOT)
    XE_FRAME_SLOTS(FACADE_SLOT, FACADE_EMPTY_SLOT)
    XE_SERVICE_SLOTS(FACADE_SLOT, FACADE_EMPTY_SLOT)
    XeDataArea* data;
};
static_assert(sizeof(xeFacade) == 404);

// 0, or -1 after a message.
int xeInit(JvmInstance* instance, xeFacade* facade);
