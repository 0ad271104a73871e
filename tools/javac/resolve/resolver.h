// The resolver of names and types in code.
#pragma once

#include "resolve/declarer.h"

namespace javac {

// Resolves the names and checks the types in the code of declared classes, and folds constant expressions.
class Resolver {
public:
    // The class table, the declarer and the diagnostics are held by reference and have to outlive
    // the resolver. The context starts out empty and is set member by member.
    Resolver(ClassTable& classes, Declarer& declarer, Diagnostics& diagnostics)
        : classes_(classes), types_(classes), declarer_(declarer), diagnostics_(diagnostics) {}

    // Also resolves all the classes nested in it.
    void resolveClass(ClassSymbol* cls);

private:
    // Warns of a use of a deprecated class or member from outside the class that declares it and from code that is
    // not deprecated itself.
    void noteUse(Position position, ClassSymbol* used);
    void noteUse(Position position, const FieldSymbol* used);
    void noteUse(Position position, const MethodSymbol* used);
    bool mayUseDeprecated(ClassSymbol* home) const;

    // resolve_members.cpp
    void resolveMember(ClassSymbol* cls, Stmt* member);
    // Needs a field whose `pendingDecl` is still set, and clears it. The context is swapped for
    // the duration, so this can be called in the middle of other code.
    void resolveFieldInitializer(FieldSymbol* field);
    // May resolve the field's initialiser on the spot. Null means that the field has no constant
    // value.
    const Constant* constantOf(FieldSymbol* field);
    void resolveMethod(MethodDecl& decl);
    // Expects `context_.method` to be the constructor being resolved, and may add a statement to
    // the body.
    void resolveConstructorBody(Block& body);

    // resolve_statements.cpp
    void resolveStatements(std::span<Stmt* const> statements);
    void resolveStatement(Stmt* statement);
    // Adds the variable to `context_.locals`. The caller must have opened a scope that takes it
    // out again, and must pass a type that is already resolved.
    LocalSymbol* declareLocal(VariableDecl& decl, Type* type);
    void resolveLocalVariable(VariableDecl& decl);
    // Serves fields and locals alike; the declaration must have an initialiser.
    void resolveInitializer(VariableDecl& decl, VariableSymbol* variable);
    void resolveCondition(Expr*& condition);
    void resolveIf(IfStmt& statement);
    void resolveLoop(LoopStmt& loop);
    void resolveSwitch(SwitchStmt& statement);
    void resolveLabeled(LabeledStmt& statement);
    // Null if no enclosing statement has the label.
    LabeledStmt* findLabel(Name label) const;
    // Fails instead of returning null.
    Stmt* findJumpTarget(const JumpStmt& jump) const;
    void resolveReturn(ReturnStmt& statement);
    void resolveSynchronized(SynchronizedStmt& statement);
    void resolveTry(TryStmt& statement);
    void resolveAssert(AssertStmt& statement);

    // resolve_expressions.cpp
    Expr* resolveExpression(Expr* expr);  // may be void
    Expr* resolveValue(Expr* expr);
    // The result may be another node than the argument, so callers have to store it back into the
    // tree.
    Expr* resolveAs(Expr* expr, Type* type);
    Expr* resolveReference(Expr* expr);
    Expr* resolveIndex(IndexExpr& expr);
    Expr* resolveNewArray(NewArray& expr, Type* type);
    Expr* resolveUnary(UnaryExpr& expr);
    Expr* resolveIncrement(IncrementExpr& expr);
    Expr* resolveBinary(BinaryExpr& expr);
    Expr* resolveAssignment(AssignExpr& expr);
    Expr* resolveConditional(ConditionalExpr& expr);
    Expr* resolveCast(CastExpr& expr);
    Expr* resolveInstanceOf(InstanceOfExpr& expr);
    Expr* resolveClassLiteral(ClassLiteral& expr);

    // resolve_names.cpp
    enum class Use { Read, Overwrite };
    Expr* resolveQualifier(Expr* expr);  // a value, a type or a package
    Expr* resolveVariableName(Expr* name, Use use);
    Expr* findVariable(const NameExpr& name, Use use);
    // Also records captures on the classes involved, so it should be called once for each use in
    // the source.
    Expr* useLocal(Position position, LocalSymbol* variable);
    // `cls` is the class in whose scope the name was found, not necessarily the one that declares
    // the field.
    Expr* useFieldBySimpleName(Position position, ClassSymbol* cls, FieldSymbol* field, Use use);
    void checkNotForwardReference(Position position, FieldSymbol* field) const;
    Expr* resolveSelection(SelectExpr& selection);
    // Unlike resolveSelection, this takes a target that is already resolved and considers only
    // fields.
    Expr* selectField(Expr* target, const SelectExpr& selection);
    ClassSymbol* classOfTarget(Expr* target, Position position);
    // A null result is no failure: it stands for a static member selected from a type.
    Expr* receiverFor(const Symbol* member, Expr* target, Position position);
    Expr* resolveThis(ThisExpr& expr);
    // Fails if there is no such instance, so it also serves as a mere check, as in resolveThis.
    Expr* instanceFor(Position position, ClassSymbol* cls, Name user);
    Expr* resolveAssignmentTarget(Expr* target, Use use);
    // Tells only whether the place allows the assignment, not whether it is the first one.
    bool mayAssignFinalField(const FieldExpr& use) const;

    // resolve_calls.cpp
    void resolveArguments(ExprList& arguments);
    Expr* resolveCall(CallExpr& call);
    void resolveUnqualifiedCall(CallExpr& call);
    void resolveQualifiedCall(CallExpr& call);
    void chooseMethod(CallExpr& call, ClassSymbol* cls, ClassSymbol* receiver);
    bool isObjectMethod(MethodSymbol* method);
    Expr* resolveNew(NewExpr& expr);
    ClassSymbol* resolveCreatedClass(NewExpr& expr);
    void resolveAnonymousCreation(NewExpr& expr, ClassSymbol* supertype);
    void resolveConstructorCall(ConstructorCall& call);
    void chooseConstructor(Position position, ClassSymbol* cls, Construction& construction, bool isForSubclass);
    void resolveEnclosingInstance(Position position, ClassSymbol* cls, Construction& construction);

    ClassTable& classes_;
    TypeResolver types_;
    Declarer& declarer_;
    Diagnostics& diagnostics_;
    // Where the code being resolved stands: class, method, field, locals and jump targets. It is
    // replaced as a whole for each member and restored afterwards, so a local class can be
    // resolved in the middle of a method without disturbing that method's scope.
    Context context_;
    int expressionDepth_ = 0;
};

}  // namespace javac
