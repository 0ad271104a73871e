// Reachability, completion and the checked exceptions of each statement.
#include "flow/control_flow.h"

#include <algorithm>

#include "syntax/trees.h"

namespace javac {
namespace {

// Of several abstract declarations that meet in the receiver's type, only what all of them allow can be thrown.
ClassList exceptionsOf(const CallExpr& call) {
    // The method's own clause is the starting point. Each further abstract declaration with the
    // same parameters can only narrow it: if one throws IOException and another
    // FileNotFoundException, just FileNotFoundException is left, and two unrelated classes leave
    // nothing.
    ClassList common = call.method->thrown;
    // A method with a body is the one whose clause counts, so the ancestors need no look.
    if (!call.method->is(kAbstract)) return common;
    for (ClassSymbol* ancestor : call.qualifier->ancestors()) {
        const MethodSymbol* other = ancestor->findMethod(call.name, call.method->parameters);
        if (!other || other == call.method || !other->is(kAbstract)) continue;
        ClassList narrowed;
        std::ranges::copy_if(common, back_inserter(narrowed), [&](auto* cls) { return isCoveredBy(cls, other->thrown); });
        // The second half takes what the other declaration states more narrowly. Classes that the
        // first half already covers are skipped, so a class that both name appears once.
        std::ranges::copy_if(other->thrown, back_inserter(narrowed),
                             [&](auto* cls) { return isCoveredBy(cls, common) && !isCoveredBy(cls, narrowed); });
        common = std::move(narrowed);
    }
    return common;
}

// Exception and Throwable are checked themselves but have unchecked subclasses, so a clause for
// them can catch something even when the body throws no checked exception.
bool catchesUncheckedExceptions(ClassSymbol* cls) {
    return !isCheckedException(cls) || cls->descriptor == "Ljava/lang/Exception;" ||
           cls->descriptor == "Ljava/lang/Throwable;";
}

// Walks one method or initialiser. Jumps and checked exceptions stay pending until a statement around them takes them.
class ControlFlow {
public:
    // The position is that of the call, creation or `throw`, kept so that an error can point there
    // after the walk has ended.
    struct Thrown {
        ClassSymbol* exception;
        Position position;
    };

