// The tokens of the language.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/name.h"

namespace javac {

// clang-format off
#define JAVAC_KEYWORDS(X) \
    X(Abstract, "abstract") X(Assert, "assert") X(Boolean, "boolean") X(Break, "break") X(Byte, "byte") \
    X(Case, "case") X(Catch, "catch") X(Char, "char") X(Class, "class") X(Const, "const") X(Continue, "continue") \
    X(Default, "default") X(Do, "do") X(Double, "double") X(Else, "else") X(Extends, "extends") X(False, "false") \
    X(Final, "final") X(Finally, "finally") X(Float, "float") X(For, "for") X(Goto, "goto") X(If, "if") \
    X(Implements, "implements") X(Import, "import") X(Instanceof, "instanceof") X(Int, "int") \
    X(Interface, "interface") X(Long, "long") X(Native, "native") X(New, "new") X(Null, "null") \
    X(Package, "package") X(Private, "private") X(Protected, "protected") X(Public, "public") X(Return, "return") \
    X(Short, "short") X(Static, "static") X(Strictfp, "strictfp") X(Super, "super") X(Switch, "switch") \
    X(Synchronized, "synchronized") X(This, "this") X(Throw, "throw") X(Throws, "throws") X(Transient, "transient") \
    X(True, "true") X(Try, "try") X(Void, "void") X(Volatile, "volatile") X(While, "while")

// The scanner takes the first that matches, so each comes before those that are a prefix of it.
#define JAVAC_PUNCTUATION(X) \
    X(LeftParen, "(") X(RightParen, ")") X(Semicolon, ";") X(Ellipsis, "...") X(Dot, ".") X(Comma, ",") \
    X(LeftBrace, "{") X(RightBrace, "}") X(LeftBracket, "[") X(RightBracket, "]") X(Equal, "==") X(Assign, "=") \
    X(Increment, "++") X(PlusAssign, "+=") X(Plus, "+") X(Decrement, "--") X(MinusAssign, "-=") X(Arrow, "->") \
    X(Minus, "-") X(ShiftLeftAssign, "<<=") X(ShiftLeft, "<<") X(LessEqual, "<=") X(Less, "<") \
    X(UnsignedShiftAssign, ">>>=") X(UnsignedShift, ">>>") X(ShiftRightAssign, ">>=") X(ShiftRight, ">>") \
    X(GreaterEqual, ">=") X(Greater, ">") X(NotEqual, "!=") X(Not, "!") X(AndAnd, "&&") X(AndAssign, "&=") \
    X(And, "&") X(OrOr, "||") X(OrAssign, "|=") X(Or, "|") X(StarAssign, "*=") X(Star, "*") X(SlashAssign, "/=") \
    X(Slash, "/") X(PercentAssign, "%=") X(Percent, "%") X(CaretAssign, "^=") X(Caret, "^") X(Tilde, "~") \
    X(Question, "?") X(ColonColon, "::") X(Colon, ":") X(At, "@")

#define JAVAC_TOKENS(X) \
    X(End, "end of file") X(Identifier, "identifier") X(IntLiteral, "number") X(LongLiteral, "number") \
    X(FloatLiteral, "number") X(DoubleLiteral, "number") X(CharLiteral, "character") X(StringLiteral, "string") \
    JAVAC_KEYWORDS(X) JAVAC_PUNCTUATION(X)
// clang-format on

enum class TokenKind : uint8_t {
#define JAVAC_TOKEN_KIND(kind, spelling) kind,
    JAVAC_TOKENS(JAVAC_TOKEN_KIND)
#undef JAVAC_TOKEN_KIND
};

constexpr std::string_view spellingOf(TokenKind kind) {
#define JAVAC_TOKEN_SPELLING(kind, spelling) spelling,
    constexpr std::string_view kSpellings[] = {JAVAC_TOKENS(JAVAC_TOKEN_SPELLING)};
#undef JAVAC_TOKEN_SPELLING
    return kSpellings[static_cast<size_t>(kind)];
}

struct Token {
    TokenKind kind = TokenKind::End;
    char16_t character = 0;  // of a character literal
    uint32_t start = 0;      // byte offsets in the source file
    uint32_t end = 0;
    Name text;  // an identifier, the value of a string, or a number without its suffix
    bool followsDeprecation = false;  // the first after a documentation comment with the tag @deprecated
};

}  // namespace javac
