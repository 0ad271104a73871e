// Parsing expressions, from assignments down to primaries, by precedence.
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "syntax/binary_operators.h"
#include "syntax/parser.h"
#include "syntax/trees.h"

namespace javac {

using enum TokenKind;

namespace {

// Parses expressions by recursive descent, each level reading its operands through the next
// tighter one: assignment, conditional, binary, unary, postfix, primary. The binary levels share
// one method driven by the operator table. Whether a parenthesis opens a cast is settled by
// look-ahead before any token is consumed. Literals become constants as they are read, with range
// checks that depend on a minus sign directly in front. Arguments, array elements and brackets
// lead back to the top level.
std::optional<UnaryOp> unaryOperator(TokenKind token) {
    switch (token) {
        case Plus: return UnaryOp::Plus;
        case Minus: return UnaryOp::Negate;
        case Tilde: return UnaryOp::Complement;
        case Not: return UnaryOp::Not;
        default: return std::nullopt;
    }
}

bool isLiteral(TokenKind token) {
    // The range test relies on TokenKind declaring its literal kinds in one run from IntLiteral to
    // StringLiteral; another kind placed in between would count as a literal.
    return (token >= IntLiteral && token <= StringLiteral) || token == True || token == False || token == Null;
}

// A decimal literal may be one more than the largest value only after a minus sign; the others may use every bit.
const Constant* integerValue(Position position, Type* type, std::string_view text, bool isNegated) {
    int base = text.starts_with("0x") ? 16 : text.starts_with('0') ? 8 : 10;
    uint64_t allBits = type == kLong ? UINT64_MAX : UINT32_MAX;
    // For int, allBits / 2 is 2147483647, and a minus sign raises the limit to 2147483648. In
    // hexadecimal 0xFFFFFFFF is still accepted.
    uint64_t limit = base == 10 ? allBits / 2 + isNegated : allBits;
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.begin() + (base == 16 ? 2 : 0), text.end(), value, base);
    // The conversion stops at the first character that is no digit of the base, so "09" ends at
    // the 9. A number that is too large is still read to its end and falls to the next check.
    if (end != text.end()) fail(position, "malformed octal number: ", text);
    if (error != std::errc() || value > limit) fail(position, "integer number too large: ", text);
    return integerConstant(type, value);
}

const Constant* realValue(Position position, Type* type, const std::string& text) {
    // A float is converted directly by strtof, since going through double would round twice.
    double value = type == kFloat ? std::strtof(text.c_str(), nullptr) : std::strtod(text.c_str(), nullptr);
    // Tells a literal zero from an underflow by the digits before the exponent: "0e5" is a plain
    // zero, but "1e-400" has become zero and is refused. Without an exponent the second search
    // gives npos, which is greater than any digit's index.
    bool hasNonZeroDigit = text.find_first_of("123456789") < text.find_first_of("eE");
    if (std::isinf(value)) fail(position, "floating-point number too large");
    if (value == 0 && hasNonZeroDigit) fail(position, "floating-point number too small");
    return realConstant(type, value);
}

}  // namespace

Expr* Parser::parseExpression() {
    DepthGuard depth(*this);
    Expr* left = parseConditional();
    Position position = here();
    // Recursing for the right side makes assignment group from the right: `a = b = c` is a = (b =
    // c). Whether the left side can be assigned to is not checked here.
    if (accept(Assign)) return makeNode<AssignExpr>(position, left, parseExpression());
    const BinaryOperator* compound = findBinaryOperator(&BinaryOperator::assignmentToken, peek());
    if (!compound) return left;
    advance();
    // The node keeps the plain operator, so `a += b` carries BinaryOp::Add.
    return makeNode<AssignExpr>(position, left, parseExpression(), compound->op);
}

Expr* Parser::parseConditional() {
    Expr* condition = parseBinary(kLowestPrecedence);
    Position position = here();
    if (!accept(Question)) return condition;
    DepthGuard depth(*this);
    Expr* whenTrue = parseExpression();
    expect(Colon);
    // The last operand is again a conditional, so `a ? b : c ? d : e` nests to the right. It is
    // not a full expression, so an `=` after it is left to parseExpression().
    return makeNode<ConditionalExpr>(position, condition, whenTrue, parseConditional());
}

Expr* Parser::parseBinary(int minPrecedence) {
    DepthGuard depth(*this);
    Expr* left = parseUnary();
    // Each turn wraps left in one more node, so the tree grows deeper although the method does not
    // recurse for it; hence the deepening.
    for (;; depth.deepen()) {
        Position position = here();
        // As `instanceof` binds like a comparison, `a == b instanceof C` tests b first: the right
        // side of `==` is read with a minimum of 7, which still admits it.
        if (minPrecedence <= kRelationalPrecedence && accept(Instanceof)) {
            left = makeNode<InstanceOfExpr>(position, left, parseType());
            continue;
        }
        const BinaryOperator* found = findBinaryOperator(&BinaryOperator::token, peek());
        if (!found || found->precedence < minPrecedence) return left;
        advance();
        // One more than the operator's own precedence makes equals group from the left. In `a - b
        // * c - d` the call with 10 takes `b * c` and stops at the second minus, which this loop
        // then applies to the whole left part.
        left = makeNode<BinaryExpr>(position, found->op, left, parseBinary(found->precedence + 1));
    }
}

