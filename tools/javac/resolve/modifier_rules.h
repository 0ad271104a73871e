// The rules for modifiers.
#pragma once

// Which modifiers a declaration may have, and which it has without saying so. Each function answers the full set, and
// throws if the written ones are wrong.

#include "syntax/ast.h"

namespace javac {

Flags flagsOfClass(const ClassDecl& decl, Nesting nesting, ClassSymbol* owner);
Flags flagsOfField(const VariableDecl& decl, ClassSymbol* owner);
Flags flagsOfMethod(const MethodDecl& decl, ClassSymbol* owner);
Flags flagsOfLocal(const VariableDecl& decl);

// An inner class may declare nothing static but constants.
void checkMayDeclareStatic(Position position, ClassSymbol* owner);

}  // namespace javac
