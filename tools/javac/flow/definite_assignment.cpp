// The analysis follows the variables that start without a value: locals other than parameters, and blank final fields
// while their class's initialisers and constructors run. Its state says what *may* be so at a place, so paths join by
// union and a place that cannot be reached has the empty state, in which everything is allowed.

#include "flow/definite_assignment.h"

#include <algorithm>

#include "flow/variable_set.h"
#include "syntax/trees.h"

namespace javac {
namespace {

// A read is an error if the variable is in the first set, and an assignment to a final variable if
// it is in the second. After `if (c) x = 1;` with `x` final, `x` is in both: the true path has
// assigned it and the other has not.
struct State {
    VariableSet maybeUnassigned;
    VariableSet maybeAssigned;  // kept only for final variables

    void join(const State& other) {
        maybeUnassigned.addAll(other.maybeUnassigned);
        maybeAssigned.addAll(other.maybeAssigned);
    }
};

// `state_` is the state at the place the walk has reached: each `analyze` method finds there the
// state before its construct and leaves the state after it. Paths that leave the straight line
// wait in `jumps_` until the statement they target joins them in.
class DefiniteAssignment {
public:
    DefiniteAssignment(ClassSymbol* cls, Diagnostics& diagnostics) : cls_(cls), diagnostics_(diagnostics) {}

    void checkClass() {
        analyzeInitializers(true);
        // No constructor sets a static field, so each must have its value once the static
        // initialisers have run.
        checkBlankFinalsAssigned(std::nullopt);
        // From here on the static fields count as having values, so constructors and methods may
        // read them freely.
        forgetBlankFinals();

        analyzeInitializers(false);
        // Each constructor starts from this same state, so one constructor's assignments do not
        // count for another.
        State initialized = state_;
        for (const MethodSymbol* constructor : cls_->methodsNamed(kConstructorName)) {
            analyzeConstructor(constructor, initialized);
        }
        forgetBlankFinals();

        for (const MethodSymbol* method : cls_->methods()) {
            if (method->body && !method->isConstructor()) analyzeBody(method, {});
        }
    }

private:
    // The states after a boolean expression.
    struct Branches {
        // A side that cannot happen has the empty state, as `whenFalse` does after the constant
        // `true`.
        State whenTrue, whenFalse;
    };

    // A `break`, `continue` or `return` on its way to its target.
    struct PendingJump {
        const Stmt* target;  // null for `return`
        bool isContinue;
        Position position;
        State state;
    };

    // Logs assignments to every followed variable, final or not. The state alone would not do,
    // because it is emptied at a `throw` or a jump while the assignment before it did take place.
    struct Assignment {
        VariableSymbol* variable;
        Position position;
    };

    void analyzeInitializers(bool isStatic) {
        state_ = {};
        for (FieldSymbol* field : cls_->fields()) {
            if (!field->is(kFinal) || field->hasInitializer || field->is(kStatic) != isStatic) continue;
            // All the fields are declared before the first initialiser is analysed. The state then
            // runs on from one initialiser to the next, so a later one may read what an earlier
            // one assigned.
            blankFinals_.push_back(field);
            declare(field);
        }
        forEachInitializer(cls_, isStatic, [&](Stmt* initializer) { analyze(initializer); });
    }

    void forgetBlankFinals() {
        // The index -1 makes `isFollowed` answer false.
        for (FieldSymbol* field : blankFinals_) field->flowIndex = -1;
        blankFinals_.clear();
    }

    // Complains at the given place, or else at the field.
    void checkBlankFinalsAssigned(std::optional<Position> position) {
        for (FieldSymbol* field : blankFinals_) checkAssigned(position.value_or(field->position), field);
    }

