// The routines that a compiler library reaches through the link blocks. Most adapt a service of the machine to the
// library's calling shape; the checking ones make the tests that an interpreted instruction makes when it quickens,
// with the same exceptions and messages. A failure answers 0 (or null) with the exception pending, unless said.
#pragma once

#include <cstdarg>

#include "engine_services.h"

struct ConstantPool;
struct FrameIterator;

// ---- Forwarding ----

void xeJitSignalException(ExecEnv* ee, const char* className, const char* message);
Object* xeJitGetPreallocatedError(PreallocatedError kind);
const char* xeJitGetCPClassName(ConstantPool* pool, uint32_t index);
ClassBlock* xeJitFindClassFromClass(ExecEnv* ee, const char* name, int32_t initialize, ClassBlock* from);
int32_t xeJitInitClass(ClassBlock* clazz);
int32_t xeJitResolveInCallerClass(ConstantPool* pool, uint32_t index, ExecEnv* ee, uint32_t tagMask,
                                  uint32_t initialize);
int32_t xeJitResolveInClass(ClassBlock* clazz, uint32_t index, ExecEnv* ee, uint32_t tagMask, uint32_t initialize);
int32_t xeJitVerifyClassAccess(ClassBlock* current, ClassBlock* target, int32_t forResolution);
int32_t xeJitVerifyMemberAccess(ClassBlock* current, ClassBlock* memberClass, uint32_t access, int32_t classic);
int32_t xeJitIsSubclassOf(ClassBlock* clazz, ClassBlock* target, ExecEnv* ee);
int32_t xeJitIsInstanceOf(Object* object, ClassBlock* target, ExecEnv* ee);
char* xeJitGetClassNameString(const char* name, char* buffer, uint32_t length);
Object* xeJitNewMultiArray(int32_t dimensions, ClassBlock* arrayClass, const int32_t* counts);
uintptr_t xeJitRunJavaMethod(ExecEnv* ee, void* target, const char* name, const char* signature, MethodBlock* method,
                             int32_t isNonVirtual, va_list arguments);
uintptr_t xeJitInvokeByName(ExecEnv* ee, void* target, const char* name, const char* signature, ...);
int32_t xeJitNativeNotSupported(uintptr_t, uintptr_t, uintptr_t, ExecEnv* ee);
void xeJitPrintThreadName();
int32_t xeJitEnterJava(uint8_t* callRecord, ExecEnv* ee);
void xeJitNop();
char* xeJitJavaString2CString(Object* string, char* buffer, uint32_t length);
jobject xeJitNewLocalRef(ExecEnv* ee, Object* object);
const void* xeJitFindDirectInvoker(TerseSignature signature);
int32_t xeJitSuspendAll();
void xeJitResumeAll();
char* xeJitFormatLocation(const uint8_t* pc, const FrameIterator* frame, char* text, char* end);
int32_t xeJitIsSpecialSuperCall(ClassBlock* current, MethodBlock* method);
void xeJitEmptyHook();
void xeJitFillInStackTrace(Object* throwable, ExecEnv* ee);
Object* xeJitNewStringUTF(const char* text);
int32_t xeJitAddExitProc(XmProcedure procedure);
void xeJitLinkClass(ExecEnv* ee, ClassBlock* clazz);
int32_t xeJitReturnZero();
int32_t xeJitAssistProcessorOn();
void xeJitTraceCallReturn(ExecEnv* ee, uintptr_t first, uintptr_t second, int32_t isCall);
ClassBlock* xeJitIsWellKnownClassName(ExecEnv* ee, const char* name);

// ---- Checking and resolving ----

void xeJitThrow(ExecEnv* ee, Object* throwable);
uintptr_t xeJitEnsureClassInitialized(ExecEnv* ee, ClassBlock* clazz);
MethodBlock* xeJitResolveInterfaceMethod(ExecEnv* ee, Object* object, ConstantPool* pool, uint32_t index);
MethodBlock* xeJitLookupInterfaceMethod(ExecEnv* ee, Object* object, MethodBlock* interfaceMethod);
void xeJitVerifyMethodStatic(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t expectStatic);
uintptr_t xeJitResolveMethod(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t expectStatic,
                             int32_t initialize);
void xeJitVerifyFieldAccess(ExecEnv* ee, ClassBlock* const* currentClass, ConstantPool* pool, uint32_t index,
                            int32_t expectStatic, int32_t isStore);
uintptr_t xeJitResolveField(ExecEnv* ee, ClassBlock* const* currentClass, ConstantPool* pool, uint32_t index,
                            int32_t expectStatic, int32_t isStore, int32_t initialize);
int32_t xeJitResolveInstanceOf(ExecEnv* ee, Object* object, ConstantPool* pool, uint32_t index);
Object* xeJitNewObject(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint32_t index);
Object* xeJitResolveNewObjectArray(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t length);
Object* xeJitNewObjectArray(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t length);
Object* xeJitResolveNewMultiArray(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t dimensions,
                                  const int32_t* sizesEnd);
Object* xeJitNewMultiArrayChecked(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t dimensions,
                                  const int32_t* sizesEnd);

// ---- The frames of compiled code ----

// The operand-stack start of the current frame, moved to a chunk with room for `words` more; null on failure.
StackSlot* xeGrowJITStack(ExecEnv* ee, int32_t words);
// The library's word of the first handler entry that catches the pending exception, or 0 with it pending again.
uint32_t xeFindExceptionHandler(ExecEnv* ee, uint32_t pcOffset, MethodBlock* method);
// Where the entry word of the implementation lies, or null when the class does not implement the interface.
uintptr_t* xeJitInterfaceSlotAddress(Object* object, ClassBlock* interface, uint32_t position);
double xeJitDrem(double dividend, double divisor);
