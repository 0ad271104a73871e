// The two crossings between C and Java: the routine behind mmiCallJava, and the one behind mmiCallNative.
//
// A call-in builds a CallInFrame, copies the arguments from the current native frame onto the machine stack, and runs
// the caller's stub, an invoke and a `return`, in a small loop of its own. No exception gets past that frame.
#include "emitter.h"
#include "engine/data_area.h"

#define CALL_IN(member) FIELD(mmi::frameAddress(), CallInFrame, member)

namespace mmi {
namespace {

// From the lowest word of a call-in's CatchFrame up to its return address.
constexpr size_t kCallInFrameSize = offsetof(CatchFrame, frame) + offsetof(CallInFrame, returnAddress);

// Those that a C function keeps for its caller, in the order of CallInFrame::savedRegisters.
constexpr Reg32 kPreservedRegisters[] = {frame, spare, pc, locals};

// While the stack pointer is at the lowest word of the frame.
Address savedRegister(size_t index) {
    using Xbyak::util::esp;
    return FIELD(esp + offsetof(CatchFrame, frame) + index * kWord, CallInFrame, savedRegisters[0]);
}

struct StubForm {
    Opcode opcode;
    CallRow row;
};

constexpr StubForm kQuickStubForms[] = {
    {Opcode::invokenonvirtual_quick, CallRow::StubNonvirtual}, {Opcode::invokestatic_quick, CallRow::StubStatic},
    {Opcode::invokevirtual_quick_w, CallRow::StubVirtualWide}, {Opcode::invokeinterface_quick, CallRow::StubInterface},
    {Opcode::invokevirtual_quick, CallRow::StubVirtual},
};

}  // namespace

void Emitter::emitCallJava() {
    opcode_ = Opcode::nop;
    const Code exceptionExit = emitIn(Section::Cold, [&] {
        mov(scratch, CALL_IN(resultSlots));
        leaveCallInFrame();
    });
    const Code entry = emitIn(Section::Cold, [&] {
        enterCallInFrame(exceptionExit);
        emitStubLoop();
    });
    mmiEntryPoints.callJava = reinterpret_cast<decltype(mmiEntryPoints.callJava)>(entry);
}

void Emitter::enterCallInFrame(Code exceptionExit) {
    const Reg32 ee = spare, javaFrame = cacheA, slot = locals;
    auto copy = [&](const Address& destination, const Address& source) {
        mov(scratch, source);
        mov(destination, scratch);
    };
    auto storeAddress = [&](const Address& destination, const Address& addressed) {
        lea(scratch, addressed);
        mov(destination, scratch);
    };

    sub(esp, kCallInFrameSize);
    for (size_t index = 0; index < std::size(kPreservedRegisters); index++) {
        mov(savedRegister(index), kPreservedRegisters[index]);
    }
    lea(frame, FIELD(esp, CatchFrame, frame.callerFrame));
    mov(FRAME(callerFrame), MmiFrame::kCallInMarker);
    mov(ee, CALL_IN(execEnvArgument));
    mov(pc, CALL_IN(stubArgument));
    savePc();

    mov(javaFrame, FIELD(ee, ExecEnv, currentFrame));
    mov(CALL_IN(javaFrame), javaFrame);
    mov(FIELD(javaFrame, JavaFrame, lastPC), pc);
    copy(FRAME(constantPool), FIELD(javaFrame, JavaFrame, constantPool));
    lea(slot, ptr[javaFrame + sizeof(JavaFrame)]);
    mov(CALL_IN(resultSlots), slot);

    copy(FRAME(anchor), FIELD(ee, ExecEnv, lockIdent));
    mov(FRAME(method), 0);
    mov(FRAME(monitorLink.next), 0);
    mov(FRAME(monitorLink.syncObject), 0);
    mov(CATCH_FRAME(resumeWord), addressOf(exceptionExit));
    mov(CATCH_FRAME(execEnv), ee);
    mov(CATCH_FRAME(record.monitors), 0);
    copy(CATCH_FRAME(record.handler), dword[&xeData.sehHandler]);
    loadChainHead(scratch);
    mov(CATCH_FRAME(record.previous), scratch);
    storeAddress(CALL_IN(record), CATCH_FRAME(record.previous));
    storeChainHead(scratch);

    // The thread may be stopped and its stack walked at any point, so its MmiLink is published last.
    copy(CALL_IN(savedLink), FIELD(ee, ExecEnv, mmiLink));
    mov(CALL_IN(link.older), scratch);
    storeAddress(CALL_IN(link.anchor), FRAME(anchor));
    storeAddress(FIELD(ee, ExecEnv, mmiLink), CALL_IN(link.older));

    // Recursion through native methods passes here.
    cmp(esp, FIELD(ee, ExecEnv, stackLimit));
    jumpIf(Condition::Below, mmiThrowStackOverflow);

    const Code nextArgument = here();
    cmp(slot, FIELD(javaFrame, JavaFrame, top));
    when(Condition::Below, [&] {
        push(dword[slot]);
        add(slot, kWord);
        jmp(nextArgument);
    });
}

void Emitter::emitStubLoop() {
    const Code loop = here();
    auto on = [&](Opcode opcode, auto body) {
        cmp(operandByte(0), opcodeByte(opcode));
        when(Condition::Equal, body);
    };
    auto resolveAs = [&](Opcode opcode) {
        emitFirstRunCall(opcode, CallRow::StubFirstRun);
        jmp(loop);
    };
    on(Opcode::return_, [&] {
        storeCallInResult();
        leaveCallInFrame();
    });
    for (const StubForm& form : kQuickStubForms) on(form.opcode, [&] { emitCall(form.opcode, form.row); });
    on(Opcode::invokevirtual, [&] { resolveAs(Opcode::invokevirtual); });
    on(Opcode::invokestatic, [&] { resolveAs(Opcode::invokestatic); });
    resolveAs(Opcode::invokespecial);

    for (const StubForm& form : kQuickStubForms) emitReturnKindRow(form.row, form.opcode, loop);
    emitReturnKindRow(CallRow::StubFirstRun, Opcode::invokespecial, loop);
}

// Pops the operand stack into the native frame, which puts a low half first. Leaves the end of the result in scratch.
void Emitter::storeCallInResult() {
    mov(scratch, CALL_IN(resultSlots));
    lea(spare, CATCH_FRAME(resumeWord));
    const Code nextWord = here();
    cmp(esp, spare);
    when(Condition::Below, [&] {
        // A reference stays in cacheB until the native frame's top covers it.
        pop(cacheB);
        mov(dword[scratch], cacheB);
        add(scratch, kWord);
        jmp(nextWord);
    });
}

// The native frame's new top is in scratch.
void Emitter::leaveCallInFrame() {
    const Reg32 ee = spare, javaFrame = cacheA;
    mov(ee, CATCH_FRAME(execEnv));
    mov(javaFrame, CALL_IN(javaFrame));
    mov(FIELD(javaFrame, JavaFrame, top), scratch);
    mov(FIELD(ee, ExecEnv, currentFrame), javaFrame);
    mov(scratch, CALL_IN(savedLink));
    mov(FIELD(ee, ExecEnv, mmiLink), scratch);
    mov(scratch, CATCH_FRAME(record.previous));
    storeChainHead(scratch);

    lea(esp, CATCH_FRAME(resumeWord));
    for (size_t index = 0; index < std::size(kPreservedRegisters); index++) {
        mov(kPreservedRegisters[index], savedRegister(index));
    }
    add(esp, kCallInFrameSize);
    ret();
}

void Emitter::emitCallNative() {
    struct Parameters {
        void* savedFrame;
        void* returnAddress;
        const void* function;
        const uint32_t* words;
        uint32_t wordCount;
        uint32_t returnKind;
    };
    const Code entry = emitIn(Section::NativeStubs, [&] {
        const Reg32 words = edx, count = ecx;
        push(ebp);
        mov(ebp, esp);
        mov(words, FIELD(ebp, Parameters, words));
        mov(count, FIELD(ebp, Parameters, wordCount));
        lea(eax, ptr[count * kWord]);
        sub(esp, eax);
        and_(esp, -kCallAlignment);
        const Code nextWord = here();
        sub(count, 1);
        when(Condition::AboveOrEqual, [&] {
            mov(eax, dword[words + count * kWord]);
            mov(dword[esp + count * kWord], eax);
            jmp(nextWord);
        });
        call(FIELD(ebp, Parameters, function));

        for (const ReturnKind kind : {ReturnKind::Float, ReturnKind::Double}) {
            cmp(FIELD(ebp, Parameters, returnKind), static_cast<uint32_t>(kind));
            when(Condition::Equal, [&] {
                pushX87Top(kind == ReturnKind::Float ? Precision::Single : Precision::Double);
                pop(eax);
                kind == ReturnKind::Float ? xor_(edx, edx) : pop(edx);
            });
        }
        leave();
        ret();
    });
    mmiEntryPoints.callNative = reinterpret_cast<decltype(mmiEntryPoints.callNative)>(entry);
}

}  // namespace mmi
