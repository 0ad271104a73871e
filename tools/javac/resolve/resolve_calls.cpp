// Resolving method calls, constructor calls and instance creation.
#include <algorithm>

#include "resolve/conversions.h"
#include "resolve/members.h"
#include "resolve/overloads.h"
#include "resolve/resolver.h"
#include "syntax/trees.h"

namespace javac {
namespace {

// Resolves calls and object creation by settling the class to search, then the arguments, then the
// method or constructor, and last the instance it works on. Arguments come before the choice
// because their types decide it. Methods go through `chooseMethod` and constructors through
// `chooseConstructor`, which both rely on `chooseOverload` and note the use of the result. An
// anonymous class gets a generated constructor that hands its arguments to the superclass.
// Constructions of local and anonymous classes are recorded on the class whose code makes them.
bool hasMethodNamed(ClassSymbol* cls, Name name) {
    return std::ranges::any_of(cls->ancestors(), [&](ClassSymbol* ancestor) {
        return std::ranges::any_of(ancestor->methodsNamed(name),
                                   [&](MethodSymbol* method) { return isMemberOf(method, cls); });
    });
}

void noteConstruction(ClassSymbol* user, ClassSymbol* constructed) {
    if (constructed->isLocalOrAnonymous()) user->localClassesConstructed.push_back(constructed);
}

// An anonymous class's constructor takes what the superclass's needs, its enclosing instance first, and passes it on.
MethodSymbol* addForwardingConstructor(ClassSymbol* cls, MethodSymbol* superConstructor) {
    TypeList parameters = superConstructor->parameters;
    ClassSymbol* superOuter = superConstructor->owner->enclosingInstance;
    // If the superclass constructor takes an int and needs an enclosing instance of O, the
    // parameters become (O, int).
    if (superOuter) parameters.insert(parameters.begin(), superOuter);
    MethodSymbol* constructor = cls->addMethod(kConstructorName, 0, parameters, kVoid);
    constructor->thrown = superConstructor->thrown;
    beginGeneratedBody(constructor, cls->position, parameters);

    std::span variables(constructor->variables);
    Expr* outer = superOuter ? makeLocalUse(cls->position, variables.front()) : nullptr;
    // The first variable is the enclosing instance if there is one, so it is left out of the
    // ordinary arguments.
    Construction forwarded{outer, makeLocalUses(cls->position, variables.subspan(outer ? 1 : 0)), superConstructor};
    constructor->body->statements.push_back(makeNode<ConstructorCall>(cls->position, true, forwarded));
    // The generated call does not pass through `resolveConstructorCall`, so the construction is
    // recorded here.
    noteConstruction(cls, superConstructor->owner);
    return constructor;
}

}  // namespace

void Resolver::resolveArguments(ExprList& arguments) {
    for (Expr*& argument : arguments) argument = resolveValue(argument);
}

Expr* Resolver::resolveCall(CallExpr& call) {
    if (call.target) {
        resolveQualifiedCall(call);
    } else {
        resolveUnqualifiedCall(call);
    }
    call.type = call.method->result;
    return &call;
}

// The innermost class with a method of the name is searched, whether or not one of them takes the arguments.
void Resolver::resolveUnqualifiedCall(CallExpr& call) {
    resolveArguments(call.arguments);
    ClassSymbol* cls = context_.cls;
    while (cls && !hasMethodNamed(cls, call.name)) cls = cls->owner;
    // If no class has such a method, the search goes on in the current class so that the error
    // message names it.
    if (!cls) cls = context_.cls;
    chooseMethod(call, cls, cls);
    // The method may belong to an outer class, so the implied target is the instance of `cls`, not
    // necessarily the innermost `this`.
    if (!call.method->is(kStatic)) call.target = instanceFor(call.position, cls, call.name);
}

void Resolver::resolveQualifiedCall(CallExpr& call) {
    Expr* target = resolveQualifier(call.target);
    if (auto* package = target->tryAs<PackageName>()) types_.failUnknown(*package, "variable");
    resolveArguments(call.arguments);
    ClassSymbol* cls = classOfTarget(target, call.position);
    // `clone` is protected in `Object` but public on arrays, so the ordinary lookup and access
    // check are bypassed with a public method made for the call.
    if (target->type->isArray() && call.name.str() == "clone" && call.arguments.empty()) {
        call.method = makeMethod(cls, call.name, kPublic, {}, cls);
        call.qualifier = cls;
    } else {
        chooseMethod(call, cls, target->type->isArray() ? cls : receiverClassOf(target));
    }
    call.target = receiverFor(call.method, target, call.position);
    // A static method reached through `super` is an ordinary static call.
    call.isSuperCall = target->kind == ExprKind::This && target->as<ThisExpr>().isSuper && !call.method->is(kStatic);
    if (call.isSuperCall) {
        if (call.method->is(kAbstract)) {
            fail(call.position, "abstract method ", call.method, " in ", cls, " cannot be called directly");
        }
        // `chooseMethod` may have set the qualifier to `Object`. A super call has to start at the
        // superclass, so this puts it back.
        call.qualifier = cls;
    }
}

void Resolver::chooseMethod(CallExpr& call, ClassSymbol* cls, ClassSymbol* receiver) {
    auto isUsable = [&](MethodSymbol* method) {
        // Both tests are needed: a package-private method may be accessible from the current code
        // and still not be inherited by `cls`.
        return isMemberOf(method, cls) && isAccessible(context_, method, receiver);
    };
    call.method =
        chooseOverload(call.position, cls, call.name, lookUpMethods(cls, call.name), call.arguments, isUsable);
    // The methods of `Object` are always called through `Object`, even where an interface declares them again: the
    // machine does not find them through an interface.
    call.qualifier = isObjectMethod(call.method) ? classes_.object() : cls;
    noteUse(call.position, call.method);
}

bool Resolver::isObjectMethod(MethodSymbol* method) {
    if (method->owner->isObject()) return true;
    if (!method->owner->isInterface()) return false;
    MethodSymbol* inherited = classes_.object()->findMethod(method->name, method->parameters);
    // Only public methods count. An interface that declares its own `clone()` does not redeclare
    // the protected one of `Object`, so that call stays with the interface.
    return inherited && inherited->is(kPublic);
}

Expr* Resolver::resolveNew(NewExpr& expr) {
    ClassSymbol* cls = resolveCreatedClass(expr);
    resolveArguments(expr.construction.arguments);
    if (expr.body) {
        resolveAnonymousCreation(expr, cls);
    } else {
        // With a body, it is the anonymous subclass that gets instantiated, so an abstract class
        // or interface is fine there.
        if (cls->is(kAbstract | kInterface)) fail(expr.position, cls, " is abstract and cannot be instantiated");
        chooseConstructor(expr.position, cls, expr.construction, false);
    }
    noteUse(expr.className->position, cls);
    // For an anonymous class the constructor has been replaced by now, so this is the anonymous
    // class and not the type that was written.
    expr.type = expr.construction.constructor->owner;
    noteConstruction(context_.cls, expr.construction.constructor->owner);
    return &expr;
}

ClassSymbol* Resolver::resolveCreatedClass(NewExpr& expr) {
    Expr*& outer = expr.construction.outer;
    if (!outer) return types_.resolveClass(context_, expr.className)->load();
    outer = resolveValue(outer);
    // In `outer.new Inner()` the name is looked up as a member of the class of `outer`, not in the
    // surrounding scope.
    return types_.resolveMemberClass(context_, expr.className->position, classOfTarget(outer, expr.position),
                                     expr.className->as<NameExpr>().name);
}

void Resolver::resolveAnonymousCreation(NewExpr& expr, ClassSymbol* supertype) {
    Construction& construction = expr.construction;
    if (supertype->isInterface() && !construction.arguments.empty()) {
        fail(expr.position, "an anonymous class that implements an interface cannot have arguments");
    }
    // An interface has no constructor, so the anonymous class calls that of `Object`.
    chooseConstructor(expr.position, supertype->isInterface() ? classes_.object() : supertype, construction, true);
    // The superclass's enclosing instance becomes the first argument, matching the parameters of
    // the forwarding constructor. This must follow the overload choice, which counts only the
    // written arguments, and precede the reuse of `outer` below.
    if (construction.outer) construction.arguments.insert(construction.arguments.begin(), construction.outer);

    ClassSymbol* cls = declarer_.declareAnonymousClass(*expr.body, context_, supertype);
    construction.constructor = addForwardingConstructor(cls, construction.constructor);
    // From here on `outer` is the enclosing instance of the anonymous class itself, and null if it
    // has none.
    construction.outer = cls->enclosingInstance ? makeThis(expr.position, cls->enclosingInstance) : nullptr;
    resolveClass(cls);
}

void Resolver::resolveConstructorCall(ConstructorCall& call) {
    // The flag is set before the arguments are resolved, so that it covers them as well as the
    // enclosing instance.
    ScopedValue inCall(context_.inConstructorCall, true);
    Construction& construction = call.construction;
    if (construction.outer) construction.outer = resolveValue(construction.outer);
    resolveArguments(construction.arguments);
    ClassSymbol* cls = call.isSuper ? context_.cls->superclass() : context_.cls;
    chooseConstructor(call.position, cls, construction, true);
    noteConstruction(context_.cls, cls);
}

void Resolver::chooseConstructor(Position position, ClassSymbol* cls, Construction& construction, bool isForSubclass) {
    auto isUsable = [&](MethodSymbol* constructor) {
        // A protected constructor of another package serves `super(...)` and anonymous classes,
        // but not a plain `new`, even inside a subclass. `isAccessible` would allow that with a
        // null receiver.
        if (constructor->is(kProtected)) return isForSubclass || cls->package == context_.file->package;
        return isAccessible(context_, constructor, nullptr);
    };
    // Constructors are not inherited, so only those of the class itself are candidates.
    construction.constructor = chooseOverload(position, cls, kConstructorName, cls->methodsNamed(kConstructorName),
                                              construction.arguments, isUsable);
    noteUse(position, construction.constructor);
    resolveEnclosingInstance(position, cls, construction);
}

void Resolver::resolveEnclosingInstance(Position position, ClassSymbol* cls, Construction& construction) {
    ClassSymbol* needed = cls->enclosingInstance;
    if (Expr*& outer = construction.outer) {
        if (!needed) fail(position, cls, " is not an inner class and takes no enclosing instance");
        coerce(outer, needed);
        // The given instance may be null at run time, which has to be noticed before the
        // construction. `this` is never null and needs no check.
        if (outer->kind != ExprKind::This) outer = makeTyped<NullCheck>(position, outer->type, outer);
        return;
    }
    if (!needed) return;
    for (ClassSymbol* instance = context_.nearestInstance(); instance; instance = instance->enclosingInstance) {
        // An instance of a subclass of `needed` also serves if it inherits the member class. A
        // local class needs the very class that surrounds it.
        bool inherits = cls->nesting == Nesting::Member && instance->isSubtypeOf(needed) && isMemberOf(cls, instance);
        if (instance == needed || inherits) {
            construction.outer = makeThis(position, instance);
            return;
        }
    }
    fail(position, "an enclosing instance of ", needed, " is required to create ", cls);
}

}  // namespace javac
