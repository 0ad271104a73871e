// Resolving statements: blocks, local declarations, jumps, loops, switches and try.
#include <unordered_set>

#include "resolve/conversions.h"
#include "resolve/modifier_rules.h"
#include "resolve/resolver.h"

namespace javac {
namespace {

// While it lives, `break` and `continue` can find the statement. Locals declared meanwhile go out of scope with it.
class JumpScope {
public:
    // `target_` takes the old list head as its outer link before `targets_` makes it the new head.
    // The context then points into this object, which must stay where it is until it is destroyed.
    JumpScope(Context& context, Stmt& statement)
        : target_{context.jumpTargets, &statement}, targets_(context.jumpTargets, &target_), locals_(context.locals) {}

private:
    // The declaration order matters, as members are initialised in it: `target_` has to read the
    // context before `targets_` changes it.
    JumpTarget target_;
    ScopedValue<const JumpTarget*> targets_;
    ScopedValue<const Binding*> locals_;
};

bool declaresNothingUsable(Stmt* statement) {
    // `Strin s = "a";` fails at the type and leaves `local` null, but `int n = true;` fails only
    // after `n` has been declared, so later uses of `n` can still be checked.
    if (auto* variable = statement->tryAs<VariableDecl>()) return !variable->local;
    auto* cls = statement->tryAs<ClassDecl>();
    return cls && !cls->symbol;
}

// A variable declared under one `case` is in scope under the later ones, but a class is not.
const Binding* withoutClasses(const Binding* newest, const Binding* end) {
    const Binding* kept = end;
    // Makes new bindings instead of relinking the old ones. The order is reversed: from `b`, class
    // `C`, `a`, newest first, comes `a`, `b`. Lookup does not mind, as declareLocal admits no
    // second variable of the same name.
    for (const Binding* binding = newest; binding != end; binding = binding->previous) {
        if (binding->variable) kept = make<Binding>(kept, binding->variable, nullptr);
    }
    return kept;
}

}  // namespace

// After a declaration that failed, the rest of the block would only complain that the name is unknown.
void Resolver::resolveStatements(std::span<Stmt* const> statements) {
    for (Stmt* statement : statements) {
        // Both conditions count: after any other failed statement the next one is still resolved.
        if (!diagnostics_.attempt([&] { resolveStatement(statement); }) && declaresNothingUsable(statement)) return;
    }
}

void Resolver::resolveStatement(Stmt* statement) {
    switch (statement->kind) {
        case StmtKind::Variable: return resolveLocalVariable(statement->as<VariableDecl>());
        case StmtKind::Class: return resolveClass(declarer_.declareLocalClass(statement->as<ClassDecl>(), context_));
        case StmtKind::Block: {
            // Restores the list of locals on leaving the block, which drops whatever was declared
            // in it.
            ScopedValue scope(context_.locals);
            return resolveStatements(statement->as<Block>().statements);
        }
        case StmtKind::Expression: {
            // A reference into the tree, so that the node returned by resolving replaces the
            // parsed one.
            Expr*& expression = statement->as<ExpressionStmt>().expression;
            expression = resolveExpression(expression);
            return;
        }
        case StmtKind::ConstructorCall:
            // A call in its proper place is taken by resolveConstructorBody and never gets here,
            // so whatever arrives is misplaced.
            fail(statement->position, "call to ", statement->as<ConstructorCall>().isSuper ? "super" : "this",
                 " must be the first statement in a constructor");
        case StmtKind::If: return resolveIf(statement->as<IfStmt>());
        case StmtKind::Loop: return resolveLoop(statement->as<LoopStmt>());
        case StmtKind::Switch: return resolveSwitch(statement->as<SwitchStmt>());
        case StmtKind::Labeled: return resolveLabeled(statement->as<LabeledStmt>());
        case StmtKind::Jump: statement->as<JumpStmt>().target = findJumpTarget(statement->as<JumpStmt>()); return;
        case StmtKind::Return: return resolveReturn(statement->as<ReturnStmt>());
        case StmtKind::Throw: {
            Expr*& exception = statement->as<ThrowStmt>().exception;
            exception = resolveAs(exception, classes_.throwable());
            return;
        }
        case StmtKind::Synchronized: return resolveSynchronized(statement->as<SynchronizedStmt>());
        case StmtKind::Try: return resolveTry(statement->as<TryStmt>());
        case StmtKind::Assert: return resolveAssert(statement->as<AssertStmt>());
        case StmtKind::Method:
        // Methods and initialisers are members of a class and are handled by resolveMember.
        case StmtKind::Initializer: return;
    }
}

LocalSymbol* Resolver::declareLocal(VariableDecl& decl, Type* type) {
    // Covers the locals of the current class's code only. A nested block cannot reuse a name from
    // the block around it, but a local may share its name with a field.
    if (context_.findLocal(decl.name)) fail(decl.position, "variable ", decl.name, " is already defined");
    decl.local = makeLocal(context_.cls, decl.name, flagsOfLocal(decl), type);
    decl.local->position = decl.position;
    // resolveAssignmentTarget uses this to tell a blank final variable from one that already has
    // its value.
    decl.local->hasInitializer = decl.initializer != nullptr;
    // From here on the variable is in scope, so its own initialiser, resolved afterwards, can see
    // it.
    context_.locals = make<Binding>(context_.locals, decl.local, nullptr);
    return decl.local;
}

void Resolver::resolveLocalVariable(VariableDecl& decl) {
    LocalSymbol* variable = declareLocal(decl, types_.resolveType(context_, decl.typeName));
    if (decl.initializer) resolveInitializer(decl, variable);
}

void Resolver::resolveInitializer(VariableDecl& decl, VariableSymbol* variable) {
    decl.initializer = resolveAs(decl.initializer, variable->type);
    // Fields and locals both get their constant here. It is kept only if the variable is final and
    // the converted initialiser has exactly the variable's type.
    if (variable->is(kFinal) && decl.initializer->type == variable->type)
        variable->constant = decl.initializer->constant;
}

void Resolver::resolveCondition(Expr*& condition) {
    // The attempt ends a failure here, so the statements governed by the condition are still
    // resolved. The expression is replaced only on success.
    diagnostics_.attempt([&] { condition = resolveAs(condition, kBoolean); });
}

void Resolver::resolveIf(IfStmt& statement) {
    resolveCondition(statement.condition);
    resolveStatement(statement.whenTrue);
    if (statement.whenFalse) resolveStatement(statement.whenFalse);
}

void Resolver::resolveLoop(LoopStmt& loop) {
    // Opened before the setup, so that variables declared there are visible in the condition, the
    // update and the body, and end with the loop.
    JumpScope scope(context_, loop);
    for (Stmt* statement : loop.setup) resolveStatement(statement);
    resolveCondition(loop.condition);
    // Resolved before the body, although it runs after it, so nothing the body declares is in
    // scope.
    resolveStatements(loop.update);
    resolveStatement(loop.body);
}

void Resolver::resolveSwitch(SwitchStmt& statement) {
    statement.selector = resolveValue(statement.selector);
    // The type before the conversion to int is kept because case values are resolved against it:
    // with a byte selector, `case 200` is matched with byte and not with int.
    Type* type = statement.selector->type;
    // Tested before the conversion to int, so that a string gets a message of its own.
    if (type->isString()) failNewerSyntax(statement.selector->position, "switches on strings");
    statement.selector = coerce(statement.selector, kInt);

    JumpScope scope(context_, statement);
    std::unordered_set<int64_t> values;
    // `std::exchange` below returns the previous value, so the first default passes and a second
    // one fails.
    bool hasDefault = false;
    for (SwitchCase& group : statement.cases) {
        if (group.value) {
            group.value = resolveAs(group.value, type);
            if (!group.value->constant) fail(group.value->position, "constant expression required");
            // Labels are compared by value: under an int selector `case 65` and `case 'A'`
            // collide, and the second insertion fails.
            if (!values.insert(group.value->constant->integer).second) fail(group.position, "duplicate case label");
        } else if (std::exchange(hasDefault, true)) {
            fail(group.position, "duplicate default label");
        }
        // Marks where this group's declarations begin. Only those are filtered afterwards;
        // variables of earlier groups lie beneath the mark and stay in scope.
        const Binding* beforeGroup = context_.locals;
        resolveStatements(group.statements);
        context_.locals = withoutClasses(context_.locals, beforeGroup);
    }
}

void Resolver::resolveLabeled(LabeledStmt& statement) {
    // Only enclosing statements are searched, so two labelled statements that follow each other
    // may share a label.
    if (findLabel(statement.label)) fail(statement.position, "label ", statement.label, " is already in use");
    JumpScope scope(context_, statement);
    resolveStatement(statement.body);
}

LabeledStmt* Resolver::findLabel(Name label) const {
    for (const JumpTarget* target = context_.jumpTargets; target; target = target->outer) {
        auto* labeled = target->statement->tryAs<LabeledStmt>();
        if (labeled && labeled->label == label) return labeled;
    }
    return nullptr;
}

Stmt* Resolver::findJumpTarget(const JumpStmt& jump) const {
    if (jump.label.empty()) {
        // Searches from the innermost statement outwards. For a switch inside a loop, `break`
        // stops at the switch, while `continue` passes over it to the loop.
        for (const JumpTarget* target = context_.jumpTargets; target; target = target->outer) {
            StmtKind kind = target->statement->kind;
            if (kind == StmtKind::Loop || (kind == StmtKind::Switch && !jump.isContinue)) return target->statement;
        }
        fail(jump.position, jump.isContinue ? "continue outside of loop" : "break outside switch or loop");
    }
    Stmt* target = findLabel(jump.label);
    if (!target) fail(jump.position, "undefined label: ", jump.label);
    // A labelled `break` may leave any labelled statement and targets the label itself. A
    // `continue` needs the loop, so the labels are peeled off first: in `a: b: while (...)`,
    // `continue a` ends up at the loop.
    if (!jump.isContinue) return target;
    while (auto* labeled = target->tryAs<LabeledStmt>()) target = labeled->body;
    if (target->kind != StmtKind::Loop) fail(jump.position, "not a loop label: ", jump.label);
    return target;
}

void Resolver::resolveReturn(ReturnStmt& statement) {
    // There is no method in field initialisers and initialiser blocks, and the result type below
    // is read from it.
    if (!context_.method) fail(statement.position, "return outside method");
    Type* result = context_.method->result;
    if (!statement.value) {
        if (result != kVoid) fail(statement.position, "missing return value");
        return;
    }
    if (result == kVoid) fail(statement.position, "cannot return a value from a method whose result type is void");
    statement.value = resolveAs(statement.value, result);
}

void Resolver::resolveSynchronized(SynchronizedStmt& statement) {
    statement.lock = resolveReference(statement.lock);
    // `null` needs a test of its own, since it has a reference type but is no object to lock.
    if (statement.lock->type == kNull) failIncompatible(statement.lock->position, kNull, "an object");
    resolveStatement(statement.body);
}

void Resolver::resolveTry(TryStmt& statement) {
    resolveStatement(statement.body);
    for (auto& [parameter, body] : statement.catches) {
        // Each catch has its own scope, so several may name their parameter `e`.
        ScopedValue scope(context_.locals);
        // Marked as a parameter because it has no initialiser: a final one would otherwise pass
        // for blank and could be assigned.
        declareLocal(*parameter, types_.resolveThrowable(context_, parameter->typeName))->isParameter = true;
        resolveStatement(body);
    }
    if (statement.finalizer) resolveStatement(statement.finalizer);
}

void Resolver::resolveAssert(AssertStmt& statement) {
    resolveCondition(statement.condition);
    // Any type will do for the detail except void, hence resolveValue.
    if (statement.detail) statement.detail = resolveValue(statement.detail);
}

}  // namespace javac
