// Handlers for the first execution of an instruction, and for creating, testing, locking and throwing objects.
#include "emitter.h"
#include "instance.h"
#include "locks/lock_word.h"
#include "platform/atomic.h"
#include "runtime.h"

namespace mmi {

void Emitter::defineFirstRunForms() {
    auto quickenedBy = [&](Opcode opcode, Opcode (*quicken)(ExecEnv*, uint8_t*)) {
        defineCold(opcode, [&] {
            savePc();
            callOut(quicken, {currentEnv, pc});
            raiseIfPending();
            movzx(opcodeRegister, al);
            continueAsOpcode();
        });
    };
    quickenedBy(Opcode::ldc, mmiQuickenLdc);
    quickenedBy(Opcode::ldc_w, mmiQuickenLdcW);
    quickenedBy(Opcode::ldc2_w, mmiQuickenLdc2W);
    quickenedBy(Opcode::getfield, mmiQuickenGetfield);
    quickenedBy(Opcode::putfield, mmiQuickenPutfield);
    quickenedBy(Opcode::getstatic, mmiQuickenGetstatic);
    quickenedBy(Opcode::putstatic, mmiQuickenPutstatic);
    quickenedBy(Opcode::invokeinterface, mmiQuickenInvokeinterface);
    quickenedBy(Opcode::new_, mmiQuickenNew);
    quickenedBy(Opcode::anewarray, mmiQuickenAnewarray);
    quickenedBy(Opcode::multianewarray, mmiQuickenMultianewarray);
    quickenedBy(Opcode::checkcast, mmiQuickenCheckcast);
    quickenedBy(Opcode:: instanceof, mmiQuickenInstanceof);
}

void Emitter::defineObjectCreation() {
    define(Opcode::new_quick, [&] {
        const int length = lengthOf(opcode_);
        spill();
        loadUnsigned16(scratch);
        loadPoolEntry(scratch);
        unlessInitializedHere(scratch, offsetof(ClassBlock, sharedIndex), Opcode::new_);
        savePc();
        callSlot(jvm.st.stAllocObject, {currentEnv, scratch});
        test(eax, eax);
        jumpIf(Condition::Zero, mmiThrowOutOfMemory);
        mov(pushWord(), eax);
        if (!debugging_) {
            // The `dup` that nearly always follows is done already: the reference is in both cache registers.
            cmp(operandByte(length), opcodeByte(Opcode::dup));
            when(Condition::Equal, [&] {
                tos = Tos::Two;
                dispatchAfter(length + lengthOf(Opcode::dup));
            });
        }
        dispatchNext();
    });
}

void Emitter::defineTypeChecks() {
    // Runs `slow` with the answer of the full test in al, unless the object in cacheA is known to pass.
    auto testClass = [&](auto slow) {
        loadUnsigned16(scratch);
        loadPoolEntry(scratch);
        unlessKnownInstance(cacheA, scratch, [&] {
            savePc();
            keepingCache([&] { callSlot(jvm.cl.clIsInstanceOf, {currentEnv, cacheA, scratch}); });
            slow();
        });
    };
    auto unlessNull = [&](Opcode opcode, auto check) {
        define(opcode, [&] {
            cacheOneWord();
            test(cacheA, cacheA);
            when(Condition::NotZero, check);
            dispatchNext();
        });
    };
    unlessNull(Opcode::checkcast_quick, [&] {
        testClass([&] {
            test(al, al);
            when(Condition::Zero, [&] {
                callOut(mmiThrowClassCast, {cacheA});
                jmp(mmiRaiseException);
            });
        });
    });
    // For null, the reference itself is the answer 0.
    unlessNull(Opcode::instanceof_quick, [&] {
        testClass([&] {
            movzx(cacheA, al);
            raiseIfPending();
            dispatchNext();
        });
        mov(cacheA, 1);
    });
}

// The uncontended paths of lock_word.h, inline, for the object in cacheA. Each falls through once done, and goes to
// `slow` in every other case, and whenever the traced set of the facade is in place. The lock word is in cacheB, the
// new one in scratch. A lock that its owner enters again, or leaves without freeing it, only changes its count.
void Emitter::enterFlatLock(Target& slow) {
    const Address lockWord = FIELD(cacheA, Object, locknflags);
    cmp(dword[&jvm.lk.lkMonitorEnter], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&lkMonitorEnter)));
    jumpIf(Condition::NotEqual, slow);
    mov(cacheB, lockWord);
    loadExecEnv(spare);
    movzx(scratch, cacheB.cvt8());
    cmp(cacheB, scratch);
    Target held;
    jumpIf(Condition::NotEqual, held);
    or_(scratch, FIELD(spare, ExecEnv, lockIdent));
    lock();
    cmpxchg(lockWord, scratch);
    jumpIf(Condition::NotEqual, slow);
    const Code entered = here();
    outOfLine([&] {
        bind(held);
        mov(scratch, cacheB);
        xor_(scratch, FIELD(spare, ExecEnv, lockIdent));
        cmp(scratch, LockWord::kNestingMask);
        jumpIf(Condition::AboveOrEqual, slow);
        add(cacheB, LockWord::kOneEntry);
        mov(lockWord, cacheB);
        jmp(entered);
    });
}

