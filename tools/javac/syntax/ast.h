// The syntax tree of the compiler.
#pragma once

// The syntax tree. The parser builds it; the resolver fills in types and symbols and replaces names by what they
// denote; lowering rewrites it until only what the code generator knows is left. A pass that returns an `Expr*` may
// return another node than it was given.

#include <optional>
#include <vector>

#include "model/symbols.h"
#include "support/arena.h"

namespace javac {

// The root of a family of nodes that are told apart by a `Kind`.
template <class Kind>
struct Node {
    Kind kind;
    Position position;

    template <class T>
    T& as() {
        return static_cast<T&>(*this);
    }

    // Null if the node is of another kind.
    template <class T>
    T* tryAs() {
        return kind == T::kKind ? &as<T>() : nullptr;
    }
};

template <class Base, auto Kind>
struct NodeOf : Base {
    static constexpr auto kKind = Kind;
};

// The members are given in the order of their declaration; those left out take their defaults.
template <class T, class... Members>
T* makeNode(Position position, Members&&... members) {
    T* node = make<T>(NodeOf<typename T::Family, T::kKind>(), std::forward<Members>(members)...);
    node->kind = T::kKind;
    node->position = position;
    return node;
}

// Expressions, and the names of types and packages, which cannot be told from them by syntax alone.

enum class ExprKind : uint8_t {
    // Replaced by the resolver.
    Name,
    Select,
    ArrayTypeName,
    // Never values.
    TypeName,
    PackageName,
    // Replaced by lowering.
    ClassLiteral,
    // Compiled.
    Literal,
    Local,
    Field,
    ArrayLength,
    Index,
    This,
    Call,
    New,
    NewArray,
    Unary,
    Increment,
    Binary,
    Assign,
    Conditional,
    Cast,
    InstanceOf,
    NullCheck,
};

struct Expr : Node<ExprKind> {
    using Family = Expr;
    Type* type = nullptr;
    const Constant* constant = nullptr;
    bool isParenthesized = false;

