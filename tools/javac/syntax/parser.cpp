// The parser's walk over the tokens, its errors and its guard against deep nesting.
#include "syntax/parser.h"

#include "syntax/scanner.h"
#include "syntax/trees.h"

namespace javac {

using enum TokenKind;

// Scans the whole file when constructed, then walks the resulting tokens with one index, next_,
// that moves forward through advance(). accept() consumes a token if it matches, and expect()
// throws if it does not, so code after expect() can rely on the token before next_. Type parsing
// builds the element type first and then wraps it in one node for each pair of brackets.
// lengthOfTypeAt() answers the same kind of question by looking ahead without consuming anything.
Parser::Parser(const SourceFile& file, Type* stringType, SourceRelease release)
    : file_(file), stringType_(stringType), tokens_(scan(file, release)) {}

std::vector<Position> Parser::assertNames() const {
    std::vector<Position> positions;
    for (const Token& token : tokens_) {
        // The scanner yields `assert` as an identifier only for releases before 1.4; for later
        // ones it is a keyword, so the list is then empty.
        if (token.kind == Identifier && token.text.str() == "assert") positions.push_back({&file_, token.start});
    }
    return positions;
}

void Parser::DepthGuard::deepen() {
    constexpr int kMaxDepth = 20000;
    if (++parser_.depth_ > kMaxDepth) fail(parser_.here(), "the program is nested too deeply");
}

bool Parser::atWord(std::string_view word) const { return at(Identifier) && tokens_[next_].text.str() == word; }

// The index never moves past `End`, so tokens_[next_] stays valid however often this is called.
const Token& Parser::advance() { return at(End) ? tokens_[next_] : tokens_[next_++]; }

bool Parser::accept(TokenKind kind) {
    if (!at(kind)) return false;
    advance();
    return true;
}

// What is missing belongs after the last token, which may be on an earlier line than the next one.
void Parser::expect(TokenKind kind) {
    if (accept(kind)) return;
    Position afterLast{&file_, next_ == 0 ? 0 : tokens_[next_ - 1].end};
    failSyntax(afterLast, kind == Identifier ? "identifier expected" : describe("'", spellingOf(kind), "' expected"));
}

Name Parser::expectIdentifier() {
    expect(Identifier);
    // expect() has either thrown or consumed the identifier, so next_ is at least 1 here.
    return tokens_[next_ - 1].text;
}

void Parser::failSyntax(Position position, std::string_view message) const {
    // A token that belongs to newer syntax explains the failure better than the caller's message,
    // so it takes precedence and is reported where it stands.
    switch (peek()) {
        case At: failNewerSyntax(here(), "annotations");
        case Ellipsis: failNewerSyntax(here(), "variable-arity methods");
        case Arrow: failNewerSyntax(here(), "lambda expressions");
        case ColonColon: failNewerSyntax(here(), "method references");
        default: fail(position, message);
    }
}

void Parser::rejectTypeArguments() const {
    if (at(Less)) failNewerSyntax(here(), "generics");
}

// Null for any other kind, which callers use as the test for a primitive keyword. `void` counts as
// one.
Type* Parser::primitiveType(TokenKind keyword) {
    switch (keyword) {
        case Boolean: return kBoolean;
        case Byte: return kByte;
        case Char: return kChar;
        case Short: return kShort;
        case Int: return kInt;
        case Long: return kLong;
        case Float: return kFloat;
        case Double: return kDouble;
        case Void: return kVoid;
        default: return nullptr;
    }
}

// How many tokens could be a type; 0 if none.
size_t Parser::lengthOfTypeAt(size_t ahead) const {
    // `a.b[]` gives 3 + 2 = 5 and `int[][]` gives 1 + 2 + 2 = 5, but `a.b[0]` gives 3, since only
    // empty brackets belong to a type.
    size_t end = ahead + 1;
    if (peek(ahead) == Identifier) {
        while (peek(end) == Dot && peek(end + 1) == Identifier) end += 2;
    } else if (!primitiveType(peek(ahead))) {
        return 0;
    }
    while (peek(end) == LeftBracket && peek(end + 1) == RightBracket) end += 2;
    return end - ahead;
}

Expr* Parser::parseQualifiedName() {
    DepthGuard depth(*this);
    Position position = here();
    Expr* name = makeNode<NameExpr>(position, expectIdentifier());
    // In `java.util.*` the loop stops after `util` and leaves `.*` to the caller.
    while (at(Dot) && peek(1) != Star) {
        // Each dot puts the name so far inside a new node, so a long name makes a deep tree even
        // though this loop does not recurse.
        depth.deepen();
        advance();
        position = here();
        name = makeNode<SelectExpr>(position, name, expectIdentifier());
    }
    // Because a `<` after the name is an error here, this cannot parse a name in an expression
    // such as `a < b`.
    rejectTypeArguments();
    return name;
}

ExprList Parser::parseQualifiedNames() {
    ExprList names;
    do {
        names.push_back(parseQualifiedName());
    } while (accept(Comma));
    return names;
}

Expr* Parser::parseElementType() {
    Position position = here();
    if (primitiveType(peek())) return makeTyped<TypeName>(position, primitiveType(advance().kind));
    rejectTypeArguments();
    if (!at(Identifier)) failSyntax(position, "illegal start of type");
    return parseQualifiedName();
}

Expr* Parser::parseType() { return parseBrackets(parseElementType()); }

Expr* Parser::parseBrackets(Expr* element) {
    DepthGuard depth(*this);
    while (accept(LeftBracket)) {
        // `int[][]` becomes an array type around an array type around `int`, one level deeper for
        // each pair.
        depth.deepen();
        expect(RightBracket);
        element = makeNode<ArrayTypeName>(element->position, element);
    }
    return element;
}

}  // namespace javac
