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

constexpr int kShortFormsPerType = 4;

// The arithmetic opcodes come by type in the order int, long, float, double.
constexpr bool isLongOperation(Opcode opcode) {
    const bool arithmetic = Opcode::iadd <= opcode && opcode <= Opcode::drem;
    return opcode == Opcode::land || opcode == Opcode::lcmp || (arithmetic && (opcode - Opcode::iadd) % 4 == 1);
}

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
    for (int value = -1; value <= 5; value++) {
        if (value != 1) oneWord(Opcode::iconst_0 + value, static_cast<uint32_t>(value));
    }
    // A one that the next instruction adds or subtracts goes straight into it, whose handler is skipped.
    define(Opcode::iconst_1, [&] {
        const Tos entry = tos;
        const FusionTests tests = lookForNext(Producer::One, lengthOf(Opcode::iconst_1));
        mov(pushWord(), 1);
        dispatchNext();
        for (const FoundForm& found : tests) {
            VM_ASSERT(found.form->landing == Landing::Immediate);
            land(found.jump);
            tos = entry;
            const Reg32 left = topWord();
            found.form->next == Opcode::iadd ? add(left, 1) : sub(left, 1);
            dispatchAfter(lengthOf(Opcode::iconst_1) + lengthOf(found.form->next));
        }
    });
    oneWord(Opcode::aconst_null, 0);
    for (int value = 0; value <= 2; value++) {
        oneWord(Opcode::fconst_0 + value, std::bit_cast<uint32_t>(static_cast<float>(value)));
    }
    for (int value = 0; value <= 1; value++) {
        twoWords(Opcode::lconst_0 + value, static_cast<uint64_t>(value));
        twoWords(Opcode::dconst_0 + value, std::bit_cast<uint64_t>(static_cast<double>(value)));
    }

    // A quick comparison with the constant that comes next is made here, and its branch goes on as its own handler
    // would, with nothing cached.
    define(Opcode::bipush, [&] {
        const Tos entry = tos;
        const FusionTests tests = lookForNext(Producer::ByteConstant, lengthOf(Opcode::bipush));
        movsx(pushWord(), operandByte(1));
        dispatchNext();
        for (const FoundForm& found : tests) {
            VM_ASSERT(found.form->landing == Landing::Decided);
            land(found.jump);
            tos = entry;
            movsx(spare, operandByte(1));
            if (tos == Tos::Zero) {
                cmp(dword[esp], spare);
                lea(esp, ptr[esp + kWord]);  // keeps the flags
            } else {
                cmp(topWord(), spare);
                if (tos == Tos::Two) push(cacheA);
            }
            tos = Tos::Zero;
            goOnAsBranch(found.form->next, conditionOf(found.form->next), lengthOf(Opcode::bipush));
        }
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

// A double that the next instruction takes as its right operand goes straight into it, read whole, and that
// instruction's handler is skipped; so do two doubles that the next two instructions load and the one after them
// operates on, and, `withLongs`, a long that is the right operand of the next instruction. A double that the next
// instruction stores is copied into its local. `load` pushes the value as usual; `locate` gives its address in memory,
// and may use `spare` and scratch. The forms are those of a DoubleLocal, or `withLongs` of a DoubleConstant.
template <typename Load, typename Locate>
void Emitter::loadDoubleOperand(Load load, Locate locate, bool withLongs) {
    // The fused forms follow the plain one, so that the plain one takes no branch.
    const Producer producer = withLongs ? Producer::DoubleConstant : Producer::DoubleLocal;
    const int length = lengthOf(opcode_);
    const Tos entry = tos;
    const std::span<const FusedForm> forms = fusedFormsOf(producer);
    Code* const table = !forms.empty() && rowOf(producer).lookup == Lookup::Table
                            ? fusionsOfConstant[static_cast<int>(entry)]
                            : nullptr;
    FusionTests tests;
    if (table) {
        movzx(opcodeRegister, operandByte(length));
        jmp(dword[opcodeRegister * kWord + addressOf(table)]);
        std::fill_n(table, kOpcodeCount, here());
    } else {
        tests = lookForNext(producer, length);
    }
    load();
    dispatchNext();  // `load` may use `spare`, the opcode register
    for (size_t index = 0; index < forms.size(); index++) {
        const FusedForm& form = forms[index];
        if (table) {
            std::fill_n(table + opcodeByte(form.next), form.count, here());
        } else {
            VM_ASSERT(tests.found[index].form == &form);
            land(tests.found[index].jump);
        }
        tos = entry;
        switch (form.landing) {
            case Landing::Operand:
                if (!isLongOperation(form.next)) {
                    operateOnDouble(form.next, locate());
                    break;
                }
                VM_ASSERT(withLongs);
                lea(scratch, ptr[locate().getRegExp()]);
                operateOnLong(form.next, scratch);
                break;
            case Landing::IntoLocal:
                movsd(xmm0, locate());
                storeDoubleOfNext(length, form.next == Opcode::dstore);
                break;
            default:
                VM_ASSERT(form.landing == Landing::SecondLoad);
                loadSecondDouble(form.next == Opcode::dload, locate, load);
        }
    }
}

// The second load is `indexed` or a short form; the opcode after it, the DoublePair's, takes the first double in xmm0
// as its left operand. The second local's index ends up negated in `spare`; a short form's is counted from its opcode.
template <typename Load, typename Locate>
void Emitter::loadSecondDouble(bool indexed, Locate locate, Load load) {
    const int length = lengthOf(opcode_);
    const Tos entry = tos;
    const int at = length + lengthOf(indexed ? Opcode::dload : Opcode::dload_0);
    movsd(xmm0, locate());
    const FusionTests tests = lookForNext(Producer::DoublePair, at);
    load();
    dispatchNext();
    const int fromOpcode = indexed ? 0 : opcodeByte(Opcode::dload_0) * kWord;
    const Address second = qword[locals + spare * kWord + fromOpcode - kWord];
    for (const FoundForm& found : tests) {
        VM_ASSERT(found.form->landing == Landing::Operand);
        land(found.jump);
        tos = entry;
        const Opcode operation = found.form->next;
        movzx(spare, operandByte(length + (indexed ? 1 : 0)));
        neg(spare);
        (this->*arithmeticOn(operation))(xmm0, second);
        finishDouble(at + lengthOf(operation), false, operation);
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
// `inPlace`, the left operand is still on the stack, to be replaced by the result. The next instruction may take the
// result itself, as a DoubleResult's forms say, and its handler is skipped; where `operation`, which gave the result,
// is a product or quotient, and the left operand of a sum or difference that comes next is in memory, so is that one.
void Emitter::finishDouble(int length, bool inPlace, Opcode operation) {
    const Tos entry = tos;
    const bool product = operation == Opcode::dmul || operation == Opcode::ddiv;
    const bool summed = product && (inPlace || entry == Tos::Zero);
    const FusionTests tests =
        lookForNext(Producer::DoubleResult, length, summed ? std::optional(Producer::DoubleProduct) : std::nullopt);
    inPlace ? writeFloating(esp, xmm0, Precision::Double) : pushFloating(xmm0, Precision::Double);
    dispatchAfter(length);
    for (const FoundForm& found : tests) {
        const FusedForm& form = *found.form;
        land(found.jump);
        tos = entry;
        if (inPlace) add(esp, sizeof(double));
        switch (form.landing) {
            case Landing::IntoLocal: storeDoubleOfNext(length, form.next == Opcode::dstore); break;
            case Landing::IntoField: storeDoubleField(length); break;
            case Landing::IntoElement:
            case Landing::BeforeConstant:
                spill();  // beneath the result
                lea(pc, ptr[pc + length]);
                jump(form.landing == Landing::IntoElement ? resultIntoElement_ : resultBeforeConstant_);
                break;
            default:
                // The left operand is read in halves, since it may have been spilled from the cache; the result
                // takes its place.
                VM_ASSERT(form.landing == Landing::Summed);
                readFloating(xmm1, esp, Precision::Double);
                form.next == Opcode::dsub ? subsd(xmm1, xmm0) : addsd(xmm1, xmm0);
                movapd(xmm0, xmm1);
                finishDouble(length + lengthOf(form.next), true);
        }
    }
}

// With the result of the instruction before in xmm0, nothing cached and pc at the ldc2_w_quick. Shared by all the
// places that end a double operation, since a comparison and the branch on it take much code.
void Emitter::emitResultBeforeConstant() {
    const int comparison = lengthOf(Opcode::ldc2_w_quick);
    bind(resultBeforeConstant_);
    tos = Tos::Zero;
    const FusionTests tests = lookForNext(Producer::ResultThenConstant, comparison);
    pushFloating(xmm0, Precision::Double);
    dispatchAfter(0);
    for (const FoundForm& found : tests) {
        VM_ASSERT(found.form->landing == Landing::Operand);
        land(found.jump);
        tos = Tos::Zero;
        loadUnsigned16(scratch);
        mov(spare, FRAME(constantPool));
        movsd(xmm1, qword[spare + scratch * kWord]);
        compareFloatingAndGoOn(Precision::Double, found.form->next == Opcode::dcmpg,
                               comparison + lengthOf(found.form->next));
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
    // The copy of a reference whose field the next instruction reads goes straight into that, whose handler is
    // skipped.
    define(Opcode::dup, [&] {
        const Tos entry = tos;
        const FusionTests tests = lookForNext(Producer::Duplicate, lengthOf(Opcode::dup));
        if (tos == Tos::Zero) {
            mov(pushWord(), dword[esp]);
        } else {
            mov(pushWord(), cacheA);
        }
        dispatchNext();
        for (const FoundForm& found : tests) {
            VM_ASSERT(found.form->landing == Landing::ReadFromCopy);
            land(found.jump);
            tos = entry;
            const int read = lengthOf(Opcode::dup);
            mov(spare, topWord());
            test(spare, spare);
            rarely(Condition::Zero, [&] {
                add(pc, read);
                jmp(mmiThrowNullPointer);
            });
            movzx(scratch, operandByte(read + 1));
            loadField(spare + scratch * kWord + sizeof(Object), found.form->next == Opcode::getfield2_quick ? 2 : 1);
            dispatchAfter(read + lengthOf(found.form->next));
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

    // The top two words end up where they began, in the cache, so only the memory below them changes. The copy of an
    // array and an index whose element the next instruction reads goes straight into that, whose handler goes on
    // with pc at it.
    auto duplicate = [&](Opcode opcode, int copiedWords, int passedMemoryWords) {
        define(opcode, [&] {
            const Reg32 passed[] = {scratch, spare};
            const FusionTests tests =
                opcode == Opcode::dup2 ? lookForNext(Producer::DuplicatePair, lengthOf(opcode)) : FusionTests{};
            const Tos entry = tos;
            auto copy = [&] {
                tos = entry;
                cacheTwoWords();
                for (int index = 0; index < passedMemoryWords; index++) pop(passed[index]);
                if (copiedWords == 2) push(cacheA);
                push(cacheB);
                for (int index = passedMemoryWords; index-- > 0;) push(passed[index]);
            };
            copy();
            dispatchNext();
            for (const FoundForm& found : tests) {
                VM_ASSERT(found.form->landing == Landing::ReadFromCopy && found.form->next == Opcode::daload);
                land(found.jump);
                copy();
                add(pc, lengthOf(opcode));
                opcode_ = found.form->next;
                loadCachedDoubleElement();
            }
        });
    };
    duplicate(Opcode::dup_x1, 1, 0);
    duplicate(Opcode::dup_x2, 1, 1);
    duplicate(Opcode::dup2, 2, 0);
    duplicate(Opcode::dup2_x1, 2, 1);
    duplicate(Opcode::dup2_x2, 2, 2);
}

}  // namespace mmi