Expr* Parser::parseUnary() {
    DepthGuard depth(*this);
    Position position = here();
    if (std::optional<UnaryOp> op = unaryOperator(peek())) {
        advance();
        // The sign must reach the literal for `-2147483648` to pass its range check. The result is
        // still a negation around the literal, and `-(2147483648)` is refused.
        bool negatesInteger = op == UnaryOp::Negate && (at(IntLiteral) || at(LongLiteral));
        return makeNode<UnaryExpr>(position, *op, negatesInteger ? parseNumber(true) : parseUnary());
    }
    if (at(Increment) || at(Decrement)) {
        int delta = advance().kind == Increment ? 1 : -1;
        return makeNode<IncrementExpr>(position, parseUnary(), delta, false);
    }
    if (at(LeftParen) && (atCast() || atGenericCast())) {
        advance();
        Expr* typeName = parseType();
        expect(RightParen);
        // The operand is a unary expression, so `(int) a + b` casts a alone.
        return makeNode<CastExpr>(position, parseUnary(), typeName);
    }
    return parsePostfix(parsePrimary());
}

// "(a) - b" is a subtraction, but "(int) - b" a cast.
bool Parser::atCast() const {
    // Index 0 is the opening parenthesis, so close is the index just behind the type; it stays 1
    // when no type begins there.
    size_t close = 1 + lengthOfTypeAt(1);
    if (close == 1 || peek(close) != RightParen) return false;
    // A primitive type in parentheses cannot be a value, so whatever follows is the operand, even
    // a sign. After a class name, the next token must be one that could not continue an
    // expression.
    if (primitiveType(peek(1))) return true;
    TokenKind next = peek(close + 1);
    return next == Identifier || next == LeftParen || next == This || next == Super || next == New || next == Not ||
           next == Tilde || isLiteral(next) || primitiveType(next);
}

bool Parser::atGenericCast() const {
    size_t ahead = 1 + lengthOfTypeAt(1);
    if (peek(1) != Identifier || peek(ahead) != Less) return false;
    auto closesArguments = [](TokenKind kind) { return kind == Greater || kind == ShiftRight || kind == UnsignedShift; };
    while (peek(ahead) != LeftParen && peek(ahead) != RightParen && peek(ahead) != End) ahead++;
    // A generic type ends in a closing angle bracket, and nested ones may end in a shift token:
    // `(List<List<String>>)`. In `(a < b)` a name stands before the parenthesis, so it remains a
    // comparison.
    return peek(ahead) == RightParen && closesArguments(peek(ahead - 1));
}

Expr* Parser::parsePostfix(Expr* operand) {
    for (DepthGuard depth(*this);; depth.deepen()) {
        Position position = here();
        if (at(Dot)) {
            // `outer.super(` calls a constructor, so the dot is left in place for
            // parseExpressionStatement().
            if (peek(1) == Super && peek(2) == LeftParen) return operand;
            operand = parseSelection(operand);
        } else if (atEmptyBrackets()) {
            operand = parseClassLiteral(operand);
        } else if (accept(LeftBracket)) {
            operand = makeNode<IndexExpr>(position, operand, parseExpression());
            expect(RightBracket);
        } else if (at(Increment) || at(Decrement)) {
            operand = makeNode<IncrementExpr>(position, operand, advance().kind == Increment ? 1 : -1, true);
        } else {
            return operand;
        }
    }
}

Expr* Parser::parseSelection(Expr* target) {
    // Tested before the dot is taken, because parseClassLiteral() expects to find the dot itself.
    if (peek(1) == Class) return parseClassLiteral(target);
    expect(Dot);
    if (at(This) || at(Super)) return parseThisOrSuper(target);
    if (at(New)) return parseNew(target);
    rejectTypeArguments();
    return parseNameOrCall(target);
}

Expr* Parser::parseNameOrCall(Expr* target) {
    Position position = here();
    Name name = expectIdentifier();
    if (at(LeftParen)) return makeNode<CallExpr>(position, target, name, parseArguments());
    if (target) return makeNode<SelectExpr>(position, target, name);
    return makeNode<NameExpr>(position, name);
}

