// The first execution of instructions that name a constant-pool entry, and the errors that need a message.
//
// Several threads may be at one instruction together. Each resolves for itself; a rewrite of the opcode alone needs no
// lock, and the others are made by the engine's quickening routines, which notice when they come second.
#include "classes/class_context.h"
#include "classes/object_class.h"
#include "core/options.h"
#include "diagnostics/tool_events.h"
#include "engine/callee_shapes.h"
#include "engine/quickening.h"
#include "instance.h"
#include "runtime.h"
#include "support/ordering.h"
#include "trace/interpreter.h"

namespace {

constexpr size_t kMessageSize = 256;

// Class loading marks a method so when it stands in for a non-public implementation of an interface method.
constexpr char kNonPublicMark = '+';

MmiFrame& currentFrame(ExecEnv* ee) { return *ee->mmiLink->anchor; }

ConstantPool* currentPool(ExecEnv* ee) { return pointerTo<ConstantPool>(currentFrame(ee).poolAddress()); }

uint16_t poolIndexAt(const uint8_t* pc) { return readOperandU16(pc + 1); }

// A short method may have become a getter, a setter or a method that answers a constant: its field or constant is
// known now. Any thread that finds the instruction quickened decides, and all decide alike.
void reconsiderShape(ExecEnv* ee) {
    MethodBlock* method = currentFrame(ee).method;
    if (method != nullptr && method->codeLength <= kLongestShapedCode) xeDecideShape(method);
}

Opcode rewriteUnlessFailed(ExecEnv* ee, uint8_t* pc, Opcode quick) {
    if (ee->exceptionPending) return quick;
    mmiRewriteOpcode(ee, pc, quick);
    reconsiderShape(ee);
    return quick;
}

// A quick form never waits for a class, so it may be written only once this answers true. While this thread is itself
// running the initialiser, the answer is false with nothing pending.
bool ensureInitialized(ExecEnv* ee, ClassBlock* clazz) {
    if (needsInitialization(ee, clazz)) jvm.cl.clInitClass(ee, clazz);
    return isInitialized(ee, clazz);
}

template <typename Member>
Member* resolveMember(ExecEnv* ee, uint8_t* pc, Opcode opcode, ConstantTag tag) {
    return reinterpret_cast<Member*>(xeResolveMemberAtPC(ee, xeCurrentClass(ee), pc, opcode, currentPool(ee), tag));
}

// Null with an exception pending.
ClassBlock* resolveClass(ExecEnv* ee, const uint8_t* pc) {
    ConstantPool* pool = currentPool(ee);
    jvm.cl.clResolveClassEntry(ee, xeCurrentClass(ee), pool, poolIndexAt(pc), false);
    return ee->exceptionPending ? nullptr : pool->entry(poolIndexAt(pc)).clazz;
}

Opcode quickenClassUse(ExecEnv* ee, uint8_t* pc, Opcode quick) {
    resolveClass(ee, pc);
    return rewriteUnlessFailed(ee, pc, quick);
}

Opcode quickenInstanceField(ExecEnv* ee, uint8_t* pc, Opcode opcode) {
    TRACE_CALL(mmiQuickenInstanceField, pc, opcode);
    if (auto* field = resolveMember<FieldBlock>(ee, pc, opcode, ConstantTag::Fieldref)) {
        if (xeQuickenField(ee, opcode, pc, field) == Quickening::Done) reconsiderShape(ee);
    }
    return mmiOpcodeAt(ee, pc);
}

Opcode staticQuickForm(Opcode opcode, const FieldBlock& field) {
    if (opcode == Opcode::getstatic) return field.isTwoWords() ? Opcode::getstatic2_quick : Opcode::getstatic_quick;
    return field.isTwoWords() ? Opcode::putstatic2_quick : Opcode::putstatic_quick;
}

// The operands of these instructions never change, so the index may be read without the rewriting lock. That matters
// to a loop in a class initialiser, which comes here at every access.
Opcode quickenStaticField(ExecEnv* ee, uint8_t* pc, Opcode opcode) {
    TRACE_CALL(mmiQuickenStatic, pc, opcode);
    const ConstantPoolEntry entry = currentPool(ee)->load(poolIndexAt(pc));
    FieldBlock* field =
        entry.isUnresolved() ? resolveMember<FieldBlock>(ee, pc, opcode, ConstantTag::Fieldref) : entry.field;
    if (field == nullptr || !xeCheckStaticField(ee, opcode, field)) return mmiOpcodeAt(ee, pc);
    if (ensureInitialized(ee, field->clazz) && xeQuickenStaticField(ee, opcode, pc, field) == Quickening::Done) {
        reconsiderShape(ee);
    }
    return staticQuickForm(opcode, *field);
}

MethodBlock* selectDirectTarget(ExecEnv* ee, Opcode opcode, MethodBlock* method, const Object* receiver) {
    if (opcode == Opcode::invokespecial) return xeSelectSuperMethod(ee, method);
    if (opcode == Opcode::invokestatic || method->methodTableIndex == 0) return method;
    return plainClassOf(receiver)->methodTable->slots[method->methodTableIndex];
}

DirectCall directCall(const MethodBlock* target, const Object* receiverOrClass) {
    return static_cast<DirectCall>(addressOf(receiverOrClass)) << 32 | addressOf(target);
}

// Under -Xdebug a site is rewritten only after its first call has returned, and never beneath a breakpoint: the hidden
// opcode must go on fitting the operands when the breakpoint is cleared.
DirectCall resolveInvoke(ExecEnv* ee, uint8_t* pc, Object** top, Opcode opcode) {
    TRACE_CALL(mmiResolveInvoke, pc, opcode);
    auto* method = resolveMember<MethodBlock>(ee, pc, opcode, ConstantTag::Methodref);
    if (method == nullptr) return 0;

    const bool isStatic = opcode == Opcode::invokestatic;
    Object* receiver = isStatic ? method->clazz->asObject() : top[method->argsSize - 1];
    if (receiver == nullptr) xeSignalNullPointer(ee);
    const bool mayRewrite = !isStatic || ensureInitialized(ee, method->clazz);
    if (ee->exceptionPending) return 0;

    if (mayRewrite) {
        if (!vmOptions.debugMode && xeQuickenInvoke(ee, opcode, pc, method) != Quickening::Postponed) return 0;
        currentFrame(ee).constantPool |= MmiFrame::kDeferredQuickening;
    }
    return directCall(selectDirectTarget(ee, opcode, method, receiver), receiver);
}

}  // namespace