    void analyzeConstructor(const MethodSymbol* constructor, State entry) {
        ConstructorCall* call = constructorCallOf(constructor);
        // A constructor that starts with `this(...)` leaves the blank finals to the other one.
        // None is unassigned afterwards and all count as assigned, so assigning one again is an
        // error.
        if (call && !call->isSuper) {
            entry = {};
            for (FieldSymbol* field : blankFinals_) entry.maybeAssigned.add(field);
        }
        analyzeBody(constructor, std::move(entry));
        // If the end cannot be reached the state is empty and this check passes. Each `return` is
        // then checked with its own state and place.
        checkBlankFinalsAssigned(constructor->body->end);
        // The `break`s and `continue`s have landed by now, so only returns are left. Their states
        // already include what the finalisers around them assign.
        for (PendingJump& exit : jumps_) {
            state_ = std::move(exit.state);
            checkBlankFinalsAssigned(exit.position);
        }
    }

    void analyzeBody(const MethodSymbol* method, State entry) {
        // The indices of this body's locals are given back at its end, and the next body uses them
        // anew. Those of the blank finals are lower and stay taken.
        ScopedValue reuseIndices(nextIndex_);
        state_ = std::move(entry);
        // Returns land nowhere, so those of the previous body are still here. This body's own are
        // left for `analyzeConstructor` to read.
        jumps_.clear();
        assignments_.clear();
        analyze(method->body);
    }

    void declare(VariableSymbol* variable) {
        variable->flowIndex = nextIndex_++;
        state_.maybeUnassigned.add(variable);
    }

    // The owner matters because a captured local of a surrounding class may have an index too, one
    // that means nothing in this class's sets.
    bool isFollowed(const VariableSymbol* variable) const { return variable->flowIndex >= 0 && variable->owner == cls_; }

    void checkAssigned(Position position, const VariableSymbol* variable) {
        if (!isFollowed(variable) || !state_.maybeUnassigned.contains(variable)) return;
        diagnostics_.error(position, "variable ", variable->name, " might not have been initialized");
        // Counting it as assigned from here on keeps one mistake from being reported at every
        // later use on this path.
        state_.maybeUnassigned.remove(variable);
    }

    // The variable that an assignment to the expression changes, if it is one that is followed.
    VariableSymbol* followedVariable(Expr* target) const {
        VariableSymbol* variable = nullptr;
        if (auto* local = target->tryAs<LocalExpr>()) variable = local->variable;
        if (auto* use = target->tryAs<FieldExpr>(); use && denotesOwnField(*use, cls_)) variable = use->field;
        // Null stands for a target that needs no tracking, such as an array element or a
        // parameter.
        return variable && isFollowed(variable) ? variable : nullptr;
    }

    void assign(Expr* target) {
        VariableSymbol* variable = followedVariable(target);
        if (!variable) return;
        if (variable->is(kFinal)) {
            // A second assignment is an error even if only some paths made the first: after `if
            // (c) x = 1;`, a plain `x = 2;` is rejected for a final `x`.
            if (state_.maybeAssigned.contains(variable)) {
                diagnostics_.error(target->position, "variable ", variable->name, " might already have been assigned");
            }
            state_.maybeAssigned.add(variable);
        }
        assignments_.push_back({variable, target->position});
        state_.maybeUnassigned.remove(variable);
    }

    // The span points into `assignments_`, so nothing may be logged while it is in use.
    std::span<const Assignment> assignmentsSince(size_t first) const { return std::span(assignments_).subspan(first); }

    // The class gets the values of the locals it uses where it is declared or, for an anonymous
    // one, created. They must be assigned at that place, whenever its methods run.
    void checkCapturedLocals(const ClassSymbol* localClass) {
        for (const auto& [variable, position] : localClass->surroundingLocalUses) checkAssigned(position, variable);
    }

    void analyzeOperands(Expr* expr) {
        forEachOperand(expr, [&](Expr* operand) { analyze(operand); });
    }

    // Tells whether the two outcomes of an expression can have different states because only some
    // of its parts are evaluated.
    static bool branches(Expr* expr) {
        if (auto* binary = expr->tryAs<BinaryExpr>()) return isShortCircuit(binary->op);
        return expr->kind == ExprKind::Conditional && expr->type == kBoolean;
    }

