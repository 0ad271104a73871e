// Lowering one class after another: hidden fields, accessors and the rewriting of trees.
#include "lower/lowering.h"

#include <algorithm>

#include "lower/accessors.h"
#include "lower/desugarer.h"
#include "lower/hidden_fields.h"
#include "syntax/trees.h"

namespace javac {
namespace {

// Rewrites resolved trees in place, one class after another, into the forms that the machine runs.
// lowerClasses gives the source classes their hidden fields, then makes a short-lived ClassLowerer
// for one class at a time, with a single Accessors object shared between them. Within a class the
// instance initializers are lowered first, then the method bodies, and the class initializer comes
// last. The overloads of lower walk the tree and take references to pointers, so that a node can
// be replaced where it hangs.
class ClassLowerer {
public:
    ClassLowerer(ClassTable& classes, Accessors& accessors, ClassSymbol* cls)
        : accessors_(accessors), desugarer_(classes, cls), cls_(cls) {}

    void lowerClass() {
        StmtList instanceInitializers = lowerInitializers(false);
        for (MethodSymbol* method : cls_->methods()) {
            if (!method->body || method->is(kSynthetic)) continue;  // accessors are made in lowered form
            if (method->isConstructor()) {
                lowerConstructor(method, instanceInitializers);
            } else {
                lower(method->body);
            }
        }
        // Added after the loop, since its body is already lowered and it lacks the kSynthetic flag
        // that would make the loop skip it. By now desugarer_ has also met the assertions of the
        // methods.
        addClassInitializer(lowerInitializers(true));
    }

private:
    // A hidden field of this class, and the parameter that a constructor has for it.
    struct HiddenParameter {
        FieldSymbol* field;
        LocalSymbol* variable;
    };

    // The machine itself sets a static field that has a constant.
    StmtList lowerInitializers(bool isStatic) {
        StmtList statements;
        forEachInitializer(cls_, isStatic, [&](Stmt* initializer) {
            auto* decl = initializer->tryAs<VariableDecl>();
            if (!decl) {
                lower(statements.emplace_back(initializer));
            } else if (!isStatic || !decl->field->constant) {
                lower(decl->initializer);
                statements.push_back(storeInField(decl->position, decl->field, decl->initializer));
            }
        });
        return statements;
    }

    // Builds the assignment in lowered form, so callers add it without another pass. A static
    // field has no receiver.
    Stmt* storeInField(Position position, FieldSymbol* field, Expr* value) const {
        Expr* target = field->is(kStatic) ? nullptr : makeThis(position, cls_);
        return makeStatement(makeAssignment(position, makeFieldUse(position, target, field), value));
    }

    void addClassInitializer(StmtList statements) {
        // The setup goes to the front, so that it has run before a static initializer can reach an
        // assertion.
        if (Stmt* setup = desugarer_.assertionSetup()) statements.insert(statements.begin(), setup);
        if (statements.empty()) return;
        MethodSymbol* method = cls_->addMethod(kClassInitializerName, kStatic, {}, kVoid);
        method->position = statements.front()->position;
        method->body = makeBlock(statements.back()->position, statements);
    }

    // The finished body stores the hidden fields, calls `super(...)`, runs the instance
    // initializers and then the written statements. In a class that captures `a` and has a field
    // `x = 5`, the body `super(); f();` becomes: store val$a, super(), x = 5, f().
    void lowerConstructor(MethodSymbol* constructor, const StmtList& instanceInitializers) {
        std::vector<HiddenParameter> hidden = addHiddenParameters(constructor);
        ConstructorCall* call = constructorCallOf(constructor);
        if (call) {
            ScopedValue inCall(parametersInUse_, hidden);
            lowerConstruction(call->position, call->construction);
        }
        StmtList& statements = constructor->body->statements;
        // This comes before the insertions below, because the initializers are already lowered and
        // several constructors can share the same statement nodes.
        lowerAll(statements);
        // A constructor that calls `this(...)` leaves the stores and initializers to the one that
        // it calls, or they would run twice. It still has the hidden parameters, so that it can
        // pass them on.
        if (call && !call->isSuper) return;

        statements.insert(statements.begin() + (call ? 1 : 0), instanceInitializers.begin(), instanceInitializers.end());
        for (const auto& [field, variable] : hidden) {
            Position position = constructor->position;
            // Each store is put at the very front, ahead of the superclass call. This reverses
            // their order, which does not matter because each reads just its own parameter.
            statements.insert(statements.begin(), storeInField(position, field, makeLocalUse(position, variable)));
        }
    }

