// Resolving simple and qualified names to variables, fields, types and packages.
#include "resolve/members.h"
#include "resolve/resolver.h"
#include "syntax/trees.h"

namespace javac {
namespace {

[[noreturn]] void failStaticContext(Position position, Name name) {
    fail(position, "non-static ", name, " cannot be referenced from a static context");
}

}  // namespace

// Tries the meanings of a name in order: variable, then type, then package. A parenthesised
// expression can only be a value.
Expr* Resolver::resolveQualifier(Expr* expr) {
    if (expr->isParenthesized) return resolveValue(expr);
    if (auto* selection = expr->tryAs<SelectExpr>()) return resolveSelection(*selection);
    if (auto* name = expr->tryAs<NameExpr>()) {
        // The qualifier is read even when the whole is assigned to: `a.b = 1` reads `a`.
        Expr* variable = findVariable(*name, Use::Read);
        return variable ? variable : types_.resolveTypeOrPackage(context_, name);
    }
    return resolveValue(expr);
}

Expr* Resolver::resolveVariableName(Expr* name, Use use) {
    if (auto* selection = name->tryAs<SelectExpr>()) {
        Expr* target = resolveQualifier(selection->target);
        // A package holds no variables, so a qualifier that ended up as one contains an unknown
        // name.
        if (auto* package = target->tryAs<PackageName>()) types_.failUnknown(*package, "variable");
        return selectField(target, *selection);
    }
    const NameExpr& simple = name->as<NameExpr>();
    if (Expr* variable = findVariable(simple, use)) return variable;
    // findVariable accepts only fields that are members of the class. A second lookup that still
    // finds a symbol means the field exists but is not inherited, which deserves an access error
    // rather than an unknown name.
    if (FieldSymbol* notInherited = lookUpField(context_.cls, simple.name).symbol) {
        failAccess(name->position, notInherited, simple.name.str());
    }
    fail(name->position, "cannot resolve symbol: variable ", simple.name);
}

// Null if no variable of the name is in scope.
Expr* Resolver::findVariable(const NameExpr& name, Use use) {
    // Scopes are searched from the inside out, with locals before fields in each. A local thus
    // hides a field of its own class, but a field of an inner class hides a local of the method
    // around it.
    for (const Context* scope = &context_; scope->cls; scope = scope->outer()) {
        if (LocalSymbol* local = scope->findLocal(name.name)) return useLocal(name.position, local);
        if (Lookup<FieldSymbol> found = lookUpField(scope->cls, name.name); found.isMember) {
            return useFieldBySimpleName(name.position, scope->cls, found.unique(name.position), use);
        }
    }
    return nullptr;
}

Expr* Resolver::useLocal(Position position, LocalSymbol* variable) {
    // A different owner means that the variable belongs to code around the current class and has
    // to be captured.
    if (variable->owner != context_.cls) {
        if (!variable->is(kFinal)) {
            fail(position, "local variable ", variable->name, " is accessed from within an inner class and must be final");
        }
        // Climbs to the class declared directly in the variable's own class. If a method of A
        // declares class B with a nested class C, and C reads a local of that method, the climb
        // starts at C and stops at B, whose owner is A.
        ClassSymbol* outermost = context_.cls;
        while (outermost->owner != variable->owner) outermost = outermost->owner;
        outermost->surroundingLocalUses.push_back({variable, position});
        // The value of a constant travels with the expression, so only other variables are
        // recorded as read by the current class.
        if (!variable->constant) context_.cls->outerLocalsRead.push_back(variable);
    }
    Expr* use = makeLocalUse(position, variable);
    use->constant = variable->constant;
    return use;
}

Expr* Resolver::useFieldBySimpleName(Position position, ClassSymbol* cls, FieldSymbol* field, Use use) {
    // Only reads are checked, since an initialiser block may assign a field declared further down.
    if (use == Use::Read) checkNotForwardReference(position, field);
    // The instance needed is that of `cls`, in whose scope the name was found; the field itself
    // may be declared in a superclass.
    Expr* target = field->is(kStatic) ? nullptr : instanceFor(position, cls, field->name);
    Expr* expr = makeTyped<FieldExpr>(position, field->type, target, field, cls, true);
    expr->constant = constantOf(field);
    noteUse(position, field);
    return expr;
}

void Resolver::checkNotForwardReference(Position position, FieldSymbol* field) const {
    // The rule holds only in initialisers, for fields of the same class that are static exactly
    // when the initialiser is. Methods and constructors may name any field.
    if (context_.method || field->owner != context_.cls || field->is(kStatic) != context_.isStatic) return;
    // In `int a = b; int b = 2;` the use of `b` lies before its declaration and fails. `int x = x
    // + 1;` uses `x` after its declaration, so the second test is needed to catch it.
    if (position.offset < field->position.offset || field == context_.initializedField) {
        fail(position, "illegal forward reference to ", field->name);
    }
}

// A selection that is itself qualified further: a field if there is one, or else a type or a package.
Expr* Resolver::resolveSelection(SelectExpr& selection) {
    Expr* target = resolveQualifier(selection.target);
    // A field obscures a member class of the same name. The class lookup tests `symbol` and not
    // `isMember`, so a class that exists but is not a member is reported by selectTypeOrPackage as
    // inaccessible, not as an unknown variable.
    bool selectsType = target->kind == ExprKind::TypeName &&
                       !lookUpField(target->type->asClass(), selection.name).isMember &&
                       lookUpMemberClass(target->type->asClass(), selection.name).symbol;
    if (selectsType || target->kind == ExprKind::PackageName) {
        return types_.selectTypeOrPackage(context_, target, selection);
    }
    return selectField(target, selection);
}

Expr* Resolver::selectField(Expr* target, const SelectExpr& selection) {
    Position position = selection.position;
    // Has to come before classOfTarget, which treats an array as an Object, where there is no such
    // field. The target must not be a package here; both callers have dealt with that.
    if (target->type->isArray() && selection.name.str() == "length") return makeTyped<ArrayLength>(position, kInt, target);
    ClassSymbol* cls = classOfTarget(target, position);
    Lookup<FieldSymbol> found = lookUpField(cls, selection.name);
    FieldSymbol* field = found.unique(position);
    if (!field) fail(position, "cannot resolve symbol: variable ", selection.name, " in ", target->type);
    Expr* receiver = receiverFor(field, target, position);
    // An unknown field and an instance field selected from a type have been rejected by now, so a
    // failure here concerns access alone.
    if (!found.isMember || !isAccessible(context_, field, receiverClassOf(receiver))) {
        failAccess(position, field, field->name.str());
    }
    Expr* expr = makeTyped<FieldExpr>(position, field->type, receiver, field, cls);
    noteUse(position, field);
    const Constant* constant = constantOf(field);
    // Only a field selected from a type folds: `Limits.MAX` becomes a constant, but `limits.MAX`
    // does not, as its receiver has to be evaluated.
    if (!receiver) expr->constant = constant;
    return expr;
}

// The class in which the members of a type or a value are looked up.
ClassSymbol* Resolver::classOfTarget(Expr* target, Position position) {
    // Arrays inherit the members of Object.
    if (target->type->isArray()) return classes_.object();
    ClassSymbol* cls = target->type->asClass();
    if (!cls) fail(position, target->type, " cannot be dereferenced");
    if (target->kind != ExprKind::This) checkClassAccess(context_, position, cls);
    return cls;
}

// What must be evaluated to use a member: nothing if it is selected from a type.
Expr* Resolver::receiverFor(const Symbol* member, Expr* target, Position position) {
    if (target->kind != ExprKind::TypeName) return target;
    if (!member->is(kStatic)) failStaticContext(position, member->name);
    return nullptr;
}

Expr* Resolver::resolveThis(ThisExpr& expr) {
    ClassSymbol* cls = expr.className ? types_.resolveClass(context_, expr.className) : context_.cls;
    // A qualified `this` may name only the current class or one around it, so the owner chain must
    // contain `cls`.
    ClassSymbol* enclosing = context_.cls;
    while (enclosing && enclosing != cls) enclosing = enclosing->owner;
    if (!enclosing) fail(expr.position, "not an enclosing class: ", cls);
    static const Name kThis("this"), kSuper("super");
    // Called for its check alone: it fails where no instance of `cls` is available, as in static
    // code.
    instanceFor(expr.position, cls, expr.isSuper ? kSuper : kThis);
    expr.instanceOf = cls;
    // `super` is the same instance seen as the superclass. Object has none, which leaves the type
    // null.
    expr.type = expr.isSuper ? cls->superclass() : cls;
    if (!expr.type) fail(expr.position, cls, " has no superclass");
    return &expr;
}

// The instance of the current class or of one around it. `user` is the name that needs it.
Expr* Resolver::instanceFor(Position position, ClassSymbol* cls, Name user) {
    for (ClassSymbol* instance = context_.nearestInstance(); instance; instance = instance->enclosingInstance) {
        if (instance == cls) return makeThis(position, cls);
    }
    // No instance was found, so the scope of `cls` is sought to tell the two reasons apart. The
    // loop ends only at a match: `cls` must be the current class or one around it.
    const Context* scope = &context_;
    while (scope->cls != cls) scope = scope->outer();
    if (scope->inConstructorCall) {
        fail(position, "cannot reference ", user, " before the superclass constructor has been called");
    }
    failStaticContext(position, user);
}

// Whether a blank final variable is assigned only once is left to flow analysis.
Expr* Resolver::resolveAssignmentTarget(Expr* target, Use use) {
    // Only names take `use` along, which lets a plain overwrite pass the forward reference check.
    bool isName = target->kind == ExprKind::Name || target->kind == ExprKind::Select;
    target = isName ? resolveVariableName(target, use) : resolveValue(target);
    auto failFinal = [&](std::string_view name) { fail(target->position, "cannot assign a value to final variable ", name); };
    if (auto* local = target->tryAs<LocalExpr>()) {
        const LocalSymbol* variable = local->variable;
        // `final int x; x = 1;` is let through because `x` is blank, while `final int x = 0; x =
        // 1;` fails. A parameter already has its value, and a captured variable may not be
        // assigned from the inner class.
        bool isBlank = !variable->hasInitializer && !variable->isParameter && variable->owner == context_.cls;
        if (variable->is(kFinal) && !isBlank) failFinal(variable->name.str());
    } else if (auto* field = target->tryAs<FieldExpr>()) {
        if (field->field->is(kFinal) && !mayAssignFinalField(*field)) failFinal(field->field->name.str());
    } else if (target->kind == ExprKind::ArrayLength) {
        // The length of an array is a node of its own and not a field, so the test for final
        // fields would miss it.
        failFinal("length");
    } else if (target->kind != ExprKind::Index) {
        fail(target->position, "a variable is required, but found a value");
    }
    return target;
}

bool Resolver::mayAssignFinalField(const FieldExpr& use) const {
    // Static fields can be set in static initialisers, instance fields in instance initialisers
    // and constructors. A static method fails the second test because it is a method but no
    // constructor.
    bool isInitializing = use.field->is(kStatic) == context_.isStatic && (!context_.method || context_.method->isConstructor());
    return isInitializing && !use.field->hasInitializer && denotesOwnField(use, context_.cls);
}

}  // namespace javac