Opcode mmiOpcodeAt(ExecEnv* ee, uint8_t* pc) {
    const auto opcode = static_cast<Opcode>(loadAcquire(*pc));
    if (opcode != Opcode::breakpoint) return opcode;
    const int hidden = jvmdiBreakpoint(ee, pc, false);
    return hidden < 0 ? Opcode::breakpoint : static_cast<Opcode>(hidden);
}

void mmiRewriteOpcode(ExecEnv* ee, uint8_t* pc, Opcode opcode) {
    if (loadRelaxed(*pc) == opcodeByte(Opcode::breakpoint)) {
        jvmdiReplaceBreakpointOpcode(ee, pc, opcodeByte(opcode));
    } else {
        storeRelease(*pc, opcodeByte(opcode));
    }
}

Opcode mmiQuickenLdc(ExecEnv* ee, uint8_t* pc) {
    clResolveLdcEntry(ee, currentPool(ee), pc[1]);
    return rewriteUnlessFailed(ee, pc, Opcode::ldc_quick);
}

Opcode mmiQuickenLdcW(ExecEnv* ee, uint8_t* pc) {
    clResolveLdcEntry(ee, currentPool(ee), poolIndexAt(pc));
    return rewriteUnlessFailed(ee, pc, Opcode::ldc_w_quick);
}

Opcode mmiQuickenLdc2W(ExecEnv* ee, uint8_t* pc) {
    clResolveLdc2Entry(ee, currentPool(ee), poolIndexAt(pc));
    return rewriteUnlessFailed(ee, pc, Opcode::ldc2_w_quick);
}

Opcode mmiQuickenGetfield(ExecEnv* ee, uint8_t* pc) { return quickenInstanceField(ee, pc, Opcode::getfield); }

Opcode mmiQuickenPutfield(ExecEnv* ee, uint8_t* pc) { return quickenInstanceField(ee, pc, Opcode::putfield); }

Opcode mmiQuickenGetstatic(ExecEnv* ee, uint8_t* pc) { return quickenStaticField(ee, pc, Opcode::getstatic); }

Opcode mmiQuickenPutstatic(ExecEnv* ee, uint8_t* pc) { return quickenStaticField(ee, pc, Opcode::putstatic); }

