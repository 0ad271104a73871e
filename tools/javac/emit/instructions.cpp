// Choosing instructions by type: loads, stores, arithmetic, conversions, comparisons and constants.
#include "emit/instructions.h"

#include <cmath>
#include <utility>

namespace javac {
namespace {

// The order of the members in a family of instructions. Only the array families have the last three.
enum Variant { kIntVariant, kLongVariant, kFloatVariant, kDoubleVariant, kReferenceVariant, kByteVariant, kCharVariant, kShortVariant };

Variant elementVariant(Type* type) {
    switch (type->kind) {
        case TypeKind::Boolean:
        case TypeKind::Byte: return kByteVariant;
        case TypeKind::Char: return kCharVariant;
        case TypeKind::Short: return kShortVariant;
        case TypeKind::Int: return kIntVariant;
        case TypeKind::Long: return kLongVariant;
        case TypeKind::Float: return kFloatVariant;
        case TypeKind::Double: return kDoubleVariant;
        default: return kReferenceVariant;
    }
}

// Locals, the operand stack and arithmetic hold the kinds below int as ints; only array elements
// keep their narrow forms.
Variant variant(Type* type) { return type->kind < TypeKind::Int ? kIntVariant : elementVariant(type); }

// The operand of `newarray`, by TypeKind.
constexpr NewArrayType kArrayTypeCodes[] = {
    NewArrayType::Boolean, NewArrayType::Byte, NewArrayType::Char,  NewArrayType::Short,
    NewArrayType::Int,     NewArrayType::Long, NewArrayType::Float, NewArrayType::Double,
};

// By BinaryOp.
constexpr Op kArithmetic[] = {Op::iadd, Op::isub,  Op::imul, Op::idiv, Op::irem, Op::ishl,
                              Op::ishr, Op::iushr, Op::iand, Op::ior,  Op::ixor};

bool isWholeNumberUpTo(double value, int limit) {
    // The sign test refuses -0.0, which equals 0 but must not become the positive zero of
    // `fconst_0`. NaN fails the comparison with the limit.
    return !std::signbit(value) && value <= limit && value == std::floor(value);
}

}  // namespace

void Instructions::pushInt(int32_t value) {
    if (value >= -1 && value <= 5) {
        // `iconst_m1` stands right before `iconst_0`, so -1 works as an offset too.
        emit(Op::iconst_0 + value, 1);
    } else if (std::in_range<int8_t>(value)) {
        emit(Op::bipush, 1).u1(value);
    } else if (std::in_range<int16_t>(value)) {
        emit(Op::sipush, 1).u2(value);
    } else {
        // Only values beyond 16 bits get here, and `pushConstant` sends back only values within
        // them, so the two cannot call each other forever.
        pushConstant({}, integerConstant(kInt, value));
    }
}

void Instructions::pushConstant(Position position, const Constant* value) {
    // Returns before the pool is asked for an index, so that unreachable code adds no entries to
    // it.
    if (!isReachable()) return;
    Type* type = value->type;
    if (variant(type) == kIntVariant && std::in_range<int16_t>(value->integer)) {
        pushInt(static_cast<int32_t>(value->integer));
    } else if (type == kLong && (value->integer == 0 || value->integer == 1)) {
        emit(Op::lconst_0 + static_cast<int>(value->integer), 2);
    } else if (type->isFloating() && isWholeNumberUpTo(value->real, type == kFloat ? 2 : 1)) {
        // The limits follow the instruction set: floats have short forms for 0, 1 and 2, doubles
        // only for 0 and 1.
        emit((type == kFloat ? Op::fconst_0 : Op::dconst_0) + static_cast<int>(value->real), type->words());
    } else if (uint32_t index = pool_.constant(position, value); type->words() == 2) {
        emit(Op::ldc2_w, 2).u2(index);
    } else if (std::in_range<uint8_t>(index)) {
        emit(Op::ldc, 1).u1(index);
    } else {
        emit(Op::ldc_w, 1).u2(index);
    }
}

void Instructions::pushNumber(Type* type, int value) {
    if (type->isReference()) {
        emit(Op::aconst_null, 1);
    } else {
        pushConstant({}, convertConstant(integerConstant(kInt, value), type));
    }
}

void Instructions::accessLocal(Op general, Op forSlotZero, int stackChange, Type* type, int slot) {
    constexpr int kShortForms = 4;
    if (slot < kShortForms) {
        // Each variant has four consecutive short forms. A float in slot 3 gives 2 * 4 + 3 = 11,
        // and `iload_0` + 11 is `fload_3`.
        emit(forSlotZero + (variant(type) * kShortForms + slot), stackChange);
    } else {
        emitLocal(general + variant(type), stackChange, slot);
    }
}

void Instructions::load(Type* type, int slot) { accessLocal(Op::iload, Op::iload_0, type->words(), type, slot); }

void Instructions::store(Type* type, int slot) { accessLocal(Op::istore, Op::istore_0, -type->words(), type, slot); }

// Array and index go and the element comes: -1 word for an int, 0 for a long. A store also takes
// the value, so a long there makes -4.
void Instructions::loadElement(Type* type) { emit(Op::iaload + elementVariant(type), type->words() - 2); }

void Instructions::storeElement(Type* type) { emit(Op::iastore + elementVariant(type), -type->words() - 2); }

void Instructions::returnValue(Type* type) { emitFinal(type == kVoid ? Op::return_ : Op::ireturn + variant(type)); }

void Instructions::pop(Type* type) {
    if (type != kVoid) emit(type->words() == 2 ? Op::pop2 : Op::pop, -type->words());
}

void Instructions::duplicate(int words, int beneath) {
    // Relies on the opcode order `dup`, `dup_x1`, `dup_x2`, and likewise for `dup2`, so `beneath`
    // must be 0 to 2. Two words beneath one give `dup2_x1`. Zero words, as for the place of a
    // local, emit nothing.
    if (words > 0) emit((words == 2 ? Op::dup2 : Op::dup) + beneath, words);
}

void Instructions::convert(Type* from, Type* to) {
    // Each of the four stack types has an instruction for each of the other three.
    if (int source = variant(from), target = variant(to); source != target) {
        // The subtraction closes the gap left by the missing conversion of a type to itself.
        // Double to long is 3 * 3 + 1 = 10, `d2l`; float to double is 2 * 3 + 3 - 1 = 8, `f2d`.
        emit(Op::i2l + (source * 3 + target - (target > source)), to->words() - from->words());
    }
    // What remains is narrowing within int. A long cast to byte has become an int above and now
    // gets `i2b`.
    if (widensTo(from, to)) return;
    if (to == kByte) emit(Op::i2b, 0);
    if (to == kChar) emit(Op::i2c, 0);
    if (to == kShort) emit(Op::i2s, 0);
}

void Instructions::negate(Type* type) { emit(Op::ineg + variant(type), 0); }

void Instructions::operate(BinaryOp op, Type* type) {
    // A shift count is one int word even when the shifted value is a long, so a shift always
    // removes one word. The other operators turn two operands into one.
    emit(kArithmetic[static_cast<size_t>(op)] + variant(type), isShift(op) ? -1 : -type->words());
}

void Instructions::readField(ClassSymbol* qualifier, const FieldSymbol* field) {
    if (!isReachable()) return;
    bool isStatic = field->is(kStatic);
    // `!isStatic` counts the receiver that `getfield` pops: reading a long instance field changes
    // the stack by 2 - 1 = 1.
    emit(isStatic ? Op::getstatic : Op::getfield, field->type->words() - !isStatic).u2(pool_.field(qualifier, field));
}

void Instructions::writeField(ClassSymbol* qualifier, const FieldSymbol* field) {
    if (!isReachable()) return;
    bool isStatic = field->is(kStatic);
    emit(isStatic ? Op::putstatic : Op::putfield, -field->type->words() - !isStatic).u2(pool_.field(qualifier, field));
}

void Instructions::invoke(Op op, ClassSymbol* qualifier, const MethodSymbol* method) {
    if (!isReachable()) return;
    int argumentWords = method->argumentWords();
    // Nothing else is subtracted for the receiver, so `argumentWords` must include it for an
    // instance method. The count operand of `invokeinterface` includes it as well.
    Bytes& operands = emit(op, method->result->words() - argumentWords);
    operands.u2(pool_.method(qualifier, method, op == Op::invokeinterface));
    if (op == Op::invokeinterface) operands.u1(argumentWords).u1(0);
}

void Instructions::newArray(Type* arrayType, int dimensions) {
    Type* element = arrayType->element;
    if (dimensions > 1) {
        // Takes all the lengths and pushes one array, and names the full array type. The
        // single-dimension forms below name the element type instead, so `new int[2][]` is an
        // `anewarray` of `int[]`.
        emit(Op::multianewarray, 1 - dimensions).u2(poolIndex(arrayType)).u1(dimensions);
    } else if (element->isPrimitive()) {
        emit(Op::newarray, 0).u1(static_cast<uint8_t>(kArrayTypeCodes[static_cast<size_t>(element->kind)]));
    } else {
        emitWithClass(Op::anewarray, 0, element);
    }
}

}  // namespace javac