    void analyze(Expr* expr) {
        if (!expr) return;
        // This precedes the test for constants, so that a local with a constant value is checked
        // too. A switch can jump past the declaration that gives it that value.
        if (auto* local = expr->tryAs<LocalExpr>()) return checkAssigned(expr->position, local->variable);
        if (expr->constant) return;
        if (branches(expr)) {
            Branches after = analyzeCondition(expr);
            // Where only the value is wanted, the two outcomes meet again.
            state_ = std::move(after.whenTrue);
            state_.join(after.whenFalse);
        } else if (auto* conditional = expr->tryAs<ConditionalExpr>()) {
            analyzeChoice(conditional->condition, conditional->whenTrue, conditional->whenFalse);
        } else if (auto* assignment = expr->tryAs<AssignExpr>()) {
            analyzeAssignment(*assignment);
        } else {
            analyzeOperands(expr);
            analyzeEffect(expr);
        }
    }

    // What an expression does once its operands are evaluated.
    void analyzeEffect(Expr* expr) {
        // A field that is read in any other way than by its simple name is not checked.
        if (auto* use = expr->tryAs<FieldExpr>(); use && use->isSimpleName) checkAssigned(expr->position, use->field);
        if (auto* increment = expr->tryAs<IncrementExpr>()) update(increment->target);
        if (auto* creation = expr->tryAs<NewExpr>(); creation && creation->body) {
            checkCapturedLocals(creation->body->symbol);
        }
    }

    // The old value is read before the new one is stored, so `x++` and `x += 1` need `x` to be
    // assigned already.
    void update(Expr* target) {
        if (VariableSymbol* variable = followedVariable(target)) checkAssigned(target->position, variable);
        assign(target);
    }

    void analyzeAssignment(AssignExpr& assignment) {
        if (assignment.op) {
            analyzeOperands(&assignment);
            return update(assignment.target);
        }
        // Only the parts of the target are evaluated, such as the array and index of `a[i]`; the
        // target itself is written, not read. The value comes before the assignment, so `x = x +
        // 1` is an error while `x` has no value.
        analyzeOperands(assignment.target);
        analyze(assignment.value);
        assign(assignment.target);
    }

    // An `if` statement or a conditional expression.
    template <class Branch>
    void analyzeChoice(Expr* condition, Branch* whenTrue, Branch* whenFalse) {
        Branches choice = analyzeCondition(condition);
        state_ = std::move(choice.whenTrue);
        analyze(whenTrue);
        // Sets aside the state after the true branch and goes on with the one where the condition
        // is false. In `if (c) x = 1; else return;` both states lack `x` in `maybeUnassigned`, the
        // second because it is empty, so `x` can be read afterwards.
        State afterTrue = std::exchange(state_, std::move(choice.whenFalse));
        if (whenFalse) analyze(whenFalse);
        state_.join(afterTrue);
    }

    Branches analyzeConditionFrom(State state, Expr* condition) {
        state_ = std::move(state);
        return analyzeCondition(condition);
    }

    // The answer is in the two branches only. `state_` is left as the last part happened to leave
    // it, so a caller must set it from the answer.
    Branches analyzeCondition(Expr* expr) {
        // The impossible side gets the empty state. After `while (true)` this leaves only the
        // states of the `break`s.
        if (expr->isConstant(true)) return {state_, {}};
        if (expr->isConstant(false)) return {{}, state_};
        // A boolean unary expression is a negation, which just swaps the outcomes.
        if (auto* negation = expr->tryAs<UnaryExpr>()) {
            Branches operand = analyzeCondition(negation->operand);
            return {std::move(operand.whenFalse), std::move(operand.whenTrue)};
        }
        if (!branches(expr)) {
            analyze(expr);
            return {state_, state_};
        }
        if (auto* binary = expr->tryAs<BinaryExpr>()) return analyzeShortCircuit(*binary);
        auto& conditional = expr->as<ConditionalExpr>();
        Branches choice = analyzeCondition(conditional.condition);
        // Each arm starts from its own outcome of the condition. The arms are then joined outcome
        // by outcome, which keeps true and false apart.
        Branches first = analyzeConditionFrom(choice.whenTrue, conditional.whenTrue);
        Branches second = analyzeConditionFrom(choice.whenFalse, conditional.whenFalse);
        first.whenTrue.join(second.whenTrue);
        first.whenFalse.join(second.whenFalse);
        return first;
    }

