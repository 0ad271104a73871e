// The routines that a method's invoker word points at: the callee's half of the protocol described in emit_calls.cpp.
//
// Each tests the thread's stack limit before it builds anything or takes a monitor, so an overflow is raised at the
// caller's invoke, with the callee never entered.
#include "diagnostics/tool_events.h"
#include "emitter.h"
#include "engine/data_area.h"
#include "engine/native_invokers.h"
#include "instance.h"
#include "runtime.h"
#include "trace/engine.h"

namespace mmi {
namespace {

constexpr Reg32 method = cacheB;
constexpr Reg32 receiver = cacheA;
constexpr Reg32 argumentWords = scratch;
constexpr int32_t kPageSize = 4096;

// In a plain native call, from the native's result words to the return address; see emitPlainNativeCall.
constexpr int kEntryAbove = 3 * kWord;

constexpr bool isTwoWords(TerseCode type) { return type == TerseCode::Long || type == TerseCode::Double; }

TerseCode resultTypeOf(TerseSignature signature) {
    while (*signature != TerseCode::End) signature++;
    return signature[1];
}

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
    auto native = [&](NativeInvokerBody body, bool plainCalls) {
        return invoker([&] { emitNativeInvoker(dwordConstant(body), ReturnKind::None, plainCalls, nullptr); });
    };

