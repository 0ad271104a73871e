// The mixed-mode interpreter, as the rest of the machine sees it. Its machine code is emitted once, at start-up.
#pragma once

#include "engine/frames.h"
#include "engine/opcodes.h"
#include "types.h"

// Start-up.

// Emits the interpreter and fills its dispatch tables and `mmiInvokers`. The debug flag must have its final value.
// False: no memory for the code.
bool mmiInitInterpreter();

// Prepares the branch selection; there is nothing to do on this platform.
void mmiSelectInit();

// Reads the environment variables that steer branch profiling. The history length must be set.
void mmiReadSelectOptions(JvmInstance* instance);

// Invokers.

constexpr int kNativeEntryStubCount = 21;

struct NativeEntryStub {
    const void* direct;
    const void* select;  // counts the invocation first
};

// What a method's invoker word can hold. Each is entered with the method in eax, the argument words in ecx and the
// receiver or class in edx, and leaves the arguments on the stack; none can be called from C++.
struct MmiInvokers {
    const void* invokeJava;
    const void* invokeJavaSync;
    const void* invokeJavaCatch;
    const void* invokeJavaCatchSync;
    const void* invokeAbstract;
    const void* invokeUnlinkedNative;
    const void* invokeUnlinkedNativeJit;
    const void* invokeNative;
    const void* invokeNativeSync;
    const void* countInvokeJava;
    const void* countInvokeJavaSync;
    const void* countInvokeJavaCatch;
    const void* countInvokeJavaCatchSync;
    const void* countInvokeNative;
    const void* countInvokeNativeSync;
    // Continues at the compiler library's compiled-method invoker, or raises InternalError without one.
    const void* invokeCompiled;
    NativeEntryStub nativeStubs[kNativeEntryStubCount];  // in the order of kCustomNativeShapes
};
extern MmiInvokers mmiInvokers;

// Calls between native code and Java.

// Runs `stub`, one invoke instruction followed by `return`, with the current native frame's constant pool and with
// its slots as the arguments. The result replaces them. False: an exception is pending.
bool mmiCallJava(ExecEnv* ee, uint8_t* stub);

// Calls a C function with `wordCount` argument words, first argument first, and resets the stack pointer afterwards.
// The result is edx:eax, or the bits of a float (in the low word) or double, as the method's ReturnKind says.
uint64_t mmiCallNative(const void* function, const uint32_t* words, uint32_t wordCount, uint32_t returnKind);

// Exceptions and faults.

// The handler that every CatchFrame registers unless the compiler has replaced the engine's handler word.
bool mmiSehHandler(MmiExceptionRecord* exception, ExceptionRegistrationRecord* topmost, MmiContext* context);

// For the signal handler: where to continue, with all other registers unchanged, after a memory fault at `address` by
// the instruction at `instruction`. Null when the fault is not a null reference in interpreted code.
const void* mmiSortFault(const void* instruction, uintptr_t address);

// The interpreter registers no signal handlers on this platform: always -1.
int32_t mmiRegisterSignalMd(ExecEnv* ee, int32_t signal, void* handler);

// Code.

// The opcode at `pc`, looking through a breakpoint. For a breakpoint that the debugger does not know, it is
// `breakpoint` and an error is pending.
Opcode mmiOpcodeAt(ExecEnv* ee, uint8_t* pc);

// Replaces the opcode at `pc`. A breakpoint stays in the code and hides the new opcode from then on.
void mmiRewriteOpcode(ExecEnv* ee, uint8_t* pc, Opcode opcode);

struct CodeRange {
    const uint8_t* start;
    const uint8_t* end;
};

// The handlers, the invokers and the native entry stubs, in this order. `count` may be null.
const CodeRange* mmiGetCodeRanges(int32_t* count);

// Offered to the compiler library.

// From the start of the handlers to the end of the invokers.
void mmiGetInterpreterRange(ExecEnv* ee, CodeRange* range);
void mmiJitLinkNotify(ExecEnv* ee);
void mmiSetSehHandler(ExecEnv* ee, MmiSehHandler handler);
void mmiSetSehHandlerAux(ExecEnv* ee, void* value);
// Answers 1: the interpreter is there.
int32_t mmiIsPresent();
// The interpreter's words of the second link block.
struct MmiJitLink;
void mmiInitJitLink(ExecEnv* ee, MmiJitLink* link);

// The handler in `method` for an exception at `pc`, or null. `mustCreate` is false if it discards the exception.
uint8_t* mmiFindHandlerInFrame(ExecEnv* ee, uint8_t* pc, MethodBlock* method, ClassBlock* exceptionClass,
                               bool* mustCreate);

// Entered with the catching frame in ebp, its empty operand stack in esp, the handler in esi and the exception in eax.
extern const void* mmiResumeAtHandler;
