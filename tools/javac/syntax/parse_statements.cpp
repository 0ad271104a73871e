// Parsing blocks and statements.
#include "syntax/modifiers.h"
#include "syntax/parser.h"
#include "syntax/trees.h"

namespace javac {

using enum TokenKind;

// Parses blocks and statements by recursive descent. parseBlockStatement() separates local
// declarations from statements; parseStatement() picks a handler by the first token and leaves the
// forms that end in a semicolon to parseSimpleStatement(). The dispatchers consume the leading
// keyword and pass its position on, so handlers such as parseIf() start at the token behind it.
// Since declarations are accepted only in blocks, switch cases and `for` headers, the bare body of
// an `if` or a loop cannot be one.
Block* Parser::parseBlock() {
    auto* block = makeNode<Block>(here());
    expect(LeftBrace);
    while (!at(RightBrace) && !at(End)) parseBlockStatement(block->statements);
    // Taken before the brace is consumed, so that end is the position of the brace itself.
    block->end = here();
    expect(RightBrace);
    return block;
}

void Parser::parseBlockStatement(StmtList& into) {
    if (!atClassDeclaration() && !atVariableDeclaration()) return into.push_back(parseStatement());
    Flags flags = parseModifiers();
    // Must come before the next test, which accepts interfaces as well.
    if (at(Interface)) fail(here(), "an interface cannot be local");
    // Asked a second time because a leading modifier passes as a variable declaration: with `final
    // class A` the class shows only once the modifiers are gone.
    if (atClassDeclaration()) return into.push_back(parseClass(flags));
    // `int a, b;` adds two separate statements to the list.
    parseVariables(flags, parseType(), into);
    expect(Semicolon);
}

// No statement can begin with a comparison, so "Name <" is taken for a declaration in order to report its generics.
bool Parser::atVariableDeclaration() const {
    // `synchronized` is a modifier too, but inside a block it begins a synchronized statement.
    if (flagOfModifier(peek())) return !at(Synchronized);
    size_t typeLength = lengthOfTypeAt(0);
    // A type followed by a name is a declaration: `a.b c` is one, while `a.b = c` is not.
    return typeLength > 0 && (peek(typeLength) == Identifier || peek(typeLength) == Less);
}

Stmt* Parser::parseStatement() {
    DepthGuard depth(*this);
    Position position = here();
    if (at(LeftBrace)) return parseBlock();
    // An empty statement becomes an empty block, so it needs no node type of its own.
    if (accept(Semicolon)) return makeBlock(position, {});
    if (accept(If)) return parseIf(position);
    if (accept(While)) return parseWhile(position);
    if (accept(For)) return parseFor(position);
    if (accept(Switch)) return parseSwitch(position);
    if (accept(Try)) return parseTry(position);
    if (accept(Synchronized)) {
        Expr* lock = parseCondition();
        return makeNode<SynchronizedStmt>(position, lock, parseBlock());
    }
    // A label needs two tokens to recognise and must be tested before the simple statements, which
    // would read the name as an expression.
    if (at(Identifier) && peek(1) == Colon) {
        Name label = expectIdentifier();
        expect(Colon);
        return makeNode<LabeledStmt>(position, label, parseStatement());
    }
    Stmt* statement = parseSimpleStatement();
    expect(Semicolon);
    return statement;
}

// The statements that end with a semicolon.
Stmt* Parser::parseSimpleStatement() {
    Position position = here();
    if (accept(Do)) return parseDo(position);
    if (accept(Return)) return makeNode<ReturnStmt>(position, at(Semicolon) ? nullptr : parseExpression());
    if (accept(Throw)) return makeNode<ThrowStmt>(position, parseExpression());
    if (at(Break) || at(Continue)) {
        bool isContinue = advance().kind == Continue;
        // A jump without a label carries a default Name.
        return makeNode<JumpStmt>(position, isContinue, at(Identifier) ? expectIdentifier() : Name());
    }
    if (accept(Assert)) {
        Expr* condition = parseExpression();
        return makeNode<AssertStmt>(position, condition, accept(Colon) ? parseExpression() : nullptr);
    }
    // parseIf() takes the `else` that belongs to it, so one found here has no partner. This and
    // the next two checks give a clearer message than the expression parser would.
    if (at(Else)) fail(position, "'else' without 'if'");
    if (at(Catch) || at(Finally)) fail(position, "'", spellingOf(peek()), "' without 'try'");
    if (at(Case) || at(Default)) fail(position, "'", spellingOf(peek()), "' outside a switch");
    // parseBlockStatement() has already taken the declarations it allows, so this catches those in
    // places for a single statement, such as `if (a) int b;`.
    if (atVariableDeclaration() || atClassDeclaration()) fail(position, "a declaration is not allowed here");
    if ((at(This) || at(Super)) && peek(1) == LeftParen) return parseConstructorCall(nullptr);
    return parseExpressionStatement();
}

Stmt* Parser::parseExpressionStatement() {
    Position position = here();
    Expr* expr = parseExpression();
    // An expression stops before a dot only at ".super(".
    if (accept(Dot)) return parseConstructorCall(expr);
    bool hasEffect = expr->kind == ExprKind::Assign || expr->kind == ExprKind::Increment ||
                     expr->kind == ExprKind::Call || expr->kind == ExprKind::New;
    // `a + b;` has no effect of its own and `(f());` is parenthesised, so both are refused.
    if (!hasEffect || expr->isParenthesized) failSyntax(expr->position, "not a statement");
    return makeNode<ExpressionStmt>(position, expr);
}

void Parser::parseExpressionStatements(StmtList& into) {
    do {
        into.push_back(parseExpressionStatement());
    } while (accept(Comma));
}

Stmt* Parser::parseConstructorCall(Expr* outer) {
    Position position = here();
    bool isSuper = advance().kind == Super;
    return makeNode<ConstructorCall>(position, isSuper, Construction{outer, parseArguments()});
}

Expr* Parser::parseCondition() {
    expect(LeftParen);
    Expr* condition = parseExpression();
    expect(RightParen);
    return condition;
}

Stmt* Parser::parseIf(Position position) {
    Expr* condition = parseCondition();
    Stmt* whenTrue = parseStatement();
    // The inner statement is parsed first and takes an `else` that follows it, so in `if (a) if
    // (b) f(); else g();` the `else` belongs to the second `if`.
    return makeNode<IfStmt>(position, condition, whenTrue, accept(Else) ? parseStatement() : nullptr);
}

Stmt* Parser::parseWhile(Position position) {
    // The flag is true for loops that test the condition before the body; parseDo() passes false.
    auto* loop = makeNode<LoopStmt>(position, true);
    loop->condition = parseCondition();
    loop->body = parseStatement();
    return loop;
}

Stmt* Parser::parseDo(Position position) {
    auto* loop = makeNode<LoopStmt>(position, false);
    loop->body = parseStatement();
    expect(While);
    loop->condition = parseCondition();
    return loop;
}

Stmt* Parser::parseFor(Position position) {
    auto* loop = makeNode<LoopStmt>(position, true);
    expect(LeftParen);
    if (atVariableDeclaration()) {
        Flags flags = parseModifiers();
        parseVariables(flags, parseType(), loop->setup);
        // `for (String s : list)` reads as a variable without initializer up to the colon, so the
        // form can be recognised only after the declaration.
        if (at(Colon)) failNewerSyntax(here(), "for-each loops");
    } else if (!at(Semicolon)) {
        parseExpressionStatements(loop->setup);
    }
    expect(Semicolon);
    // A missing condition becomes the constant true, so `for (;;)` has a condition like any other
    // loop.
    loop->condition = at(Semicolon) ? makeLiteral(position, integerConstant(kBoolean, true)) : parseExpression();
    expect(Semicolon);
    // The update list ends at the parenthesis, not at a semicolon, which is why
    // parseExpressionStatement() does not consume one.
    if (!at(RightParen)) parseExpressionStatements(loop->update);
    expect(RightParen);
    loop->body = parseStatement();
    return loop;
}

Stmt* Parser::parseSwitch(Position position) {
    auto* statement = makeNode<SwitchStmt>(position, parseCondition());
    expect(LeftBrace);
    while (!at(RightBrace) && !at(End)) {
        Position start = here();
        if (at(Case) || at(Default)) {
            // `default` is stored as a case with a null value, in its place among the others.
            Expr* value = advance().kind == Case ? parseExpression() : nullptr;
            expect(Colon);
            statement->cases.push_back({start, value, {}});
        } else if (statement->cases.empty()) {
            failSyntax(start, "'case', 'default' or '}' expected");
        } else {
            // Statements go to the latest label. In `case 1: case 2: f();` the first case keeps an
            // empty list and the call belongs to the second. The test before this one ensures that
            // there is a last case.
            parseBlockStatement(statement->cases.back().statements);
        }
    }
    expect(RightBrace);
    return statement;
}

Stmt* Parser::parseTry(Position position) {
    if (at(LeftParen)) failNewerSyntax(here(), "try-with-resources statements");
    auto* statement = makeNode<TryStmt>(position, parseBlock());
    while (accept(Catch)) {
        expect(LeftParen);
        VariableDecl* parameter = parseParameter();
        expect(RightParen);
        statement->catches.push_back({parameter, parseBlock()});
    }
    if (accept(Finally)) statement->finalizer = parseBlock();
    // Can be decided only after both kinds of clause have been looked for; the error points at the
    // `try`.
    if (statement->catches.empty() && !statement->finalizer) fail(position, "'try' without 'catch' or 'finally'");
    return statement;
}

}  // namespace javac