    emitCompileOnInvocation();
    MmiInvokers& all = mmiInvokers;
    all.invokeJava = invoker([&] { emitJavaInvoker(false, false); });
    all.invokeJavaSync = invoker([&] { emitJavaInvoker(true, false); });
    all.invokeJavaCatch = invoker([&] { emitJavaInvoker(false, true); });
    all.invokeJavaCatchSync = invoker([&] { emitJavaInvoker(true, true); });
    all.invokeAbstract = invoker([&] { emitAbstractInvoker(); });
    all.invokeUnlinkedNative = invoker([&] { emitUnlinkedNativeInvoker(); });
    all.invokeUnlinkedNativeJit = invoker([&] { emitUnlinkedNativeInvoker(); });
    all.invokeNative = native(mmiInvokeNativeGeneric, true);
    all.invokeNativeSync = native(mmiInvokeNativeGenericSync, false);
    all.countInvokeJava = counting(all.invokeJava);
    all.countInvokeJavaSync = counting(all.invokeJavaSync);
    all.countInvokeJavaCatch = counting(all.invokeJavaCatch);
    all.countInvokeJavaCatchSync = counting(all.invokeJavaCatchSync);
    all.countInvokeNative = counting(all.invokeNative);
    all.countInvokeNativeSync = counting(all.invokeNativeSync);
    all.invokeCompiled = invoker([&] { emitCompiledInvoker(); });
}

void Emitter::emitNativeEntryStubs() {
    for (int index = 0; index < kNativeEntryStubCount; index++) {
        const CustomNativeShape& shape = kCustomNativeShapes[index];
        NativeEntryStub& stub = mmiInvokers.nativeStubs[index];
        stub.direct = emitIn(Section::NativeStubs, [&] {
            emitNativeInvoker(dwordConstant(shape.body), shape.returnKind, true, shape.signature);
        });
        stub.select = emitIn(Section::NativeStubs, [&] { emitCountingInvoker(stub.direct, false); });
    }
}

// With `extra` the count of the locals that are not arguments, the return address still at the stack's top. Leaves the
// ExecEnv in `spare`.
void Emitter::checkRoomForFrame(const Reg32& extra) {
    // The arguments lie above the return address, so the lowest word that the frame may use is this far below it.
    movzx(scratch, FIELD(method, MethodBlock, maxStack));
    add(scratch, extra);
    neg(scratch);
    lea(scratch, ptr[esp + scratch * kWord - sizeof(CatchFrame)]);
    loadExecEnv(spare);
    cmp(scratch, FIELD(spare, ExecEnv, stackLimit));
    jumpIf(Condition::Below, mmiThrowStackOverflow);
}

// The return address moves down to make room for the locals that are not arguments. Most methods have none, and then
// the stack pointer does not wait for the method's counts to be loaded: every push of the frame and every access to the
// callee's operand stack would. `extra` is lost.
//
// A stack that grows on demand grows through the guard page below it, which its pages must meet in order: so a page
// or more of locals is touched from the top down, one word in each page.
void Emitter::reserveLocals(const Reg32& extra) {
    test(extra, extra);
    when(Condition::NotZero, [&] {
        pop(scratch);
        neg(extra);
        lea(esp, ptr[esp + extra * kWord]);
        cmp(extra, -static_cast<int32_t>(kPageSize / kWord));
        rarely(Condition::LessOrEqual, [&] {
            const Reg32 probe = extra;
            neg(probe);
            lea(probe, ptr[esp + probe * kWord - kPageSize]);
            const Code touch = here();
            mov(dword[probe], 0);
            sub(probe, kPageSize);
            cmp(probe, esp);
            jumpIf(Condition::AboveOrEqual, touch);
        });
        push(scratch);
    });
}

void Emitter::emitJavaInvoker(bool synchronized, bool catching) {
    // Only a synchronized method needs its receiver here.
    const Reg32 ee = spare, extra = synchronized ? pc : receiver;
    lea(locals, ptr[esp + argumentWords * kWord]);
    movzx(extra, FIELD(method, MethodBlock, maxLocals));
    sub(extra, argumentWords);
    checkRoomForFrame(extra);
    reserveLocals(extra);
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

    mov(scratch, FIELD(ee, ExecEnv, mmiLink));
    mov(FIELD(scratch, MmiLink, anchor), esp);
    if (catching) pushRegistration();
    mov(pc, FIELD(method, MethodBlock, code));
    if (synchronized) {
        Target slow;
        enterFlatLock(slow);
        const Code onward = here();
        emitIn(Section::Cold, [&] {
            bind(slow);
            savePc();
            callSlot(jvm.lk.lkMonitorEnter, {currentEnv, receiver});
            jmp(onward);
        });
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
        cmp(dword[&jvmdiMethodEntryState], 0);
        rarely(Condition::NotEqual, [&] {
            savePc();
            callOut(mmiMethodEnterHook, {currentEnv});
        });
    }
    test(byte[&jvmpiEventMask], jvmpiEventBit(JvmpiEvent::MethodEntry) | jvmpiEventBit(JvmpiEvent::MethodEntry2));
    rarely(Condition::NotZero, [&] {
        savePc();
        callOut(mmiPostJavaMethodEntry, {currentEnv, FRAME(method), locals});
    });
}

// The library's invoker takes the call as it stands, the same registers, the arguments and the return address, and the
// ExecEnv as a fourth word in esi, and returns as to C. A call row's call goes through this invoker instead, with the
// arguments copied below a return address of its own, so that the result can be brought over: the hook keeps the
// frame register, and so the caller's count of those words.
void Emitter::emitCompiledInvoker() {
    const Reg32 hook = locals, left = pc;
    mov(hook, dword[&xeData.hooks.invokeCompiled]);
    test(hook, hook);
    when(Condition::NotEqual, [&] {
        mov(left, dword[esp]);
        compareWithInterpreter(left, left);
        const ForwardJump fromC = jumpAheadIf(Condition::AboveOrEqual);
        for (const ReturnKind kind : {ReturnKind::Float, ReturnKind::Double, ReturnKind::None}) {
            ForwardJump otherKind;
            if (kind != ReturnKind::None) {
                cmp(FIELD(method, MethodBlock, returnKind), static_cast<uint32_t>(kind));
                otherKind = jumpAheadIf(Condition::NotEqual);
            }
            mov(left, argumentWords);
            const Code copy = here();
            sub(left, 1);
            when(Condition::AboveOrEqual, [&] {
                push(dword[esp + argumentWords * kWord]);  // each push brings the next lower word to this distance
                jmp(copy);
            });
            loadExecEnv(pc);
            call(hook);
            mov(argumentWords, FRAME(argWords));
            lea(esp, ptr[esp + argumentWords * kWord]);
            if (kind != ReturnKind::None) {
                pushX87Top(kind == ReturnKind::Float ? Precision::Single : Precision::Double);
                pop(eax);
                if (kind == ReturnKind::Double) pop(edx);
            }
            returnToCaller(pc, locals);
            if (kind != ReturnKind::None) land(otherKind);
        }
        land(fromC);
        loadExecEnv(pc);
        jmp(hook);
    });
    callOut(mmiSignalNoCompiledCode, {currentEnv});
    xor_(scratch, scratch);
    returnToCaller(pc, locals);
}

void Emitter::emitAbstractInvoker() {
    callOut(mmiThrowAbstractMethodError, {currentEnv, method});
    xor_(scratch, scratch);
    returnToCaller(pc, locals);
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
    returnToCaller(pc, locals);
}

// No frame is built and no argument copied. With ReturnKind::None the method's own kind is looked at after the call.
// With `plainCalls` the usual calls are made here, without the body, for the signature given or, with none, for the
// method's own.
void Emitter::emitNativeInvoker(const Argument& body, ReturnKind kind, bool plainCalls, TerseSignature signature) {
    // The body stores a result from the first argument downwards, even when there are no arguments.
    constexpr int kResultRoom = 2 * kWord;
    const Reg32 returnAddress = pc, firstArgument = locals, result = locals;
    loadExecEnv(spare);
    cmp(esp, FIELD(spare, ExecEnv, stackLimit));
    jumpIf(Condition::Below, mmiThrowStackOverflow);
    Target throughBody;
    if (plainCalls && !debugging_ && !vmOptions.clearJNIFrames) emitPlainNativeCall(signature, throughBody);
    bind(throughBody);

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
        loadNativeResult(result, loaded, returnAddress, scratch);
        add(esp, kResultRoom);
        push(returnAddress);
        returnToCaller(pc, scratch);
    };
    if (kind != ReturnKind::None) return returnWith(kind);
    for (const ReturnKind candidate : {ReturnKind::Word, ReturnKind::Long, ReturnKind::Float, ReturnKind::Double}) {
        cmp(FIELD(scratch, MethodBlock, returnKind), static_cast<uint32_t>(candidate));
        when(Condition::Equal, [&] { returnWith(candidate); });
    }
    returnWith(ReturnKind::Void);
}

