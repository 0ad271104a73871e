// The accessor methods through which nested classes reach members that the machine keeps from them.
#include "lower/accessors.h"

#include "resolve/members.h"
#include "syntax/trees.h"

namespace javac {
namespace {

// The class whose code may use the member.
ClassSymbol* hostFor(const Symbol* member, Expr* target, ClassSymbol* from) {
    if (member->is(kPrivate)) return member->owner;
    // Answering `from` tells the callers that no accessor is needed: they compare the host with
    // `from` and leave the use alone if the two are equal.
    if (!member->is(kProtected) || member->owner->package == from->package) return from;
    return protectedAccessHost(member, from, receiverClassOf(target));
}

// An accessor's receiver has the host's type, so its instruction cannot name a subclass of the host.
ClassSymbol* qualifierIn(ClassSymbol* host, const Symbol* member, ClassSymbol* original) {
    // If a field of host `A` is used through a subclass `B`, the accessor's receiver is an `A`, so
    // `A` replaces `B`. The superclass that a super call names is no subtype of the host and
    // stays, as does the qualifier of a static member.
    return !member->is(kStatic) && original->isSubtypeOf(host) ? host : original;
}

// A generated method, and the expressions by which its body refers to what it was passed.
struct Accessor {
    Accessor(ClassSymbol* host, const Symbol* member, TypeList parameters, Type* result) {
        bool hasReceiver = !member->is(kStatic);
        // The list is a copy, so putting the receiver in front leaves the target's own parameters
        // as they were.
        if (hasReceiver) parameters.insert(parameters.begin(), host);
        // The number is only a first try: a host with five methods starts at `access$5`, and `$`
        // is appended while that name is taken.
        std::string name = "access$" + std::to_string(host->methods().size());
        while (!host->methodsNamed(Name(name)).empty()) name += '$';
        method = host->addMethod(Name(name), kStatic | kSynthetic, parameters, result);
        beginGeneratedBody(method, host->position, parameters);
        receiver = hasReceiver ? makeLocalUse(host->position, method->variables.front()) : nullptr;
        // For an instance method with two parameters, the variables are the receiver and both
        // arguments, and `hasReceiver` skips one. For a static member it skips none.
        arguments = makeLocalUses(host->position, std::span(method->variables).subspan(hasReceiver));
    }

    MethodSymbol* finish(Expr* action) const {
        bool returnsIt = method->result != kVoid;
        method->body->statements.push_back(returnsIt ? makeNode<ReturnStmt>(action->position, action) : makeStatement(action));
        return method;
    }

    MethodSymbol* method;
    Expr* receiver;
    ExprList arguments;
};

// A constructor cannot have a name of its own, so it is told apart by extra parameters, for which null is passed.
MethodSymbol* addAccessConstructor(MethodSymbol* target) {
    ClassSymbol* cls = target->owner;
    // The loop's first test finds the target itself, so at least one parameter of type `cls` is
    // added. For a private `C()` beside a declared `C(C)`, the result is `C(C, C)`.
    TypeList parameters = target->parameters;
    while (cls->findMethod(kConstructorName, parameters)) parameters.push_back(cls);
    MethodSymbol* constructor = cls->addMethod(kConstructorName, kSynthetic, parameters, kVoid);
    constructor->thrown = target->thrown;
    beginGeneratedBody(constructor, cls->position, constructor->actualParameters());

    ExprList arguments = makeLocalUses(cls->position, constructor->variables);
    // The extra parameters stand just before the captured variables, which come last. With one
    // extra parameter and three captures, the entry before the last three is erased, and the rest
    // is passed on to the target.
    auto endOfExtra = arguments.end() - cls->captures.size();
    arguments.erase(endOfExtra - (parameters.size() - target->parameters.size()), endOfExtra);
    Construction forwarded{nullptr, std::move(arguments), target};
    constructor->body->statements.push_back(makeNode<ConstructorCall>(cls->position, false, forwarded));
    return constructor;
}

}  // namespace

void Accessors::routeRead(FieldExpr& use, ClassSymbol* from) { use.getter = fieldAccessor(Purpose::Read, use, from); }

void Accessors::routeWrite(FieldExpr& use, ClassSymbol* from) { use.setter = fieldAccessor(Purpose::Write, use, from); }

MethodSymbol* Accessors::fieldAccessor(Purpose purpose, const FieldExpr& use, ClassSymbol* from) {
    FieldSymbol* field = use.field;
    ClassSymbol* host = hostFor(field, use.target, from);
    // Null leaves the field use direct. A constant field needs no accessor even if it is private
    // to another class.
    if (host == from || field->constant) return nullptr;
    ClassSymbol* qualifier = qualifierIn(host, field, use.qualifier);
    // This refers to the map entry itself, so the assignment in the return statement below also
    // records the accessor for later uses with the same key. The qualifier is part of the key
    // because the accessor's body names it.
    MethodSymbol*& method = made_[{purpose, field, host, qualifier}];
    if (method) return method;

    bool writes = purpose == Purpose::Write;
    Accessor accessor(host, field, writes ? TypeList{field->type} : TypeList{}, writes ? kVoid : field->type);
    Expr* access = makeTyped<FieldExpr>(host->position, field->type, accessor.receiver, field, qualifier);
    return method = accessor.finish(writes ? makeAssignment(host->position, access, accessor.arguments.front()) : access);
}

void Accessors::routeCall(CallExpr& call, ClassSymbol* from) {
    MethodSymbol* target = call.method;
    // A private method called through `super` takes the ordinary private route, with its owner as
    // host.
    bool isSuperCall = call.isSuperCall && !target->is(kPrivate);
    // A super call can only be made from the class whose superclass is meant, so the accessor goes
    // into the receiver's class, whatever the method's access. `call.target` must still be in
    // place here, as it is moved into the arguments below.
    ClassSymbol* host = isSuperCall ? receiverClassOf(call.target) : hostFor(target, call.target, from);
    if (host == from) return;
    ClassSymbol* qualifier = qualifierIn(host, target, call.qualifier);
    MethodSymbol*& method = made_[{isSuperCall ? Purpose::SuperCall : Purpose::Call, target, host, qualifier}];
    if (!method) {
        Accessor accessor(host, target, target->parameters, target->result);
        CallExpr* forwarded = makeCall(host->position, accessor.receiver, target, accessor.arguments);
        forwarded->qualifier = qualifier;
        // The body keeps the super call, so that an override in the receiver's class is not run
        // instead.
        forwarded->isSuperCall = isSuperCall;
        method = accessor.finish(forwarded);
        method->thrown = target->thrown;
    }
    // The accessor is static, so the receiver becomes its first argument and is still evaluated
    // before the others.
    if (!target->is(kStatic)) call.arguments.insert(call.arguments.begin(), std::exchange(call.target, nullptr));
    call.method = method;
    call.qualifier = host;
    call.isSuperCall = false;
}

void Accessors::routeConstruction(Construction& construction, ClassSymbol* from) {
    MethodSymbol* target = construction.constructor;
    // The access constructor is not private, so a construction that has been redirected once is
    // left alone if it comes here again.
    if (!target->is(kPrivate) || target->owner == from) return;
    MethodSymbol*& constructor = made_[{Purpose::Construct, target, target->owner, target->owner}];
    if (!constructor) constructor = addAccessConstructor(target);
    construction.constructor = constructor;
    // The declared arguments stay in front, and the added places are filled with null to match the
    // extra parameters.
    construction.arguments.resize(constructor->parameters.size(), makeNull(from->position));
}

}  // namespace javac