    // The order must match the arguments that lowerConstruction builds: enclosing instance,
    // declared parameters, captured variables. In an inner class that captures `a` and `b`, a
    // constructor with the parameter `n` ends up with (this$0, n, val$a, val$b).
    std::vector<HiddenParameter> addHiddenParameters(MethodSymbol* constructor) const {
        std::vector<HiddenParameter> hidden;
        std::vector<LocalSymbol*>& variables = constructor->variables;
        auto add = [&](FieldSymbol* field, auto where) {
            hidden.push_back({field, makeLocal(cls_, field->name, kSynthetic, field->type)});
            variables.insert(where, hidden.back().variable);
        };
        if (cls_->enclosingInstanceField) add(cls_->enclosingInstanceField, variables.begin());
        for (const Capture& capture : cls_->captures) add(capture.field, variables.end());
        return hidden;
    }

    // Reads a hidden field of this class or of an enclosing instance.
    Expr* readHiddenField(Position position, FieldSymbol* field) const {
        auto parameter = std::ranges::find(parametersInUse_, field, &HiddenParameter::field);
        if (parameter != parametersInUse_.end()) return makeLocalUse(position, parameter->variable);
        return makeFieldUse(position, instanceOf(position, field->owner), field);
    }

    // Follows hidden fields outward to `target`, which must be cls_ or one of the classes around
    // it. Take C inside B inside A, with target A: the loop stops at B, whose field holds the A.
    // Reading that field needs an instance of B, so the recursion first reads C's field from
    // `this`.
    Expr* instanceOf(Position position, ClassSymbol* target) const {
        if (target == cls_) return makeThis(position, cls_);
        ClassSymbol* inner = cls_;
        while (inner->enclosingInstance != target) inner = inner->enclosingInstance;
        return readHiddenField(position, inner->enclosingInstanceField);
    }

    Expr* valueOfLocal(Position position, LocalSymbol* variable) const {
        if (variable->owner == cls_) return makeLocalUse(position, variable);
        return readHiddenField(position, fieldCapturing(variable, cls_));
    }

    void lowerConstruction(Position position, Construction& construction) {
        accessors_.routeConstruction(construction, cls_);
        forEachOperand(construction, [&](Expr*& operand) { lower(operand); });
        ExprList& arguments = construction.arguments;
        if (construction.outer) arguments.insert(arguments.begin(), std::exchange(construction.outer, nullptr));
        // valueOfLocal returns lowered trees, so these are added after the operands have been
        // lowered. The creating code may hold the variable as its own local or as a captured copy.
        for (const Capture& capture : construction.constructor->owner->captures) {
            arguments.push_back(valueOfLocal(position, capture.variable));
        }
    }

    void lowerOperands(Expr* expr) {
        forEachOperand(expr, [&](Expr*& operand) { lower(operand); });
    }

    // The target itself does not go through lower, which would route a field as a read. `x = 1`
    // needs the write alone, while `x += 1` and `x++` need both.
    void lowerTarget(Expr* target, bool isAlsoRead) {
        if (auto* use = target->tryAs<FieldExpr>()) {
            if (isAlsoRead) accessors_.routeRead(*use, cls_);
            accessors_.routeWrite(*use, cls_);
        }
        lowerOperands(target);
    }