// The call of a native method when nothing but the native has to run: no tool is listening, the invoker's trace point
// is off, the method's class is not shared, its code is bound and its frame fits in the chunk of the previous one. The
// steps are those of the body, and any other call goes `throughBody` before anything has changed. Here the result is
// kept in two words below the one that holds the receiver or class, whose address is the native's handle of it. The
// arguments are passed by the signature given, or else by the method's own, read as the call is made.
//
//      entry esp + 4 ...     the arguments, the last one lowest
//      entry esp             the return address
//      handle                the receiver or class
//      result                two words, where `saved` points; below them the native's arguments, aligned
void Emitter::emitPlainNativeCall(TerseSignature signature, Target& throughBody) {
    const Reg32 code = locals, previous = pc, nativeFrame = pc, saved = spare;
    leaveUnlessPlain(code, previous, throughBody);

    push(receiver);
    sub(esp, 2 * kWord);
    pushPlainNativeFrame(previous);

    // The native's arguments: JNIEnv, handle, then the method's own, read from the operand stack.
    mov(saved, esp);
    if (signature != nullptr) {
        passArguments(signature);
        call(code);
    } else {
        mov(dword[saved], code);
        passArgumentsBySignature();
        call(dword[saved]);
    }
    mov(esp, saved);
    if (signature != nullptr) {
        storePlainNativeResult(resultTypeOf(signature), saved);
    } else {
        forEachResultType([&](TerseCode type) { storePlainNativeResult(type, saved); });
    }

    completePlainNativeCall(nativeFrame);
    const Reg32 returnAddress = scratch;
    mov(returnAddress, dword[saved + kEntryAbove]);
    auto load = [&](TerseCode type) { loadNativeResult(saved, returnKindOf(type), returnAddress, returnAddress); };
    signature != nullptr ? load(resultTypeOf(signature)) : forEachResultType(load);
    lea(esp, ptr[saved + kEntryAbove]);
    returnToCaller(scratch, spare);
}

