// Resolving a class member by member: field initialisers, constants first, then methods and constructors.
#include "resolve/inheritance_checks.h"
#include "resolve/modifier_rules.h"
#include "resolve/resolver.h"
#include "syntax/trees.h"

namespace javac {
namespace {

// Whether an unresolved expression has the form of a constant one. Only such are resolved ahead of their turn.
bool mayBeConstant(Expr* expr) {
    // The switch looks only at the form of the tree, so nothing is resolved here and a true result
    // is merely a guess: `a` counts even if it later turns out to be a plain variable.
    switch (expr->kind) {
        case ExprKind::Literal:
        case ExprKind::Name: return true;
        // The leftmost part decides: `a.b.c` recurses down to the name `a` and passes, while
        // `f().x` reaches a call and does not.
        case ExprKind::Select: return mayBeConstant(expr->as<SelectExpr>().target);
        case ExprKind::Unary:
        case ExprKind::Binary:
        case ExprKind::Conditional:
        case ExprKind::Cast: {
            bool operandsMayBe = true;
            // One unsuitable operand settles it. In `1 + f()` the literal keeps the flag true and
            // the call clears it, after which `&&` skips the test for later operands.
            forEachOperand(expr, [&](Expr* operand) { operandsMayBe = operandsMayBe && mayBeConstant(operand); });
            return operandsMayBe;
        }
        default: return false;
    }
}

// Follows the chain of `this(...)` calls from each constructor and reports those that come back to
// their start. It reads the constructor chosen for each call, so the members must be resolved
// first.
void checkConstructorsDoNotRecurse(ClassSymbol* cls) {
    auto constructors = cls->methodsNamed(kConstructorName);
    for (MethodSymbol* first : constructors) {
        MethodSymbol* constructor = first;
        // The step limit ends chains that run into a cycle not containing `first`. With A calling
        // B, B calling C and C calling B, the walk from A visits B, C, B and stops after 3 steps,
        // while the walk from B returns to B in 2 and fails.
        for (size_t steps = 0; constructor && steps < constructors.size(); steps++) {
            ConstructorCall* call = constructorCallOf(constructor);
            constructor = call && !call->isSuper ? call->construction.constructor : nullptr;
            if (constructor == first) fail(first->position, "recursive constructor invocation");
        }
    }
}

}  // namespace

// `home` is the class declaring the used member, or the used class itself. Without a current class
// there is nothing to warn about.
bool Resolver::mayUseDeprecated(ClassSymbol* home) const {
    if (!context_.cls || context_.cls->topLevel() == home->topLevel()) return true;
    if ((context_.method && context_.method->is(kDeprecated)) ||
        (context_.initializedField && context_.initializedField->is(kDeprecated))) {
        return true;
    }
    // A deprecated class covers the code of all classes nested in it, so the whole owner chain is
    // searched.
    for (ClassSymbol* cls = context_.cls; cls; cls = cls->owner) {
        if (cls->is(kDeprecated)) return true;
    }
    return false;
}

void Resolver::noteUse(Position position, ClassSymbol* used) {
    if (used->load()->is(kDeprecated) && !mayUseDeprecated(used)) {
        diagnostics_.deprecatedUse(position, used, " has been deprecated");
    }
}

void Resolver::noteUse(Position position, const FieldSymbol* used) {
    if (used->is(kDeprecated) && !mayUseDeprecated(used->owner)) {
        diagnostics_.deprecatedUse(position, used->name, " in ", used->owner, " has been deprecated");
    }
}

void Resolver::noteUse(Position position, const MethodSymbol* used) {
    if (used->is(kDeprecated) && !mayUseDeprecated(used->owner)) {
        diagnostics_.deprecatedUse(position, used, " in ", used->owner, " has been deprecated");
    }
}

void Resolver::resolveClass(ClassSymbol* cls) {
    checkInheritance(cls, diagnostics_);
    // Each member gets its own attempt, so an error in one does not keep the others from being
    // resolved.
    for (Stmt* member : cls->decl->members) diagnostics_.attempt([&] { resolveMember(cls, member); });
    diagnostics_.attempt([&] { checkConstructorsDoNotRecurse(cls); });
}

void Resolver::resolveMember(ClassSymbol* cls, Stmt* member) {
    if (auto* variable = member->tryAs<VariableDecl>()) {
        FieldSymbol* field = variable->field;
        // `pendingDecl` is already null if constantOf resolved the initialiser early for another
        // member, and it must not be resolved twice.
        if (field->pendingDecl) resolveFieldInitializer(field);
        // This has to follow the initialiser, which is what sets `constant`; a static field with a
        // constant value is exempt from the check.
        if (field->is(kStatic) && !field->constant) checkMayDeclareStatic(field->position, cls);
    } else if (auto* initializer = member->tryAs<Initializer>()) {
        if (initializer->isStatic) checkMayDeclareStatic(member->position, cls);
        ScopedValue inInitializer(context_, Context::inside(cls, initializer->isStatic));
        resolveStatement(initializer->body);
    } else if (auto* method = member->tryAs<MethodDecl>()) {
        resolveMethod(*method);
    } else {
        resolveClass(member->as<ClassDecl>().symbol);
    }
}

void Resolver::resolveFieldInitializer(FieldSymbol* field) {
    // Clearing `pendingDecl` before resolving is what ends cycles. With `A.X = B.Y` and `B.Y =
    // A.X`, resolving X leads to Y and back to X, where constantOf finds nothing pending and
    // returns null instead of recursing forever.
    VariableDecl* decl = std::exchange(field->pendingDecl, nullptr);
    ScopedValue inField(context_, Context::inside(field->owner, field->is(kStatic)));
    // Set only after the context has been replaced, or it would be lost. The forward reference and
    // deprecation checks read it.
    context_.initializedField = field;
    resolveInitializer(*decl, field);
}

// A field whose initialiser leads back to itself is found half resolved, and rightly has no constant.
const Constant* Resolver::constantOf(FieldSymbol* field) {
    if (field->pendingDecl && field->is(kFinal) && mayBeConstant(field->pendingDecl->initializer)) {
        resolveFieldInitializer(field);
    }
    return field->constant;
}

void Resolver::resolveMethod(MethodDecl& decl) {
    MethodSymbol* method = decl.symbol;
    ScopedValue inMethod(context_, Context::inside(method->owner, method->is(kStatic)));
    context_.method = method;
    // Parameters are declared even for a method without a body, so that duplicate names are still
    // reported.
    for (size_t i = 0; i < decl.parameters.size(); i++) {
        method->variables.push_back(declareLocal(*decl.parameters[i], method->parameters[i]));
        method->variables.back()->isParameter = true;
    }
    if (!decl.body) return;
    // The constructor of Object has no superclass constructor to call, so its body is resolved
    // like that of any method.
    if (method->isConstructor() && !method->owner->isObject()) {
        resolveConstructorBody(*decl.body);
    } else {
        resolveStatement(decl.body);
    }
}

void Resolver::resolveConstructorBody(Block& body) {
    if (!constructorCallOf(context_.method)) {
        // A constructor without an explicit call gets `super()` in front. Statement 0 is then
        // always the call, which the `subspan(1)` below relies on.
        body.statements.insert(body.statements.begin(), makeNode<ConstructorCall>(context_.method->position, true));
    }
    // The call has its own attempt, so the rest of the body is resolved even if the call fails.
    diagnostics_.attempt([&] { resolveConstructorCall(*constructorCallOf(context_.method)); });
    resolveStatements(std::span(body.statements).subspan(1));
}

}  // namespace javac
