// The routines that a method's invoker word points at: the callee's half of the protocol described in emit_calls.cpp.
//
// Each tests the thread's stack limit before it builds anything or takes a monitor, so an overflow is raised at the
// caller's invoke, with the callee never entered.
#include "dg/tool_events.h"
#include "emitter.h"
#include "instance.h"
#include "runtime.h"
#include "xe/data_area.h"
#include "xe/native_invokers.h"

namespace mmi {
namespace {

constexpr Reg32 method = cacheB;
constexpr Reg32 receiver = cacheA;
constexpr Reg32 argumentWords = scratch;

void signalUnsatisfiedLink(ExecEnv* ee, MethodBlock* native) {
    xeSignalException(ee, "java/lang/UnsatisfiedLinkError", nullptr, native->name);
}

}  // namespace

void Emitter::emitInvokers() {
    auto invoker = [&](auto body) -> const void* {
        emitIn(Section::Invokers, [&] { alignEntry(); });
        return emitIn(Section::Invokers, body);
    };
    auto counting = [&](const void* target) { return invoker([&] { emitCountingInvoker(target, true); }); };
    auto native = [&](NativeInvokerBody body) {
        return invoker([&] { emitNativeInvoker(dwordConstant(body), ReturnKind::None); });
    };

    MmiInvokers& all = mmiInvokers;
    all.invokeJava = invoker([&] { emitJavaInvoker(false, false); });
    all.invokeJavaSync = invoker([&] { emitJavaInvoker(true, false); });
    all.invokeJavaCatch = invoker([&] { emitJavaInvoker(false, true); });
    all.invokeJavaCatchSync = invoker([&] { emitJavaInvoker(true, true); });
    all.invokeAbstract = invoker([&] { emitAbstractInvoker(); });
    all.invokeUnlinkedNative = invoker([&] { emitUnlinkedNativeInvoker(); });
    all.invokeUnlinkedNativeJit = invoker([&] { emitUnlinkedNativeInvoker(); });
    all.invokeNative = native(mmiInvokeNativeGeneric);
    all.invokeNativeSync = native(mmiInvokeNativeGenericSync);
    all.countInvokeJava = counting(all.invokeJava);
    all.countInvokeJavaSync = counting(all.invokeJavaSync);
    all.countInvokeJavaCatch = counting(all.invokeJavaCatch);
    all.countInvokeJavaCatchSync = counting(all.invokeJavaCatchSync);
    all.countInvokeNative = counting(all.invokeNative);
    all.countInvokeNativeSync = counting(all.invokeNativeSync);
}

void Emitter::emitNativeEntryStubs() {
    for (int index = 0; index < kNativeEntryStubCount; index++) {
        const CustomNativeShape& shape = kCustomNativeShapes[index];
        NativeEntryStub& stub = mmiInvokers.nativeStubs[index];
        stub.direct =
            emitIn(Section::NativeStubs, [&] { emitNativeInvoker(dwordConstant(shape.body), shape.returnKind); });
        stub.select = emitIn(Section::NativeStubs, [&] { emitCountingInvoker(stub.direct, false); });
    }
}

// A method that only returns needs no frame, unless a tool is to see it. Every constructor ends up calling one.
void Emitter::returnIfEmpty() {
    if (debugging_) return;
    mov(pc, FIELD(method, MethodBlock, code));
    cmp(operandByte(0), opcodeByte(Opcode::return_));
    rarely(Condition::Equal, [&] {
        cmp(dword[&jvmpiEventMask], 0);
        when(Condition::Equal, [&] { ret(); });
    });
}

// With `locals` set and the number of locals in pc. Leaves the ExecEnv in `spare`.
void Emitter::checkRoomForFrame() {
    movzx(scratch, FIELD(method, MethodBlock, maxStack));
    add(scratch, pc);
    neg(scratch);
    lea(scratch, ptr[locals + scratch * kWord - sizeof(CatchFrame)]);
    loadExecEnv(spare);
    cmp(scratch, FIELD(spare, ExecEnv, stackLimit));
    jumpIf(Condition::Below, mmiThrowStackOverflow);
}

void Emitter::emitJavaInvoker(bool synchronized, bool catching) {
    const Reg32 ee = spare, localCount = pc;
    if (!synchronized) returnIfEmpty();
    lea(locals, ptr[esp + argumentWords * kWord]);
    movzx(localCount, FIELD(method, MethodBlock, maxLocals));
    checkRoomForFrame();

    // The return address moves down to make room for the locals that are not arguments.
    pop(scratch);
    neg(localCount);
    lea(esp, ptr[locals + localCount * kWord + kWord]);
    push(scratch);
    push(frame);
    mov(frame, esp);

    // The MmiFrame, from its last member to its first.
    movzx(scratch, FIELD(method, MethodBlock, countdown));
    push(scratch);
    push(0);
    if (synchronized) {
        // The node joins the enclosing record's list even in a catching frame, or a local catch would release it.
        loadChainHead(scratch);
        push(receiver);
        push(FIELD(scratch, ExceptionRegistrationRecord, monitors));
        mov(FIELD(scratch, ExceptionRegistrationRecord, monitors), esp);
    } else {
        push(0);
        push(0);
    }
    mov(scratch, FIELD(method, MethodBlock, clazz));
    push(FIELD(scratch, ClassBlock, constantPool));
    push(0);
    push(method);
    catching ? push(FIELD(ee, ExecEnv, lockIdent)) : push(0);

    mov(scratch, FIELD(ee, ExecEnv, activation));
    mov(FIELD(scratch, CallInActivation, newestFrame), esp);
    if (catching) pushRegistration();
    mov(pc, FIELD(method, MethodBlock, code));
    if (synchronized) {
        savePc();
        callSlot(jvm.lk.lkMonitorEnter, {currentEnv, receiver});
    }
    postMethodEntry();
    dispatchAfter(0, kAtMethodEntry);
}

// The rest of a CatchFrame, likewise; the ExecEnv is in `spare`.
void Emitter::pushRegistration() {
    push(0);
    push(dword[&xeData.sehHandler]);
    loadChainHead(scratch);
    push(scratch);
    storeChainHead(esp);
    push(spare);
    lea(scratch, ptr[esp - kWord]);
    push(scratch);
}

void Emitter::postMethodEntry() {
    if (debugging_) {
        savePc();
        callOut(mmiMethodEnterHook, {currentEnv});
    }
    test(byte[&jvmpiEventMask], jvmpiEventBit(JvmpiEvent::MethodEntry) | jvmpiEventBit(JvmpiEvent::MethodEntry2));
    rarely(Condition::NotZero, [&] {
        savePc();
        callOut(mmiPostJavaMethodEntry, {currentEnv, FRAME(method), locals});
    });
}

void Emitter::emitAbstractInvoker() {
    callOut(mmiThrowAbstractMethodError, {currentEnv, method});
    xor_(scratch, scratch);
    ret();
}

// Linking replaces exactly the invoker that the call came through.
void Emitter::emitUnlinkedNativeInvoker() {
    const Code self = here();
    pushad();
    callOut(mmiLinkNativeMethod, {currentEnv, method, self});
    test(al, al);
    popad();
    when(Condition::NotZero, [&] { jmp(FIELD(method, MethodBlock, invoker)); });
    callOut(signalUnsatisfiedLink, {currentEnv, method});
    xor_(scratch, scratch);
    ret();
}

// No frame is built and no argument copied. With ReturnKind::None the method's own kind is looked at after the call.
void Emitter::emitNativeInvoker(const Argument& body, ReturnKind kind) {
    // The body stores a result from the first argument downwards, even when there are no arguments.
    constexpr int kResultRoom = 2 * kWord;
    const Reg32 returnAddress = pc, firstArgument = locals, result = locals;
    loadExecEnv(spare);
    cmp(esp, FIELD(spare, ExecEnv, stackLimit));
    jumpIf(Condition::Below, mmiThrowStackOverflow);

    lea(firstArgument, ptr[esp + argumentWords * kWord]);
    pop(returnAddress);
    sub(esp, kResultRoom);
    push(method);
    const Argument arguments[] = {receiver, method, argumentWords, currentEnv, firstArgument};
    callThrough(body, arguments);
    mov(result, eax);
    if (debugging_) callOut(mmiNativeReturnHook, {currentEnv, FRAME(pc)});
    pop(scratch);

    auto returnWith = [&](ReturnKind loaded) {
        loadNativeResult(result, loaded);
        add(esp, kResultRoom);
        push(returnAddress);
        ret();
    };
    if (kind != ReturnKind::None) return returnWith(kind);
    for (const ReturnKind candidate : {ReturnKind::Word, ReturnKind::Long, ReturnKind::Float, ReturnKind::Double}) {
        cmp(FIELD(scratch, MethodBlock, returnKind), static_cast<uint32_t>(candidate));
        when(Condition::Equal, [&] { returnWith(candidate); });
    }
    returnWith(ReturnKind::Void);
}

void Emitter::loadNativeResult(const Reg32& address, ReturnKind kind) {
    if (kind == ReturnKind::Word || kind == ReturnKind::Long) mov(eax, dword[address]);
    if (kind == ReturnKind::Long) mov(edx, dword[address + kWord]);
    if (kind == ReturnKind::Float) fld(dword[address]);
    if (kind == ReturnKind::Double) fld(qword[address]);
}

// Once the countdown is used up, every call asks the compiler, which may replace the invoker word.
void Emitter::emitCountingInvoker(const void* target, bool sparesReferenceHandler) {
    const Address countdown = FIELD(method, MethodBlock, countdown);
    const Address compileRequest = dword[&xeData.hooks.compileRequest];
    cmp(countdown, 0);
    when(Condition::NotEqual, [&] {
        sub(countdown, 1);
        jmp(target);
    });
    cmp(compileRequest, 0);
    je(target);
    if (sparesReferenceHandler) {
        loadExecEnv(pc);
        cmp(pc, dword[&xeData.referenceHandler]);
        je(target);
    }
    xor_(pc, pc);  // no bytecode position: the request is for an invocation
    pushad();
    call(compileRequest);
    popad();
    jmp(FIELD(method, MethodBlock, invoker));
}

}  // namespace mmi
