// How an exception travels through interpreted code.
//
// A handler that detects one jumps to an exit, which gives it a code. The raiser describes the situation in a record
// and a context and calls the handler routine of the thread's newest CatchFrame. That routine works down the chain of
// such frames, releasing monitors as it goes, until a method has a matching catch clause or a call-in frame ends the
// run of interpreted frames. It rewrites the context, and the raiser loads it. The frames that are left behind stay
// intact until then, so the exception object can be made late, and not at all if the catch clause discards it.
#pragma once

#include "engine/interpreter.h"

enum MmiExceptionCode : uint32_t {
    MMI_EXC_ARRAY_INDEX = 0xE0000002,  // the index is in cacheA
    MMI_EXC_ARRAY_STORE = 0xE0000003,
    MMI_EXC_NULL_POINTER = 0xE000000D,
    MMI_EXC_PENDING = 0xE000000E,      // the object is in the ExecEnv already
    MMI_EXC_LONG_DIVIDE = 0xE000000F,  // int division too
    MMI_EXC_STACK_OVERFLOW = 0xC00000FD,

    // Never raised by the interpreter; these are for compiled code and for processor faults.
    MMI_EXC_ABSTRACT_METHOD = 0xE0000001,      // the method is in scratch
    MMI_EXC_INCOMPATIBLE_CHANGE = 0xE0000007,  // described by scratch and cacheA
    MMI_EXC_UNSATISFIED_LINK = 0xE000000C,     // the method is in scratch
    MMI_EXC_NEGATIVE_ARRAY_SIZE = 0xE0000010,
    MMI_EXC_OUT_OF_MEMORY = 0xE0000011,
    MMI_EXC_ACCESS_VIOLATION = 0xC0000005,
    MMI_EXC_INTEGER_DIVIDE = 0xC0000094,
};

struct MmiExceptionRecord {
    MmiExceptionCode code;
    uint32_t flags;          // non-zero in a pass that only unwinds, which the interpreter leaves alone
    const uint8_t* address;  // the bytecode that raised, or the machine instruction that faulted
};

// The interpreter's registers: on the way in those of the raise, on the way out those to resume with.
struct MmiContext {
    uintptr_t frame;
    const void* stackPointer;
    uint8_t* pc;
    uintptr_t cacheA;
    uintptr_t scratch;
    Object* cacheB;
    const void* resumeAddress;
};

// What the message of an exception is made from.
struct MmiExceptionOperands {
    uintptr_t first = 0;
    uintptr_t second = 0;
};

// Whether the interpreter turns this into a Java exception.
bool mmiClassifyException(MmiExceptionCode code, const uint8_t* address);

MmiExceptionOperands mmiExceptionInfo(MmiExceptionCode code, const MmiContext& context);

// Sets the pending flag, with no object yet, and answers the class that the code stands for. Null: something else is
// pending instead, or the thread is in the mode that makes no exceptions.
ClassBlock* mmiRaiseJavaException(ExecEnv* ee, MmiExceptionCode code);

// Gives the pending exception its object, unless it has one. That may turn out to be an OutOfMemoryError.
void mmiCreatePendingObject(ExecEnv* ee, ClassBlock* clazz, MmiExceptionCode code, MmiExceptionOperands operands);
