// Where handlers and invokers report to a debugger or a profiler. Any of these may run an agent's code.
#include "classes/class_model.h"
#include "diagnostics/tool_events.h"
#include "java_objects.h"
#include "runtime.h"
#include "threads/exec_env.h"

void mmiSingleStepEvent(ExecEnv* ee, uint8_t* pc, MethodBlock* method) {
    if (jvmdiSingleStepCount <= 0 || method == nullptr || ee->threadObject == nullptr) return;
    if (JavaThread::from(ee->threadObject)->singleStep != 0) jvmdiPostSingleStep(ee, pc);
}

void mmiMethodEnterHook(ExecEnv* ee) { jvmdiPostMethodEntry(ee); }

void mmiMethodExitHook(ExecEnv* ee) { jvmdiPostMethodExit(ee); }

void mmiPostJavaMethodEntry(ExecEnv* ee, MethodBlock* method, Object** local0) {
    jvmpiPostNativeMethodEntry(ee, method->isStatic() ? method->clazz->asObject() : *local0);
}

// Lets the debugger report an exception that the native method threw and cleared again as caught after the invoke.
void mmiNativeReturnHook(ExecEnv* ee, uint8_t* invoke) {
    if (ee->exceptionPending) return;
    const Opcode opcode = mmiOpcodeAt(ee, invoke);
    const bool isInterface = opcode == Opcode::invokeinterface || opcode == Opcode::invokeinterface_quick;
    const uint16_t length = lengthOf(isInterface ? Opcode::invokeinterface : Opcode::invokevirtual);
    jvmdiPostExceptionCatch(ee, invoke + length, nullptr);
}

int mmiBreakpointOpcode(ExecEnv* ee, uint8_t* pc) { return jvmdiBreakpoint(ee, pc, true); }

void mmiFieldAccessHook(ExecEnv* ee, FieldBlock* field, Object* holder) { jvmdiPostFieldAccess(ee, holder, field); }

Object* mmiIdentity(Object* value) { return value; }

void mmiFieldModificationHook(ExecEnv* ee, FieldBlock* field, uint32_t low, uint32_t high, Object* holder) {
    const char type = field->signature[0];
    if (type == 'B' || type == 'Z') low = static_cast<uint8_t>(low);
    if (type == 'C' || type == 'S') low = static_cast<uint16_t>(low);
    jvmdiPostFieldModification(ee, mmiIdentity(holder), field, static_cast<uint64_t>(high) << 32 | low);
}