    // Accessors are chosen before the operands are lowered, since the choice depends on how the receiver is written.
    void lower(Expr*& expr) {
        // Null stands for an absent part, such as the value of a bare `return`. An expression with
        // a constant is left whole, since its value is already known.
        if (!expr || expr->constant) return;
        Position position = expr->position;
        switch (expr->kind) {
            case ExprKind::ClassLiteral:
                expr = desugarer_.classLiteral(position, expr->as<ClassLiteral>().typeName->type);
                return;
            case ExprKind::Local: expr = valueOfLocal(position, expr->as<LocalExpr>().variable); return;
            case ExprKind::This: expr = instanceOf(position, expr->as<ThisExpr>().instanceOf); return;
            case ExprKind::New: return lowerConstruction(position, expr->as<NewExpr>().construction);
            case ExprKind::Increment: return lowerTarget(expr->as<IncrementExpr>().target, true);
            case ExprKind::Assign:
                lowerTarget(expr->as<AssignExpr>().target, expr->as<AssignExpr>().op.has_value());
                return lower(expr->as<AssignExpr>().value);
            case ExprKind::Field: accessors_.routeRead(expr->as<FieldExpr>(), cls_); break;
            case ExprKind::Call: accessors_.routeCall(expr->as<CallExpr>(), cls_); break;
            default: break;
        }
        lowerOperands(expr);
    }

    void lowerAll(StmtList& statements) {
        for (Stmt*& statement : statements) lower(statement);
    }

    void lower(Block* block) {
        if (block) lowerAll(block->statements);
    }

    // The children may differ in type, and the overload is picked for each. The comma fold lowers
    // them from left to right.
    template <class... Children>
    void lowerEach(Children&... children) {
        (lower(children), ...);
    }

    void lower(Stmt*& statement) {
        if (!statement) return;
        switch (statement->kind) {
            case StmtKind::Variable: return lower(statement->as<VariableDecl>().initializer);
            case StmtKind::Block: return lower(&statement->as<Block>());
            case StmtKind::Expression: return lower(statement->as<ExpressionStmt>().expression);
            case StmtKind::If: {
                auto& choice = statement->as<IfStmt>();
                return lowerEach(choice.condition, choice.whenTrue, choice.whenFalse);
            }
            case StmtKind::Loop: {
                auto& loop = statement->as<LoopStmt>();
                lowerAll(loop.setup);
                lowerEach(loop.condition, loop.body);
                return lowerAll(loop.update);
            }
            case StmtKind::Switch:
                lower(statement->as<SwitchStmt>().selector);
                for (SwitchCase& group : statement->as<SwitchStmt>().cases) lowerAll(group.statements);
                return;
            case StmtKind::Labeled: return lower(statement->as<LabeledStmt>().body);
            case StmtKind::Return: return lower(statement->as<ReturnStmt>().value);
            case StmtKind::Throw: return lower(statement->as<ThrowStmt>().exception);
            case StmtKind::Synchronized:
                return lowerEach(statement->as<SynchronizedStmt>().lock, statement->as<SynchronizedStmt>().body);
            case StmtKind::Try:
                lower(statement->as<TryStmt>().body);
                for (CatchClause& clause : statement->as<TryStmt>().catches) lower(clause.body);
                return lower(statement->as<TryStmt>().finalizer);
            case StmtKind::Assert:
                // Condition and detail are lowered first, as the statement that replaces this one
                // is not visited again.
                lowerEach(statement->as<AssertStmt>().condition, statement->as<AssertStmt>().detail);
                statement = desugarer_.assertion(statement->as<AssertStmt>());
                return;
            default: return;
        }
    }

    Accessors& accessors_;
    Desugarer desugarer_;
    ClassSymbol* cls_;
    // In the arguments of `this(...)` and `super(...)` no field can be read yet, so the parameters are used instead.
    std::vector<HiddenParameter> parametersInUse_;
};

}  // namespace

void lowerClasses(ClassTable& classes) {
    // This must be done for the whole list before the first class is lowered, since code that
    // creates an object reads the captures of a class that may come later.
    addHiddenFields(classes.sourceClasses());
    Accessors accessors;
    for (ClassSymbol* cls : classes.sourceClasses()) ClassLowerer(classes, accessors, cls).lowerClass();
}

}  // namespace javac
