// Resolving the member that an instruction names, and rewriting the instruction into a form that needs no resolution.
// Several threads may do so at one site. A breakpoint on the instruction stays where it is and hides the new opcode.
#pragma once

#include "classes/class_model.h"
#include "engine/opcodes.h"

// The FieldBlock or MethodBlock named by the instruction at `pc`, resolved as an entry with this tag. Null when the
// instruction is no longer `expected`, or an exception is pending.
MemberBlock* xeResolveMemberAtPC(ExecEnv* ee, ClassBlock* currentClass, uint8_t* pc, Opcode expected,
                                 ConstantPool* pool, ConstantTag tag);

enum class Quickening {
    Failed,     // an error is pending
    Done,       // by this thread or by another
    Postponed,  // run the instruction as it is
};

// For getfield and putfield.
Quickening xeQuickenField(ExecEnv* ee, Opcode opcode, uint8_t* pc, FieldBlock* field);

// Whether getstatic or putstatic may use the field; if not, an error is pending.
bool xeCheckStaticField(ExecEnv* ee, Opcode opcode, FieldBlock* field);
// The field's class must be initialised, for the quick forms do not wait for that.
Quickening xeQuickenStaticField(ExecEnv* ee, Opcode opcode, uint8_t* pc, FieldBlock* field);

// For invokevirtual, invokespecial and invokestatic; the last is postponed until its class is initialised.
Quickening xeQuickenInvoke(ExecEnv* ee, Opcode opcode, uint8_t* pc, MethodBlock* method);
// Resolves and quickens the invoke at `pc` of the current method, unless that has been done.
void xeQuickenInvokeAtPC(ExecEnv* ee, uint8_t* pc, ConstantPool* pool);

// The method that an invokespecial of `method` runs when the current method executes it.
MethodBlock* xeSelectSuperMethod(ExecEnv* ee, MethodBlock* method);

// Raises the IncompatibleClassChangeError for a receiver whose class lacks the interface.
void xeSignalIncompatibleInterface(ExecEnv* ee, ClassBlock* clazz, ClassBlock* interface);