    bool isConstant(bool value) const { return constant && (constant->integer != 0) == value; }
};

using ExprList = std::vector<Expr*>;

struct NameExpr : NodeOf<Expr, ExprKind::Name> {
    Name name;
};

struct SelectExpr : NodeOf<Expr, ExprKind::Select> {
    Expr* target;
    Name name;
};

struct ArrayTypeName : NodeOf<Expr, ExprKind::ArrayTypeName> {
    Expr* element;
};

// Denotes its `type`.
struct TypeName : NodeOf<Expr, ExprKind::TypeName> {};

struct PackageName : NodeOf<Expr, ExprKind::PackageName> {
    Name package;
};

struct ClassLiteral : NodeOf<Expr, ExprKind::ClassLiteral> {
    Expr* typeName;
};

// `null` if it has no constant.
struct Literal : NodeOf<Expr, ExprKind::Literal> {};

struct LocalExpr : NodeOf<Expr, ExprKind::Local> {
    LocalSymbol* variable;
};

struct FieldExpr : NodeOf<Expr, ExprKind::Field> {
    Expr* target;  // may be null for a static field
    FieldSymbol* field;
    ClassSymbol* qualifier;  // the class that the instruction names
    bool isSimpleName = false;
    // Static methods that stand in for the instructions where this class may not touch the field itself.
    MethodSymbol* getter = nullptr;
    MethodSymbol* setter = nullptr;
};

struct ArrayLength : NodeOf<Expr, ExprKind::ArrayLength> {
    Expr* array;
};

struct IndexExpr : NodeOf<Expr, ExprKind::Index> {
    Expr* array;
    Expr* index;
};

// `this`, `super`, `Outer.this` or `Outer.super`. After lowering it is always the method's own receiver.
struct ThisExpr : NodeOf<Expr, ExprKind::This> {
    bool isSuper = false;
    Expr* className = nullptr;
    ClassSymbol* instanceOf = nullptr;  // which of the lexically enclosing classes
};

struct CallExpr : NodeOf<Expr, ExprKind::Call> {
    Expr* target;  // null for a simple name, and once resolved only for a static method
    Name name;
    ExprList arguments;
    MethodSymbol* method = nullptr;
    ClassSymbol* qualifier = nullptr;  // the class that the instruction names
    bool isSuperCall = false;
};

// What `new` and `super(...)` have in common. Lowering moves the enclosing instance into the arguments.
struct Construction {
    Expr* outer = nullptr;
    ExprList arguments;
    MethodSymbol* constructor = nullptr;
};

struct NewExpr : NodeOf<Expr, ExprKind::New> {
    Expr* className;
    Construction construction;
    ClassDecl* body = nullptr;
};

// Has either lengths or elements. A bare `{...}` has no type name and takes its type from where it stands.
struct NewArray : NodeOf<Expr, ExprKind::NewArray> {
    Expr* typeName;
    ExprList lengths;
    ExprList elements;
};

struct UnaryExpr : NodeOf<Expr, ExprKind::Unary> {
    UnaryOp op;
    Expr* operand;
};

struct IncrementExpr : NodeOf<Expr, ExprKind::Increment> {
    Expr* target;
    int delta;
    bool isPostfix;
};

struct BinaryExpr : NodeOf<Expr, ExprKind::Binary> {
    BinaryOp op;
    Expr* left;
    Expr* right;
};

struct AssignExpr : NodeOf<Expr, ExprKind::Assign> {
    Expr* target;
    Expr* value;
    std::optional<BinaryOp> op = std::nullopt;
    Type* operationType = nullptr;  // what the old value is promoted to for `op`
};

struct ConditionalExpr : NodeOf<Expr, ExprKind::Conditional> {
    Expr* condition;
    Expr* whenTrue;
    Expr* whenFalse;
};

// The resolver also makes one, without a type name, for each implicit conversion of a primitive value.
struct CastExpr : NodeOf<Expr, ExprKind::Cast> {
    Expr* operand;
    Expr* typeName = nullptr;
};

struct InstanceOfExpr : NodeOf<Expr, ExprKind::InstanceOf> {
    Expr* operand;
    Expr* typeName;
};

// Has the value of its operand, but throws if that is null.
struct NullCheck : NodeOf<Expr, ExprKind::NullCheck> {
    Expr* operand;
};

// Statements, and the members of a class, some of which can also stand in a block.

enum class StmtKind : uint8_t {
    Variable,
    Class,
    Method,
    Initializer,
    Block,
    Expression,
    ConstructorCall,
    If,
    Loop,
    Switch,
    Labeled,
    Jump,
    Return,
    Throw,
    Synchronized,
    Try,
    Assert,
};

struct Stmt : Node<StmtKind> {
    using Family = Stmt;
};

using StmtList = std::vector<Stmt*>;

// One field, parameter or local variable.
struct VariableDecl : NodeOf<Stmt, StmtKind::Variable> {
    Flags flags;
    Expr* typeName;
    Name name;
    Expr* initializer = nullptr;
    LocalSymbol* local = nullptr;
    FieldSymbol* field = nullptr;
};

struct ClassDecl : NodeOf<Stmt, StmtKind::Class> {
    Flags flags = 0;
    Name name = {};  // empty for an anonymous class
    Expr* superclassName = nullptr;
    ExprList interfaceNames = {};
    StmtList members = {};
    ClassSymbol* symbol = nullptr;
};

struct MethodDecl : NodeOf<Stmt, StmtKind::Method> {
    Flags flags;
    Expr* resultName;  // null for a constructor
    Name name;
    std::vector<VariableDecl*> parameters = {};
    ExprList thrownNames = {};
    Block* body = nullptr;
    MethodSymbol* symbol = nullptr;
};

struct Initializer : NodeOf<Stmt, StmtKind::Initializer> {
    bool isStatic;
    Block* body;
};

// An empty statement is an empty block.
struct Block : NodeOf<Stmt, StmtKind::Block> {
    StmtList statements = {};
    Position end = {};
};

struct ExpressionStmt : NodeOf<Stmt, StmtKind::Expression> {
    Expr* expression;
};

struct ConstructorCall : NodeOf<Stmt, StmtKind::ConstructorCall> {
    bool isSuper;
    Construction construction = {};
};

struct IfStmt : NodeOf<Stmt, StmtKind::If> {
    Expr* condition;
    Stmt* whenTrue;
    Stmt* whenFalse = nullptr;
};

// `while`, `do` and `for`. A missing condition is the literal `true`.
struct LoopStmt : NodeOf<Stmt, StmtKind::Loop> {
    bool testsFirst;
    StmtList setup = {};
    Expr* condition = nullptr;
    StmtList update = {};
    Stmt* body = nullptr;
};

struct SwitchCase {
    Position position;
    Expr* value;  // null for `default`
    StmtList statements;
};

struct SwitchStmt : NodeOf<Stmt, StmtKind::Switch> {
    Expr* selector;
    std::vector<SwitchCase> cases = {};

    bool hasDefault() const;
};

struct LabeledStmt : NodeOf<Stmt, StmtKind::Labeled> {
    Name label;
    Stmt* body;
};

// `break` or `continue`.
struct JumpStmt : NodeOf<Stmt, StmtKind::Jump> {
    bool isContinue;
    Name label;
    Stmt* target = nullptr;  // for `continue` always the loop itself
};

struct ReturnStmt : NodeOf<Stmt, StmtKind::Return> {
    Expr* value;
};

struct ThrowStmt : NodeOf<Stmt, StmtKind::Throw> {
    Expr* exception;
};

struct SynchronizedStmt : NodeOf<Stmt, StmtKind::Synchronized> {
    Expr* lock;
    Block* body;
};

struct CatchClause {
    VariableDecl* parameter;
    Block* body;
};

struct TryStmt : NodeOf<Stmt, StmtKind::Try> {
    Block* body;
    std::vector<CatchClause> catches = {};
    Block* finalizer = nullptr;
    // From flow analysis.
    bool finalizerCompletes = true;
    std::vector<LocalSymbol*> firstAssignedInFinalizer = {};  // and not definitely assigned before the statement
};

struct AssertStmt : NodeOf<Stmt, StmtKind::Assert> {
    Expr* condition;
    Expr* detail;
};

struct ImportDecl {
    Expr* name;
    bool isOnDemand;
};

struct CompilationUnit {
    Name package;  // with "/" between its parts
    std::vector<ImportDecl> imports;
    std::vector<ClassDecl*> classes;
};

}  // namespace javac
