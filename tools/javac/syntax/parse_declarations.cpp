// Parsing compilation units, imports, classes, interfaces and their members.
#include "syntax/modifiers.h"
#include "syntax/parser.h"

namespace javac {

using enum TokenKind;

// Parses declarations by recursive descent, from the compilation unit through classes to their
// members, building tree nodes as it goes. Modifiers come before the token that tells what is
// being declared, so they are read first and handed down as flags. parseMember() then decides by
// look-ahead between nested class, initializer, constructor, method and field, and nested classes
// lead back to parseClass(). Several newer forms are recognised just to be reported by name.
CompilationUnit* Parser::parseCompilationUnit() {
    auto* unit = make<CompilationUnit>();
    if (accept(Package)) unit->package = parsePackageName();
    while (!at(End)) {
        if (accept(Semicolon)) continue;
        // Once a class has been parsed, a later `import` is no longer taken here and ends in the
        // error below.
        if (unit->classes.empty() && accept(Import)) {
            unit->imports.push_back(parseImport());
            continue;
        }
        Flags flags = parseModifiers();
        if (!atClassDeclaration()) failSyntax(here(), "'class' or 'interface' expected");
        unit->classes.push_back(parseClass(flags));
    }
    return unit;
}

Name Parser::parsePackageName() {
    // The parts are joined with slashes: `package java.util;` gives "java/util".
    std::string name = expectIdentifier().str();
    while (accept(Dot)) name += '/' + expectIdentifier().str();
    expect(Semicolon);
    return Name(name);
}

ImportDecl Parser::parseImport() {
    if (at(Static)) failNewerSyntax(here(), "static imports");
    Expr* name = parseQualifiedName();
    bool isOnDemand = accept(Dot) && accept(Star);
    expect(Semicolon);
    return {name, isOnDemand};
}

Flags Parser::parseModifiers() {
    // The deprecation mark sits on the first token of the declaration, so this must be called
    // before any of it is consumed, even if no modifier follows.
    Flags flags = tokens_[next_].followsDeprecation ? kDeprecated : 0;
    while (Flags flag = flagOfModifier(peek())) {
        if (flags & flag) fail(here(), "repeated modifier");
        flags |= flag;
        advance();
    }
    return flags;
}

// `enum` and `record` are ordinary identifiers, except where nothing but the newer declarations could be meant.
bool Parser::atClassDeclaration() const {
    if (peek(1) == Identifier) {
        if (atWord("enum") && (peek(2) == LeftBrace || peek(2) == Implements)) failNewerSyntax(here(), "enums");
        // Inside a class `record f(` may be a method whose result type is named record, hence the
        // test for the outermost level.
        if (atWord("record") && peek(2) == LeftParen && depth_ == 0) failNewerSyntax(here(), "records");
    }
    return at(Class) || at(Interface);
}

ClassDecl* Parser::parseClass(Flags flags) {
    bool isInterface = advance().kind == Interface;
    // The position is that of the name, not of the keyword. It is saved first because
    // expectIdentifier() moves on and C++ leaves the order of argument evaluation open.
    Position position = here();
    auto* decl = makeNode<ClassDecl>(position, flags | (isInterface ? kInterface : 0), expectIdentifier());
    rejectTypeArguments();
    if (!isInterface && accept(Extends)) decl->superclassName = parseQualifiedName();
    // What an interface extends goes into interfaceNames, so superclassName is set only for
    // classes.
    if (accept(isInterface ? Extends : Implements)) decl->interfaceNames = parseQualifiedNames();
    parseClassBody(*decl);
    return decl;
}

void Parser::parseClassBody(ClassDecl& decl) {
    DepthGuard depth(*this);
    expect(LeftBrace);
    // Stopping at the end of input lets an unclosed body fail at the expected brace instead of
    // looping.
    while (!at(RightBrace) && !at(End)) {
        if (!accept(Semicolon)) parseMember(decl);
    }
    expect(RightBrace);
}

void Parser::parseMember(ClassDecl& decl) {
    Position position = here();
    Flags flags = parseModifiers();
    if (at(Default)) failNewerSyntax(here(), "default methods");
    if (atClassDeclaration()) return decl.members.push_back(parseClass(flags));
    // With any flag other than kStatic the brace is not taken as an initializer and goes on to
    // parseType().
    if (at(LeftBrace) && (flags & ~kStatic) == 0) {
        if (decl.flags & kInterface) fail(position, "an interface cannot have initializers");
        return decl.members.push_back(makeNode<Initializer>(position, flags == kStatic, parseBlock()));
    }
    // A name directly before a parenthesis has no result type, so it must be a constructor bearing
    // the name of its class.
    if (at(Identifier) && peek(1) == LeftParen) {
        if (tokens_[next_].text != decl.name || (decl.flags & kInterface)) {
            fail(here(), "invalid method declaration; return type required");
        }
        return decl.members.push_back(parseMethod(flags, nullptr));
    }
    Expr* typeName = parseType();
    // The type has been consumed and the current token is the member's name, so the token after it
    // separates methods from fields.
    if (peek(1) == LeftParen) return decl.members.push_back(parseMethod(flags, typeName));
    parseVariables(flags, typeName, decl.members);
    expect(Semicolon);
}

MethodDecl* Parser::parseMethod(Flags flags, Expr* resultName) {
    Position position = here();
    Name name = expectIdentifier();
    // A null resultName marks a constructor, which is stored under kConstructorName instead of the
    // class name.
    auto* method = makeNode<MethodDecl>(position, flags, resultName, resultName ? name : kConstructorName);
    expect(LeftParen);
    if (!at(RightParen)) {
        do {
            method->parameters.push_back(parseParameter());
        } while (accept(Comma));
    }
    expect(RightParen);
    // Brackets may also follow the parameters: `int f()[]` has the result type int[].
    if (resultName) method->resultName = parseBrackets(resultName);
    if (accept(Throws)) method->thrownNames = parseQualifiedNames();
    if (!accept(Semicolon)) method->body = parseBlock();
    return method;
}

VariableDecl* Parser::parseParameter() {
    Flags flags = parseModifiers();
    Expr* typeName = parseType();
    // parseTry() reads its catch parameter through this method too, which is where a `|` after the
    // type turns up.
    if (at(Or)) failNewerSyntax(here(), "multi-catch clauses");
    Position position = here();
    Name name = expectIdentifier();
    return makeNode<VariableDecl>(position, flags, parseBrackets(typeName), name);
}

void Parser::parseVariables(Flags flags, Expr* typeName, StmtList& into) {
    do {
        Position position = here();
        Name name = expectIdentifier();
        // Brackets after a name apply to that name alone, so each turn starts again from the
        // shared type: `int a[], b` gives int[] and int.
        auto* variable = makeNode<VariableDecl>(position, flags, parseBrackets(typeName), name);
        if (accept(Assign)) variable->initializer = parseVariableInitializer();
        into.push_back(variable);
    } while (accept(Comma));
}

}  // namespace javac
