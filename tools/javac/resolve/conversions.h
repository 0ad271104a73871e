// The conversions of the language.
#pragma once

// The typing rules for values and operators. All take resolved expressions and throw if the types do not fit.

#include "syntax/ast.h"

namespace javac {

// Makes a change of primitive type explicit. The caller has checked that it is allowed.
Expr* convert(Expr* expr, Type* type);

// Assignment conversion, which also narrows a constant that fits.
Expr* coerce(Expr* expr, Type* type);

[[noreturn]] void failIncompatible(Position position, Type* found, std::string_view required);

Type* unaryOperationType(Position position, UnaryOp op, Type* operand);

// The type in which a binary operator works. The operands are converted to it, except the distance of a shift, which
// is an int, and those of a concatenation, which keep their types.
Type* binaryOperationType(Position position, BinaryOp op, Type* left, Type* right);
Expr* convertRightOperand(BinaryOp op, Expr* right, Type* operationType);

Type* conditionalType(Position position, Expr* whenTrue, Expr* whenFalse);

}  // namespace javac