Expr* Parser::parsePrimary() {
    Position position = here();
    switch (peek()) {
        case Identifier: return parseNameOrCall(nullptr);
        case IntLiteral:
        case LongLiteral:
        case FloatLiteral:
        case DoubleLiteral: return parseNumber(false);
        case CharLiteral: return makeLiteral(position, integerConstant(kChar, advance().character));
        case StringLiteral: return makeLiteral(position, stringConstant(stringType_, advance().text.str()));
        case True:
        case False: return makeLiteral(position, integerConstant(kBoolean, advance().kind == True));
        case Null: advance(); return makeNull(position);
        case This:
        case Super: return parseThisOrSuper(nullptr);
        case New: return parseNew(nullptr);
        case LeftParen: {
            if (peek(1) == RightParen && peek(2) == Arrow) failNewerSyntax(position, "lambda expressions");
            Expr* inner = parseCondition();
            // The parentheses leave no node of their own, but the mark lets
            // parseExpressionStatement() refuse `(f());`.
            inner->isParenthesized = true;
            return inner;
        }
        default:
            if (!primitiveType(peek())) failSyntax(position, "illegal start of expression");
            // A primitive type can begin an expression only as a class literal, such as
            // `int.class` or `int[].class`.
            return parseClassLiteral(parseElementType());
    }
}

Expr* Parser::parseThisOrSuper(Expr* className) {
    Position position = here();
    bool isSuper = advance().kind == Super;
    // parseSimpleStatement() takes a constructor call that begins a statement, so one that arrives
    // here is inside an expression.
    if (at(LeftParen)) {
        fail(position, "call to ", isSuper ? "super" : "this", " must be the first statement in a constructor");
    }
    // `super` is no value by itself and must be followed by a member name.
    if (isSuper && (!at(Dot) || peek(1) != Identifier)) failSyntax(here(), "a member of 'super' expected");
    return makeNode<ThisExpr>(position, isSuper, className);
}

Expr* Parser::parseClassLiteral(Expr* elementName) {
    Expr* typeName = parseBrackets(elementName);
    if (!accept(Dot) || !accept(Class)) failSyntax(here(), "'.class' expected");
    return makeNode<ClassLiteral>(typeName->position, typeName);
}

Expr* Parser::parseNumber(bool isNegated) {
    Position position = here();
    const Token& token = advance();
    if (token.kind == FloatLiteral || token.kind == DoubleLiteral) {
        return makeLiteral(position, realValue(position, token.kind == FloatLiteral ? kFloat : kDouble, token.text.str()));
    }
    Type* type = token.kind == LongLiteral ? kLong : kInt;
    return makeLiteral(position, integerValue(position, type, token.text.str(), isNegated));
}

Expr* Parser::parseNew(Expr* outer) {
    Position position = here();
    expect(New);
    Expr* typeName = parseElementType();
    if (outer && typeName->kind != ExprKind::Name) fail(typeName->position, "a simple class name expected");
    // A primitive type can only be created as an array, so it goes there even without a bracket,
    // and the missing dimension is reported.
    if (!outer && (at(LeftBracket) || typeName->kind == ExprKind::TypeName)) return parseNewArray(position, typeName);
    auto* creation = makeNode<NewExpr>(position, typeName, Construction{outer, parseArguments()});
    if (at(LeftBrace)) {
        // The body of an anonymous class is a declaration made from its position alone, filled in
        // by the same method as a named class.
        creation->body = makeNode<ClassDecl>(position);
        parseClassBody(*creation->body);
    }
    return creation;
}

Expr* Parser::parseNewArray(Position position, Expr* elementName) {
    if (atEmptyBrackets()) {
        Expr* typeName = parseBrackets(elementName);
        if (!at(LeftBrace)) failSyntax(here(), "array dimension missing");
        return makeNode<NewArray>(position, typeName, ExprList(), parseArrayElements());
    }
    DepthGuard depth(*this);
    Expr* typeName = elementName;
    ExprList lengths;
    // Reads the dimensions that have a length; the empty ones after them add to the type alone.
    // `new int[3][4][]` gives the lengths 3 and 4 and the type int[][][].
    do {
        depth.deepen();
        expect(LeftBracket);
        lengths.push_back(parseExpression());
        expect(RightBracket);
        typeName = makeNode<ArrayTypeName>(position, typeName);
    } while (at(LeftBracket) && !atEmptyBrackets());
    return makeNode<NewArray>(position, parseBrackets(typeName), std::move(lengths), ExprList());
}

Expr* Parser::parseVariableInitializer() {
    if (!at(LeftBrace)) return parseExpression();
    Position position = here();
    // No type is written before bare braces, so the node has a null type name. Nested braces come
    // back here through parseArrayElements().
    return makeNode<NewArray>(position, nullptr, ExprList(), parseArrayElements());
}

ExprList Parser::parseArrayElements() {
    DepthGuard depth(*this);
    expect(LeftBrace);
    ExprList elements;
    // A lone comma is allowed, as in `{,}`, and so is one after the last element, since the loop
    // looks for the brace again after each comma.
    if (!accept(Comma)) {
        while (!at(RightBrace)) {
            elements.push_back(parseVariableInitializer());
            if (!accept(Comma)) break;
        }
    }
    expect(RightBrace);
    return elements;
}

ExprList Parser::parseArguments() {
    expect(LeftParen);
    ExprList arguments;
    // Unlike array elements, arguments allow no trailing comma: after one, another expression has
    // to follow.
    if (!at(RightParen)) {
        do {
            arguments.push_back(parseExpression());
        } while (accept(Comma));
    }
    expect(RightParen);
    return arguments;
}

}  // namespace javac
