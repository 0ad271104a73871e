// Which members a class has, inherits and may use.
#include "resolve/members.h"

#include <algorithm>

#include "support/diagnostics.h"

namespace javac {
namespace {

// Looks up fields, classes and methods through a class and its supertypes, and decides whether
// code may use what is found. Inheritance is judged one step at a time: public and protected
// members pass to a subclass, private ones do not, and others pass only within one package.
// Membership and access are separate questions. The lookups return symbols that are not inherited
// too, so the caller can say why a name is out of reach instead of calling it unknown.
bool passesTo(const Symbol* member, ClassSymbol* subclass) {
    return member->is(kPublic | kProtected) || (!member->is(kPrivate) && member->owner->package == subclass->package);
}

// An interface that is reached on a second path has nothing new to offer, and the paths can be very many.
template <class T>
Lookup<T> lookUp(ClassSymbol* cls, Name name, T* (ClassSymbol::*findDeclared)(Name), ClassList& seenInterfaces) {
    // A declaration in the class itself hides inherited ones, so the supertypes are not searched
    // and no rival can arise.
    if (T* declared = (cls->*findDeclared)(name)) return {declared, true};
    Lookup<T> best;
    auto consider = [&](ClassSymbol* supertype) {
        Lookup<T> found = lookUp(supertype, name, findDeclared, seenInterfaces);
        if (!found.symbol) return;
        // The flag is combined at each level, so a member lost once stays lost. If p.A has a
        // package-private field, q.B extends A and p.C extends B, then C does not have it,
        // although A and C share a package.
        found.isMember = found.isMember && passesTo(found.symbol, cls);
        // A symbol that is not inherited is kept only until a later supertype offers something.
        // The same symbol reached on two paths is no rival.
        if (!best.isMember) {
            best = found;
        } else if (found.isMember && found.symbol != best.symbol) {
            best.rival = found.symbol;
        }
    };
    if (cls->superclass()) consider(cls->superclass());
    for (ClassSymbol* implemented : cls->interfaces()) {
        if (std::ranges::count(seenInterfaces, implemented) == 0) consider(seenInterfaces.emplace_back(implemented));
    }
    return best;
}

}  // namespace

template <class T>
T* Lookup<T>::unique(Position position) const {
    if (rival) {
        fail(position, "reference to ", symbol->name, " is ambiguous: it is in both ", symbol->owner, " and ",
             rival->owner);
    }
    return symbol;
}

// `unique` is defined in this source file, so other files can link only to the instantiations
// named here.
template struct Lookup<FieldSymbol>;
template struct Lookup<ClassSymbol>;

Lookup<FieldSymbol> lookUpField(ClassSymbol* cls, Name name) {
    ClassList seenInterfaces;
    return lookUp(cls, name, &ClassSymbol::findField, seenInterfaces);
}

Lookup<ClassSymbol> lookUpMemberClass(ClassSymbol* cls, Name name) {
    ClassList seenInterfaces;
    return lookUp(cls, name, &ClassSymbol::findMemberClass, seenInterfaces);
}

bool isMemberOf(const Symbol* member, ClassSymbol* cls) {
    if (member->is(kPublic) || member->owner == cls) return true;
    // The walk below follows superclasses only, so it could not find the owner from an interface.
    if (cls->isInterface()) return false;
    while (cls && cls != member->owner && passesTo(member, cls)) cls = cls->superclass();
    // The walk ends at the owner only if each class on the way was given the member. Otherwise it
    // stops early or runs off the end with null, and the comparison is false.
    return cls == member->owner;
}

std::vector<MethodSymbol*> lookUpMethods(ClassSymbol* cls, Name name) {
    std::vector<MethodSymbol*> methods;
    for (ClassSymbol* ancestor : cls->ancestors()) {
        // Only methods of ancestors visited earlier can replace one, so `ancestors` must list
        // subclasses before their supertypes. A nearer method that is not a member of `cls`, such
        // as a private one in a superclass, replaces nothing.
        size_t nearer = methods.size();
        for (MethodSymbol* method : ancestor->methodsNamed(name)) {
            bool isReplaced = std::any_of(methods.begin(), methods.begin() + nearer, [&](MethodSymbol* other) {
                return other->parameters == method->parameters && isMemberOf(other, cls);
            });
            if (!isReplaced) methods.push_back(method);
        }
    }
    return methods;
}

// Searches outwards from `from`. If q.B extends p.A, code in B may use A's protected instance
// method through a B, but not through a plain A, which is no subtype of the host B.
ClassSymbol* protectedAccessHost(const Symbol* member, ClassSymbol* from, ClassSymbol* receiver) {
    for (ClassSymbol* host = from; host; host = host->owner) {
        if (host->isSubtypeOf(member->owner) && (member->is(kStatic) || !receiver || receiver->isSubtypeOf(host))) {
            return host;
        }
    }
    return nullptr;
}

ClassSymbol* receiverClassOf(Expr* target) {
    if (!target) return nullptr;
    auto* self = target->tryAs<ThisExpr>();
    return self ? self->instanceOf : target->type->asClass();
}

bool isAccessible(const Context& context, const Symbol* member, ClassSymbol* receiver) {
    if (member->is(kPublic)) return true;
    // Private access extends to the whole top-level class, so nested classes can use each other's
    // private members.
    if (member->is(kPrivate)) return context.cls && context.cls->topLevel() == member->owner->topLevel();
    if (member->owner->package == context.file->package) return true;
    return member->is(kProtected) && protectedAccessHost(member, context.cls, receiver);
}

void checkClassAccess(const Context& context, Position position, ClassSymbol* cls) {
    if (cls->load()->nesting == Nesting::Member) {
        if (!isAccessible(context, cls, nullptr)) failAccess(position, cls, cls->displayName());
    } else if (!cls->is(kPublic) && cls->package != context.file->package) {
        fail(position, cls, " is not public and cannot be accessed from outside its package");
    }
}

void failAccess(Position position, const Symbol* member, std::string_view description) {
    if (member->is(kPrivate | kProtected)) {
        fail(position, description, " has ", member->is(kPrivate) ? "private" : "protected", " access in ",
             member->owner);
    }
    fail(position, description, " is not public in ", member->owner,
         " and cannot be accessed from outside its package");
}

}  // namespace javac