    Branches analyzeShortCircuit(BinaryExpr& expr) {
        auto goesOn = expr.op == BinaryOp::AndAlso ? &Branches::whenTrue : &Branches::whenFalse;
        auto isDecided = expr.op == BinaryOp::AndAlso ? &Branches::whenFalse : &Branches::whenTrue;
        Branches left = analyzeCondition(expr.left);
        // The right operand runs only where the left one did not decide. In `a && (x = f()) > 0`
        // it assigns `x` on both of its sides, but the join below brings back the path where `a`
        // was false. So `x` may be read where the whole is true, not where it is false.
        Branches right = analyzeConditionFrom(std::move(left.*goesOn), expr.right);
        (right.*isDecided).join(left.*isDecided);
        return right;
    }

    void analyze(Stmt* statement) {
        switch (statement->kind) {
            case StmtKind::Variable: return analyzeVariable(statement->as<VariableDecl>());
            case StmtKind::Class: return checkCapturedLocals(statement->as<ClassDecl>().symbol);
            case StmtKind::Block: return analyzeAll(statement->as<Block>().statements);
            case StmtKind::Expression: return analyze(statement->as<ExpressionStmt>().expression);
            case StmtKind::ConstructorCall:
                return forEachOperand(statement->as<ConstructorCall>().construction, [&](Expr* expr) { analyze(expr); });
            case StmtKind::If: {
                auto& choice = statement->as<IfStmt>();
                return analyzeChoice(choice.condition, choice.whenTrue, choice.whenFalse);
            }
            case StmtKind::Loop: return analyzeLoop(statement->as<LoopStmt>());
            case StmtKind::Switch: return analyzeSwitch(statement->as<SwitchStmt>());
            case StmtKind::Labeled: {
                size_t firstJump = jumps_.size();
                analyze(statement->as<LabeledStmt>().body);
                return landJumps(firstJump, statement, false);
            }
            case StmtKind::Jump:
                return jump(statement->as<JumpStmt>().target, statement->as<JumpStmt>().isContinue, statement->position);
            case StmtKind::Return:
                analyze(statement->as<ReturnStmt>().value);
                return jump(nullptr, false, statement->position);
            case StmtKind::Throw:
                analyze(statement->as<ThrowStmt>().exception);
                // Nothing is left pending for the handlers: `analyzeTry` works out their state
                // from the log of assignments.
                state_ = {};
                return;
            case StmtKind::Synchronized:
                analyze(statement->as<SynchronizedStmt>().lock);
                return analyze(statement->as<SynchronizedStmt>().body);
            case StmtKind::Try: return analyzeTry(statement->as<TryStmt>());
            case StmtKind::Assert: return analyzeAssert(statement->as<AssertStmt>());
            default: return;
        }
    }

    void analyzeAll(const StmtList& statements) {
        for (Stmt* statement : statements) analyze(statement);
    }

    void analyzeVariable(VariableDecl& decl) {
        // Declared before its initialiser is analysed, so that `int x = x + 1;` is reported.
        if (decl.local) declare(decl.local);
        analyze(decl.initializer);
        if (decl.local && decl.initializer) state_.maybeUnassigned.remove(decl.local);
    }

