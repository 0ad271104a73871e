// The bodies behind the interpreter's entries for native methods, and the linking of those methods.
#pragma once

#include "classes/class_model.h"
#include "engine/interpreter.h"

struct JavaFrame;

// Calls a native method whose arguments lie on the operand stack, from `firstArgument` downwards. The result is stored
// over the first argument word, and for a long or double the word below it too; both must exist even when the method
// has no arguments. Answers the address of the result, which means nothing when an exception is pending.
using NativeInvokerBody = uint32_t* (*)(Object* receiverOrClass, MethodBlock* method, uint32_t argumentWords,
                                        ExecEnv* ee, uint32_t* firstArgument);

uint32_t* mmiInvokeNativeGeneric(Object* receiverOrClass, MethodBlock* method, uint32_t argumentWords, ExecEnv* ee,
                                 uint32_t* firstArgument);
uint32_t* mmiInvokeNativeGenericSync(Object* receiverOrClass, MethodBlock* method, uint32_t argumentWords, ExecEnv* ee,
                                     uint32_t* firstArgument);

// What every call of a native method does between the native's return and the pop of its frame: closes the local
// frames that the native left open, posts the exit to a listening tool and checks the critical regions.
void mmiCompleteNativeCall(ExecEnv* ee, JavaFrame* frame, const uint32_t* result);

constexpr ReturnKind returnKindOf(TerseCode type) {
    switch (type) {
        case TerseCode::Void: return ReturnKind::Void;
        case TerseCode::Long: return ReturnKind::Long;
        case TerseCode::Float: return ReturnKind::Float;
        case TerseCode::Double: return ReturnKind::Double;
        default: return ReturnKind::Word;
    }
}

// A frequent signature, with a body compiled for it.
struct CustomNativeShape {
    TerseSignature signature;  // followed by a zero byte
    ReturnKind returnKind;
    NativeInvokerBody body;
};
extern const CustomNativeShape kCustomNativeShapes[kNativeEntryStubCount];

// Binds the method's code by name if need be, and replaces the invoker `expected` by a linked one in any case.
// False: no code was found.
bool mmiLinkNativeMethod(ExecEnv* ee, MethodBlock* method, const void* expected);

// The direct or the counting entry of the method's custom invoker, or null when its signature has none.
const void* mmiSelectNativeInvoker(ExecEnv* ee, MethodBlock* method, bool select);

// Where the method's invocation countdown starts.
int32_t mmiInitialCountdown(ExecEnv* ee, MethodBlock* method);