void Emitter::leaveFlatLock(Target& slow) {
    const Address lockWord = FIELD(cacheA, Object, locknflags);
    cmp(dword[&jvm.lk.lkMonitorExit], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&lkMonitorExit)));
    jumpIf(Condition::NotEqual, slow);
    mov(cacheB, lockWord);
    loadExecEnv(spare);
    mov(scratch, cacheB);
    xor_(scratch, FIELD(spare, ExecEnv, lockIdent));
    cmp(scratch, LockWord::kFlagsMask);
    Target nested;
    jumpIf(Condition::Above, nested);
    movzx(scratch, cacheB.cvt8());
    // The release must be seen before the contention bit is read, or a contender that set it could sleep for ever. An
    // exchange with memory is locked, and so both the store and the fence, at less than the cost of the two.
    cmp(dword[&atomicMultiprocessor], 0);
    Target alone;
    jumpIf(Condition::Equal, alone);
    xchg(lockWord, scratch);
    const Code released = here();
    constexpr int kOlink =
        static_cast<int>(offsetof(ObjectHeader, olink)) - static_cast<int>(offsetof(ObjectHeader, mptr));
    test(dword[cacheA + kOlink], ObjectHeader::kContended);
    rarely(Condition::NotZero, [&] {
        savePc();
        callSlot(jvm.lk.lkNotifyFlatContender, {currentEnv, cacheA});
    });
    const Code left = here();
    outOfLine([&] {
        bind(alone);
        mov(lockWord, scratch);
        jmp(released);
        bind(nested);
        cmp(scratch, LockWord::kNestingMask | LockWord::kFlagsMask);
        jumpIf(Condition::Above, slow);
        sub(cacheB, LockWord::kOneEntry);
        mov(lockWord, cacheB);
        jmp(left);
    });
}

void Emitter::defineMonitorsAndThrow() {
    auto withObject = [&](Opcode opcode, auto action) {
        define(opcode, [&] {
            cacheOneWord();
            requireNonNull(popWord());
            action();
        });
    };
    withObject(Opcode::monitorenter, [&] {
        Target slow;
        enterFlatLock(slow);
        dispatchNext();
        bind(slow);
        savePc();
        callSlot(jvm.lk.lkMonitorEnter, {currentEnv, cacheA});
        dispatchNext();
    });
    withObject(Opcode::monitorexit, [&] {
        Target slow;
        leaveFlatLock(slow);
        dispatchNext();
        bind(slow);
        savePc();
        callSlot(jvm.lk.lkMonitorExit, {currentEnv, cacheA});
        test(eax, eax);
        jumpIf(Condition::NotZero, mmiRaiseException);
        dispatchNext();
    });
    withObject(Opcode::nonnull_quick, [&] { dispatchNext(); });
    withObject(Opcode::athrow, [&] {
        raiseIfPending();  // a stop that another thread has just delivered must not be overwritten
        mov(FIELD(spare, ExecEnv, pendingException), cacheA);
        mov(FIELD(spare, ExecEnv, exceptionPending), 1);
        jmp(mmiRaiseException);
    });
}

}  // namespace mmi
