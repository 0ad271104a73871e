// The C++ routines that emitted code calls for whatever it cannot do in a few instructions. Unless a comment says
// otherwise the caller has saved pc in the frame, and tests for a pending exception afterwards.
#pragma once

#include "classes/constant_pool.h"
#include "engine/interpreter.h"

// The first execution of an instruction (handler_support.cpp).

// Each resolves what the instruction names, rewrites it if that is safe yet, and answers the opcode to run it as.
Opcode mmiQuickenLdc(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenLdcW(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenLdc2W(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenGetfield(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenPutfield(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenGetstatic(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenPutstatic(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenInvokeinterface(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenNew(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenAnewarray(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenMultianewarray(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenCheckcast(ExecEnv* ee, uint8_t* pc);
Opcode mmiQuickenInstanceof(ExecEnv* ee, uint8_t* pc);

// A method to call at once in the low word, and its receiver or class in the high word: the invoker's registers.
// 0 when the instruction has been rewritten or an exception is pending.
using DirectCall = uint64_t;

// `top` is the top of the operand stack.
DirectCall mmiResolveInvokevirtual(ExecEnv* ee, uint8_t* pc, Object** top);
DirectCall mmiResolveInvokespecial(ExecEnv* ee, uint8_t* pc, Object** top);
DirectCall mmiResolveInvokestatic(ExecEnv* ee, uint8_t* pc, Object** top);

// Stores the array over the deepest count. 0, or 1 with an exception pending.
int mmiMultiANewArray(ExecEnv* ee, uint8_t* pc, int32_t* top);

void mmiThrowClassCast(Object* object);
void mmiThrowAbstractMethodError(ExecEnv* ee, MethodBlock* method);
// A method has the compiled flag, but no compiler library gave an invoker for compiled code.
void mmiSignalNoCompiledCode(ExecEnv* ee);

// Array initialisers (array_initializers.cpp).

// Carries out the element stores that begin with the `dup` at `pc`, for as long as they have the usual shape, and
// answers how many bytes of code that covered.
uint32_t mmiFastInitArray(uint8_t* pc, Object* array, ConstantPool* pool, ExecEnv* ee);

// Branch profiling (branch_selection.cpp, loop_edges.cpp). None of these needs the saved pc.

struct BranchOutcome {
    bool taken;
    Opcode quickForm;
};

enum class BranchAction : uint8_t { FallThrough, Jump, PollAndCount };

// Records one execution of a conditional branch that is not quick yet. A one-operand branch has only `value2`.
BranchAction mmiRecordBranch(ExecEnv* ee, MmiFrame* frame, uint8_t* pc, BranchOutcome outcome, int32_t value1,
                             int32_t value2);

// Count the execution and the chosen entry, and answer the jump offset.
int32_t mmiTableSwitchProfiled(ExecEnv* ee, MethodBlock* method, uint8_t* pc, int32_t key);
int32_t mmiLookupSwitchProfiled(ExecEnv* ee, MethodBlock* method, uint8_t* pc, int32_t key);

// Whether this thread may hand a running loop of the method to the compiler.
bool mmiMayCompileLoop(ExecEnv* ee, MethodBlock* method);

// Tools (debug_hooks.cpp). The profiler's and the debugger's guards have been tested where there are any.

void mmiSingleStepEvent(ExecEnv* ee, uint8_t* pc, MethodBlock* method);
void mmiMethodEnterHook(ExecEnv* ee);
void mmiMethodExitHook(ExecEnv* ee);
void mmiPostJavaMethodEntry(ExecEnv* ee, MethodBlock* method, Object** local0);
// `invoke` is the instruction that called the native method.
void mmiNativeReturnHook(ExecEnv* ee, uint8_t* invoke);
// Posts the event and answers the hidden opcode, or -1 with an error pending.
int mmiBreakpointOpcode(ExecEnv* ee, uint8_t* pc);
// `holder` is null for a static field.
void mmiFieldAccessHook(ExecEnv* ee, FieldBlock* field, Object* holder);
void mmiFieldModificationHook(ExecEnv* ee, FieldBlock* field, uint32_t low, uint32_t high, Object* holder);
// The value unchanged; the watched object of a field modification is handed to the debugger through it.
Object* mmiIdentity(Object* value);
