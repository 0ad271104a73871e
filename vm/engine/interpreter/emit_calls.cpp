// Handlers for invoking methods and for returning from them.
//
// The caller leaves the arguments on the operand stack and calls the target's invoker word with
//
//      cacheB = the method    cacheA = its receiver, or its class    scratch = argument words    spare = 1 if static
//
// The callee, of whatever kind, returns with the arguments dropped and the result where a C function would have it,
// except that a float comes in eax and a double in edx:eax. A caller in C, which the callee tells by its return
// address, gets the arguments back and a floating result on the x87 stack. The call itself is made by a fragment in
// mmiReturnKindRows, chosen by call site and kind of result, which then leaves that result in the cache, or pushes it
// for a stub or a first run. Only the frame register survives a call.
#include <bit>

#include "diagnostics/tool_events.h"
#include "emitter.h"
#include "engine/callee_shapes.h"
#include "engine/quickening.h"
#include "instance.h"
#include "runtime.h"

namespace mmi {
namespace {

constexpr size_t kReturnKindCount = static_cast<size_t>(ReturnKind::Double) + 1;

Code mmiReturnKindRows[static_cast<size_t>(CallRow::Count)][kReturnKindCount];

// Where a call site goes on for a shaped callee, by the shape; the first row for the calls of three bytes, the second
// for invokeinterface_quick's five.
Code mmiShapedCalls[2][static_cast<size_t>(CalleeShape::Count)];

constexpr Reg32 target = cacheB;
constexpr Reg32 receiver = cacheA;
constexpr Reg32 argumentWords = scratch;

// The entry of the row that the kind in `kind` selects.
RegExp columnOf(CallRow row, const Reg32& kind) {
    return kind * kWord + addressOf(mmiReturnKindRows[static_cast<size_t>(row)]);
}

RegExp methodSlot(const Reg32& table, const Reg32& index) {
    return table + index * kWord + offsetof(MethodTable, slots);
}

}  // namespace

void Emitter::defineInvokes() {
    if (!debugging_) {
        emitIn(Section::Hot, [&] {
            emitShapedCalls(lengthOf(Opcode::invokevirtual_quick));
            emitShapedCalls(lengthOf(Opcode::invokeinterface_quick));
        });
    }
    auto quick = [&](Opcode opcode, CallRow row) {
        emitIn(Section::Hot, [&] { emitReturnKindRow(row, opcode, nullptr); });
        define(opcode, [&] { emitCall(opcode, row); });
    };
    quick(Opcode::invokevirtual_quick, CallRow::Virtual);
    quick(Opcode::invokenonvirtual_quick, CallRow::Nonvirtual);
    quick(Opcode::invokestatic_quick, CallRow::Static);
    quick(Opcode::invokeinterface_quick, CallRow::Interface);
    quick(Opcode::invokevirtual_quick_w, CallRow::VirtualWide);
    quick(Opcode::invokevirtualobject_quick, CallRow::VirtualObject);
    quick(Opcode::invokesuper_quick, CallRow::Super);

    emitIn(Section::Cold, [&] { emitReturnKindRow(CallRow::FirstRun, Opcode::invokevirtual, nullptr); });
    for (const Opcode opcode : {Opcode::invokevirtual, Opcode::invokespecial, Opcode::invokestatic}) {
        defineCold(opcode, [&] {
            emitFirstRunCall(opcode, CallRow::FirstRun);
            callOut(mmiOpcodeAt, {currentEnv, pc});
            raiseIfPending();
            movzx(opcodeRegister, al);
            continueAsOpcode();
        });
    }

    // Stands for the call of a method that does nothing, which every constructor makes.
    define(Opcode::invokeignored_quick, [&] {
        spill();
        movzx(argumentWords, operandByte(1));
        cmp(operandByte(2), 0);
        when(Condition::NotEqual, [&] { loadReceiver(); });
        lea(esp, ptr[esp + argumentWords * kWord]);
        dispatchNext();
    });
}

void Emitter::emitCall(Opcode opcode, CallRow row) {
    spill();
    savePc();
    // A call-in's stub goes on with a loop of its own, and makes every call in full.
    const bool inStub = row < CallRow::FirstRun;
    const bool shapeTested = !debugging_ && !inStub;
    selectTarget(opcode);
    if (shapeTested) unlessShaped(opcode);
    // A call that goes on past the shape's test has a zero there already.
    const bool isStatic = opcode == Opcode::invokestatic_quick;
    if (isStatic || !shapeTested) mov(spare, isStatic);
    callThroughRow(row);
}

void Emitter::emitFirstRunCall(Opcode opcode, CallRow row) {
    auto resolve = opcode == Opcode::invokevirtual  ? mmiResolveInvokevirtual
                   : opcode == Opcode::invokestatic ? mmiResolveInvokestatic
                                                    : mmiResolveInvokespecial;
    savePc();
    callOut(resolve, {currentEnv, pc, stackTop});
    test(target, target);
    when(Condition::NotZero, [&] {
        movzx(argumentWords, FIELD(target, MethodBlock, argsSize));
        mov(spare, opcode == Opcode::invokestatic);
        callThroughRow(row);
    });
    raiseIfPending();
}

void Emitter::selectTarget(Opcode opcode) {
    auto loadNamedMethod = [&] {
        loadUnsigned16(target);
        loadPoolEntry(target);
    };
    auto countArguments = [&] { movzx(argumentWords, FIELD(target, MethodBlock, argsSize)); };
    switch (opcode) {
        case Opcode::invokevirtual_quick:
        case Opcode::invokevirtualobject_quick:
            movzx(argumentWords, operandByte(1));
            movzx(target, operandByte(2));
            loadPoolEntry(target);
            return selectVirtualTarget(opcode == Opcode::invokevirtualobject_quick);
        case Opcode::invokevirtual_quick_w:
            loadNamedMethod();
            countArguments();
            return selectVirtualTarget(true);
        case Opcode::invokenonvirtual_quick:
            loadNamedMethod();
            countArguments();
            return loadReceiver();
        case Opcode::invokestatic_quick:
            loadNamedMethod();
            mov(receiver, FIELD(target, MethodBlock, clazz));
            unlessInitializedHere(receiver, offsetof(ClassBlock, sharedIndex), Opcode::invokestatic);
            return countArguments();
        case Opcode::invokesuper_quick:
            mov(spare, FRAME(method));
            mov(spare, FIELD(spare, MethodBlock, clazz));
            mov(spare, FIELD(spare, ClassBlock, superclass));
            mov(spare, FIELD(spare, ClassBlock, methodTable));
            loadUnsigned16(target);
            mov(target, dword[methodSlot(spare, target)]);
            countArguments();
            return loadReceiver();
        default:
            VM_ASSERT(opcode == Opcode::invokeinterface_quick);
            loadNamedMethod();
            return selectInterfaceTarget();
    }
}

void Emitter::loadReceiver() {
    mov(receiver, dword[esp + argumentWords * kWord - kWord]);
    requireNonNull(receiver);
}

// An array has its length in that word, and the methods of java/lang/Object.
void Emitter::loadMethodTable(const Reg32& table, bool mayBeArray) {
    mov(table, FIELD(receiver, Object, methodTable));
    if (!mayBeArray) return;
    test(FIELD(receiver, Object, locknflags), ObjectHeader::kArrayFlag);
    rarely(Condition::NotZero, [&] {
        mov(table, dword[&jvm.cl.classes.object]);
        mov(table, FIELD(table, ClassBlock, methodTable));
    });
}

// The method named is most often the one selected, and the call goes on with it: what follows, the shape's test, the
// callee's frame and a getter's field, then waits only for the named method's load, and the selection, a chain of
// loads from the receiver, only confirms it. An override, loaded later or not, is called as selected.
void Emitter::selectVirtualTarget(bool mayBeArray) {
    const Reg32 index = pc;
    loadReceiver();
    loadMethodTable(spare, mayBeArray);
    movzx(index, FIELD(target, MethodBlock, methodTableIndex));
    cmp(target, dword[methodSlot(spare, index)]);
    rarely(Condition::NotEqual, [&] { mov(target, dword[methodSlot(spare, index)]); });
}

// The instruction's last byte guesses where the class's table lists the interface. It is only a hint, so threads may
// race to update it.
void Emitter::selectInterfaceTarget() {
    const Reg32 methods = locals, interfaces = spare, position = scratch, interface = cacheA;
    const Address guess = operandByte(4);
    const Address count = FIELD(interfaces, InterfaceTable, count);
    const RegExp entry = interfaces + position * sizeof(InterfaceTableEntry) + offsetof(InterfaceTable, entries);

    movzx(argumentWords, operandByte(3));
    loadReceiver();
    loadMethodTable(methods, true);
    mov(interfaces, FIELD(methods, MethodTable, clazz));
    mov(interfaces, FIELD(interfaces, ClassBlock, interfaceTable));
    mov(interface, FIELD(target, MethodBlock, clazz));
    movzx(target, FIELD(target, MethodBlock, methodTableIndex));

    movzx(position, guess);
    cmp(position, count);
    const ForwardJump outOfRange = jumpAheadIf(Condition::AboveOrEqual);
    cmp(interface, FIELD(entry, InterfaceTableEntry, interface));
    rarely(Condition::NotEqual, [&] {
        land(outOfRange);
        mov(position, count);
        const Code search = here();
        sub(position, 1);
        when(Condition::Below, [&] {
            callOut(xeSignalIncompatibleInterface, {currentEnv, FIELD(methods, MethodTable, clazz), interface});
            jmp(mmiRaiseException);
        });
        cmp(interface, FIELD(entry, InterfaceTableEntry, interface));
        jne(search);
        mov(guess, position.cvt8());
    });
    mov(spare, FIELD(entry, InterfaceTableEntry, offsets));
    movzx(target, word[spare + target * sizeof(uint16_t)]);
    mov(target, dword[methodSlot(methods, target)]);
    movzx(argumentWords, operandByte(3));
    mov(receiver, dword[esp + argumentWords * kWord - kWord]);
}

// A profiler that is attached hears of a call only through the method events, which a shaped callee would not post.
template <typename Body>
void Emitter::unlessToolsListen(Body body) {
    constexpr uint32_t kCallEvents = jvmpiEventBit(JvmpiEvent::MethodEntry) | jvmpiEventBit(JvmpiEvent::MethodEntry2) |
                                     jvmpiEventBit(JvmpiEvent::MethodExit);
    test(byte[&jvmpiEventMask], kCallEvents);
    when(Condition::Zero, body);
}

// A shaped callee's work is done at the call site instead, with the method selected and its receiver tested as for any
// call; see engine/callee_shapes.h. Most callees have no shape, and their calls go on at once. A method that a
// compiler library has taken over runs its own code, whatever its bytecodes say. The call goes on with `spare` zero.
void Emitter::unlessShaped(Opcode opcode) {
    const Reg32 shape = spare;
    movzx(shape, byte[target + offsetof(MethodBlock, shape)]);
    test(shape, shape);
    rarely(Condition::NotZero, [&] {
        test(FIELD(target, MethodBlock, access), kAccCompiled);
        when(Condition::Zero, [&] {
            unlessToolsListen([&] {
                const size_t form = lengthOf(opcode) == lengthOf(Opcode::invokevirtual_quick) ? 0 : 1;
                jmp(dword[shape * kWord + addressOf(mmiShapedCalls[form])]);
            });
        });
        xor_(shape, shape);
    });
}

// Entered as the call would have been made, nothing cached and the call's pc in the frame; each goes on after the
// call. Only the interface's selection has used the locals' register.
void Emitter::emitShapedCalls(int length) {
    Code* entries = mmiShapedCalls[length == lengthOf(Opcode::invokevirtual_quick) ? 0 : 1];
    for (size_t shape = static_cast<size_t>(CalleeShape::Empty); shape < std::size(mmiShapedCalls[0]); shape++) {
        tos = Tos::Zero;
        entries[shape] = here();
        const ReturnKind kind = doShapedWork(static_cast<CalleeShape>(shape));
        lea(esp, ptr[esp + argumentWords * kWord]);
        mov(pc, FRAME(pc));
        if (length == lengthOf(Opcode::invokeinterface_quick)) reloadLocals();
        dispatchAfter(length, forecastAfterCall(kind));
    }
}

// Leaves the result cached over the arguments, which are still on the stack, and answers its kind by its words.
ReturnKind Emitter::doShapedWork(CalleeShape shape) {
    using enum CalleeShape;
    const Reg32 operand = spare, place = pc;
    const Address word = FIELD(target, MethodBlock, shape);
    const RegExp field = receiver + operand + sizeof(Object);
    auto loadOperand = [&] {
        mov(operand, word);
        sar(operand, kShapeOperandShift);
    };
    auto loadHighWord = [&] {
        mov(cacheA, word);
        and_(cacheA, ~((1u << kShapeOperandShift) - 1));
    };
    auto locatePool = [&] {
        loadOperand();
        mov(place, FIELD(target, MethodBlock, clazz));
        mov(place, FIELD(place, ClassBlock, constantPool));
    };
    auto locateStatic = [&] {
        locatePool();
        mov(place, dword[place + operand * kWord]);
        mov(place, FIELD(place, FieldBlock, location));
    };
    auto answer = [&](int words) {
        tos = words == 0 ? Tos::Zero : words == 1 ? Tos::One : Tos::Two;
        return words == 0 ? ReturnKind::Void : words == 1 ? ReturnKind::Word : ReturnKind::Long;
    };
    switch (shape) {
        case Empty: return answer(0);
        case Word:
            loadOperand();
            mov(cacheA, operand);
            return answer(1);
        case HighWord: loadHighWord(); return answer(1);
        case TwoWords:
            loadOperand();
            mov(cacheB, operand);
            mov(cacheA, operand);
            sar(cacheA, 31);
            return answer(2);
        case HighTwoWords:
            loadHighWord();
            xor_(cacheB, cacheB);
            return answer(2);
        case PoolWord:
            locatePool();
            mov(cacheA, dword[place + operand * kWord]);
            return answer(1);
        case PoolTwoWords:
            locatePool();
            mov(cacheA, dword[place + operand * kWord + kWord]);
            mov(cacheB, dword[place + operand * kWord]);
            return answer(2);
        case Argument:
            loadOperand();
            mov(cacheA, dword[esp + operand]);
            return answer(1);
        case TwoWordArgument:
            loadOperand();
            mov(cacheA, dword[esp + operand]);
            mov(cacheB, dword[esp + operand - kWord]);
            return answer(2);
        case GetField:
            loadOperand();
            mov(cacheA, dword[field]);
            return answer(1);
        case GetTwoWordField:
            loadOperand();
            movq(xmm0, qword[field]);
            splitWords(cacheA, cacheB, xmm0);
            return answer(2);
        case PutField:
        case PutReferenceField:
            loadOperand();
            mov(place, dword[esp]);
            mov(dword[field], place);
            if (shape == PutReferenceField) markCard(receiver);
            return answer(0);
        case PutTwoWordField:
            loadOperand();
            joinWords(xmm0, dword[esp + kWord], dword[esp]);
            movq(qword[field], xmm0);
            return answer(0);
        case GetStatic:
            locateStatic();
            mov(cacheA, dword[place]);
            return answer(1);
        case GetTwoWordStatic:
            locateStatic();
            movq(xmm0, qword[place]);
            splitWords(cacheA, cacheB, xmm0);
            return answer(2);
        case PutStatic:
            locateStatic();
            mov(operand, dword[esp]);
            mov(dword[place], operand);
            return answer(0);
        case PutTwoWordStatic:
            locateStatic();
            joinWords(xmm0, dword[esp + kWord], dword[esp]);
            movq(qword[place], xmm0);
            return answer(0);
        case Call:
        case Count: break;
    }
    VM_ASSERT(false);
    return answer(0);
}

void Emitter::callThroughRow(CallRow row) {
    mov(FRAME(argWords), argumentWords);
    const Reg32 kind = pc;
    movzx(kind, FIELD(target, MethodBlock, returnKind));
    if (!isCold()) {
        // As in a dispatch, the usual targets are reached sooner by comparing.
        for (const ReturnKind usual : {ReturnKind::Word, ReturnKind::Void}) {
            cmp(kind, static_cast<uint32_t>(usual));
            jumpIf(Condition::Equal, mmiReturnKindRows[static_cast<size_t>(row)][static_cast<size_t>(usual)]);
        }
    }
    jmp(dword[columnOf(row, kind)]);
}

void Emitter::emitReturnKindRow(CallRow row, Opcode opcode, Code stubLoop) {
    Code* columns = mmiReturnKindRows[static_cast<size_t>(row)];
    for (size_t kind = static_cast<size_t>(ReturnKind::Void); kind < kReturnKindCount; kind++) {
        tos = Tos::Zero;
        alignEntry();
        columns[kind] = here();
        call(FIELD(target, MethodBlock, invoker));
        // A stub's loop takes the result from the stack, and a first run calls out before it goes on.
        const bool firstRun = row == CallRow::FirstRun || row == CallRow::StubFirstRun;
        stubLoop == nullptr && !firstRun ? cacheResult(static_cast<ReturnKind>(kind))
                                         : pushResult(static_cast<ReturnKind>(kind));
        if (firstRun) runDeferredQuickening();
        mov(pc, FRAME(pc));
        raiseIfPendingAfterCall();
        if (stubLoop != nullptr) {
            add(pc, lengthOf(opcode));
            jmp(stubLoop);
        } else {
            reloadLocals();
            dispatchAfter(lengthOf(opcode), forecastAfterCall(static_cast<ReturnKind>(kind)));
        }
    }
    columns[static_cast<size_t>(ReturnKind::None)] = here();
    callThroughRow(row);
}

// The callee may have been compiled code, which runs in a mode of its own.
void Emitter::raiseIfPendingAfterCall() {
    loadExecEnv(spare);
    mov(FIELD(spare, ExecEnv, execMode), kExecModeInterpreting);
    cmp(FIELD(spare, ExecEnv, exceptionPending), 0);
    jumpIf(Condition::NotEqual, mmiRaiseException);
}

// A callee returns to a call row as to C, but with a float in eax and a double in edx:eax; see leaveFrame.
void Emitter::pushResult(ReturnKind kind) {
    if (kind == ReturnKind::Long || kind == ReturnKind::Double) push(edx);
    if (kind != ReturnKind::Void) push(eax);
}

// The result words are left where the next handler looks for them first.
void Emitter::cacheResult(ReturnKind kind) {
    VM_ASSERT(tos == Tos::Zero);
    if (kind == ReturnKind::Word || kind == ReturnKind::Float) {
        mov(cacheA, eax);
        tos = Tos::One;
    } else if (kind == ReturnKind::Long || kind == ReturnKind::Double) {
        tos = Tos::Two;
    }
}

// Returns through the address at the stack's top; to a call row, whose frame counts the arguments, without them.
void Emitter::returnToCaller(const Reg32& free, const Reg32& alsoFree) {
    const Reg32 returnAddress = free, words = alsoFree;
    mov(returnAddress, dword[esp]);
    compareWithInterpreter(returnAddress, words);
    when(Condition::Below, [&] {
        mov(words, FRAME(argWords));
        lea(esp, ptr[esp + words * kWord]);
        mov(dword[esp], returnAddress);
    });
    ret();
}

// Sets the flags so that Condition::Below holds when the address is within the handlers or the invokers: a return
// there goes to a call row, whose caller has an MmiFrame. `free` may be the address itself.
void Emitter::compareWithInterpreter(const Reg32& returnAddress, const Reg32& free) {
    lea(free, ptr[returnAddress - addressOf(startOf(Section::Cold))]);
    cmp(free, startOf(Section::NativeStubs) - startOf(Section::Cold));
}

void Emitter::runDeferredQuickening() {
    btr(FRAME(constantPool), std::countr_zero(MmiFrame::kDeferredQuickening));
    when(Condition::Below, [&] { callOut(xeQuickenInvokeAtPC, {currentEnv, FRAME(pc), FRAME(constantPool)}); });
}

void Emitter::defineReturns() {
    auto returning = [&](Opcode opcode, ReturnKind kind) {
        define(opcode, [&] {
            if (kind == ReturnKind::Long || kind == ReturnKind::Double) {
                cacheTwoWords();
            } else if (kind == ReturnKind::Void) {
                tos = Tos::Zero;
            } else {
                cacheOneWord();
            }
            postMethodExit(kind);
            leaveFrame(kind);
        });
    };
    returning(Opcode::ireturn, ReturnKind::Word);
    returning(Opcode::areturn, ReturnKind::Word);
    returning(Opcode::return_, ReturnKind::Void);
    returning(Opcode::lreturn, ReturnKind::Long);
    returning(Opcode::dreturn, ReturnKind::Double);
    returning(Opcode::freturn, ReturnKind::Float);
}

void Emitter::postMethodExit(ReturnKind kind) {
    if (debugging_) {
        mov(scratch, dword[&jvmdiMethodExitState]);
        or_(scratch, dword[&jvmdiFramePopsAwaited]);
        rarely(Condition::NotZero, [&] { keepingCache([&] { callOut(mmiMethodExitHook, {currentEnv}); }); });
    }
    test(byte[&jvmpiEventMask], jvmpiEventBit(JvmpiEvent::MethodExit));
    rarely(Condition::NotZero, [&] {
        const Argument result = kind == ReturnKind::Void ? Argument(0) : Argument(stackTop);
        savePc();
        keepingCache([&] { callOut(jvmpiPostMethodExit, {currentEnv, result}); });
    });
}

// The frame's own record goes first, which leaves on top the one in whose list the monitor is the newest.
void Emitter::releaseMonitorAndRecord() {
    cmp(FRAME(anchor), 0);
    when(Condition::NotEqual, [&] {
        mov(scratch, CATCH_FRAME(record.previous));
        storeChainHead(scratch);
    });
    cmp(FRAME(monitorLink.syncObject), 0);
    when(Condition::NotEqual, [&] {
        keepingCache([&] {
            Target slow;
            mov(cacheA, FRAME(monitorLink.syncObject));
            leaveFlatLock(slow);
            const ForwardJump left = jumpAhead();
            bind(slow);
            savePc();
            callSlot(jvm.lk.lkMonitorExit, {currentEnv, cacheA});
            land(left);
        });
        loadChainHead(spare);
        mov(scratch, FRAME(monitorLink.next));
        mov(FIELD(spare, ExceptionRegistrationRecord, monitors), scratch);
    });
}

void Emitter::leaveFrame(ReturnKind kind) {
    mov(scratch, FRAME(anchor));
    or_(scratch, FRAME(monitorLink.syncObject));
    rarely(Condition::NotZero, [&] { releaseMonitorAndRecord(); });

    // The method keeps what its loops have left of the countdown. Without sign, a negative one is never lower.
    const Reg32 method = pc;
    mov(method, FRAME(method));
    mov(scratch, FRAME(countdown));
    movzx(spare, FIELD(method, MethodBlock, countdown));
    cmp(scratch, spare);
    rarely(Condition::Below, [&] { mov(FIELD(method, MethodBlock, countdown), scratch.cvt16()); });

    // A double is in edx:eax already.
    if (kind == ReturnKind::Word || kind == ReturnKind::Float) mov(eax, cacheA);

    // Stack walks must start at the caller before the stack is cut. Compiled code has no MmiFrame.
    const Reg32 returnAddress = scratch;
    mov(returnAddress, dword[frame + kWord]);
    compareWithInterpreter(returnAddress, spare);
    rarely(Condition::AboveOrEqual, [&] { leaveFrameForC(kind); });

    // A call row goes on with the arguments gone, the return address in the place of the first. Returning with `ret`
    // keeps the processor's prediction of returns in step. The caller's frame register, which the row reads first, is
    // ready after one load.
    const Reg32 callerFrame = pc;
    mov(frame, FRAME(callerFrame));
    lea(callerFrame, ptr[frameAddress()]);
    publishFrame(callerFrame);
    mov(dword[locals], returnAddress);
    mov(esp, locals);
    ret();
}

// The same for a caller in C or in compiled code, which takes a floating result on the x87 stack and drops the
// arguments itself; the method is in pc, the return address in scratch.
void Emitter::leaveFrameForC(ReturnKind kind) {
    const Reg32 method = pc, returnAddress = scratch;
    if (kind == ReturnKind::Float || kind == ReturnKind::Double) {
        // The frame's last words are no longer needed.
        static_assert(offsetof(MmiFrame, countdown) == offsetof(MmiFrame, argWords) + kWord);
        mov(FRAME(argWords), eax);
        if (kind == ReturnKind::Float) {
            fld(FRAME(argWords));
        } else {
            mov(FRAME(countdown), edx);
            fld(qword[frameAddress() + offsetof(MmiFrame, argWords)]);
        }
    }

    // Only this frame may be keeping the method's class loaded, so the method is read before the frame is given up.
    const Reg32 extraLocals = method, slot = locals;
    movzx(spare, FIELD(method, MethodBlock, argsSize));
    movzx(extraLocals, FIELD(method, MethodBlock, maxLocals));
    sub(extraLocals, spare);
    mov(slot, FRAME(callerFrame));
    publishFrame(slot);
    lea(slot, ptr[frame + extraLocals * kWord + kWord]);
    mov(frame, FRAME(callerFrame));
    mov(dword[slot], returnAddress);
    mov(esp, slot);
    ret();
}

}  // namespace mmi