    void jump(const Stmt* target, bool isContinue, Position position) {
        // Leaves the empty state behind, since the code after a jump is not reached from it.
        jumps_.push_back({target, isContinue, position, std::exchange(state_, {})});
    }

    void landJumps(size_t firstJump, const Stmt* target, bool isContinue) {
        auto landed = std::remove_if(jumps_.begin() + firstJump, jumps_.end(), [&](const PendingJump& jump) {
            if (jump.target != target || jump.isContinue != isContinue) return false;
            // Joins while removing. Jumps to other targets, and those pending before `firstJump`,
            // are kept.
            state_.join(jump.state);
            return true;
        });
        jumps_.erase(landed, jumps_.end());
    }

    // Goes on where the condition holds, and answers the state where it does not.
    State analyzeLoopTest(Expr* condition) {
        Branches test = analyzeCondition(condition);
        state_ = std::move(test.whenTrue);
        return std::move(test.whenFalse);
    }

    // One pass is enough: a second round could only find a final variable that the first round assigned.
    void analyzeLoop(LoopStmt& loop) {
        analyzeAll(loop.setup);
        // The marks are set after the setup, which runs once, so what it declares or assigns does
        // not count as part of a round.
        size_t firstJump = jumps_.size(), firstAssignment = assignments_.size();
        int firstInnerVariable = nextIndex_;
        VariableSet assignedBefore = state_.maybeAssigned;

        State exit;
        if (loop.testsFirst) exit = analyzeLoopTest(loop.condition);
        analyze(loop.body);
        landJumps(firstJump, &loop, true);
        analyzeAll(loop.update);
        if (!loop.testsFirst) exit = analyzeLoopTest(loop.condition);

        for (const auto& [variable, position] : assignmentsSince(firstAssignment)) {
            // At this point `state_` is the one that goes back for another round. `while (c) { x =
            // 1; }` is reported for a final `x`, but with a `break` after the assignment the state
            // is empty and nothing is. Variables declared inside the loop are new in each round,
            // and one assigned before the loop was reported at the assignment itself.
            if (variable->flowIndex < firstInnerVariable && state_.maybeAssigned.contains(variable) &&
                !assignedBefore.contains(variable)) {
                diagnostics_.error(position, "variable ", variable->name, " might be assigned in a loop");
            }
        }
        // What follows the loop is reached by the failing test, whose state was set aside, or by a
        // `break`.
        state_ = std::move(exit);
        landJumps(firstJump, &loop, false);
    }

    void analyzeSwitch(SwitchStmt& statement) {
        analyze(statement.selector);
        size_t firstJump = jumps_.size();
        // No code falls into the first case, so the walk starts from the empty state.
        State selected = std::exchange(state_, {});
        for (const SwitchCase& group : statement.cases) {
            // A case is entered from the selector or by falling out of the case before it.
            state_.join(selected);
            analyzeAll(group.statements);
            // A later case can jump past a declaration into its scope.
            for (Stmt* member : group.statements) {
                // After `case 0: int x = 1; break; case 1:` the name `x` is in scope but has no
                // value on the way to the second case.
                if (auto* variable = member->tryAs<VariableDecl>()) selected.maybeUnassigned.add(variable->local);
            }
        }
        // Without a default, a value that matches no case goes straight to the end.
        if (!statement.hasDefault()) state_.join(selected);
        landJumps(firstJump, &statement, false);
    }

    // The state when the code that ran since `before` may have been left anywhere.
    State interrupted(State before, size_t firstAssignment) const {
        // The code may have stopped before its first assignment, so `maybeUnassigned` stays as it
        // was, or after its last, so every final variable assigned counts. With `try { x = f(); }
        // catch (E e) { x = 0; }` a final `x` is therefore reported in the clause.
        for (const Assignment& assignment : assignmentsSince(firstAssignment)) {
            if (assignment.variable->is(kFinal)) before.maybeAssigned.add(assignment.variable);
        }
        return before;
    }

