// The rewriting of class literals and assertions.
#pragma once

#include "model/class_table.h"
#include "syntax/ast.h"

namespace javac {

// Writes the class literals and assertions of one class as ordinary code.
class Desugarer {
public:
    Desugarer(ClassTable& classes, ClassSymbol* cls) : classes_(classes), cls_(cls) {}

    Expr* classLiteral(Position position, Type* type);
    Stmt* assertion(const AssertStmt& statement);

    // What the class initialiser must do first for the assertions; null if the class has none.
    Stmt* assertionSetup();

private:
    Expr* loadClass(Position position, Type* type);
    Expr* primitiveClass(Position position, Type* type);
    Expr* newAssertionError(Position position, Expr* detail);

    ClassTable& classes_;
    ClassSymbol* cls_;
    std::unordered_map<Type*, FieldSymbol*> classCaches_;
    FieldSymbol* assertionsDisabled_ = nullptr;
};

}  // namespace javac
