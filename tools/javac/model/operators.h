// The unary and binary operators of the language.
#pragma once

#include <cstdint>

namespace javac {

enum class UnaryOp : uint8_t { Plus, Negate, Complement, Not };

enum class BinaryOp : uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    Remainder,
    ShiftLeft,
    ShiftRight,
    UnsignedShift,
    And,
    Or,
    Xor,
    // In the order of the branch instructions.
    Equal,
    NotEqual,
    Less,
    GreaterEqual,
    Greater,
    LessEqual,
    AndAlso,
    OrElse,
    Concatenate,  // what the resolver makes of an `Add` with a string operand
};

constexpr bool isShift(BinaryOp op) { return op >= BinaryOp::ShiftLeft && op <= BinaryOp::UnsignedShift; }
constexpr bool isBitwise(BinaryOp op) { return op >= BinaryOp::And && op <= BinaryOp::Xor; }
constexpr bool isEquality(BinaryOp op) { return op == BinaryOp::Equal || op == BinaryOp::NotEqual; }
constexpr bool isComparison(BinaryOp op) { return op >= BinaryOp::Equal && op <= BinaryOp::LessEqual; }
constexpr bool isShortCircuit(BinaryOp op) { return op == BinaryOp::AndAlso || op == BinaryOp::OrElse; }

}  // namespace javac