// Leaves `code` holding the bound native code, or goes through the body: for a listening tool, a traced call, a
// shared class, unbound code, or a frame that the current chunk cannot hold.
void Emitter::leaveUnlessPlain(const Reg32& code, const Reg32& previous, Target& throughBody) {
    const Reg32 ee = spare;
    constexpr TracedCall traced = tp::mmiInvokeNative;
    static_assert(traced.exit.place == traced.entry.place + 1);

    cmp(dword[&jvmpiEventMask], 0);
    jumpIf(Condition::NotEqual, throughBody);
    cmp(word[&traceActiveBytes[traced.entry.place]], 0);
    jumpIf(Condition::NotEqual, throughBody);
    mov(code, FIELD(method, MethodBlock, clazz));
    cmp(FIELD(code, ClassBlock, sharedIndex), 0);
    jumpIf(Condition::NotEqual, throughBody);
    mov(code, FIELD(code, ClassBlock, context.nativeEntries));
    movzx(previous, FIELD(method, MethodBlock, nativeIndex));
    mov(code, dword[code + previous * sizeof(NativeEntry) + offsetof(NativeEntry, code)]);
    test(code, code);
    jumpIf(Condition::Zero, throughBody);

    // The room is counted in words and may be negative: the frame's header and local references must fit above the
    // arguments' words.
    const Reg32 room = ee;
    mov(previous, FIELD(ee, ExecEnv, currentFrame));
    mov(room, FIELD(previous, JavaFrame, chunk));
    mov(room, FIELD(room, JavaStackChunk, end));
    sub(room, FIELD(previous, JavaFrame, top));
    sar(room, 2);
    sub(room, JavaFrame::kNativeHeaderWords + xe::kDefaultLocalCapacity);
    cmp(argumentWords, room);
    jumpIf(Condition::GreaterOrEqual, throughBody);
}

// Pops the native frame. Anything more than that is done in C++.
void Emitter::completePlainNativeCall(const Reg32& nativeFrame) {
    Target completion;
    loadExecEnv(scratch);
    cmp(FIELD(scratch, ExecEnv, currentFrame), nativeFrame);
    jumpIf(Condition::NotEqual, completion);
    cmp(dword[&jvmpiEventMask], 0);
    jumpIf(Condition::NotEqual, completion);
    cmp(FIELD(scratch, ExecEnv, asyncDeferral.criticalDepth), 0);
    jumpIf(Condition::NotEqual, completion);
    const Code onward = here();
    emitIn(Section::Cold, [&] {
        bind(completion);
        callOut(mmiCompleteNativeCall, {currentEnv, nativeFrame, stackTop});
        loadExecEnv(scratch);
        jmp(onward);
    });

    mov(eax, FIELD(nativeFrame, JavaFrame, savedLink));
    mov(FIELD(scratch, ExecEnv, mmiLink), eax);
    mov(eax, FIELD(nativeFrame, JavaFrame, link));
    test(eax, ~JavaFrame::kLinkModeMask);
    when(Condition::NotZero, [&] {
        and_(eax, JavaFrame::kLinkModeMask);
        mov(FIELD(scratch, ExecEnv, execMode), eax);
    });
    mov(eax, FIELD(nativeFrame, JavaFrame, previous));
    mov(FIELD(scratch, ExecEnv, currentFrame), eax);
}

// Pushes them, the last first, for a signature known now; `saved` is as in emitPlainNativeCall.
// A long or double is passed whole: a native that reads it in one load would otherwise wait for two narrower stores.
void Emitter::passArguments(TerseSignature signature) {
    const Reg32 saved = spare;
    const TerseCode* end = signature;
    uint32_t words = 0;
    for (; *end != TerseCode::End; end++) words += isTwoWords(*end) ? 2 : 1;
    const uint32_t pushed = (words + 2) * kWord;
    and_(esp, -kCallAlignment);
    if (pushed % kCallAlignment != 0) sub(esp, kCallAlignment - pushed % kCallAlignment);
    int offset = kEntryAbove + kWord;  // of the lowest word of the last argument
    for (const TerseCode* type = end; type-- != signature;) {
        if (isTwoWords(*type)) {
            joinWords(xmm0, dword[saved + offset + kWord], dword[saved + offset]);
            sub(esp, 2 * kWord);
            movsd(qword[esp], xmm0);
            offset += 2 * kWord;
            continue;
        }
        if (*type == TerseCode::Reference) {
            lea(eax, ptr[saved + offset]);
            cmp(dword[eax], 0);
            when(Condition::Equal, [&] { xor_(eax, eax); });
            push(eax);
        } else {
            push(dword[saved + offset]);
        }
        offset += kWord;
    }
    lea(eax, ptr[saved + 2 * kWord]);
    push(eax);
    loadExecEnv(eax);
    push(eax);
}

