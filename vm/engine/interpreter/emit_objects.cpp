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

void Emitter::unlessPlainAllocator(const void* slot, const void* plain, Target& slow) {
    cmp(dword[slot], static_cast<uint32_t>(addressOf(plain)));
    jumpIf(Condition::NotEqual, slow);
    cmp(word[stAllocationTraceBytes()], 0);
    jumpIf(Condition::NotEqual, slow);
}

void Emitter::carveFromCache(Target& slow, std::optional<uint32_t> flags) {
    const Reg32 size = cacheB;
    const Reg32 chunk = scratch;
    const Reg32 ee = spare;
    cmp(size, dword[&stLocalAllocationLimit]);
    jumpIf(Condition::AboveOrEqual, slow);
    loadExecEnv(ee);
    mov(FIELD(ee, ExecEnv, allocCache.busy), AllocCache::kCarving);
    mov(chunk, FIELD(ee, ExecEnv, allocCache.remaining));
    sub(chunk, size);
    Target tooShort;
    jumpIf(Condition::Below, tooShort);
    add(chunk, FIELD(ee, ExecEnv, allocCache.base));
    mov(FIELD(chunk, ObjectHeader, olink), size);
    mov(FIELD(chunk, ObjectHeader, mptr), cacheA);
    if (flags) {
        mov(FIELD(chunk, ObjectHeader, locknflags), *flags);
    } else {
        movzx(cacheA, operandByte(1));
        lea(cacheA, ptr[cacheA * (1 << ObjectHeader::kTypeShift) + ObjectHeader::kArrayFlag]);
        mov(FIELD(chunk, ObjectHeader, locknflags), cacheA);
    }
    // The data start with an odd word, and the smallest chunk has no more; the rest go in pairs from the top down.
    const Reg32 zero = cacheA;
    constexpr uint32_t kSmallestChunk = 2 * kObjectAlignment;
    static_assert(kSmallestChunk == sizeof(ObjectHeader) + kWord);
    xor_(zero, zero);
    mov(dword[chunk + sizeof(ObjectHeader)], zero);
    cmp(size, kSmallestChunk);
    const ForwardJump cleared = jumpAheadIf(Condition::Equal);
    const Code pair = here();
    mov(dword[chunk + size - kWord], zero);
    mov(dword[chunk + size - 2 * kWord], zero);
    sub(size, 2 * kWord);
    cmp(size, kSmallestChunk);
    jumpIf(Condition::Above, pair);
    land(cleared);
    // The reference is held before the object joins the carved ones.
    lea(cacheB, ptr[chunk + offsetof(ObjectHeader, mptr)]);
    sub(chunk, FIELD(ee, ExecEnv, allocCache.base));
    mov(FIELD(ee, ExecEnv, allocCache.remaining), chunk);
    mov(FIELD(ee, ExecEnv, allocCache.busy), 0);
    outOfLine([&] {
        bind(tooShort);
        mov(FIELD(ee, ExecEnv, allocCache.busy), 0);
        jump(slow);
    });
}

void Emitter::defineObjectCreation() {
    define(Opcode::new_quick, [&] {
        const int length = lengthOf(opcode_);
        const Reg32 clazz = scratch;
        spill();
        loadUnsigned16(clazz);
        loadPoolEntry(clazz);
        unlessInitializedHere(clazz, offsetof(ClassBlock, sharedIndex), Opcode::new_);
        savePc();
        // The allocator's own path, for a class that is neither pinned nor finalizable.
        Target slow;
        unlessPlainAllocator(&jvm.st.stAllocObject, reinterpret_cast<const void*>(stPlainObjectAllocator), slow);
        test(FIELD(clazz, ClassBlock, flags), ClassBlock::kPinnedInstances);
        jumpIf(Condition::NotZero, slow);
        cmp(FIELD(clazz, ClassBlock, finalizer), 0);
        jumpIf(Condition::NotEqual, slow);
        mov(cacheB, FIELD(clazz, ClassBlock, instanceSize));
        add(cacheB, sizeof(ObjectHeader) + kObjectAlignment - 1);
        and_(cacheB, ~(kObjectAlignment - 1));
        mov(cacheA, FIELD(clazz, ClassBlock, methodTable));
        carveFromCache(slow, typeFlagsFor(ArrayType::None));
        const Code made = here();
        outOfLine([&] {
            bind(slow);
            loadUnsigned16(clazz);
            loadPoolEntry(clazz);
            callSlot(jvm.st.stAllocObject, {currentEnv, clazz});
            test(eax, eax);
            jumpIf(Condition::Zero, mmiThrowOutOfMemory);
            jmp(made);
        });
        mov(pushWord(), eax);
        // The `dup` that nearly always follows is done already: the reference is in both cache registers.
        static_assert(rowOf(Producer::NewObject).lookup == Lookup::Compare);
        for (const FusedForm& form : fusedFormsOf(Producer::NewObject)) {
            VM_ASSERT(form.landing == Landing::BothCached);
            cmp(operandByte(length), opcodeByte(form.next));
            when(Condition::Equal, [&] {
                tos = Tos::Two;
                dispatchAfter(length + lengthOf(form.next));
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
    // The release must be seen before the contention bit is read, or a contender that set it could wait for nothing.
    // Mostly a contender's process barrier sees to that; otherwise, on several processors, the release is an exchange
    // with memory, which is locked, and so both the store and the fence, at less than the cost of the two.
    cmp(dword[&atomicFlatReleaseFences], 0);
    Target fenced;
    jumpIf(Condition::NotEqual, fenced);
    mov(lockWord, scratch);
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
        bind(fenced);
        xchg(lockWord, scratch);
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
