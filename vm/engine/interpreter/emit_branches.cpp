// Handlers for branches, subroutine jumps and switches.
//
// Branches are where a running method is watched. Most taken ones poll for a pending exception, which is how a thread
// in a loop learns that another has stopped it. A taken backward branch also spends one unit of the frame's countdown,
// and when that or the method's countdown is used up, the loop is offered to the compiler.
#include "emitter.h"
#include "engine/data_area.h"
#include "runtime.h"

namespace mmi {

struct Emitter::BranchForm {
    Opcode firstRun;
    Opcode quick;
    int operands;
    Condition taken;
};

namespace {

constexpr Reg32 offset = scratch;

// The frame's countdown is carried over to the method when these bits of it are zero.
constexpr uint8_t kFoldMask = 15;

// Words of a switch's table.
constexpr int kDefault = 0;
constexpr int kLow = 1 * kWord, kHigh = 2 * kWord, kFirstOffset = 3 * kWord;
constexpr int kPairCount = 1 * kWord, kPairSize = 2 * kWord, kOffsetInPair = kWord;

}  // namespace

// Entered with nothing cached, pc at a backward branch and its distance in `offset`.
void Emitter::emitCompileOnCountdown() {
    const Address compileRequest = dword[&xeData.hooks.compileRequest];
    const Address methodCountdown = FIELD(eax, MethodBlock, countdown);
    mmiCompileOnCountdown = emitIn(Section::Invokers, [&] {
        cmp(compileRequest, 0);
        when(Condition::NotEqual, [&] {
            auto callHook = [&](const Address& hook) {
                mov(eax, FRAME(method));
                mov(offset, dword[esp]);
                call(hook);
                mov(pc, FRAME(pc));
                reloadLocals();
            };
            savePc();
            push(offset);
            callOut(mmiMayCompileLoop, {currentEnv, FRAME(method)});
            test(al, al);
            when(Condition::NotZero, [&] {
                callHook(compileRequest);
                when(Condition::Zero, [&] {
                    callHook(dword[&xeData.hooks.transferFrame]);
                    pop(offset);
                    dispatchAt(offset);
                });
            });
            pop(offset);
        });
        // Many threads may be looping here, and an idle store would make them fight over the cache line.
        mov(eax, FRAME(method));
        cmp(methodCountdown, 0);
        when(Condition::NotEqual, [&] { mov(methodCountdown, 0); });
        dispatchAt(offset);
    });
}

void Emitter::emitBackEdgeSteps() {
    for (const Tos state : {Tos::Zero, Tos::One}) {
        backEdgeStep_[static_cast<int>(state)] = emitIn(Section::Hot, [&] {
            auto exhausted = [&] {
                spill();
                jmp(mmiCompileOnCountdown);
            };
            const Address methodCountdown = FIELD(spare, MethodBlock, countdown);
            tos = state;
            raiseIfPending();
            mov(eax, FRAME(countdown));
            test(eax, eax);
            rarely(Condition::LessOrEqual, exhausted);
            sub(eax, 1);
            mov(FRAME(countdown), eax);
            test(al, kFoldMask);
            rarely(Condition::Zero, [&] {
                // Signed: a countdown above 32767 reads as used up once the frame's has fallen below that.
                mov(spare, FRAME(method));
                cmp(methodCountdown, ax);
                when(Condition::Greater, [&] {
                    mov(methodCountdown, ax);
                    dispatchAt(offset);
                });
                cmp(methodCountdown, 0);
                when(Condition::LessOrEqual, exhausted);
            });
            dispatchAt(offset);
        });
    }
}

// With nothing pending, the frame's countdown at zero and no compiler, a back edge has nothing left to do. Every hot
// loop ends up like that, so this case is recognised inline, by one test of the three.
void Emitter::takeCountedBranch() {
    loadSigned16(offset);
    when(Condition::Negative, [&] {
        loadExecEnv(spare);
        movzx(spare, FIELD(spare, ExecEnv, exceptionPending));
        or_(spare, FRAME(countdown));
        or_(spare, dword[&xeData.hooks.compileRequest]);
        jumpIf(Condition::NotZero, backEdgeStep_[static_cast<int>(tos)]);
        dispatchAt(offset);
    });
    raiseIfPending();
    dispatchAt(offset, tos == Tos::Zero ? kAtForwardTarget : Forecast{});
}

void Emitter::takeUncountedBranch(const Reg32& distance) {
    raiseIfPending();
    dispatchAt(distance);
}

void Emitter::goOnAsBranch(Opcode branch, Condition taken, int length) {
    lea(pc, ptr[pc + length]);  // keeps the flags
    jumpIf(taken, takenOnBranch_[branch - Opcode::ifeq_quick]);
    dispatchAfter(lengthOf(branch));
}

// Takes the operands off and sets the flags. Answers the register of the upper operand; the other is in cacheA.
Reg32 Emitter::compareBranchOperands(const BranchForm& form) {
    if (form.operands == 1) {
        const Reg32 value = popWord();
        test(value, value);
        return value;
    }
    cacheTwoWords();
    tos = Tos::Zero;
    cmp(cacheA, cacheB);
    return cacheB;
}

// The rest of every first-run branch. The BranchOutcome is in scratch, and the operands in cacheA and cacheB.
void Emitter::emitFirstRunTail() {
    keepingCache([&] {
        callOut(mmiRecordBranch, {currentEnv, addressArgument(frameAddress()), pc, scratch, cacheA, cacheB});
    });
    cmp(al, static_cast<int>(BranchAction::Jump));
    when(Condition::Below, [&] { dispatchNext(); });
    when(Condition::Equal, [&] {
        loadSigned16(offset);
        dispatchAt(offset);
    });
    takeCountedBranch();
}

std::span<const Emitter::BranchForm> Emitter::branchForms() {
    using enum Condition;
    static constexpr BranchForm kForms[] = {
        {Opcode::ifeq, Opcode::ifeq_quick, 1, Equal},
        {Opcode::ifne, Opcode::ifne_quick, 1, NotEqual},
        {Opcode::iflt, Opcode::iflt_quick, 1, Less},
        {Opcode::ifge, Opcode::ifge_quick, 1, GreaterOrEqual},
        {Opcode::ifgt, Opcode::ifgt_quick, 1, Greater},
        {Opcode::ifle, Opcode::ifle_quick, 1, LessOrEqual},
        {Opcode::if_icmpeq, Opcode::if_icmpeq_quick, 2, Equal},
        {Opcode::if_icmpne, Opcode::if_icmpne_quick, 2, NotEqual},
        {Opcode::if_icmplt, Opcode::if_icmplt_quick, 2, Less},
        {Opcode::if_icmpge, Opcode::if_icmpge_quick, 2, GreaterOrEqual},
        {Opcode::if_icmpgt, Opcode::if_icmpgt_quick, 2, Greater},
        {Opcode::if_icmple, Opcode::if_icmple_quick, 2, LessOrEqual},
        {Opcode::ifnull, Opcode::ifnull_quick, 1, Equal},
        {Opcode::ifnonnull, Opcode::ifnonnull_quick, 1, NotEqual},
        {Opcode::if_acmpeq, Opcode::if_acmpeq_quick, 2, Equal},
        {Opcode::if_acmpne, Opcode::if_acmpne_quick, 2, NotEqual},
    };
    return kForms;
}

Condition Emitter::conditionOf(Opcode quickBranch) {
    for (const BranchForm& form : branchForms()) {
        if (form.quick == quickBranch) return form.taken;
    }
    VM_ASSERT(false);
    return Condition::Equal;
}

void Emitter::defineConditionalBranches() {
    Code firstRunTail[2];
    for (const Tos state : {Tos::Zero, Tos::One}) {
        firstRunTail[static_cast<int>(state)] = emitIn(Section::Cold, [&] {
            opcode_ = Opcode::ifeq;  // stands for all: they have one length and one operand
            tos = state;
            emitFirstRunTail();
        });
    }
    for (const BranchForm& form : branchForms()) {
        auto firstRun = [&] {
            mov(cacheB, compareBranchOperands(form));
            setIf(form.taken, cl);
            mov(ch, opcodeByte(form.quick));
            jmp(firstRunTail[static_cast<int>(tos)]);
        };
        define(form.firstRun, firstRun, Section::Cold);
        define(form.quick, [&] {
            if (form.operands == 2 && tos == Tos::One) {
                pop(cacheB);  // the lower operand, so that the upper one stays where it is
                tos = Tos::Zero;
                cmp(cacheB, cacheA);
            } else {
                compareBranchOperands(form);
            }
            when(form.taken, [&] {
                const auto branch = static_cast<size_t>(form.quick - Opcode::ifeq_quick);
                if (tos == Tos::Zero && branch < std::size(takenOnBranch_)
                    && takenOnBranch_[branch].address == nullptr) {
                    bind(takenOnBranch_[branch]);
                }
                takeCountedBranch();
            });
            dispatchNext();
        });
    }
}

// The close of a counted loop, as rewritten by mmiFuseLoop: the step, the load of the variable and of the bound,
// and the branch, whose taken path is the one its own handler goes on in.
void Emitter::defineLoopCloses() {
    constexpr int kLoad = lengthOf(Opcode::iinc);
    constexpr int kBound = kLoad + lengthOf(Opcode::iload);
    for (const bool shortBound : {false, true}) {
        define(shortBound ? Opcode::iinc_if_icmplt_n_quick : Opcode::iinc_if_icmplt_quick, [&] {
            spill();
            movzx(scratch, operandByte(1));
            movsx(spare, operandByte(2));
            const RegExp variable = indexedLocal(scratch);
            add(spare, dword[variable]);
            mov(dword[variable], spare);
            movzx(scratch, operandByte(shortBound ? kBound : kBound + 1));
            const int fromOpcode = shortBound ? opcodeByte(Opcode::iload_0) * kWord : 0;
            cmp(spare, dword[indexedLocal(scratch) + fromOpcode]);
            goOnAsBranch(Opcode::if_icmplt_quick, Condition::Less,
                         kBound + lengthOf(shortBound ? Opcode::iload_0 : Opcode::iload));
        });
    }
}

// A subroutine's return address is the machine address of the next instruction.
void Emitter::defineJumps() {
    define(Opcode::goto_, [&] {
        if (tos == Tos::Two) cacheOneWord();
        takeCountedBranch();
    });
    define(Opcode::jsr, [&] {
        spill();
        lea(pushWord(), ptr[pc + lengthOf(opcode_)]);
        loadSigned16(offset);
        takeUncountedBranch(offset);
    });
    for (const Opcode opcode : {Opcode::goto_w, Opcode::jsr_w}) {
        defineCold(opcode, [&] {
            if (opcode == Opcode::jsr_w) lea(pushWord(), ptr[pc + lengthOf(opcode)]);
            spill();
            loadSigned32(offset, dword[pc + 1]);
            takeUncountedBranch(offset);
        });
    }
}

// Takes the key into cacheA, with nothing else cached. Aligning the address is right because code starts aligned.
void Emitter::locateSwitchTable(const Reg32& table) {
    cacheOneWord();
    popWord();
    lea(table, ptr[pc + kWord]);
    and_(table, -kWord);
}

void Emitter::defineSwitches() {
    const Reg32 key = cacheA, table = cacheB;
    auto jumpBy = [&](const RegExp& tableWord) {
        loadSigned32(offset, dword[tableWord]);
        takeUncountedBranch(offset);
    };

    define(Opcode::tableswitch_quick, [&] {
        locateSwitchTable(table);
        loadSigned32(spare, dword[table + kLow]);
        loadSigned32(scratch, dword[table + kHigh]);
        sub(key, spare);
        sub(scratch, spare);
        cmp(key, scratch);
        when(Condition::BelowOrEqual, [&] { jumpBy(table + key * kWord + kFirstOffset); });
        jumpBy(table + kDefault);
    });

    define(Opcode::lookupswitch_quick, [&] {
        const Reg32 pair = spare, pairsLeft = scratch;
        locateSwitchTable(table);
        loadSigned32(pairsLeft, dword[table + kPairCount]);
        bswap(key);  // once, in place of every match word
        mov(pair, table);
        const Code search = here();
        sub(pairsLeft, 1);
        when(Condition::AboveOrEqual, [&] {
            add(pair, kPairSize);
            cmp(key, dword[pair]);
            jne(search);
            jumpBy(pair + kOffsetInPair);
        });
        jumpBy(table + kDefault);
    });

    auto firstRun = [&](Opcode opcode, int32_t (*select)(ExecEnv*, MethodBlock*, uint8_t*, int32_t)) {
        defineCold(opcode, [&] {
            callOut(select, {currentEnv, FRAME(method), pc, popWord()});
            takeUncountedBranch(eax);
        });
    };
    firstRun(Opcode::tableswitch, mmiTableSwitchProfiled);
    firstRun(Opcode::lookupswitch, mmiLookupSwitchProfiled);
}

}  // namespace mmi
