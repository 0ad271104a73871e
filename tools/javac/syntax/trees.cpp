// Walking resolved trees, and making new nodes for lowering.
#include "syntax/trees.h"

#include <algorithm>

namespace javac {

// Answers small questions about resolved trees and builds new nodes that already carry their types
// and symbols. The type of a new node comes from what it refers to: a constant, variable, field or
// method, or the target of an assignment. Callers must therefore pass symbols whose types are
// already set. Generated method bodies begin as an empty block with named parameters.
bool SwitchStmt::hasDefault() const {
    return std::ranges::any_of(cases, [](const SwitchCase& group) { return !group.value; });
}

Expr* makeLiteral(Position position, const Constant* value) {
    Expr* literal = makeTyped<Literal>(position, value->type);
    literal->constant = value;
    return literal;
}

Expr* makeNull(Position position) { return makeTyped<Literal>(position, kNull); }

Expr* makeLocalUse(Position position, LocalSymbol* variable) {
    return makeTyped<LocalExpr>(position, variable->type, variable);
}

// Makes a separate node for each use, in the order of the variables, so the result can serve as an
// argument list.
ExprList makeLocalUses(Position position, std::span<LocalSymbol* const> variables) {
    ExprList uses;
    for (LocalSymbol* variable : variables) uses.push_back(makeLocalUse(position, variable));
    return uses;
}

Expr* makeThis(Position position, ClassSymbol* cls) { return makeTyped<ThisExpr>(position, cls, false, nullptr, cls); }

FieldExpr* makeFieldUse(Position position, Expr* target, FieldSymbol* field) {
    return makeTyped<FieldExpr>(position, field->type, target, field, field->owner);
}

CallExpr* makeCall(Position position, Expr* target, MethodSymbol* method, ExprList arguments) {
    return makeTyped<CallExpr>(position, method->result, target, method->name, std::move(arguments), method,
                               method->owner);
}

// The result has the target's type. No conversion is added, so the value must already suit the
// target.
Expr* makeAssignment(Position position, Expr* target, Expr* value) {
    return makeTyped<AssignExpr>(position, target->type, target, value);
}

Stmt* makeStatement(Expr* expression) { return makeNode<ExpressionStmt>(expression->position, expression); }

Block* makeBlock(Position position, StmtList statements) {
    return makeNode<Block>(position, std::move(statements), position);
}

void beginGeneratedBody(MethodSymbol* method, Position position, const TypeList& parameters) {
    method->position = position;
    method->body = makeBlock(position, {});
    for (Type* type : parameters) {
        // The number is the count of variables so far, so names do not repeat: two parameters of a
        // method that has none become `x0` and `x1`, but `x1` and `x2` if it already has one.
        Name name('x' + std::to_string(method->variables.size()));
        method->variables.push_back(makeLocal(method->owner, name, kSynthetic, type));
    }
}

bool denotesOwnField(const FieldExpr& use, ClassSymbol* cls) {
    ThisExpr* self = use.target ? use.target->tryAs<ThisExpr>() : nullptr;
    // `this.x` counts only if that `this` is an instance of `cls`, not of an enclosing class. For
    // another target, or none, only a simple name will do, so `other.x` is refused even within the
    // same class.
    return use.field->owner == cls && (self ? self->instanceOf == cls : use.isSimpleName);
}

ConstructorCall* constructorCallOf(const MethodSymbol* constructor) {
    const StmtList& statements = constructor->body->statements;
    // front() may not be called on an empty list, hence the test. A first statement of another
    // kind also gives null. The constructor must have a body.
    return statements.empty() ? nullptr : statements.front()->tryAs<ConstructorCall>();
}

}  // namespace javac