Opcode mmiQuickenAnewarray(ExecEnv* ee, uint8_t* pc) { return quickenClassUse(ee, pc, Opcode::anewarray_quick); }

Opcode mmiQuickenCheckcast(ExecEnv* ee, uint8_t* pc) { return quickenClassUse(ee, pc, Opcode::checkcast_quick); }

Opcode mmiQuickenInstanceof(ExecEnv* ee, uint8_t* pc) { return quickenClassUse(ee, pc, Opcode::instanceof_quick); }

Opcode mmiQuickenMultianewarray(ExecEnv* ee, uint8_t* pc) {
    return quickenClassUse(ee, pc, Opcode::multianewarray_quick);
}

Opcode mmiQuickenInvokeinterface(ExecEnv* ee, uint8_t* pc) {
    TRACE_CALL(mmiQuickenInvokeinterface, pc);
    jvm.cl.clResolveInterfaceMethodEntry(ee, xeCurrentClass(ee), currentPool(ee), poolIndexAt(pc));
    return rewriteUnlessFailed(ee, pc, Opcode::invokeinterface_quick);
}

Opcode mmiQuickenNew(ExecEnv* ee, uint8_t* pc) {
    TRACE_CALL(mmiQuickenNew, pc);
    ClassBlock* clazz = resolveClass(ee, pc);
    if (clazz == nullptr) return Opcode::new_;
    if (clazz->isInterface() || clazz->isAbstract()) {
        xeSignalException(ee, "java/lang/InstantiationError", nullptr, clazz->name);
        return Opcode::new_;
    }
    return ensureInitialized(ee, clazz) ? rewriteUnlessFailed(ee, pc, Opcode::new_quick) : Opcode::new_quick;
}

DirectCall mmiResolveInvokevirtual(ExecEnv* ee, uint8_t* pc, Object** top) {
    return resolveInvoke(ee, pc, top, Opcode::invokevirtual);
}

DirectCall mmiResolveInvokespecial(ExecEnv* ee, uint8_t* pc, Object** top) {
    return resolveInvoke(ee, pc, top, Opcode::invokespecial);
}

DirectCall mmiResolveInvokestatic(ExecEnv* ee, uint8_t* pc, Object** top) {
    return resolveInvoke(ee, pc, top, Opcode::invokestatic);
}

int mmiMultiANewArray(ExecEnv* ee, uint8_t* pc, int32_t* top) {
    const int32_t dimensions = pc[3];
    TRACE_CALL(mmiMultiANewArray, pc, dimensions);
    for (const int32_t count : std::span(top, dimensions)) {
        if (count >= 0) continue;
        xeSignalException(ee, "java/lang/NegativeArraySizeException", nullptr, nullptr);
        return 1;
    }
    int32_t* firstCount = top + dimensions - 1;
    Object* array = xeMultiANewArray(ee, dimensions, currentPool(ee)->entry(poolIndexAt(pc)).clazz, firstCount);
    if (array == nullptr) {
        xeSignalOutOfMemory(ee, "JVMXE007:OutOfMemoryError, multiArrayAlloc failed");
        return 1;
    }
    *reinterpret_cast<Object**>(firstCount) = array;
    return 0;
}

void mmiThrowClassCast(Object* object) {
    TRACE_CALL(mmiThrowClassCast, object);
    ExecEnv* ee = eeGetCurrentExecEnv();
    char name[kMessageSize];
    jvm.cl.clClassName2String(ee, plainClassOf(object)->name, name, sizeof(name));
    xeSignalException(ee, "java/lang/ClassCastException", nullptr, name);
}

void mmiSignalNoCompiledCode(ExecEnv* ee) {
    xeSignalException(ee, "java/lang/InternalError", nullptr, "Error! Compiled methods not supported");
}

void mmiThrowAbstractMethodError(ExecEnv* ee, MethodBlock* method) {
    TRACE_CALL(mmiThrowAbstractMethodError, method->name);
    if (method->name[0] == kNonPublicMark) {
        xeSignalFormatted(ee, "java/lang/IllegalAccessError", "access non-public method %s.%s through an interface",
                          method->clazz->name, method->name + 1);
    } else {
        xeSignalFormatted(ee, "java/lang/AbstractMethodError", "%s.%s", method->clazz->name, method->name);
    }
}
