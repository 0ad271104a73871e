// The binary operators of the language, with their precedence and their tokens.
#pragma once

#include <optional>

#include "model/operators.h"
#include "syntax/token.h"

namespace javac {

// Ties each binary operator to its precedence, its token and, where the language has one, its
// compound assignment token, all in one constexpr table. A linear search by column serves both
// uses in the expression parser: the token column drives precedence climbing, and the
// assignmentToken column recognises forms such as `+=`. The comparisons and the two short-circuit
// operators leave assignmentToken empty, and since an empty optional equals no token, a search by
// that column passes over them. Operators that share a precedence group from the left.
struct BinaryOperator {
    BinaryOp op;
    int precedence;  // higher binds tighter
    TokenKind token;
    std::optional<TokenKind> assignmentToken = std::nullopt;
};

constexpr int kLowestPrecedence = 1;
// Has a name because parseBinary() also admits `instanceof` at this level, which has no row below
// as its right side is a type.
constexpr int kRelationalPrecedence = 7;

inline constexpr BinaryOperator kBinaryOperators[] = {
    {BinaryOp::OrElse, kLowestPrecedence, TokenKind::OrOr},
    {BinaryOp::AndAlso, 2, TokenKind::AndAnd},
    {BinaryOp::Or, 3, TokenKind::Or, TokenKind::OrAssign},
    {BinaryOp::Xor, 4, TokenKind::Caret, TokenKind::CaretAssign},
    {BinaryOp::And, 5, TokenKind::And, TokenKind::AndAssign},
    {BinaryOp::Equal, 6, TokenKind::Equal},
    {BinaryOp::NotEqual, 6, TokenKind::NotEqual},
    {BinaryOp::Less, kRelationalPrecedence, TokenKind::Less},
    {BinaryOp::LessEqual, kRelationalPrecedence, TokenKind::LessEqual},
    {BinaryOp::Greater, kRelationalPrecedence, TokenKind::Greater},
    {BinaryOp::GreaterEqual, kRelationalPrecedence, TokenKind::GreaterEqual},
    {BinaryOp::ShiftLeft, 8, TokenKind::ShiftLeft, TokenKind::ShiftLeftAssign},
    {BinaryOp::ShiftRight, 8, TokenKind::ShiftRight, TokenKind::ShiftRightAssign},
    {BinaryOp::UnsignedShift, 8, TokenKind::UnsignedShift, TokenKind::UnsignedShiftAssign},
    {BinaryOp::Add, 9, TokenKind::Plus, TokenKind::PlusAssign},
    {BinaryOp::Subtract, 9, TokenKind::Minus, TokenKind::MinusAssign},
    {BinaryOp::Multiply, 10, TokenKind::Star, TokenKind::StarAssign},
    {BinaryOp::Divide, 10, TokenKind::Slash, TokenKind::SlashAssign},
    {BinaryOp::Remainder, 10, TokenKind::Percent, TokenKind::PercentAssign},
};

// The operator whose `column` holds the value, or null.
template <class Column, class Value>
constexpr const BinaryOperator* findBinaryOperator(Column BinaryOperator::*column, Value value) {
    for (const BinaryOperator& candidate : kBinaryOperators) {
        // The pointer leads into the static table, so it stays valid for the whole run.
        if (candidate.*column == value) return &candidate;
    }
    return nullptr;
}

}  // namespace javac
