// Conversions and promotions between types, and the types of operators.
#include "resolve/conversions.h"

#include "support/diagnostics.h"
#include "syntax/binary_operators.h"
#include "syntax/trees.h"

namespace javac {
namespace {

// Decides which type an operator or a conditional expression works in, and wraps operands in casts
// where their primitive type has to change. The functions that find a type either return it or
// throw with a message; convert then applies it without checking anything again, so it must come
// after them. Coerce does both steps for assignments.
bool isConstantThatFits(Expr* expr, Type* type) {
    // Both types must widen to int, so a long constant never narrows. The value fits if conversion
    // leaves it unchanged: 100 survives as a byte, 200 does not.
    return expr->constant && widensTo(expr->type, kInt) && widensTo(type, kInt) &&
           convertConstant(expr->constant, type)->integer == expr->constant->integer;
}

// Null if the operator does not apply.
Type* findOperationType(BinaryOp op, Type* left, Type* right) {
    bool areBoolean = left == kBoolean && right == kBoolean;
    bool areIntegral = left->isIntegral() && right->isIntegral();
    // One operand has to be a string already; if it is not the left one, the right one is taken
    // unseen.
    if (op == BinaryOp::Concatenate) return left->isString() ? left : right;
    if (areBoolean) return isShortCircuit(op) || isBitwise(op) || isEquality(op) ? kBoolean : nullptr;
    if (isShortCircuit(op)) return nullptr;
    // The distance has no say in the type: an int shifted by a long stays an int.
    if (isShift(op)) return areIntegral ? promoted(left) : nullptr;
    if (isBitwise(op)) return areIntegral ? promoted(left, right) : nullptr;
    // For a comparison this is the type in which the operands are compared, not the boolean
    // result: int < double gives double.
    if (left->isNumeric() && right->isNumeric()) return promoted(left, right);
    return isEquality(op) && isCastable(left, right) ? left : nullptr;
}

}  // namespace

Expr* convert(Expr* expr, Type* type) {
    // References need no cast node, since widening does not change them.
    if (expr->type == type || !type->isPrimitive()) return expr;
    Expr* cast = makeTyped<CastExpr>(expr->position, type, expr);
    // The cast stays a constant, so that isConstantThatFits can still recognise it further out.
    if (expr->constant) cast->constant = convertConstant(expr->constant, type);
    return cast;
}

Expr* coerce(Expr* expr, Type* type) {
    if (widensTo(expr->type, type) || isConstantThatFits(expr, type)) return convert(expr, type);
    if (expr->type->isNumeric() && type->isNumeric()) {
        fail(expr->position, "possible loss of precision: found ", expr->type, ", required ", type);
    }
    failIncompatible(expr->position, expr->type, describe(type));
}

void failIncompatible(Position position, Type* found, std::string_view required) {
    fail(position, "incompatible types: found ", found, ", required ", required);
}

Type* unaryOperationType(Position position, UnaryOp op, Type* operand) {
    // Indexed by UnaryOp, so the order must match that enumeration.
    constexpr const char* kSpellings[] = {"+", "-", "~", "!"};
    if (op == UnaryOp::Not) {
        if (operand == kBoolean) return kBoolean;
    } else if (op == UnaryOp::Complement ? operand->isIntegral() : operand->isNumeric()) {
        return promoted(operand);
    }
    fail(position, "operator ", kSpellings[static_cast<size_t>(op)], " cannot be applied to ", operand);
}

Type* binaryOperationType(Position position, BinaryOp op, Type* left, Type* right) {
    if (Type* type = findOperationType(op, left, right)) return type;
    fail(position, "operator ", spellingOf(findBinaryOperator(&BinaryOperator::op, op)->token), " cannot be applied to ",
         left, ", ", right);
}

Expr* convertRightOperand(BinaryOp op, Expr* right, Type* operationType) {
    return convert(right, isShift(op) ? kInt : operationType);
}

Type* conditionalType(Position position, Expr* whenTrue, Expr* whenFalse) {
    Type *first = whenTrue->type, *second = whenFalse->type;
    if (first == second) return first;
    if (first->isNumeric() && second->isNumeric()) {
        // With a byte b, `c ? b : 1` is a byte, but `c ? b : 200` falls through to promotion and
        // is an int.
        if (second == kInt && isConstantThatFits(whenFalse, first)) return first;
        if (first == kInt && isConstantThatFits(whenTrue, second)) return second;
        // Byte with short gives short. Byte with char gives int, because char does not widen to
        // short.
        return widensTo(first, kShort) && widensTo(second, kShort) ? kShort : promoted(first, second);
    }
    if (widensTo(first, second)) return second;
    if (widensTo(second, first)) return first;
    fail(position, "incompatible types for ?: neither is a subtype of the other: ", first, " and ", second);
}

}  // namespace javac
