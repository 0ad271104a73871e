// The declaration of classes and members.
#pragma once

#include <span>

#include "resolve/type_resolver.h"
#include "support/diagnostics.h"

namespace javac {

// Makes the symbols of classes and their members: everything that other code can refer to, without looking at any body.
class Declarer {
public:
    Declarer(ClassTable& classes, Diagnostics& diagnostics)
        : classes_(classes), types_(classes), diagnostics_(diagnostics) {}

    void declareUnits(std::span<CompilationUnit* const> units);

    // Classes inside code are declared when the resolver reaches them. A local class adds itself to the context.
    ClassSymbol* declareLocalClass(ClassDecl& decl, Context& context);
    ClassSymbol* declareAnonymousClass(ClassDecl& decl, const Context& context, ClassSymbol* supertype);

private:
    FileScope* declareTopLevelClasses(const CompilationUnit& unit);
    ClassSymbol* declareClass(ClassDecl& decl, Nesting nesting, const Context& context, const std::string& binaryName);
    void declareMemberClass(ClassDecl& decl, ClassSymbol* owner);
    std::string unusedLocalName(ClassSymbol* owner, Name simpleName);

    void resolveSupertypes(ClassSymbol* cls);
    void setSuperclass(ClassSymbol* cls, Position position, ClassSymbol* superclass);
    void addInterface(ClassSymbol* cls, Position position, ClassSymbol* implemented);

    void declareMembers(ClassSymbol* cls);
    void declareField(ClassSymbol* cls, VariableDecl& decl);
    void declareMethod(ClassSymbol* cls, MethodDecl& decl);
    void declareDefaultConstructor(ClassSymbol* cls);

    ClassTable& classes_;
    TypeResolver types_;
    Diagnostics& diagnostics_;
    NameMap<int> lastLocalNumber_;
};

}  // namespace javac
