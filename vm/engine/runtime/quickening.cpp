// Rewriting field and method instructions into their quick forms.
//
// Threads that execute an instruction take no lock, so its operands change only while its opcode is `software`, on
// which they wait. Threads that rewrite it, or that need its opcode and operands to match, hold the code lock.

#include "engine/quickening.h"

#include "classes/class_context.h"
#include "engine/interpreter.h"
#include "engine_services.h"

namespace {

constexpr const char* kIncompatibleChange = "java/lang/IncompatibleClassChangeError";

using Instruction = uint8_t[3];

struct CodeLock : GlobalLock {
    explicit CodeLock(ExecEnv* ee) : GlobalLock(ee, GlobalLockId::JitCode) {}
};

void rewriteInstruction(ExecEnv* ee, uint8_t* pc, const Instruction& replacement) {
    if (pc[1] != replacement[1] || pc[2] != replacement[2]) {
        VM_ASSERT(jvm.lk.lkGlobalLockOwned(ee, GlobalLockId::JitCode));  // operands change only under the code lock
        mmiRewriteOpcode(ee, pc, Opcode::software);
        storeRelease(pc[1], replacement[1]);
        storeRelease(pc[2], replacement[2]);
    }
    mmiRewriteOpcode(ee, pc, static_cast<Opcode>(replacement[0]));
}

// The short forms keep the low byte of the constant-pool index, and put something else in place of the high one.
bool hasShortIndex(const uint8_t* instruction) { return instruction[1] == 0; }

bool signalFieldChange(ExecEnv* ee, const char* error, const FieldBlock* field, const char* complaint) {
    xeSignalFormatted(ee, error, "%s: field %s %s", xe::DottedName(ee, field->clazz->name).text(), field->name,
                      complaint);
    return false;
}

bool checkFinalField(ExecEnv* ee, bool isStore, const FieldBlock* field) {
    if (!isStore || !field->isFinal() || xeCurrentClass(ee) == field->clazz) return true;
    return signalFieldChange(ee, "java/lang/IllegalAccessError", field, "is final");
}

bool checkInstanceField(ExecEnv* ee, Opcode opcode, const FieldBlock* field) {
    if (field->isStatic()) return signalFieldChange(ee, kIncompatibleChange, field, "did not used to be static");
    return checkFinalField(ee, opcode == Opcode::putfield, field);
}

bool resolveEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, ConstantTag tag) {
    switch (tag) {
        case ConstantTag::Methodref: jvm.cl.clResolveMethodEntry(ee, current, pool, index, true); break;
        case ConstantTag::Fieldref: jvm.cl.clResolveFieldEntry(ee, current, pool, index, true); break;
        case ConstantTag::InterfaceMethodref: jvm.cl.clResolveInterfaceMethodEntry(ee, current, pool, index); break;
        default: break;
    }
    return !ee->exceptionPending;
}

bool matchesInvoke(Opcode opcode, const MethodBlock* method) {
    return method->isStatic() == (opcode == Opcode::invokestatic);
}

// A method that no class can override is called as it is named, which spares the load of the receiver's table and
// of its slot: a final method (preparing a class that overrides one fails), or any of a final class.
bool isOnlyTarget(const MethodBlock* method) {
    return method->isPrivate() || method->methodTableIndex == 0 || method->isFinal() || method->clazz->isFinal();
}

Opcode chooseVirtualForm(MethodBlock* method, Instruction& instruction) {
    if (isOnlyTarget(method)) return Opcode::invokenonvirtual_quick;
    if (method->methodTableIndex > UINT8_MAX || !hasShortIndex(instruction)) return Opcode::invokevirtual_quick_w;
    instruction[1] = static_cast<uint8_t>(method->argsSize);
    // Only the methods of Object can have an array as their receiver.
    return method->clazz == jvm.cl.classes.object ? Opcode::invokevirtualobject_quick : Opcode::invokevirtual_quick;
}