// The same, walking the method's signature, which is left in `locals` at its result type. The method is read from the
// native frame in `pc`; the native's code is then only in the first result word.
void Emitter::passArgumentsBySignature() {
    const Reg32 saved = spare, nativeFrame = pc, type = locals;
    const Reg32 from = cacheA, to = scratch, code = cacheB;
    mov(code, FIELD(nativeFrame, JavaFrame, method));
    movzx(to, FIELD(code, MethodBlock, argsSize));

    // The first argument after the receiver; the native gets at most as many words as the method has, and two more.
    lea(from, ptr[saved + to * kWord + kEntryAbove]);
    test(FIELD(code, MethodBlock, access), kAccStatic);
    when(Condition::Zero, [&] { sub(from, kWord); });
    lea(to, ptr[to * kWord + 2 * kWord]);
    sub(esp, to);
    and_(esp, -kCallAlignment);
    loadExecEnv(to);
    mov(dword[esp], to);
    lea(to, ptr[saved + 2 * kWord]);
    mov(dword[esp + kWord], to);
    lea(to, ptr[esp + 2 * kWord]);
    mov(code, FIELD(code, MethodBlock, terseSignature));

    const Code next = here();
    movzx(type, byte[code]);
    add(code, 1);
    cmp(type, static_cast<uint32_t>(TerseCode::End));
    const ForwardJump done = jumpAheadIf(Condition::Equal);
    cmp(type, static_cast<uint32_t>(TerseCode::Double));
    when(Condition::BelowOrEqual, [&] {
        cmp(type, static_cast<uint32_t>(TerseCode::Reference));
        when(Condition::NotEqual, [&] {
            joinWords(xmm0, dword[from], dword[from - kWord]);
            movsd(qword[to], xmm0);
            sub(from, 2 * kWord);
            add(to, 2 * kWord);
            jmp(next);
        });
        xor_(type, type);
        cmp(dword[from], 0);
        when(Condition::NotEqual, [&] { mov(type, from); });
        mov(dword[to], type);
        sub(from, kWord);
        add(to, kWord);
        jmp(next);
    });
    mov(type, dword[from]);
    mov(dword[to], type);
    sub(from, kWord);
    add(to, kWord);
    jmp(next);
    land(done);
    mov(type, code);
}

// Emits `body` for each result type that a signature may have, the likeliest first, entered when `locals` points at
// that type; `body` may change the registers but `locals`, `pc` and `spare`.
template <typename Body>
void Emitter::forEachResultType(Body body) {
    constexpr TerseCode kResultTypes[] = {TerseCode::Int,   TerseCode::Void,   TerseCode::Reference, TerseCode::Boolean,
                                          TerseCode::Long,  TerseCode::Double, TerseCode::Float,     TerseCode::Byte,
                                          TerseCode::Short, TerseCode::Char};
    ForwardJump ends[std::size(kResultTypes)];
    for (size_t index = 0; index < std::size(kResultTypes); index++) {
        cmp(byte[locals], static_cast<uint8_t>(kResultTypes[index]));
        const ForwardJump other = jumpAheadIf(Condition::NotEqual);
        body(kResultTypes[index]);
        ends[index] = jumpAhead();
        land(other);
    }
    for (const ForwardJump& end : ends) land(end);
}

