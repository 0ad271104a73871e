// The modifiers allowed and implied for each kind of declaration.
#include "resolve/modifier_rules.h"

#include "support/diagnostics.h"
#include "syntax/modifiers.h"

namespace javac {
namespace {

// Computes the modifier flags of classes, fields, methods and locals. For each kind, a set of
// allowed flags is built from the declaration and its owner, and the written flags are checked
// against it and for forbidden pairs. Implied flags are added after these checks, so a message
// names only what was written. `kDeprecated` is let through for every kind.
void checkAllowed(Position position, Flags flags, Flags allowed) {
    if (Flags wrong = flags & ~(allowed | kDeprecated)) fail(position, "modifier ", spellingOfModifier(wrong), " not allowed here");
}

void checkExcludes(Position position, Flags flags, Flags one, Flags others) {
    if ((flags & one) && (flags & others)) {
        fail(position, "illegal combination of modifiers: ", spellingOfModifier(one), " and ",
             spellingOfModifier(flags & others));
    }
}

void checkModifiers(Position position, Flags flags, Flags allowed) {
    checkAllowed(position, flags, allowed);
    // This line and the next cover the three possible pairs of access modifiers.
    checkExcludes(position, flags, kPublic, kPrivate | kProtected);
    checkExcludes(position, flags, kPrivate, kProtected);
    checkExcludes(position, flags, kFinal, kAbstract | kVolatile);
}

}  // namespace

// `owner` may be null for a class that is not a member, but a member class needs one. Strictness
// passes from the owner to the class.
Flags flagsOfClass(const ClassDecl& decl, Nesting nesting, ClassSymbol* owner) {
    bool isInterface = (decl.flags & kInterface) != 0;
    Flags allowed = kAbstract | kStrict | (isInterface ? kInterface : kFinal);
    Flags implied = (isInterface ? kAbstract : 0) | (owner ? owner->flags & kStrict : 0);
    if (nesting == Nesting::TopLevel) allowed |= kPublic;
    if (nesting == Nesting::Member) {
        // A class in an interface may be written `public` at most, and is public and static in
        // either case.
        allowed |= kStatic | (owner->isInterface() ? kPublic : kAccessFlags);
        if (owner->isInterface()) implied |= kPublic | kStatic;
        if (isInterface) implied |= kStatic;
    }
    checkModifiers(decl.position, decl.flags, allowed);
    // Implied `static` counts as well: a member interface inside an inner class is refused
    // although `static` was not written.
    if ((decl.flags | implied) & kStatic) checkMayDeclareStatic(decl.position, owner);
    return decl.flags | implied;
}

// Static fields are not checked against inner classes here, because a constant is allowed there
// and the flags do not tell whether a field is one.
Flags flagsOfField(const VariableDecl& decl, ClassSymbol* owner) {
    if (!owner->isInterface()) {
        checkModifiers(decl.position, decl.flags, kAccessFlags | kStatic | kFinal | kVolatile | kTransient);
        return decl.flags;
    }
    constexpr Flags kImplied = kPublic | kStatic | kFinal;
    checkModifiers(decl.position, decl.flags, kImplied);
    return kImplied | (decl.flags & kDeprecated);
}

Flags flagsOfMethod(const MethodDecl& decl, ClassSymbol* owner) {
    if (owner->isInterface()) {
        checkModifiers(decl.position, decl.flags, kPublic | kAbstract);
        return kPublic | kAbstract | (decl.flags & kDeprecated);
    }
    constexpr Flags kOnlyWithCode = kStatic | kFinal | kSynchronized | kNative | kStrict;
    // A declaration without a result name is a constructor, which may have only access modifiers.
    checkModifiers(decl.position, decl.flags, kAccessFlags | (decl.resultName ? kAbstract | kOnlyWithCode : 0));
    checkExcludes(decl.position, decl.flags, kAbstract, kPrivate | kOnlyWithCode);
    checkExcludes(decl.position, decl.flags, kNative, kStrict);
    if (decl.flags & kStatic) checkMayDeclareStatic(decl.position, owner);
    return decl.flags;
}

Flags flagsOfLocal(const VariableDecl& decl) {
    checkAllowed(decl.position, decl.flags, kFinal);
    return decl.flags;
}

void checkMayDeclareStatic(Position position, ClassSymbol* owner) {
    // `static` is accepted in a top-level class or in a nested class that is itself static.
    if (owner->nesting != Nesting::TopLevel && !owner->is(kStatic)) {
        fail(position, "inner classes cannot have static declarations");
    }
}

}  // namespace javac
