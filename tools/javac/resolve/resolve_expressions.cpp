// Resolving and typing operators, casts, literals, arrays and conditionals.
#include "model/class_format.h"
#include "resolve/conversions.h"
#include "resolve/resolver.h"

namespace javac {
namespace {

// Gives each expression its type, inserts the conversions its operands need, and computes
// constants where the operands are constant. `resolveExpression` dispatches on the kind, and the
// other methods resolve their operands through it, mostly by way of `resolveValue` or `resolveAs`.
// Each step returns the expression to use from then on, which may be a different node, so the
// caller must store the result. Constants are folded after conversion, so that they have the type
// of the operation.
BinaryOp meaningOf(BinaryOp op, Type* left, Type* right) {
    return op == BinaryOp::Add && (left->isString() || right->isString()) ? BinaryOp::Concatenate : op;
}

void checkCastable(Position position, Type* from, Type* to) {
    if (!isCastable(from, to)) fail(position, "inconvertible types: found ", from, ", required ", to);
}

}  // namespace

// The parser limits the depth of one expression, but here a constant's name leads on into its initialiser.
Expr* Resolver::resolveExpression(Expr* expr) {
    constexpr int kMaxDepth = 50000;
    // The count covers the nested calls now running and falls back when this one returns.
    ScopedValue deeper(expressionDepth_, expressionDepth_ + 1);
    if (expressionDepth_ > kMaxDepth) fail(expr->position, "constants depend on each other too deeply");
    switch (expr->kind) {
        case ExprKind::Name:
        case ExprKind::Select: return resolveVariableName(expr, Use::Read);
        case ExprKind::ClassLiteral: return resolveClassLiteral(expr->as<ClassLiteral>());
        case ExprKind::Index: return resolveIndex(expr->as<IndexExpr>());
        case ExprKind::This: return resolveThis(expr->as<ThisExpr>());
        case ExprKind::Call: return resolveCall(expr->as<CallExpr>());
        case ExprKind::New: return resolveNew(expr->as<NewExpr>());
        case ExprKind::NewArray:
            // Only an array creation with a written element type belongs here. A bare initialiser
            // has no type of its own and is handled by `resolveAs`.
            return resolveNewArray(expr->as<NewArray>(), types_.resolveType(context_, expr->as<NewArray>().typeName));
        case ExprKind::Unary: return resolveUnary(expr->as<UnaryExpr>());
        case ExprKind::Increment: return resolveIncrement(expr->as<IncrementExpr>());
        case ExprKind::Binary: return resolveBinary(expr->as<BinaryExpr>());
        case ExprKind::Assign: return resolveAssignment(expr->as<AssignExpr>());
        case ExprKind::Conditional: return resolveConditional(expr->as<ConditionalExpr>());
        case ExprKind::Cast: return resolveCast(expr->as<CastExpr>());
        case ExprKind::InstanceOf: return resolveInstanceOf(expr->as<InstanceOfExpr>());
        default: return expr;  // a literal; the parser makes no other kind of value
    }
}

Expr* Resolver::resolveValue(Expr* expr) {
    expr = resolveExpression(expr);
    // A call of a void method is a valid expression but yields no value, so each place that needs
    // one goes through this check.
    if (expr->type == kVoid) fail(expr->position, "'void' type not allowed here");
    return expr;
}

Expr* Resolver::resolveAs(Expr* expr, Type* type) {
    auto* array = expr->tryAs<NewArray>();
    // A bare `{...}` takes its type from where it stands. For `int[][]` and `{{1}, {2}}`, the
    // inner braces are resolved as `int[]` and the numbers as `int`.
    if (!array || array->typeName) return coerce(resolveValue(expr), type);
    if (!type->isArray()) fail(expr->position, "illegal initializer for ", type);
    return resolveNewArray(*array, type);
}

Expr* Resolver::resolveReference(Expr* expr) {
    expr = resolveValue(expr);
    if (!expr->type->isReference()) failIncompatible(expr->position, expr->type, "a reference");
    return expr;
}

Expr* Resolver::resolveIndex(IndexExpr& expr) {
    expr.array = resolveValue(expr.array);
    if (!expr.array->type->isArray()) fail(expr.position, "array required, but ", expr.array->type, " found");
    expr.index = resolveAs(expr.index, kInt);
    expr.type = expr.array->type->element;
    return &expr;
}

Expr* Resolver::resolveNewArray(NewArray& expr, Type* type) {
    expr.type = type;
    for (Expr*& length : expr.lengths) length = resolveAs(length, kInt);
    // Elements go back through `resolveAs`, which lets initialisers nest as deeply as the array
    // type does.
    for (Expr*& element : expr.elements) element = resolveAs(element, type->element);
    return &expr;
}

Expr* Resolver::resolveUnary(UnaryExpr& expr) {
    Expr* operand = resolveValue(expr.operand);
    expr.type = unaryOperationType(expr.position, expr.op, operand->type);
    expr.operand = convert(operand, expr.type);
    if (expr.operand->constant) expr.constant = foldUnary(expr.op, expr.operand->constant);
    return &expr;
}

Expr* Resolver::resolveIncrement(IncrementExpr& expr) {
    // The old value is needed as well, so the target counts as read and not merely overwritten.
    expr.target = resolveAssignmentTarget(expr.target, Use::Read);
    expr.type = expr.target->type;
    if (!expr.type->isNumeric()) {
        fail(expr.position, "operator ", expr.delta > 0 ? "++" : "--", " cannot be applied to ", expr.type);
    }
    return &expr;
}

Expr* Resolver::resolveBinary(BinaryExpr& expr) {
    Expr* left = resolveValue(expr.left);
    Expr* right = resolveValue(expr.right);
    // This comes first, because a `+` that means concatenation has other operand types than an
    // addition.
    expr.op = meaningOf(expr.op, left->type, right->type);
    Type* operationType = binaryOperationType(expr.position, expr.op, left->type, right->type);
    expr.left = convert(left, operationType);
    // The right operand has its own rule, because in a shift its type does not follow that of the
    // left.
    expr.right = convertRightOperand(expr.op, right, operationType);
    // A comparison still converts its operands to the common type, and only its result is boolean.
    expr.type = isComparison(expr.op) ? kBoolean : operationType;
    if (left->constant && right->constant)
        expr.constant = foldBinary(expr.op, expr.left->constant, expr.right->constant);
    // A class file stores the length of a string constant in two bytes.
    if (expr.constant && expr.constant->text.size() > kMaxU2) fail(expr.position, "constant string too long");
    return &expr;
}

Expr* Resolver::resolveAssignment(AssignExpr& expr) {
    // A compound assignment reads the target before writing it, while a plain one does not.
    expr.target = resolveAssignmentTarget(expr.target, expr.op ? Use::Read : Use::Overwrite);
    expr.type = expr.target->type;
    if (!expr.op) {
        expr.value = resolveAs(expr.value, expr.type);
        return &expr;
    }
    Expr* value = resolveValue(expr.value);
    expr.op = meaningOf(*expr.op, expr.type, value->type);
    expr.operationType = binaryOperationType(expr.position, *expr.op, expr.type, value->type);
    // The result is cast back to the target's type, so it need only be castable, not assignable.
    // With a byte `b`, `b += 1` adds as int and narrows the sum again.
    checkCastable(expr.position, expr.operationType, expr.type);
    expr.value = convertRightOperand(*expr.op, value, expr.operationType);
    return &expr;
}

Expr* Resolver::resolveConditional(ConditionalExpr& expr) {
    expr.condition = resolveAs(expr.condition, kBoolean);
    Expr* whenTrue = resolveValue(expr.whenTrue);
    Expr* whenFalse = resolveValue(expr.whenFalse);
    // The expressions themselves are passed, not just their types, since a constant that fits a
    // narrower type can affect the result type.
    expr.type = conditionalType(expr.position, whenTrue, whenFalse);
    expr.whenTrue = convert(whenTrue, expr.type);
    expr.whenFalse = convert(whenFalse, expr.type);
    if (expr.condition->constant && whenTrue->constant && whenFalse->constant) {
        // The constant comes from the converted branch, so `true ? 1 : 2.0` gives the double 1.0
        // and not the int 1.
        expr.constant = (expr.condition->isConstant(true) ? expr.whenTrue : expr.whenFalse)->constant;
    }
    return &expr;
}

Expr* Resolver::resolveCast(CastExpr& expr) {
    expr.type = types_.resolveType(context_, expr.typeName);
    expr.operand = resolveValue(expr.operand);
    checkCastable(expr.position, expr.operand->type, expr.type);
    // A cast to another reference type ends constancy: `(Object) "a"` is no constant expression.
    if (expr.operand->constant && (expr.type->isPrimitive() || expr.type->isString())) {
        expr.constant = convertConstant(expr.operand->constant, expr.type);
    }
    return &expr;
}

Expr* Resolver::resolveInstanceOf(InstanceOfExpr& expr) {
    // A primitive operand is rejected here, before the types are compared.
    expr.operand = resolveReference(expr.operand);
    expr.typeName->type = types_.resolveType(context_, expr.typeName);
    checkCastable(expr.position, expr.operand->type, expr.typeName->type);
    expr.type = kBoolean;
    return &expr;
}

Expr* Resolver::resolveClassLiteral(ClassLiteral& expr) {
    // `void.class` is legal, so `void` is accepted here, unlike in a cast.
    expr.typeName->type = types_.resolveTypeOrVoid(context_, expr.typeName);
    expr.type = classes_.classClass();
    return &expr;
}

}  // namespace javac
