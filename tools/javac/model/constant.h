// Compile-time constants.
#pragma once

#include <cstdint>
#include <string>

#include "model/operators.h"
#include "model/type.h"

namespace javac {

// The value of a compile-time constant expression. Its type says which member holds it.
struct Constant {
    Type* type = nullptr;
    int64_t integer = 0;  // booleans and characters too
    double real = 0;
    std::string text;
};

// These wrap or round the value to the type.
const Constant* integerConstant(Type* type, int64_t value);
const Constant* realConstant(Type* type, double value);
const Constant* stringConstant(Type* stringType, std::string text);

// A cast between primitive types.
const Constant* convertConstant(const Constant* value, Type* to);

// The operands have been promoted. An integer division by zero has no value: the result is null.
const Constant* foldUnary(UnaryOp op, const Constant* operand);
const Constant* foldBinary(BinaryOp op, const Constant* left, const Constant* right);

}  // namespace javac
