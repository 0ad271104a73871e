// The parser of one source file.
#pragma once

#include "compiler.h"
#include "support/diagnostics.h"
#include "syntax/ast.h"
#include "syntax/token.h"

namespace javac {

// Recursive descent over the tokens of one file. It stops at the first error, which it throws.
class Parser {
public:
    // The parser and the positions it hands out refer to `file` without owning it, so the file
    // must outlive them.
    Parser(const SourceFile& file, Type* stringType, SourceRelease release);

    CompilationUnit* parseCompilationUnit();

    // Where the file uses `assert` as a name, which only the language before 1.4 allows.
    std::vector<Position> assertNames() const;

private:
    // Every later pass recurses over the tree, so its depth is limited here, where it is built.
    class DepthGuard {
    public:
        // restore_ is set up before the body runs deepen(), so it takes the depth from before this
        // guard's own increment.
        explicit DepthGuard(Parser& parser) : parser_(parser), restore_(parser.depth_) { deepen(); }
        // Adds one more level under the same guard. Loops that wrap their result in a new node
        // call it on each round, since they deepen the tree without a further call that would
        // create a guard.
        void deepen();

    private:
        Parser& parser_;
        ScopedValue<int> restore_;
    };

    // Tokens and types: parser.cpp.
    TokenKind peek(size_t ahead = 0) const { return tokens_[std::min(next_ + ahead, tokens_.size() - 1)].kind; }
    bool at(TokenKind kind) const { return peek() == kind; }
    bool atWord(std::string_view word) const;
    // Looks at two tokens and consumes neither.
    bool atEmptyBrackets() const { return at(TokenKind::LeftBracket) && peek(1) == TokenKind::RightBracket; }
    // The start of the next token. A node's position must be taken before its first token is
    // consumed, or it would point past it.
    Position here() const { return {&file_, tokens_[next_].start}; }
    // Returns the token that was consumed. The reference points into tokens_, which never changes,
    // so it holds for the parser's lifetime.
    const Token& advance();
    bool accept(TokenKind kind);
    void expect(TokenKind kind);
    Name expectIdentifier();
    [[noreturn]] void failSyntax(Position position, std::string_view message) const;
    void rejectTypeArguments() const;
    static Type* primitiveType(TokenKind keyword);
    // `ahead` counts from next_, and the result is a number of tokens, not an index. It judges by
    // shape alone: a plain variable name also has length 1.
    size_t lengthOfTypeAt(size_t ahead) const;
    Expr* parseQualifiedName();
    ExprList parseQualifiedNames();
    Expr* parseElementType();
    Expr* parseType();
    // Returns `element` itself when no bracket follows. Otherwise the array type takes the
    // element's position, so `element` must not be null.
    Expr* parseBrackets(Expr* element);

    // Declarations: parse_declarations.cpp.
    Name parsePackageName();
    ImportDecl parseImport();
    Flags parseModifiers();
    bool atClassDeclaration() const;
    ClassDecl* parseClass(Flags flags);
    void parseClassBody(ClassDecl& decl);
    void parseMember(ClassDecl& decl);
    MethodDecl* parseMethod(Flags flags, Expr* resultName);
    VariableDecl* parseParameter();
    void parseVariables(Flags flags, Expr* typeName, StmtList& into);

    // Statements: parse_statements.cpp.
    Block* parseBlock();
    void parseBlockStatement(StmtList& into);
    bool atVariableDeclaration() const;
    Stmt* parseStatement();
    Stmt* parseSimpleStatement();
    Stmt* parseExpressionStatement();
    void parseExpressionStatements(StmtList& into);
    Stmt* parseConstructorCall(Expr* outer);
    Expr* parseCondition();
    Stmt* parseIf(Position position);
    Stmt* parseWhile(Position position);
    Stmt* parseDo(Position position);
    Stmt* parseFor(Position position);
    Stmt* parseSwitch(Position position);
    Stmt* parseTry(Position position);

    // Expressions: parse_expressions.cpp.
    Expr* parseExpression();
    Expr* parseConditional();
    Expr* parseBinary(int minPrecedence);
    Expr* parseUnary();
    bool atCast() const;
    bool atGenericCast() const;
    Expr* parsePostfix(Expr* operand);
    Expr* parseSelection(Expr* target);
    Expr* parseNameOrCall(Expr* target);
    Expr* parsePrimary();
    Expr* parseThisOrSuper(Expr* className);
    Expr* parseClassLiteral(Expr* elementName);
    Expr* parseNumber(bool isNegated);
    Expr* parseNew(Expr* outer);
    Expr* parseNewArray(Position position, Expr* elementName);
    Expr* parseVariableInitializer();
    ExprList parseArrayElements();
    ExprList parseArguments();

    const SourceFile& file_;
    Type* const stringType_;
    // Ends with `End`, so it is never empty; peek() relies on this when it clamps its index to the
    // last token.
    const std::vector<Token> tokens_;
    // The next token to consume, at most the index of `End`.
    size_t next_ = 0;
    // Levels now open, counted by the guards; more than the limit in deepen() is an error.
    int depth_ = 0;
};

}  // namespace javac