    void analyzeTry(TryStmt& statement) {
        size_t firstJump = jumps_.size(), firstAssignment = assignments_.size();
        State before = state_;
        analyze(statement.body);
        // Computed once, before the clauses, so that no clause sees the assignments of another.
        State atCatch = interrupted(before, firstAssignment);
        for (const CatchClause& clause : statement.catches) {
            State completed = std::exchange(state_, atCatch);
            analyze(clause.body);
            state_.join(completed);
        }
        // Worked out anew, because the finaliser can also be entered from within a clause and the
        // log now has the clauses' assignments too.
        if (statement.finalizer) analyzeFinalizer(statement, interrupted(before, firstAssignment), firstJump);
    }

    void analyzeFinalizer(TryStmt& statement, const State& entry, size_t firstJump) {
        // Jumps from here on are the finaliser's own. They do not pass through it again.
        size_t endJump = jumps_.size(), firstAssignment = assignments_.size();
        // The finaliser is analysed once, from a state that covers every way into it. The state of
        // normal completion is kept to be combined with its effect later.
        State completed = std::exchange(state_, entry);
        analyze(statement.finalizer);
        noteFirstAssignments(statement, entry, firstAssignment);
        if (!statement.finalizerCompletes) {
            jumps_.erase(jumps_.begin() + firstJump, jumps_.begin() + endJump);
            state_ = {};
            return;
        }
        auto passThroughFinalizer = [&](State& state) {
            // A variable is unassigned afterwards only if it was so on the path and the finaliser
            // did not assign it either. With `x` assigned in the body and `y` in the finaliser,
            // neither is left in the set.
            state.maybeUnassigned.retainAll(state_.maybeUnassigned);
            state.maybeAssigned.addAll(state_.maybeAssigned);
        };
        for (size_t i = firstJump; i < endJump; i++) passThroughFinalizer(jumps_[i].state);
        passThroughFinalizer(completed);
        state_ = std::move(completed);
    }

    void noteFirstAssignments(TryStmt& statement, State entry, size_t firstAssignment) const {
        for (const auto& [variable, position] : assignmentsSince(firstAssignment)) {
            // Only a local that may lack a value on entry is wanted: the code generator stores
            // zero in it before the `try`. Blank finals are fields and have no slot, and leaving
            // them out is also what makes the cast below valid.
            if (!entry.maybeUnassigned.contains(variable) || std::ranges::count(blankFinals_, variable) != 0) continue;
            statement.firstAssignedInFinalizer.push_back(static_cast<LocalSymbol*>(variable));
            // `entry` is a copy; removing the variable lists it once however often the finaliser
            // assigns it.
            entry.maybeUnassigned.remove(variable);
        }
    }

    void analyzeAssert(AssertStmt& statement) {
        // The condition may not be evaluated at all, so `assert (x = 1) > 0;` does not count as
        // giving `x` a value.
        State disabled = state_;
        Branches test = analyzeCondition(statement.condition);
        state_ = std::move(test.whenFalse);
        analyze(statement.detail);
        // The state after the detail is dropped, because a failed assertion throws. What follows
        // is reached with assertions disabled or with the condition true.
        state_ = std::move(disabled);
        state_.join(test.whenTrue);
    }

    ClassSymbol* cls_;
    Diagnostics& diagnostics_;
    State state_;
    // The next free `flowIndex`. It only grows within a body, so a variable declared later has the
    // higher index; `analyzeLoop` relies on that.
    int nextIndex_ = 0;
    std::vector<FieldSymbol*> blankFinals_;
    std::vector<PendingJump> jumps_;
    std::vector<Assignment> assignments_;  // so far in this method
};

}  // namespace

// `checkControlFlow` must have run on the class first, since it sets the `finalizerCompletes` that
// is read here.
void checkDefiniteAssignment(ClassSymbol* cls, Diagnostics& diagnostics) {
    DefiniteAssignment(cls, diagnostics).checkClass();
}

}  // namespace javac
