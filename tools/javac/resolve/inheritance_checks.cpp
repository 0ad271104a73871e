// Overriding, hiding and abstract methods, checked class by class.
#include "resolve/inheritance_checks.h"

namespace javac {
namespace {

// Checks a class against everything it inherits, in two rounds. First each method the class
// declares is compared with the methods of the same name and parameters in its ancestors; then
// each abstract method among the ancestors is matched with the declaration the class ends up with.
// Both rounds use canBeOverriddenIn to leave out methods the class cannot see, and checkOverride
// to apply the rules, which throws at the first one broken.
bool canBeOverriddenIn(const MethodSymbol* method, ClassSymbol* cls) {
    if (method->is(kPublic)) return true;
    // For an interface only public methods count, so a protected method of Object does not
    // restrict what it declares.
    if (method->is(kPrivate) || cls->isInterface()) return false;
    return method->is(kProtected) || method->owner->package == cls->package;
}

int opennessOf(const MethodSymbol* method) {
    if (method->is(kPublic)) return 3;
    if (method->is(kProtected)) return 2;
    // Package access, which has no flag of its own, lies between private and protected.
    return method->is(kPrivate) ? 0 : 1;
}

void checkOverride(Position position, const MethodSymbol* method, const MethodSymbol* overridden) {
    auto refuse = [&](const auto&... reason) {
        bool implements = overridden->owner->isInterface() && !method->owner->isInterface();
        fail(position, method, " in ", method->owner, " cannot ", implements ? "implement " : "override ", overridden,
             " in ", overridden->owner, ": ", reason...);
    };
    if (method->is(kStatic) && !overridden->is(kStatic)) refuse("the overriding method is static");
    if (!method->is(kStatic) && overridden->is(kStatic)) refuse("the overridden method is static");
    if (overridden->is(kFinal)) refuse("the overridden method is final");
    // A protected method (2) cannot override a public one (3); the reverse is fine.
    if (opennessOf(method) < opennessOf(overridden)) refuse("attempting to assign weaker access privileges");
    // The types must be identical; a subtype as the result is refused as well.
    if (method->result != overridden->result) {
        refuse("incompatible return type: found ", method->result, ", required ", overridden->result);
    }
    for (ClassSymbol* exception : method->thrown) {
        if (isCheckedException(exception) && !isCoveredBy(exception, overridden->thrown)) {
            refuse("the overridden method does not throw ", exception);
        }
    }
}

void checkDeclaredMethod(ClassSymbol* cls, const MethodSymbol* method) {
    for (ClassSymbol* ancestor : cls->ancestors()) {
        // The ancestors include the class itself, where the search would find the method being
        // checked.
        MethodSymbol* other = ancestor == cls ? nullptr : ancestor->findMethod(method->name, method->parameters);
        if (other && canBeOverriddenIn(other, cls)) checkOverride(method->position, method, other);
    }
}

// The declaration that the class has for an abstract method: at worst that method itself.
const MethodSymbol* nearestDeclaration(ClassSymbol* cls, const MethodSymbol* abstract) {
    for (ClassSymbol* ancestor : cls->ancestors()) {
        MethodSymbol* method = ancestor->findMethod(abstract->name, abstract->parameters);
        // The ancestor must be able to override the abstract method: one with package access is
        // not implemented by a method of the same signature in another package. The method found
        // need not know of the abstract one; a superclass may implement an interface that only
        // this class names.
        if (method && !method->is(kPrivate) && canBeOverriddenIn(abstract, ancestor)) return method;
    }
    return abstract;
}

void checkAbstractMethod(ClassSymbol* cls, const MethodSymbol* abstract) {
    const MethodSymbol* nearest = nearestDeclaration(cls, abstract);
    if (nearest->is(kAbstract) && !cls->is(kAbstract)) {
        fail(cls->position, cls, " is not abstract and does not implement the abstract method ", nearest, " of ",
             nearest->owner);
    }
    // Only two methods that first meet in this class have not been compared yet.
    if (nearest->owner->isSubtypeOf(abstract->owner)) return;
    // Neither method is declared in this class, so the error is placed at the class.
    if (!nearest->is(kAbstract)) return checkOverride(cls->position, nearest, abstract);
    if (nearest->result != abstract->result) {
        fail(cls->position, nearest->owner, " and ", abstract->owner, " are incompatible: both define ", abstract,
             ", but with different return types");
    }
}

}  // namespace

void checkInheritance(ClassSymbol* cls, Diagnostics& diagnostics) {
    for (const MethodSymbol* method : cls->methods()) {
        // Each method has its own attempt, so several can be reported for one class.
        if (!method->isConstructor()) diagnostics.attempt([&] { checkDeclaredMethod(cls, method); });
    }
    // A single attempt covers this whole round, so a class that lacks many methods is reported for
    // the first one only.
    diagnostics.attempt([&] {
        for (ClassSymbol* ancestor : cls->ancestors()) {
            for (const MethodSymbol* method : ancestor->methods()) {
                if (method->is(kAbstract)) checkAbstractMethod(cls, method);
            }
        }
    });
}

}  // namespace javac
