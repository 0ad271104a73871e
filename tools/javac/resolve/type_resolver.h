// The resolver of type names.
#pragma once

#include "model/class_table.h"
#include "resolve/context.h"

namespace javac {

// Finds the types and packages that names denote. Errors are thrown.
class TypeResolver {
public:
    explicit TypeResolver(ClassTable& classes) : classes_(classes) {}

    void addImport(FileScope& file, const ImportDecl& import);

    Type* resolveTypeOrVoid(const Context& context, Expr* name);
    Type* resolveType(const Context& context, Expr* name);
    ClassSymbol* resolveClass(const Context& context, Expr* name);
    ClassSymbol* resolveThrowable(const Context& context, Expr* name);

    // These answer a `TypeName` or a `PackageName`: any name that is not a type's may be the start of a package's.
    Expr* resolveTypeOrPackage(const Context& context, Expr* name);
    Expr* selectTypeOrPackage(const Context& context, Expr* qualifier, const SelectExpr& selection);

    ClassSymbol* resolveMemberClass(const Context& context, Position position, ClassSymbol* cls, Name name);

    // For a name that had to be something else, and could only be taken for a package.
    [[noreturn]] void failUnknown(const PackageName& name, std::string_view expected);

private:
    ClassSymbol* findClass(const Context& context, Position position, Name name);
    ClassSymbol* findInFile(const Context& context, Position position, Name name);
    Expr* resolveImportedName(const Context& context, Expr* name);

    ClassTable& classes_;
};

}  // namespace javac