Opcode chooseSpecialForm(ExecEnv* ee, MethodBlock** method, Instruction& instruction) {
    MethodBlock* selected = xeSelectSuperMethod(ee, *method);
    if (selected == *method) return Opcode::invokenonvirtual_quick;
    *method = selected;
    instruction[1] = static_cast<uint8_t>(selected->methodTableIndex >> 8);
    instruction[2] = static_cast<uint8_t>(selected->methodTableIndex);
    return Opcode::invokesuper_quick;
}

Opcode chooseInvokeForm(ExecEnv* ee, Opcode opcode, MethodBlock** method, Instruction& instruction) {
    if (opcode == Opcode::invokevirtual) return chooseVirtualForm(*method, instruction);
    return opcode == Opcode::invokespecial ? chooseSpecialForm(ee, method, instruction) : Opcode::invokestatic_quick;
}

// Another machine of a set may have quickened a shared class's instruction, which keeps its operands. This machine
// comes back to it through the first-run form until it has initialised the class itself.
bool isQuickFormOf(Opcode found, Opcode expected) {
    switch (expected) {
        case Opcode::getstatic: return found == Opcode::getstatic_quick || found == Opcode::getstatic2_quick;
        case Opcode::putstatic: return found == Opcode::putstatic_quick || found == Opcode::putstatic2_quick;
        case Opcode::invokestatic: return found == Opcode::invokestatic_quick;
        default: return false;
    }
}

}  // namespace

MemberBlock* xeResolveMemberAtPC(ExecEnv* ee, ClassBlock* currentClass, uint8_t* pc, Opcode expected,
                                 ConstantPool* pool, ConstantTag tag) {
    TRACE_CALL(xeResolveMemberAtPC, pc, expected, tag);
    uint16_t index;
    {
        CodeLock lock(ee);
        const Opcode found = mmiOpcodeAt(ee, pc);
        if (found != expected && !isQuickFormOf(found, expected)) return nullptr;
        index = readOperandU16(pc + 1);
    }
    if (!resolveEntry(ee, currentClass, pool, index, tag)) return nullptr;

    const ConstantPoolEntry entry = pool->load(index);
    if (tag == ConstantTag::Methodref && !matchesInvoke(expected, entry.method)) {
        xeSignalFormatted(ee, kIncompatibleChange, "%s method %s%s",
                          xe::DottedName(ee, entry.method->clazz->name).text(), entry.method->name,
                          entry.method->signature);
        return nullptr;
    }
    // The entry may have been resolved by an initialiser that is still running on another thread, or that failed.
    if ((entry.member->access & kAccStatic) && needsInitialization(ee, entry.member->clazz)) {
        jvm.cl.clInitClass(ee, entry.member->clazz);
    }
    return ee->exceptionPending ? nullptr : entry.member;
}

Quickening xeQuickenField(ExecEnv* ee, Opcode opcode, uint8_t* pc, FieldBlock* field) {
    TRACE_CALL(xeQuickenField, opcode, pc, field->name);
    if (!checkInstanceField(ee, opcode, field)) return Quickening::Failed;
    CodeLock lock(ee);
    if (mmiOpcodeAt(ee, pc) != opcode) return Quickening::Done;

    // Only the wide forms mark the card of a stored reference, and only they tell a debugger about watched fields.
    const bool isStore = opcode == Opcode::putfield;
    const uint32_t wordOffset = field->location / sizeof(uint32_t);
    if ((isStore && field->isReference()) || vmOptions.debugMode || wordOffset > UINT8_MAX || !hasShortIndex(pc)) {
        mmiRewriteOpcode(ee, pc, Opcode::getfield_quick_w + isStore);
    } else {
        const Opcode quick = (field->isTwoWords() ? Opcode::getfield2_quick : Opcode::getfield_quick) + isStore;
        rewriteInstruction(ee, pc, {opcodeByte(quick), static_cast<uint8_t>(wordOffset), pc[2]});
    }
    return Quickening::Done;
}

