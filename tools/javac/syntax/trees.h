// Helpers over syntax trees.
#pragma once

// Walking resolved trees, and building them.

#include "syntax/ast.h"

namespace javac {

template <class Visit>
void forEachOperand(Construction& construction, Visit&& visit) {
    if (construction.outer) visit(construction.outer);
    for (Expr*& argument : construction.arguments) visit(argument);
}

// Calls `visit(Expr*&)` for each operand of a resolved expression, in the order of evaluation.
template <class Visit>
void forEachOperand(Expr* expr, Visit&& visit) {
    auto each = [&](auto&... operands) { ((operands ? visit(operands) : void()), ...); };
    auto all = [&](ExprList& operands) {
        for (Expr*& operand : operands) visit(operand);
    };
    switch (expr->kind) {
        case ExprKind::Field: return each(expr->as<FieldExpr>().target);
        case ExprKind::ArrayLength: return each(expr->as<ArrayLength>().array);
        case ExprKind::Index: return each(expr->as<IndexExpr>().array, expr->as<IndexExpr>().index);
        case ExprKind::Call: each(expr->as<CallExpr>().target); return all(expr->as<CallExpr>().arguments);
        case ExprKind::New: return forEachOperand(expr->as<NewExpr>().construction, visit);
        case ExprKind::NewArray: all(expr->as<NewArray>().lengths); return all(expr->as<NewArray>().elements);
        case ExprKind::Unary: return each(expr->as<UnaryExpr>().operand);
        case ExprKind::Increment: return each(expr->as<IncrementExpr>().target);
        case ExprKind::Binary: return each(expr->as<BinaryExpr>().left, expr->as<BinaryExpr>().right);
        case ExprKind::Assign: return each(expr->as<AssignExpr>().target, expr->as<AssignExpr>().value);
        case ExprKind::Conditional: {
            auto& conditional = expr->as<ConditionalExpr>();
            return each(conditional.condition, conditional.whenTrue, conditional.whenFalse);
        }
        case ExprKind::Cast: return each(expr->as<CastExpr>().operand);
        case ExprKind::InstanceOf: return each(expr->as<InstanceOfExpr>().operand);
        case ExprKind::NullCheck: return each(expr->as<NullCheck>().operand);
        default: return;
    }
}

// Calls `visit(Stmt*)` for each field with an initialiser and each initialiser block of one kind, in order.
template <class Visit>
void forEachInitializer(ClassSymbol* cls, bool isStatic, Visit&& visit) {
    for (Stmt* member : cls->decl->members) {
        if (auto* variable = member->tryAs<VariableDecl>()) {
            if (variable->initializer && variable->field->is(kStatic) == isStatic) visit(member);
        } else if (auto* initializer = member->tryAs<Initializer>()) {
            if (initializer->isStatic == isStatic) visit(initializer->body);
        }
    }
}

template <class T, class... Members>
T* makeTyped(Position position, Type* type, Members&&... members) {
    T* expr = makeNode<T>(position, std::forward<Members>(members)...);
    expr->type = type;
    return expr;
}

Expr* makeLiteral(Position position, const Constant* value);
Expr* makeNull(Position position);
Expr* makeLocalUse(Position position, LocalSymbol* variable);
ExprList makeLocalUses(Position position, std::span<LocalSymbol* const> variables);
Expr* makeThis(Position position, ClassSymbol* cls);
FieldExpr* makeFieldUse(Position position, Expr* target, FieldSymbol* field);
CallExpr* makeCall(Position position, Expr* target, MethodSymbol* method, ExprList arguments = {});
Expr* makeAssignment(Position position, Expr* target, Expr* value);
Stmt* makeStatement(Expr* expression);
Block* makeBlock(Position position, StmtList statements);

// Gives a generated method a position, an empty body and a variable for each of the types.
void beginGeneratedBody(MethodSymbol* method, Position position, const TypeList& parameters);

// Whether a field is named as `x` or `this.x` in the class that declares it. Only these forms initialise a final field.
bool denotesOwnField(const FieldExpr& use, ClassSymbol* cls);

// The `this(...)` or `super(...)` that begins a constructor; null for `Object`'s.
ConstructorCall* constructorCallOf(const MethodSymbol* constructor);

}  // namespace javac
