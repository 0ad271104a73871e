// What the engine's services share among themselves.
#pragma once

#include "engine/data_area.h"
#include "instance.h"
#include "support/basics.h"
#include "support/ordering.h"
#include "threads/exec_env.h"
#include "trace/engine.h"

namespace xe {

// Room for a class name with dots, a location text or a message.
constexpr size_t kTextSize = 256;

// A class's name with dots, for a message.
class DottedName {
public:
    DottedName(ExecEnv* ee, const char* name) { jvm.cl.clClassName2String(ee, name, text_, sizeof(text_)); }
    const char* text() const { return text_; }

private:
    char text_[kTextSize];
};

// Clears the pending flag and answers the exception that was pending.
inline Object* takePendingException(ExecEnv* ee) {
    ee->exceptionPending = 0;
    return ee->pendingException;
}

// The object comes first, for whoever sees the flag reads it.
inline void setPendingException(ExecEnv* ee, Object* throwable) {
    ee->pendingException = throwable;
    compilerBarrier();
    ee->exceptionPending = 1;
}

}  // namespace xe

// Start-up.

int32_t xeReadMinimumChunkWords();
// False when there is no memory for the interpreter's code.
bool mmiInitThresholds(JvmInstance* instance);
// The two sorted tables of custom native invokers; the interpreter's code must exist.
void xeInitDirectInvokerTable(InvokerTableEntry** table);
void mmiInitSelectInvokers(InvokerTableEntry** table);

// Methods.

// The entry that a table gives for the signature, or null. Boolean, byte, short and char parameters count as int.
const void* xeFindInvokerBySignature(ExecEnv* ee, TerseSignature signature, size_t count,
                                     const InvokerTableEntry* table);
const void* xeFindDirectInvoker(ExecEnv* ee, TerseSignature signature);
// Looks the method's native code up by name unless it is bound.
void mmiBindNative(ExecEnv* ee, MethodBlock* method);
// Packs the locals of a method that declares very many. The code need not have been verified.
void remapLocals(ExecEnv* ee, MethodBlock* method);

// The file name of a class's source without its directory, or null.
const char* xeSourceFileName(const ClassBlock* clazz);
// The source line of a pc in the method's bytecode, or -1. A null pc stands for the first instruction.
int32_t xeLineOfPC(ExecEnv* ee, const MethodBlock* method, const uint8_t* pc);

// The compiler library.

int32_t xeJitNotifyClassInit(ExecEnv* ee, ClassBlock* clazz);
// -1 without a library.
int32_t xeJitLineForPC(ExecEnv* ee, const void* pc);
// The library's verdict on a property: 0, or the number of its complaint.
int32_t xeJitSetProperty(ExecEnv* ee, const char* key, const char* value, bool isMasters);
DumpSectionWriter xeJitDumpHook;

// Fills both link blocks before the library is started.
void xeFillJITLinkVector(ExecEnv* ee);
// The invoker of a method that has compiled code.
const void* xeCompiledMethodInvoker();

enum class Inlining { Declined, Replaced, TryLater };
// May replace the three bytes of an invoke, the first of which is the quick form chosen, by the work of a trivial
// callee. The caller is the thread's current method.
Inlining xeTryInlineCallee(ExecEnv* ee, MethodBlock* callee, uint8_t (&instruction)[3]);
// The callee's inline word, analysed afresh.
uint32_t xeAnalyzeCallee(ExecEnv* ee, const MethodBlock* callee);