bool xeCheckStaticField(ExecEnv* ee, Opcode opcode, FieldBlock* field) {
    if (!field->isStatic()) return signalFieldChange(ee, kIncompatibleChange, field, "used to be static");
    return checkFinalField(ee, opcode == Opcode::putstatic, field);
}

// Takes no lock: the one byte that changes gets the same value from every thread.
Quickening xeQuickenStaticField(ExecEnv* ee, Opcode opcode, uint8_t* pc, FieldBlock* field) {
    TRACE_CALL(xeQuickenStaticField, opcode, pc, field->name);
    if (!xeCheckStaticField(ee, opcode, field)) return Quickening::Failed;
    const Opcode load = field->isTwoWords() ? Opcode::getstatic2_quick : Opcode::getstatic_quick;
    mmiRewriteOpcode(ee, pc, load + (opcode == Opcode::putstatic));
    return Quickening::Done;
}

Quickening xeQuickenInvoke(ExecEnv* ee, Opcode opcode, uint8_t* pc, MethodBlock* method) {
    TRACE_CALL(xeQuickenInvoke, opcode, pc, method->name);
    if (!matchesInvoke(opcode, method)) {
        xeSignalFormatted(ee, kIncompatibleChange, "%s: method %s%s %sused to be static",
                          xe::DottedName(ee, method->clazz->name).text(), method->name, method->signature,
                          opcode == Opcode::invokestatic ? "" : "did not ");
        return Quickening::Failed;
    }
    if (method->isStatic() && !isInitialized(ee, method->clazz)) return Quickening::Postponed;

    CodeLock lock(ee);
    if (mmiOpcodeAt(ee, pc) != opcode) return Quickening::Done;
    Instruction instruction = {0, pc[1], pc[2]};
    instruction[0] = opcodeByte(chooseInvokeForm(ee, opcode, &method, instruction));
    if (xeTryInlineCallee(ee, method, instruction) == Inlining::TryLater && !method->isCompiled()) {
        return Quickening::Postponed;
    }
    rewriteInstruction(ee, pc, instruction);
    return Quickening::Done;
}

void xeQuickenInvokeAtPC(ExecEnv* ee, uint8_t* pc, ConstantPool* pool) {
    TRACE_CALL(xeQuickenInvokeAtPC, pc);
    // Not beneath a breakpoint, where `software` could not hold other threads off the changing operands.
    const auto opcode = static_cast<Opcode>(loadAcquire(*pc));
    if (opcode != Opcode::invokevirtual && opcode != Opcode::invokespecial && opcode != Opcode::invokestatic) return;
    ClassBlock* caller = xeGetCallerClass(ee, 0);
    if (!caller || ee->exceptionPending) return;
    if (MemberBlock* method = xeResolveMemberAtPC(ee, caller, pc, opcode, pool, ConstantTag::Methodref)) {
        xeQuickenInvoke(ee, opcode, pc, reinterpret_cast<MethodBlock*>(method));
    }
}

MethodBlock* xeSelectSuperMethod(ExecEnv* ee, MethodBlock* method) {
    ClassBlock* caller = xeCurrentClass(ee);
    if (!caller || method->methodTableIndex == 0 || !jvm.cl.clIsSpecialSuperCall(ee, caller, method)) return method;
    return caller->superclass->methodTable->slots[method->methodTableIndex];
}

void xeSignalIncompatibleInterface(ExecEnv* ee, ClassBlock* clazz, ClassBlock* interface) {
    TRACE_CALL(xeSignalIncompatibleInterface, clazz->name, interface->name);
    xeSignalFormatted(ee, kIncompatibleChange, "class %s does not implement interface %s",
                      xe::DottedName(ee, clazz->name).text(), xe::DottedName(ee, interface->name).text());
}
