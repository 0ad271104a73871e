// Looking up members and checking access to them.
#pragma once

// Inheritance of members, and who may use them.

#include "resolve/context.h"

namespace javac {

template <class T>
struct Lookup {
    T* symbol = nullptr;
    bool isMember = false;  // false if a supertype declares the symbol but does not pass it on
    T* rival = nullptr;     // another member of the same name

    // Throws if the name is ambiguous.
    T* unique(Position position) const;
};

Lookup<FieldSymbol> lookUpField(ClassSymbol* cls, Name name);
Lookup<ClassSymbol> lookUpMemberClass(ClassSymbol* cls, Name name);

// Whether a member of the class or of one of its supertypes is a member of the class.
bool isMemberOf(const Symbol* member, ClassSymbol* cls);

// The methods of that name in the class and its supertypes, without those that are overridden or hidden.
std::vector<MethodSymbol*> lookUpMethods(ClassSymbol* cls, Name name);

// The class, `from` or one around it, whose right it is to use a protected member of another package; null if there is
// none. `receiver` is the type that an instance member is used through, and null for other members.
ClassSymbol* protectedAccessHost(const Symbol* member, ClassSymbol* from, ClassSymbol* receiver);

// The type that counts for protected access when an instance member is selected from the expression.
ClassSymbol* receiverClassOf(Expr* target);

bool isAccessible(const Context& context, const Symbol* member, ClassSymbol* receiver);
void checkClassAccess(const Context& context, Position position, ClassSymbol* cls);

// Explains why a member is out of reach.
[[noreturn]] void failAccess(Position position, const Symbol* member, std::string_view description);

}  // namespace javac