// The native method's frame, laid out above the top of `previous` and made the thread's newest. Leaves the frame in
// `previous`; the method, the argument words and the receiver are lost.
void Emitter::pushPlainNativeFrame(const Reg32& previous) {
    const Reg32 nativeFrame = cacheA, word = spare, ee = spare;

    mov(word, FIELD(previous, JavaFrame, top));
    lea(nativeFrame, ptr[word + argumentWords * kWord]);
    mov(FIELD(nativeFrame, JavaFrame, locals), word);
    lea(word, ptr[nativeFrame + sizeof(JavaFrame)]);
    mov(FIELD(nativeFrame, JavaFrame, top), word);
    mov(FIELD(nativeFrame, JavaFrame, previous), previous);
    mov(word, FIELD(previous, JavaFrame, chunk));
    mov(FIELD(nativeFrame, JavaFrame, chunk), word);
    mov(FIELD(nativeFrame, JavaFrame, method), method);
    mov(FIELD(nativeFrame, JavaFrame, capacity), xe::kDefaultLocalCapacity);
    xor_(word, word);
    for (const size_t member :
         {offsetof(JavaFrame, constantPool), offsetof(JavaFrame, lastPC), offsetof(JavaFrame, monitor),
          offsetof(JavaFrame, reserved), offsetof(JavaFrame, flags), offsetof(JavaFrame, extraSlots),
          offsetof(JavaFrame, freeSlots), offsetof(JavaFrame, lastFreed)}) {
        mov(dword[nativeFrame + member], word);
    }

    // The frame is complete before the thread's words point at it; the newest frame is the call-in's, if any.
    loadExecEnv(ee);
    mov(method, FIELD(ee, ExecEnv, mmiLink));
    mov(FIELD(nativeFrame, JavaFrame, savedLink), method);
    test(method, method);
    when(Condition::NotZero, [&] { mov(previous, FIELD(method, MmiLink, anchor)); });
    or_(previous, FIELD(ee, ExecEnv, execMode));
    mov(FIELD(nativeFrame, JavaFrame, link), previous);
    mov(FIELD(ee, ExecEnv, currentFrame), nativeFrame);
    mov(FIELD(ee, ExecEnv, mmiLink), 0);
    mov(previous, nativeFrame);
}

// As the body would store it, with the result word of a reference read through.
void Emitter::storePlainNativeResult(TerseCode type, const Reg32& place) {
    switch (type) {
        case TerseCode::Void: return;
        case TerseCode::Long: mov(dword[place + kWord], edx); break;
        case TerseCode::Double: return fstp(qword[place]);
        case TerseCode::Float: return fstp(dword[place]);
        case TerseCode::Boolean: movzx(eax, al); break;
        case TerseCode::Byte: movsx(eax, al); break;
        case TerseCode::Short: movsx(eax, ax); break;
        case TerseCode::Char: movzx(eax, ax); break;
        case TerseCode::Reference:
            test(eax, eax);
            when(Condition::NotZero, [&] {
                loadExecEnv(scratch);
                cmp(FIELD(scratch, ExecEnv, exceptionPending), 0);
                const ForwardJump pending = jumpAheadIf(Condition::NotEqual);
                mov(eax, dword[eax]);
                const ForwardJump done = jumpAhead();
                land(pending);
                xor_(eax, eax);
                land(done);
            });
            break;
        default: break;
    }
    mov(dword[place], eax);
}

void Emitter::loadNativeResult(const Reg32& address, ReturnKind kind, const Reg32& returnAddress, const Reg32& free) {
    const bool floating = kind == ReturnKind::Float || kind == ReturnKind::Double;
    ForwardJump toX87, loaded;
    if (floating) {
        compareWithInterpreter(returnAddress, free);
        toX87 = jumpAheadIf(Condition::AboveOrEqual);
    }
    if (kind != ReturnKind::Void) mov(eax, dword[address]);
    if (kind == ReturnKind::Long || kind == ReturnKind::Double) mov(edx, dword[address + kWord]);
    if (!floating) return;
    loaded = jumpAhead();
    land(toX87);
    fld(kind == ReturnKind::Float ? dword[address] : qword[address]);
    land(loaded);
}

// The request of an invocation whose countdown is used up, which the counting invokers and the counting entries of
// the native stubs share: no bytecode position, the call's registers as they came, and then on through the invoker
// word, which the compiler may have replaced. The countdown stays at zero unless the compiler changes it.
void Emitter::emitCompileOnInvocation() {
    mmiCompileOnInvocation = emitIn(Section::Invokers, [&] {
        xor_(pc, pc);
        pushad();
        call(dword[&xeData.hooks.compileRequest]);
        popad();
        jmp(FIELD(method, MethodBlock, invoker));
    });
}

// Once the countdown is used up, every call asks the compiler.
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
    jmp(mmiCompileOnInvocation);
}

}  // namespace mmi
