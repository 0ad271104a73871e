// Handlers for arithmetic, conversions and comparisons. Integers are computed in the cache. Floating values are
// computed with SSE2, which rounds exactly as the language demands, and their results go to the memory stack.
#include "emitter.h"
#include "engine/arithmetic.h"

namespace mmi {
namespace {

constexpr uint32_t kSignBit = 0x80000000;

// Machine division traps on the most negative value divided by -1, which the language lets wrap.
int64_t divideLongs(int64_t dividend, int64_t divisor) {
    return divisor == -1 ? static_cast<int64_t>(0 - static_cast<uint64_t>(dividend)) : dividend / divisor;
}

int64_t remainderOfLongs(int64_t dividend, int64_t divisor) { return divisor == -1 ? 0 : dividend % divisor; }

}  // namespace

void Emitter::defineIntArithmetic() {
    // The left operand is in cacheA and receives the result; the right one is in cacheB. Where their order does not
    // matter, a left operand beneath a cached right one is popped into cacheB instead.
    auto binary = [&](Opcode opcode, auto operation, bool commutative = false) {
        define(opcode, [&] {
            if (commutative && tos == Tos::One) {
                pop(cacheB);
            } else {
                cacheTwoWords();
            }
            tos = Tos::One;
            operation();
            dispatchNext();
        });
    };
    binary(Opcode::iadd, [&] { add(cacheA, cacheB); }, true);
    binary(Opcode::isub, [&] { sub(cacheA, cacheB); });
    binary(Opcode::imul, [&] { imul(cacheA, cacheB); }, true);
    binary(Opcode::iand, [&] { and_(cacheA, cacheB); }, true);
    binary(Opcode::ior, [&] { or_(cacheA, cacheB); }, true);
    binary(Opcode::ixor, [&] { xor_(cacheA, cacheB); }, true);

    // Takes the right operand into `right` and the left one into `left`, moving each once, in the state of the result,
    // which goes into cacheA.
    auto takeOperands = [&](const Reg32& right, const Reg32& left) {
        if (tos == Tos::Zero) pop(right);
        if (tos == Tos::One) mov(right, cacheA);
        if (tos != Tos::Two) {
            pop(left);
        } else {
            mov(right, cacheB);
            if (left != cacheA) mov(left, cacheA);
        }
        tos = Tos::One;
    };

    // The count goes straight into cl.
    auto shift = [&](Opcode opcode, auto operation) {
        define(opcode, [&] {
            takeOperands(ecx, cacheA);
            operation();
            dispatchNext();
        });
    };
    shift(Opcode::ishl, [&] { shl(cacheA, cl); });
    shift(Opcode::ishr, [&] { sar(cacheA, cl); });
    shift(Opcode::iushr, [&] { shr(cacheA, cl); });

    // The machine divides edx:eax, so the dividend goes straight into eax, and the divisor into scratch. One
    // comparison finds both divisors that can make the processor trap: 0 and -1.
    auto divide = [&](Opcode opcode, bool remainder) {
        define(opcode, [&] {
            const Reg32 dividend = eax, divisor = scratch;
            takeOperands(divisor, dividend);
            lea(spare, ptr[divisor + 1]);
            cmp(spare, 1);
            rarely(Condition::BelowOrEqual, [&] {
                jumpIf(Condition::Equal, mmiThrowLongDivide);
                if (remainder) {
                    xor_(cacheA, cacheA);
                } else {
                    mov(cacheA, dividend);
                    neg(cacheA);
                }
                dispatchNext();
            });
            cdq();
            idiv(divisor);
            if (!remainder) mov(cacheA, eax);  // a remainder is left in edx, which is cacheA
            dispatchNext();
        });
    };
    divide(Opcode::idiv, false);
    divide(Opcode::irem, true);

    define(Opcode::ineg, [&] {
        neg(topWord());
        dispatchNext();
    });
}

void Emitter::defineLongArithmetic() {
    // The right operand is in the cache, which receives the result.
    const Reg32 high = cacheA, low = cacheB, leftHigh = spare, leftLow = scratch;
    auto binary = [&](Opcode opcode, auto operation) {
        define(opcode, [&] {
            cacheTwoWords();
            pop(leftLow);
            pop(leftHigh);
            operation();
            dispatchNext();
        });
    };
    binary(Opcode::ladd, [&] {
        add(low, leftLow);
        adc(high, leftHigh);
    });
    binary(Opcode::lsub, [&] {
        sub(leftLow, low);
        sbb(leftHigh, high);
        mov(low, leftLow);
        mov(high, leftHigh);
    });
    binary(Opcode::lmul, [&] {
        imul(leftHigh, low);
        imul(high, leftLow);
        add(leftHigh, high);
        mul(leftLow);
        add(high, leftHigh);
    });
    binary(Opcode::land, [&] {
        and_(low, leftLow);
        and_(high, leftHigh);
    });
    binary(Opcode::lor, [&] {
        or_(low, leftLow);
        or_(high, leftHigh);
    });
    binary(Opcode::lxor, [&] {
        xor_(low, leftLow);
        xor_(high, leftHigh);
    });
    // A branch on the result that comes next compares the longs itself.
    define(Opcode::lcmp, [&] {
        cacheTwoWords();
        pop(leftLow);
        pop(leftHigh);
        tos = Tos::Zero;
        branchOnComparison(
            Producer::LongComparison, lengthOf(opcode_),
            [&](Opcode branch) { return compareLongs(branch, leftLow, leftHigh, low, high, low); },
            [&] {
                sub(leftLow, low);
                sbb(leftHigh, high);
                setl(cacheB.cvt8());
                or_(leftLow, leftHigh);
                setne(cacheA.cvt8());
                neg(cacheB.cvt8());
                or_(cacheA.cvt8(), cacheB.cvt8());
                movsx(cacheA, cacheA.cvt8());
                tos = Tos::One;
                dispatchNext();
            });
    });

    defineLongDivision(Opcode::ldiv, divideLongs);
    defineLongDivision(Opcode::lrem, remainderOfLongs);
    define(Opcode::lneg, [&] {
        cacheTwoWords();
        neg(low);
        adc(high, 0);
        neg(high);
        dispatchNext();
    });

    // The processor shifts by the count modulo 32; for 32 to 63, a whole word is moved over afterwards.
    auto shift = [&](Opcode opcode, auto operation) {
        define(opcode, [&] {
            mov(ecx, popWord());
            cacheTwoWords();
            operation();
            dispatchNext();
        });
    };
    auto ifWholeWord = [&](const Reg32& destination, const Reg32& source, auto refill) {
        test(cl, 32);
        when(Condition::NotZero, [&] {
            mov(destination, source);
            refill();
        });
    };
    shift(Opcode::lshl, [&] {
        shld(high, low, cl);
        shl(low, cl);
        ifWholeWord(high, low, [&] { xor_(low, low); });
    });
    shift(Opcode::lshr, [&] {
        shrd(low, high, cl);
        sar(high, cl);
        ifWholeWord(low, high, [&] { sar(high, 31); });
    });
    shift(Opcode::lushr, [&] {
        shrd(low, high, cl);
        shr(high, cl);
        ifWholeWord(low, high, [&] { xor_(high, high); });
    });
}

// "Less" holds after the subtraction of one long from the other, with the borrow carried into the high words.
Condition Emitter::compareLongs(Opcode branch, const Reg32& firstLow, const Reg32& firstHigh,
                                const Xbyak::Operand& secondLow, const Xbyak::Operand& secondHigh, const Reg32& free) {
    using enum Condition;
    if (branch == Opcode::ifeq_quick || branch == Opcode::ifne_quick) {
        xor_(firstLow, secondLow);
        xor_(firstHigh, secondHigh);
        or_(firstLow, firstHigh);
        return branch == Opcode::ifeq_quick ? Equal : NotEqual;
    }
    const bool reversed = branch == Opcode::ifgt_quick || branch == Opcode::ifle_quick;
    if (!reversed) {
        cmp(firstLow, secondLow);
        sbb(firstHigh, secondHigh);
    } else if (secondLow.isREG()) {
        cmp(secondLow.getReg(), firstLow);
        sbb(secondHigh.getReg(), firstHigh);
    } else {
        mov(free, secondLow);
        cmp(free, firstLow);
        mov(free, secondHigh);  // keeps the flags
        sbb(free, firstHigh);
    }
    return branch == Opcode::iflt_quick || branch == Opcode::ifgt_quick ? Less : GreaterOrEqual;
}

void Emitter::operateOnLong(Opcode operation, const Reg32& right) {
    const Reg32 high = cacheA, low = cacheB;
    const Address rightLow = dword[right], rightHigh = dword[right + kWord];
    const int length = lengthOf(opcode_) + lengthOf(operation);
    cacheTwoWords();
    switch (operation) {
        case Opcode::ladd:
            add(low, rightLow);
            adc(high, rightHigh);
            break;
        case Opcode::lsub:
            sub(low, rightLow);
            sbb(high, rightHigh);
            break;
        case Opcode::land:
            and_(low, rightLow);
            and_(high, rightHigh);
            break;
        case Opcode::lmul:
            mov(spare, rightHigh);
            imul(spare, low);
            imul(high, rightLow);
            add(spare, high);
            mul(rightLow);
            add(high, spare);
            break;
        case Opcode::ldiv:
        case Opcode::lrem: {
            // A dividend that is not negative, by a divisor of one word that is above the dividend's high word, takes
            // one machine division. The rest is left to the division's own handler, which also meets a zero divisor.
            Target unfused;
            test(high, high);
            jumpIf(Condition::Negative, unfused);
            cmp(rightHigh, 0);
            jumpIf(Condition::NotEqual, unfused);
            cmp(high, rightLow);
            jumpIf(Condition::AboveOrEqual, unfused);
            div(rightLow);
            if (operation == Opcode::lrem) mov(low, high);
            xor_(high, high);
            outOfLine([&] {
                bind(unfused);
                pushTwoWords();
                mov(low, rightLow);
                mov(high, rightHigh);
                dispatchNext();
            });
            break;
        }
        default:
            VM_ASSERT(operation == Opcode::lcmp);
            tos = Tos::Zero;
            return branchOnComparison(
                Producer::LongComparison, length,
                [&](Opcode branch) { return compareLongs(branch, low, high, rightLow, rightHigh, spare); },
                [&] {
                    tos = Tos::Two;  // the left operand, which stays beneath
                    pushTwoWords();
                    mov(low, rightLow);
                    mov(high, rightHigh);
                    dispatchNext();
                });
    }
    dispatchAfter(length);
}

// A dividend that is not negative and a divisor of one word, which is the usual case, take one machine division,
// or two if the quotient has a high word. Negative ones are divided as their magnitudes, whose quotient and remainder
// then take their signs; only a divisor of more than one word is left to C++.
void Emitter::defineLongDivision(Opcode opcode, int64_t (*inGeneral)(int64_t, int64_t)) {
    define(opcode, [&] {
        const Reg32 divisor = scratch, quotientHigh = spare;
        const Address dividendLow = dword[esp], dividendHigh = dword[esp + kWord];
        cacheTwoWords();
        mov(scratch, cacheA);
        or_(scratch, cacheB);
        jumpIf(Condition::Zero, mmiThrowLongDivide);
        mov(scratch, dividendHigh);
        sar(scratch, 31);
        or_(scratch, cacheA);
        rarely(Condition::NotZero, [&] {
            divideMagnitudes(opcode);
            callOut(inGeneral, {dword[stackTop], dword[stackTop + kWord], cacheB, cacheA});
            add(esp, 2 * kWord);
            dispatchNext();
        });

        mov(divisor, cacheB);
        mov(edx, dividendHigh);
        xor_(quotientHigh, quotientHigh);
        cmp(edx, divisor);
        when(Condition::AboveOrEqual, [&] {
            mov(eax, edx);
            xor_(edx, edx);
            div(divisor);
            mov(quotientHigh, eax);
        });
        mov(eax, dividendLow);
        div(divisor);
        if (opcode == Opcode::ldiv) {
            mov(cacheA, quotientHigh);
        } else {
            mov(cacheB, edx);
            xor_(cacheA, cacheA);
        }
        add(esp, 2 * kWord);
        dispatchNext();
    });
}

// Of the divisor in the cache and the dividend beneath, not zero, where one of them is negative. Falls through if the
// divisor's magnitude has more than one word, with the operands as they were.
void Emitter::divideMagnitudes(Opcode opcode) {
    const Reg32 high = cacheA, low = cacheB, divisor = scratch, sign = spare;
    const Address dividendLow = dword[esp], dividendHigh = dword[esp + kWord];
    test(high, high);
    const ForwardJump positive = jumpAheadIf(Condition::Zero);
    cmp(high, -1);
    const ForwardJump wide = jumpAheadIf(Condition::NotEqual);
    neg(low);
    const ForwardJump wideNegative = jumpAheadIf(Condition::Zero);  // -2^32, whose low word stays 0
    land(positive);
    mov(divisor, low);
    // All ones where the result is negative: the remainder has the dividend's sign, the quotient the product of both.
    mov(sign, dividendHigh);
    sar(sign, 31);
    if (opcode == Opcode::ldiv) xor_(sign, high);
    mov(low, dividendLow);
    mov(high, dividendHigh);
    test(high, high);
    when(Condition::Negative, [&] {
        neg(low);
        adc(high, 0);
        neg(high);
    });
    // The most negative dividend's magnitude is 2^63, which these unsigned divisions take as it is.
    mov(dividendLow, low);
    mov(low, high);
    xor_(high, high);
    div(divisor);
    mov(dividendHigh, low);
    mov(low, dividendLow);
    div(divisor);
    if (opcode == Opcode::ldiv) {
        mov(high, dividendHigh);
    } else {
        mov(low, high);
        xor_(high, high);
    }
    xor_(low, sign);
    xor_(high, sign);
    sub(low, sign);
    sbb(high, sign);
    add(esp, 2 * kWord);
    dispatchNext();
    land(wide);
    land(wideNegative);
}

void Emitter::defineIntegerConversions() {
    // The int becomes the low word, in cacheB, whose sign cdq spreads into cacheA.
    define(Opcode::i2l, [&] {
        if (tos == Tos::Zero) pop(cacheB);
        if (tos == Tos::One) mov(cacheB, cacheA);
        if (tos == Tos::Two) push(cacheA);
        tos = Tos::Two;
        cdq();
        dispatchNext();
    });
    // The low word is the top one; the high word beneath it is dropped.
    define(Opcode::l2i, [&] {
        if (tos == Tos::Two) {
            mov(cacheA, cacheB);
        } else {
            if (tos == Tos::Zero) pop(cacheA);
            add(esp, kWord);
        }
        tos = Tos::One;
        dispatchNext();
    });
    auto narrow = [&](Opcode opcode, auto operation) {
        define(opcode, [&] {
            operation(topWord());
            dispatchNext();
        });
    };
    narrow(Opcode::i2b, [&](const Reg32& value) { movsx(value, value.cvt8()); });
    narrow(Opcode::i2c, [&](const Reg32& value) { movzx(value, value.cvt16()); });
    narrow(Opcode::i2s, [&](const Reg32& value) { movsx(value, value.cvt16()); });
}

void Emitter::readFloating(const Xmm& value, const RegExp& address, Precision precision) {
    if (precision == Precision::Single) return movd(value, dword[address]);
    joinWords(value, dword[address + kWord], dword[address]);
}

void Emitter::writeFloating(const RegExp& address, const Xmm& value, Precision precision) {
    precision == Precision::Single ? movss(dword[address], value) : movsd(qword[address], value);
}

// What is in memory does not pass through the cache: a move between the two register files takes several cycles.
void Emitter::popFloating(const Xmm& value, Precision precision) {
    if (tos == Tos::Zero) {
        readFloating(value, esp, precision);
        add(esp, sizeOf(precision));
    } else if (precision == Precision::Single) {
        movd(value, popWord());
    } else {
        cacheTwoWords();
        joinWords(value, cacheA, cacheB);
        tos = Tos::Zero;
    }
}

void Emitter::popAsDouble(const Xmm& value, Precision precision) {
    popFloating(value, precision);
    if (precision == Precision::Single) cvtss2sd(value, value);
}

void Emitter::pushFloating(const Xmm& value, Precision precision) {
    spill();
    sub(esp, sizeOf(precision));
    writeFloating(esp, value, precision);
}

void Emitter::pushX87Top(Precision precision) {
    VM_ASSERT(tos == Tos::Zero);
    sub(esp, sizeOf(precision));
    fstp(precision == Precision::Single ? dword[esp] : qword[esp]);
}

// Each double opcode of this family follows its float twin.
void Emitter::defineFloatingArithmetic(Precision precision) {
    const bool single = precision == Precision::Single;
    const int twin = single ? 0 : 1;

    using Operation = void (CodeGenerator::*)(const Xmm&, const Xbyak::Operand&);
    auto binary = [&](Opcode opcode, Operation onFloats, Operation onDoubles) {
        define(opcode + twin, [&] {
            popFloating(xmm1, precision);
            // A left operand in memory is replaced where it lies.
            const bool inPlace = tos == Tos::Zero;
            inPlace ? readFloating(xmm0, esp, precision) : popFloating(xmm0, precision);
            (this->*(single ? onFloats : onDoubles))(xmm0, xmm1);
            if (!single) return finishDouble(lengthOf(opcode_), inPlace, opcode_);
            inPlace ? writeFloating(esp, xmm0, precision) : pushFloating(xmm0, precision);
            dispatchNext();
        });
    };
    binary(Opcode::fadd, &CodeGenerator::addss, &CodeGenerator::addsd);
    binary(Opcode::fsub, &CodeGenerator::subss, &CodeGenerator::subsd);
    binary(Opcode::fmul, &CodeGenerator::mulss, &CodeGenerator::mulsd);
    binary(Opcode::fdiv, &CodeGenerator::divss, &CodeGenerator::divsd);

    define(Opcode::fneg + twin, [&] {
        spill();
        xor_(dword[esp + (single ? 0 : kWord)], kSignBit);
        dispatchNext();
    });
    defineCold(Opcode::frem + twin, [&] {
        popAsDouble(xmm1, precision);
        popAsDouble(xmm0, precision);
        pushFloating(xmm0, Precision::Double);
        splitWords(cacheA, cacheB, xmm1);
        callOut(xeDrem, {dword[stackTop], dword[stackTop + kWord], cacheB, cacheA});
        add(esp, sizeof(double));
        pushX87Top(precision);
        dispatchNext();
    });
}

// An unordered comparison sets the carry as "below" does, which suits the forms that answer -1 for NaN. The forms
// that answer 1 compare the other way round and negate.
void Emitter::defineFloatingComparisons(Precision precision) {
    const bool single = precision == Precision::Single;
    // Where the results of double operations go on that a constant or a dastore follows.
    if (!single && fuses(Producer::DoubleResult)) {
        emitIn(Section::Hot, [&] {
            emitResultBeforeConstant();
            emitResultIntoElement();
        });
    }
    for (const bool nanIsGreater : {false, true}) {
        define((single ? Opcode::fcmpl : Opcode::dcmpl) + nanIsGreater, [&] {
            popFloating(xmm1, precision);
            popFloating(xmm0, precision);
            compareFloatingAndGoOn(precision, nanIsGreater, lengthOf(opcode_));
        });
    }
}

void Emitter::compareFloatingAndGoOn(Precision precision, bool nanIsGreater, int length) {
    spill();
    auto decide = [&](Opcode branch) {
        orderFloating(precision, nanIsGreater);
        const bool negated = nanIsGreater;
        switch (branch) {
            case Opcode::iflt_quick: return negated ? Condition::Above : Condition::Below;
            case Opcode::ifge_quick: return negated ? Condition::BelowOrEqual : Condition::AboveOrEqual;
            case Opcode::ifgt_quick: return negated ? Condition::Below : Condition::Above;
            default:
                VM_ASSERT(branch == Opcode::ifle_quick);
                return negated ? Condition::AboveOrEqual : Condition::BelowOrEqual;
        }
    };
    branchOnComparison(Producer::FloatingComparison, length, decide, [&] {
        compareFloating(precision, nanIsGreater);
        dispatchAfter(length);
    });
}

// "Below" as -1 and "above" as 1, the forms that answer 1 for NaN compare the other way round, and negate that.
void Emitter::orderFloating(Precision precision, bool nanIsGreater) {
    const Xmm& first = nanIsGreater ? xmm1 : xmm0;
    const Xmm& second = nanIsGreater ? xmm0 : xmm1;
    precision == Precision::Single ? ucomiss(first, second) : ucomisd(first, second);
}

void Emitter::compareFloating(Precision precision, bool nanIsGreater) {
    const Reg32 result = pushWord();
    xor_(result, result);
    orderFloating(precision, nanIsGreater);
    seta(result.cvt8());
    sbb(result, 0);
    if (nanIsGreater) neg(result);
}

void Emitter::defineFloatingConversions(Precision precision) {
    const bool single = precision == Precision::Single;

    define(single ? Opcode::i2f : Opcode::i2d, [&] {
        movd(xmm0, popWord());
        single ? cvtdq2ps(xmm0, xmm0) : cvtdq2pd(xmm0, xmm0);
        pushFloating(xmm0, precision);
        dispatchNext();
    });
    // Only the x87 converts from 64 bits, exactly and with a single rounding.
    define(single ? Opcode::l2f : Opcode::l2d, [&] {
        popFloating(xmm0, Precision::Double);
        pushFloating(xmm0, Precision::Double);
        fild(qword[esp]);
        add(esp, sizeof(int64_t));
        pushX87Top(precision);
        dispatchNext();
    });
    define(single ? Opcode::f2d : Opcode::d2f, [&] {
        popAsDouble(xmm0, precision);
        if (!single) cvtsd2ss(xmm0, xmm0);
        pushFloating(xmm0, single ? Precision::Double : Precision::Single);
        dispatchNext();
    });

    // The processor answers the most negative int for NaN and for all that does not fit; C++ sorts those out.
    auto truncate = [&](auto convertSlowly) {
        popAsDouble(xmm0, precision);
        spill();
        cvttsd2si(eax, xmm0);
        cdq();
        cmp(eax, kSignBit);
        rarely(Condition::Equal, [&] {
            splitWords(edx, eax, xmm0);
            callOut(convertSlowly, {eax, edx});
        });
    };
    define(single ? Opcode::f2i : Opcode::d2i, [&] {
        truncate(xeD2I);
        mov(pushWord(), eax);
        dispatchNext();
    });
    define(single ? Opcode::f2l : Opcode::d2l, [&] {
        truncate(xeD2L);
        pushTwoWords();
        dispatchNext();
    });
}

}  // namespace mmi