    explicit ControlFlow(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

    // Meaningful once `analyze` has returned: what is left then was taken by no `try`.
    const std::vector<Thrown>& uncaught() const { return thrown_; }

    // Answers whether the statement can complete normally.
    bool analyze(Stmt* statement) {
        switch (statement->kind) {
            case StmtKind::Variable: scan(statement->as<VariableDecl>().initializer); return true;
            case StmtKind::Block: return analyzeAll(statement->as<Block>().statements);
            case StmtKind::Expression: scan(statement->as<ExpressionStmt>().expression); return true;
            case StmtKind::ConstructorCall: analyzeConstructorCall(statement->as<ConstructorCall>()); return true;
            case StmtKind::If: return analyzeIf(statement->as<IfStmt>());
            case StmtKind::Loop: return analyzeLoop(statement->as<LoopStmt>());
            case StmtKind::Switch: return analyzeSwitch(statement->as<SwitchStmt>());
            case StmtKind::Labeled: return analyzeLabeled(statement->as<LabeledStmt>());
            // The jump is noted for the statement it targets, which may then complete although its
            // last part does not.
            case StmtKind::Jump: jumps_.push_back(&statement->as<JumpStmt>()); return false;
            // Unlike a jump, a return is not noted, since no statement completes because of it.
            case StmtKind::Return: scan(statement->as<ReturnStmt>().value); return false;
            case StmtKind::Throw: analyzeThrow(statement->as<ThrowStmt>()); return false;
            case StmtKind::Synchronized:
                scan(statement->as<SynchronizedStmt>().lock);
                return analyze(statement->as<SynchronizedStmt>().body);
            case StmtKind::Try: return analyzeTry(statement->as<TryStmt>());
            case StmtKind::Assert:
                scan(statement->as<AssertStmt>().condition);
                scan(statement->as<AssertStmt>().detail);
                return true;
            default: return true;
        }
    }

private:
    // Unchecked exceptions are dropped here, so `thrown_` holds checked ones only and the later
    // steps need not test for it.
    void mayThrow(Position position, const ClassList& exceptions) {
        for (ClassSymbol* exception : exceptions) {
            if (isCheckedException(exception)) thrown_.push_back({exception, position});
        }
    }

    void scan(Expr* expr) {
        // A missing expression, such as the value of a bare `return`, is accepted. A constant has
        // nothing in it that could throw.
        if (!expr || expr->constant) return;
        forEachOperand(expr, [&](Expr* operand) { scan(operand); });
        if (auto* call = expr->tryAs<CallExpr>()) mayThrow(expr->position, exceptionsOf(*call));
        if (auto* creation = expr->tryAs<NewExpr>()) {
            // The class body must be checked before the constructor's exceptions are read below,
            // because the check adds to an anonymous constructor whatever its initialisers throw.
            if (creation->body) checkControlFlow(creation->body->symbol, diagnostics_);
            mayThrow(expr->position, creation->construction.constructor->thrown);
        }
    }

    // Removes the jumps to a statement from those pending since `first`, and answers whether there were any.
    bool takeJumps(size_t first, const Stmt& target, bool isContinue) {
        // Starting at `first` leaves alone the jumps that were pending before the statement began.
        auto taken = std::remove_if(jumps_.begin() + first, jumps_.end(), [&](const JumpStmt* jump) {
            return jump->target == &target && jump->isContinue == isContinue;
        });
        bool any = taken != jumps_.end();
        jumps_.erase(taken, jumps_.end());
        return any;
    }

    bool analyzeAll(const StmtList& statements) {
        bool completes = true;
        for (Stmt* statement : statements) {
            // An empty list completes. The statement after one that does not complete is the first
            // unreachable one, and the failure ends the analysis of the whole body.
            if (!completes) fail(statement->position, "unreachable statement");
            completes = analyze(statement);
        }
        return completes;
    }

    void analyzeConstructorCall(ConstructorCall& call) {
        forEachOperand(call.construction, [&](Expr* operand) { scan(operand); });
        mayThrow(call.position, call.construction.constructor->thrown);
    }

    // A constant condition counts for nothing here, so that `if (DEBUG)` is allowed.
    bool analyzeIf(IfStmt& statement) {
        scan(statement.condition);
        bool trueCompletes = analyze(statement.whenTrue);
        // Without an else branch the statement can be passed by, so it completes even if the true
        // branch does not.
        bool falseCompletes = !statement.whenFalse || analyze(statement.whenFalse);
        return trueCompletes || falseCompletes;
    }

    bool analyzeLoop(LoopStmt& loop) {
        size_t firstJump = jumps_.size();
        analyzeAll(loop.setup);
        scan(loop.condition);
        // Only a loop that tests first can skip its body; `do ... while (false)` runs it once.
        if (loop.testsFirst && loop.condition->isConstant(false)) fail(loop.body->position, "unreachable statement");
        bool bodyCompletes = analyze(loop.body);
        // `takeJumps` stands first because `||` would otherwise skip it and leave the `continue`s
        // pending. In `do { continue; } while (x)` the body does not complete, yet the test is
        // reached.
        bool reachesTest = takeJumps(firstJump, loop, true) || bodyCompletes || loop.testsFirst;
        analyzeAll(loop.update);
        // Again the jumps are taken first. `while (true) {}` does not complete, but a `break` to
        // the loop makes it do so.
        return takeJumps(firstJump, loop, false) || (reachesTest && !loop.condition->isConstant(true));
    }

    bool analyzeSwitch(SwitchStmt& statement) {
        size_t firstJump = jumps_.size();
        scan(statement.selector);
        bool lastCompletes = true;
        // Only the last group's answer is kept, since the earlier ones fall through into the next.
        // With no groups the switch completes.
        for (const SwitchCase& group : statement.cases) lastCompletes = analyzeAll(group.statements);
        return takeJumps(firstJump, statement, false) || lastCompletes || !statement.hasDefault();
    }

    bool analyzeLabeled(LabeledStmt& statement) {
        size_t firstJump = jumps_.size();
        bool completes = analyze(statement.body);
        // Only `break`s land here. A `continue` is taken by `analyzeLoop`, which looks for the
        // loop itself as its target.
        return takeJumps(firstJump, statement, false) || completes;
    }

    void analyzeThrow(ThrowStmt& statement) {
        scan(statement.exception);
        // An expression whose type is no class adds nothing.
        if (ClassSymbol* cls = statement.exception->type->asClass()) mayThrow(statement.position, {cls});
    }

    bool analyzeTry(TryStmt& statement) {
        size_t firstJump = jumps_.size(), firstThrown = thrown_.size();
        bool completes = analyze(statement.body);
        // This comes before the clauses are analysed, so that what a clause throws is not caught
        // by its sibling clauses.
        takeCaughtExceptions(statement, firstThrown);
        // `|=` does not short-circuit, so every clause is analysed even when the body completes.
        for (const CatchClause& clause : statement.catches) completes |= analyze(clause.body);
        if (!statement.finalizer) return completes;

        size_t endJump = jumps_.size(), endThrown = thrown_.size();
        // The answer is stored in the tree, where the definite-assignment analysis and the code
        // generator read it.
        statement.finalizerCompletes = analyze(statement.finalizer);
        if (statement.finalizerCompletes) return completes;
        // A finaliser that cannot complete replaces every jump and exception on its way out of the
        // body and clauses. `try { throw new IOException(); } finally { return; }` thus has
        // nothing to report. What the finaliser itself added lies past the end marks and stays.
        jumps_.erase(jumps_.begin() + firstJump, jumps_.begin() + endJump);
        thrown_.erase(thrown_.begin() + firstThrown, thrown_.begin() + endThrown);
        return false;
    }

    void takeCaughtExceptions(const TryStmt& statement, size_t firstThrown) {
        auto first = thrown_.begin() + firstThrown;
        ClassList caught;
        for (const CatchClause& clause : statement.catches) {
            ClassSymbol* cls = clause.parameter->local->type->asClass();
            Position position = clause.parameter->position;
            // Either direction is a match: a clause for FileNotFoundException may catch a declared
            // IOException, whose actual object can be of the subclass.
            auto mayMatch = [&](const Thrown& thrown) {
                return thrown.exception->isSubtypeOf(cls) || cls->isSubtypeOf(thrown.exception);
            };
            if (isCoveredBy(cls, caught)) {
                diagnostics_.error(position, "exception ", cls, " has already been caught");
            } else if (!catchesUncheckedExceptions(cls) && std::none_of(first, thrown_.end(), mayMatch)) {
                diagnostics_.error(position, "exception ", cls, " is never thrown in the body of this try statement");
            }
            caught.push_back(cls);
        }
        // Removal needs full coverage, unlike the match above. After a clause for
        // FileNotFoundException alone, a thrown IOException stays pending.
        auto isCaught = [&](const Thrown& thrown) { return isCoveredBy(thrown.exception, caught); };
        thrown_.erase(std::remove_if(first, thrown_.end(), isCaught), thrown_.end());
    }

    Diagnostics& diagnostics_;
    std::vector<const JumpStmt*> jumps_;
    std::vector<Thrown> thrown_;
};

void reportUndeclared(const ControlFlow& flow, const ClassList& declared, Diagnostics& diagnostics) {
    for (const auto& [exception, position] : flow.uncaught()) {
        if (!isCoveredBy(exception, declared)) {
            diagnostics.error(position, "unreported exception ", exception, "; must be caught or declared to be thrown");
        }
    }
}

void checkInitializer(ClassSymbol* cls, Stmt* initializer, bool isStatic, Diagnostics& diagnostics) {
    ControlFlow flow(diagnostics);
    if (!flow.analyze(initializer)) fail(initializer->position, "initializer must be able to complete normally");
    // No caller can catch or declare what a static initialiser throws, so the declared list is
    // empty.
    if (isStatic) return reportUndeclared(flow, {}, diagnostics);
    for (MethodSymbol* constructor : cls->methodsNamed(kConstructorName)) {
        // Instance initialisers run as part of construction, so in a class with a name each
        // constructor has to declare what they throw.
        if (cls->nesting != Nesting::Anonymous) {
            reportUndeclared(flow, constructor->thrown, diagnostics);
            continue;
        }
        for (const auto& thrown : flow.uncaught()) {
            // An anonymous constructor takes the exceptions over instead, for the creating
            // expression to report. Those already covered are not added again.
            if (!isCoveredBy(thrown.exception, constructor->thrown)) constructor->thrown.push_back(thrown.exception);
        }
    }
}

void checkMethod(const MethodSymbol* method, Diagnostics& diagnostics) {
    ControlFlow flow(diagnostics);
    if (flow.analyze(method->body) && method->result != kVoid) {
        // This is reported without giving up, so undeclared exceptions in the same method are
        // still found.
        diagnostics.error(method->body->end, "missing return statement");
    }
    reportUndeclared(flow, method->thrown, diagnostics);
}

}  // namespace

void checkControlFlow(ClassSymbol* cls, Diagnostics& diagnostics) {
    // Each initialiser and method has its own walk and its own attempt, so a failure in one does
    // not keep the others from being checked.
    for (bool isStatic : {true, false}) {
        forEachInitializer(cls, isStatic, [&](Stmt* initializer) {
            diagnostics.attempt([&] { checkInitializer(cls, initializer, isStatic, diagnostics); });
        });
    }
    for (const MethodSymbol* method : cls->methods()) {
        if (method->body) diagnostics.attempt([&] { checkMethod(method, diagnostics); });
    }
}

}  // namespace javac
