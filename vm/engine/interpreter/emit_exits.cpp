// The exits through which handlers raise exceptions, and the way back in at a catch clause. See raising.h.
#include <xmmintrin.h>

#include "emitter.h"
#include "instance.h"
#include "raising.h"

namespace mmi {
namespace {

// What the raiser builds on the stack.
struct Raised {
    MmiExceptionRecord record;
    MmiContext context;
};

void signalNegativeArraySize(ExecEnv* ee) {
    xeSignalException(ee, "java/lang/NegativeArraySizeException", nullptr, "");
}

void signalOutOfMemory(ExecEnv* ee) { xeSignalOutOfMemory(ee, ""); }

void signalUndefinedOpcode(ExecEnv* ee) {
    xeSignalException(ee, "java/lang/InternalError", nullptr, "undefined opcode");
}

void reportUntakenException(ExecEnv* ee, uint32_t code) {
    xmPanic(ee, 0, "No handler took exception code 0x%08X from interpreted code", code);
}

}  // namespace

void Emitter::emitExits() {
    const Code raiser = emitIn(Section::Cold, [&] { emitRaiser(); });
    auto raising = [&](MmiExceptionCode code) {
        return emitIn(Section::Cold, [&] {
            mov(spare, code);
            jmp(raiser);
        });
    };
    mmiRaiseException = raising(MMI_EXC_PENDING);
    mmiThrowNullPointer = raising(MMI_EXC_NULL_POINTER);
    mmiThrowArrayIndex = raising(MMI_EXC_ARRAY_INDEX);
    mmiThrowArrayStore = raising(MMI_EXC_ARRAY_STORE);
    mmiThrowLongDivide = raising(MMI_EXC_LONG_DIVIDE);
    // An invoker or a call-in that finds no room raises for the caller's instruction. When the stack limit found it,
    // no guard page was touched, and scratch says so.
    auto overflowing = [&](bool atGuardPage) {
        return emitIn(Section::Cold, [&] {
            mov(pc, FRAME(pc));
            if (!atGuardPage) xor_(scratch, scratch);
            raising(MMI_EXC_STACK_OVERFLOW);
        });
    };
    mmiThrowStackOverflow = overflowing(false);

    auto signalling = [&](void (*signal)(ExecEnv*)) {
        return emitIn(Section::Cold, [&] {
            savePc();
            callOut(signal, {currentEnv});
            jmp(mmiRaiseException);
        });
    };
    mmiThrowNegativeArraySize = signalling(signalNegativeArraySize);
    mmiThrowOutOfMemory = signalling(signalOutOfMemory);
    mmiThrowUndefinedOpcode = signalling(signalUndefinedOpcode);

    mmiResumeAtHandler = emitIn(Section::Cold, [&] { emitResumeAtHandler(); });
    mmiEntryPoints = {
        .callJava = mmiEntryPoints.callJava,
        .callNative = mmiEntryPoints.callNative,
        .throwNullPointer = mmiThrowNullPointer,
        .throwLongDivide = mmiThrowLongDivide,
        .guardPageOverflow = overflowing(true),
        .stackOverflowResume = emitIn(Section::Cold, [&] { emitStackOverflowResume(); }),
    };
}

void Emitter::emitRaiser() {
    const Reg32 raised = locals;
    savePc();
    sub(esp, sizeof(Raised));
    mov(raised, esp);
    mov(FIELD(raised, Raised, record.code), spare);
    mov(FIELD(raised, Raised, record.flags), 0);
    mov(FIELD(raised, Raised, record.address), pc);
    mov(FIELD(raised, Raised, context.frame), frame);
    mov(FIELD(raised, Raised, context.stackPointer), esp);
    mov(FIELD(raised, Raised, context.pc), pc);
    mov(FIELD(raised, Raised, context.cacheA), cacheA);
    mov(FIELD(raised, Raised, context.scratch), scratch);

    loadChainHead(scratch);
    const Argument arguments[] = {raised, scratch, addressArgument(raised + offsetof(Raised, context))};
    callThrough(FIELD(scratch, ExceptionRegistrationRecord, handler), arguments);
    test(al, al);
    when(Condition::Zero, [&] { callOut(reportUntakenException, {currentEnv, FIELD(raised, Raised, record.code)}); });

    mov(frame, FIELD(raised, Raised, context.frame));
    mov(pc, FIELD(raised, Raised, context.pc));
    mov(cacheB, FIELD(raised, Raised, context.cacheB));
    mov(cacheA, FIELD(raised, Raised, context.cacheA));
    mov(scratch, FIELD(raised, Raised, context.resumeAddress));
    mov(esp, FIELD(raised, Raised, context.stackPointer));
    jmp(scratch);
}

// Runs on the catching frame's empty operand stack, with the exception in cacheB.
void Emitter::emitStackOverflowResume() {
    push(cacheB);
    callOut(mmiRearmGuardPage, {cacheA});
    pop(cacheB);
    jmp(mmiResumeAtHandler);
}

// As at a call-in, the floating-point modes are loaded only when they are not the interpreter's: a catch nearly always
// finds them so, and loading them would cost more than the rest of the catch. The sticky exception flags do not count.
void Emitter::restoreFpuModes() {
    const MmiFpuControlWords* modes = mmiGetFpuControlWords();
    sub(esp, 2 * kWord);
    fnstcw(word[esp]);
    stmxcsr(dword[esp + kWord]);
    movzx(scratch, word[esp]);
    mov(spare, dword[esp + kWord]);
    add(esp, 2 * kWord);
    and_(spare, ~static_cast<uint32_t>(_MM_EXCEPT_MASK));
    xor_(spare, modes->sse);
    xor_(scratch, modes->x87);
    or_(scratch, spare);
    rarely(Condition::NotZero, [&] {
        fnclex();
        fldcw(word[&modes->x87]);
        ldmxcsr(dword[&modes->sse]);
    });
}

void Emitter::emitResumeAtHandler() {
    restoreFpuModes();
    push(cacheB);
    lea(scratch, ptr[frameAddress()]);
    publishFrame(scratch);
    runDeferredQuickening();
    reloadLocals();
    dispatchAfter(0);
}

}  // namespace mmi
