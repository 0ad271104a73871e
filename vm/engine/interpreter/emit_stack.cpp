// Handlers for constants, local variables and the shuffles of the operand stack.
#include <algorithm>
#include <bit>

#include "emitter.h"

namespace mmi {
namespace {

// The loads and stores of locals come in this order of types: int, long, float, double, reference.
constexpr int kWordsOfType[] = {1, 2, 1, 2, 1};
constexpr int kTypeCount = std::size(kWordsOfType);
constexpr int kDoubleType = 3;

// What a double that is loaded is fused with: the instructions that take it as their right operand.
constexpr Opcode kDoubleOperations[] = {Opcode::dmul, Opcode::dadd, Opcode::dsub,
                                        Opcode::ddiv, Opcode::dcmpg, Opcode::dcmpl};
constexpr size_t kArithmeticOperations = 4;  // the first ones, which give a double
// And what a long constant is fused with, as the right operand.
constexpr Opcode kLongOperations[] = {Opcode::lmul, Opcode::ladd, Opcode::lsub, Opcode::land,
                                      Opcode::lcmp, Opcode::ldiv, Opcode::lrem};
constexpr int kShortFormsPerType = 4;

// Where a long or double constant goes on, by the cache state that it is met in and the next opcode.
Code fusionsOfConstant[3][kOpcodeCount];

}  // namespace

void Emitter::defineConstants() {
    auto oneWord = [&](Opcode opcode, uint32_t bits) {
        define(opcode, [&] {
            mov(pushWord(), bits);
            dispatchNext();
        });
    };
    auto twoWords = [&](Opcode opcode, uint64_t bits) {
        define(opcode, [&] {
            pushTwoWords();
            mov(cacheA, static_cast<uint32_t>(bits >> 32));
            mov(cacheB, static_cast<uint32_t>(bits));
            dispatchNext();
        });
    };
    for (int value = -1; value <= 5; value++) oneWord(Opcode::iconst_0 + value, static_cast<uint32_t>(value));
    oneWord(Opcode::aconst_null, 0);
    for (int value = 0; value <= 2; value++) {
        oneWord(Opcode::fconst_0 + value, std::bit_cast<uint32_t>(static_cast<float>(value)));
    }
    for (int value = 0; value <= 1; value++) {
        twoWords(Opcode::lconst_0 + value, static_cast<uint64_t>(value));
        twoWords(Opcode::dconst_0 + value, std::bit_cast<uint64_t>(static_cast<double>(value)));
    }

    define(Opcode::bipush, [&] {
        movsx(pushWord(), operandByte(1));
        dispatchNext();
    });
    define(Opcode::sipush, [&] {
        loadSigned16(pushWord());
        dispatchNext();
    });
    define(Opcode::ldc_quick, [&] {
        const Reg32 value = pushWord();
        movzx(value, operandByte(1));
        loadPoolEntry(value);
        dispatchNext();
    });
    define(Opcode::ldc_w_quick, [&] {
        const Reg32 value = pushWord();
        loadUnsigned16(value);
        loadPoolEntry(value);
        dispatchNext();
    });
    // A constant is mostly an operand of arithmetic or of a comparison.
    define(Opcode::ldc2_w_quick, [&] {
        auto locate = [&] {
            loadUnsigned16(scratch);
            mov(spare, FRAME(constantPool));
            return qword[spare + scratch * kWord];
        };
        auto load = [&] {
            pushTwoWords();
            locate();
            mov(cacheB, dword[spare + scratch * kWord]);
            mov(cacheA, dword[spare + scratch * kWord + kWord]);
        };
        loadDoubleOperand(load, locate, true);
    });
}

// Negates the index, since locals run toward lower addresses.
RegExp Emitter::indexedLocal(const Reg32& index) {
    neg(index);
    return locals + index * kWord;
}

void Emitter::loadLocal(const RegExp& address, int words) {
    if (words == 1) return mov(pushWord(), dword[address]);
    pushTwoWords();
    mov(cacheA, dword[address]);
    mov(cacheB, dword[address - kWord]);
}

void Emitter::storeLocal(const RegExp& address, int words) {
    if (words == 2) mov(dword[address - kWord], popWord());
    mov(dword[address], popWord());
}

// A double that is the right operand of the next instruction's arithmetic or comparison goes straight into it, read
// whole, and that instruction's handler is skipped; so do two doubles that the next two instructions load and the one
// after them operates on, and, `withLongs`, a long that is the right operand of the next instruction. A double that
// the next instruction stores is copied into its local. Where every handler must be seen to run there are no
// forecasts, and no fusing. `load` pushes the value as usual; `locate` gives its address in memory, and may use
// `spare` and scratch.
//
// A load of a local tries the few opcodes that may follow it in turn, a second load first, since it is the commonest
// and saves the most: each opcode passed over costs a branch, which is what bounds a run of floating arithmetic. A
// constant, which has twice as many, and whose long forms would come last, finds its form in a table by the next
// opcode instead.
template <typename Load, typename Locate>
void Emitter::loadDoubleOperand(Load load, Locate locate, bool withLongs) {
    // The fused forms follow the plain one, so that the plain one takes no branch.
    const int length = lengthOf(opcode_);
    const Tos entry = tos;
    Code* const fusions = withLongs && forecasting_ ? fusionsOfConstant[static_cast<int>(entry)] : nullptr;
    ForwardJump fused[std::size(kDoubleOperations)], shortSecond, indexedSecond, shortCopy, indexedCopy;
    if (fusions) {
        movzx(opcodeRegister, operandByte(length));
        jmp(dword[opcodeRegister * kWord + addressOf(fusions)]);
    } else if (forecasting_) {
        // Counted from dload_0 after the first test.
        auto lookFor = [&](Opcode opcode) {
            cmp(opcodeRegister, opcode - Opcode::dload_0);
            return jumpAheadIf(Condition::Equal);
        };
        movzx(opcodeRegister, operandByte(length));
        cmp(opcodeRegister, opcodeByte(Opcode::dload));
        indexedSecond = jumpAheadIf(Condition::Equal);
        sub(opcodeRegister, opcodeByte(Opcode::dload_0));
        cmp(opcodeRegister, kShortFormsPerType - 1);
        shortSecond = jumpAheadIf(Condition::BelowOrEqual);
        for (size_t index = 0; index < std::size(kDoubleOperations); index++) {
            fused[index] = lookFor(kDoubleOperations[index]);
        }
        indexedCopy = lookFor(Opcode::dstore);
        sub(opcodeRegister, Opcode::dstore_0 - Opcode::dload_0);
        cmp(opcodeRegister, kShortFormsPerType - 1);
        shortCopy = jumpAheadIf(Condition::BelowOrEqual);
    }
    if (fusions) std::fill_n(fusions, kOpcodeCount, here());
    load();
    dispatchNext();  // `load` may use `spare`, the opcode register
    if (!forecasting_) return;
    // Starts the form for the opcodes from `next` on, reached by `jump` or through the table.
    auto begin = [&](const ForwardJump& jump, Opcode next, int opcodes = 1) {
        if (fusions) {
            std::fill_n(fusions + opcodeByte(next), opcodes, here());
        } else {
            land(jump);
        }
        tos = entry;
    };
    for (size_t index = 0; index < std::size(kDoubleOperations); index++) {
        begin(fused[index], kDoubleOperations[index]);
        operateOnDouble(kDoubleOperations[index], locate());
    }
    for (size_t index = 0; withLongs && index < std::size(kLongOperations); index++) {
        begin({}, kLongOperations[index]);
        lea(scratch, ptr[locate().getRegExp()]);
        operateOnLong(kLongOperations[index], scratch);
    }
    for (const bool indexed : {false, true}) {
        begin(indexed ? indexedCopy : shortCopy, indexed ? Opcode::dstore : Opcode::dstore_0,
              indexed ? 1 : kShortFormsPerType);
        movsd(xmm0, locate());
        storeDoubleOfNext(length, indexed);
    }

    // The second local's index ends up negated in `spare`; a short form's is counted from its opcode.
    for (const bool indexed : {false, true}) {
        begin(indexed ? indexedSecond : shortSecond, indexed ? Opcode::dload : Opcode::dload_0,
              indexed ? 1 : kShortFormsPerType);
        const int at = length + (indexed ? lengthOf(Opcode::dload) : lengthOf(Opcode::dload_0));
        movsd(xmm0, locate());
        movzx(opcodeRegister, operandByte(at));
        ForwardJump operations[kArithmeticOperations];
        for (size_t index = 0; index < kArithmeticOperations; index++) {
            cmp(opcodeRegister, opcodeByte(kDoubleOperations[index]));
            operations[index] = jumpAheadIf(Condition::Equal);
        }
        load();
        dispatchNext();
        const int fromOpcode = indexed ? 0 : opcodeByte(Opcode::dload_0) * kWord;
        const Address second = qword[locals + spare * kWord + fromOpcode - kWord];
        for (size_t index = 0; index < kArithmeticOperations; index++) {
            land(operations[index]);
            tos = entry;
            const Opcode operation = kDoubleOperations[index];
            movzx(spare, operandByte(length + (indexed ? 1 : 0)));
            neg(spare);
            (this->*arithmeticOn(operation))(xmm0, second);
            finishDouble(at + lengthOf(operation), false, operation);
        }
    }
}

Emitter::DoubleOperation Emitter::arithmeticOn(Opcode operation) {
    return operation == Opcode::dmul   ? &CodeGenerator::mulsd
           : operation == Opcode::dadd ? &CodeGenerator::addsd
           : operation == Opcode::dsub ? &CodeGenerator::subsd
                                       : &CodeGenerator::divsd;
}

void Emitter::operateOnDouble(Opcode operation, const Address& right) {
    const int length = lengthOf(opcode_) + lengthOf(operation);
    if (tos == Tos::One) spill();
    if (operation == Opcode::dcmpl || operation == Opcode::dcmpg) {
        movsd(xmm1, right);
        popFloating(xmm0, Precision::Double);
        return compareFloatingAndGoOn(Precision::Double, operation == Opcode::dcmpg, length);
    }
    const bool inPlace = tos == Tos::Zero;
    inPlace ? readFloating(xmm0, esp, Precision::Double) : popFloating(xmm0, Precision::Double);
    (this->*arithmeticOn(operation))(xmm0, right);
    finishDouble(length, inPlace, operation);
}

// Ends the handler of an operation whose double result is in xmm0, the instruction after it `length` bytes on. With
// `inPlace`, the left operand is still on the stack, to be replaced by the result. A dstore or a putfield2_quick
// that comes next, where there are forecasts, takes the result itself, and its handler is skipped; so are those of a
// constant and the comparison with it that follows, and of a sum or difference that a product or quotient, the
// result of `operation`, is the right operand of (as in a*b + c*d), where the left one is in memory.
void Emitter::finishDouble(int length, bool inPlace, Opcode operation) {
    const Tos entry = tos;
    const bool product = operation == Opcode::dmul || operation == Opcode::ddiv;
    const bool summed = forecasting_ && product && (inPlace || entry == Tos::Zero);
    ForwardJump shortStore, indexedStore, field, constant, sums[2];
    if (forecasting_) {
        movzx(opcodeRegister, operandByte(length));
        cmp(opcodeRegister, opcodeByte(Opcode::dstore));
        indexedStore = jumpAheadIf(Condition::Equal);
        sub(opcodeRegister, opcodeByte(Opcode::dstore_0));
        cmp(opcodeRegister, kShortFormsPerType - 1);
        shortStore = jumpAheadIf(Condition::BelowOrEqual);
        cmp(opcodeRegister, Opcode::putfield2_quick - Opcode::dstore_0);
        field = jumpAheadIf(Condition::Equal);
        cmp(opcodeRegister, Opcode::ldc2_w_quick - Opcode::dstore_0);
        constant = jumpAheadIf(Condition::Equal);
        for (int subtracts = 0; summed && subtracts < 2; subtracts++) {
            cmp(opcodeRegister, (subtracts ? Opcode::dsub : Opcode::dadd) - Opcode::dstore_0);
            sums[subtracts] = jumpAheadIf(Condition::Equal);
        }
    }
    inPlace ? writeFloating(esp, xmm0, Precision::Double) : pushFloating(xmm0, Precision::Double);
    dispatchAfter(length);
    if (!forecasting_) return;
    land(constant);
    tos = entry;
    if (inPlace) add(esp, sizeof(double));
    spill();  // beneath the result
    lea(pc, ptr[pc + length]);
    jump(resultBeforeConstant_);
    for (const bool indexed : {false, true}) {
        land(indexed ? indexedStore : shortStore);
        tos = entry;
        if (inPlace) add(esp, sizeof(double));
        storeDoubleOfNext(length, indexed);
    }
    land(field);
    tos = entry;
    if (inPlace) add(esp, sizeof(double));
    storeDoubleField(length);
    // The left operand is read in halves, since it may have been spilled from the cache; the result takes its place.
    for (int subtracts = 0; summed && subtracts < 2; subtracts++) {
        land(sums[subtracts]);
        tos = entry;
        if (inPlace) add(esp, sizeof(double));
        readFloating(xmm1, esp, Precision::Double);
        subtracts ? subsd(xmm1, xmm0) : addsd(xmm1, xmm0);
        movapd(xmm0, xmm1);
        finishDouble(length + lengthOf(Opcode::dadd), true);
    }
}

// With the result of the instruction before in xmm0, nothing cached and pc at the ldc2_w_quick. Shared by all the
// places that end a double operation, since a comparison and the branch on it take much code.
void Emitter::emitResultBeforeConstant() {
    const int comparison = lengthOf(Opcode::ldc2_w_quick);
    bind(resultBeforeConstant_);
    tos = Tos::Zero;
    ForwardJump comparisons[2];
    for (const bool nanIsGreater : {false, true}) {
        cmp(operandByte(comparison), opcodeByte(Opcode::dcmpl + nanIsGreater));
        comparisons[nanIsGreater] = jumpAheadIf(Condition::Equal);
    }
    pushFloating(xmm0, Precision::Double);
    dispatchAfter(0);
    for (const bool nanIsGreater : {false, true}) {
        land(comparisons[nanIsGreater]);
        tos = Tos::Zero;
        loadUnsigned16(scratch);
        mov(spare, FRAME(constantPool));
        movsd(xmm1, qword[spare + scratch * kWord]);
        compareFloatingAndGoOn(Precision::Double, nanIsGreater, comparison + lengthOf(Opcode::dcmpl));
    }
}

void Emitter::storeDoubleOfNext(int length, bool indexed) {
    movzx(spare, operandByte(length + (indexed ? 1 : 0)));
    neg(spare);
    const int fromOpcode = indexed ? 0 : opcodeByte(Opcode::dstore_0) * kWord;
    movsd(qword[locals + spare * kWord + fromOpcode - kWord], xmm0);
    dispatchAfter(length + lengthOf(indexed ? Opcode::dstore : Opcode::dstore_0));
}

// Whole, so that the next read of the whole double is served from the store. What is in memory was stored whole too,
// by an operation or a call, unless the cache was spilled over it.
void Emitter::storeDoubleLocal(const RegExp& address) {
    if (tos == Tos::One) return storeLocal(address, 2);
    if (tos == Tos::Two) {
        joinWords(xmm0, cacheA, cacheB);
        tos = Tos::Zero;
    } else {
        movsd(xmm0, qword[esp]);
        add(esp, sizeof(double));
    }
    movsd(qword[address - kWord], xmm0);
}

void Emitter::defineLocalAccess() {
    auto family = [&](Opcode indexed, Opcode firstShort, auto access) {
        for (int type = 0; type < kTypeCount; type++) {
            define(indexed + type, [&] {
                movzx(scratch, operandByte(1));
                access(indexedLocal(scratch), type);
            });
            for (int index = 0; index < kShortFormsPerType; index++) {
                const Opcode opcode = firstShort + (type * kShortFormsPerType + index);
                if (opcode == Opcode::aload_0) continue;  // fuses with a field access, and is defined with those
                define(opcode, [&] { access(locals - index * kWord, type); });
            }
        }
    };
    family(Opcode::iload, Opcode::iload_0, [&](const RegExp& address, int type) {
        if (type != kDoubleType) {
            loadLocal(address, kWordsOfType[type]);
            return dispatchNext();
        }
        loadDoubleOperand([&] { loadLocal(address, 2); }, [&] { return qword[address - kWord]; });
    });
    family(Opcode::istore, Opcode::istore_0, [&](const RegExp& address, int type) {
        type == kDoubleType ? storeDoubleLocal(address) : storeLocal(address, kWordsOfType[type]);
        dispatchNext();
    });

    define(Opcode::iinc, [&] {
        spill();
        movzx(scratch, operandByte(1));
        movsx(spare, operandByte(2));
        add(dword[indexedLocal(scratch)], spare);
        dispatchNext();
    });
    define(Opcode::ret, [&] {
        spill();
        movzx(scratch, operandByte(1));
        mov(pc, dword[indexedLocal(scratch)]);
        dispatchAfter(0);
    });
}

void Emitter::defineWide() {
    constexpr int kLength = 4;
    constexpr int kIincLength = 6;
    defineCold(Opcode::wide, [&] {
        loadUnsigned16(scratch, 2);
        const RegExp local = indexedLocal(scratch);
        auto modifies = [&](Opcode opcode, auto body) {
            cmp(operandByte(1), opcodeByte(opcode));
            when(Condition::Equal, body);
        };
        modifies(Opcode::iinc, [&] {
            loadSigned16(spare, kLength);
            add(dword[local], spare);
            dispatchAfter(kIincLength);
        });
        for (int type = 0; type < kTypeCount; type++) {
            modifies(Opcode::iload + type, [&] {
                loadLocal(local, kWordsOfType[type]);
                dispatchAfter(kLength);
            });
            modifies(Opcode::istore + type, [&] {
                storeLocal(local, kWordsOfType[type]);
                dispatchAfter(kLength);
            });
        }
        modifies(Opcode::ret, [&] {
            mov(pc, dword[local]);
            dispatchAfter(0);
        });
        jmp(mmiThrowUndefinedOpcode);
    });
}

void Emitter::defineStackShuffles() {
    // A reference is mostly duplicated for a field to be read from it and written back (as in a.x += y): where the
    // next instruction reads the field, the copy goes straight into it, and that handler is skipped.
    define(Opcode::dup, [&] {
        const Tos entry = tos;
        ForwardJump reads[2];
        for (int words = 1; forecasting_ && words <= 2; words++) {
            cmp(operandByte(1), opcodeByte(words == 1 ? Opcode::getfield_quick : Opcode::getfield2_quick));
            reads[words - 1] = jumpAheadIf(Condition::Equal);
        }
        if (tos == Tos::Zero) {
            mov(pushWord(), dword[esp]);
        } else {
            mov(pushWord(), cacheA);
        }
        dispatchNext();
        for (int words = 1; forecasting_ && words <= 2; words++) {
            land(reads[words - 1]);
            tos = entry;
            const int read = lengthOf(Opcode::dup);
            mov(spare, topWord());
            test(spare, spare);
            rarely(Condition::Zero, [&] {
                add(pc, read);
                jmp(mmiThrowNullPointer);
            });
            movzx(scratch, operandByte(read + 1));
            loadField(spare + scratch * kWord + sizeof(Object), words);
            dispatchAfter(read + lengthOf(Opcode::getfield_quick));
        }
    });
    define(Opcode::nop, [&] { dispatchNext(); });
    define(Opcode::pop, [&] {
        popWord();
        dispatchNext();
    });
    define(Opcode::pop2, [&] {
        popWord();
        popWord();
        dispatchNext();
    });
    define(Opcode::swap, [&] {
        cacheTwoWords();
        xchg(cacheA, cacheB);
        dispatchNext();
    });

    // The top two words end up where they began, in the cache, so only the memory below them changes.
    auto duplicate = [&](Opcode opcode, int copiedWords, int passedMemoryWords) {
        define(opcode, [&] {
            const Reg32 passed[] = {scratch, spare};
            cacheTwoWords();
            for (int index = 0; index < passedMemoryWords; index++) pop(passed[index]);
            if (copiedWords == 2) push(cacheA);
            push(cacheB);
            for (int index = passedMemoryWords; index-- > 0;) push(passed[index]);
            dispatchNext();
        });
    };
    duplicate(Opcode::dup_x1, 1, 0);
    duplicate(Opcode::dup_x2, 1, 1);
    duplicate(Opcode::dup2, 2, 0);
    duplicate(Opcode::dup2_x1, 2, 1);
    duplicate(Opcode::dup2_x2, 2, 2);
}

}  // namespace mmi
