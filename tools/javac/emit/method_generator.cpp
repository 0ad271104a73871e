// Statements. A `try` with both kinds of clause is a try-finally around a try-catch, and is laid out as:
//
//         body and catch clauses     protected; a jump out of them first calls the finaliser
//         jsr finaliser
//         goto end
//     any exception:
//         astore e;  jsr finaliser;  aload e;  athrow
//     finaliser:
//         astore r;  statements;  ret r
//     end:
//
// A finaliser that cannot complete normally never returns, and is entered by plain jumps. The code that leaves a
// protected range is cut out of the range, so that a handler never sees what is thrown by its own finaliser.

#include "emit/method_generator.h"

#include <algorithm>

#include "emit/expression_generator.h"
#include "support/diagnostics.h"

namespace javac {
namespace {

// The pieces of code that a handler protects. None is empty.
class ProtectedRanges {
public:
    void open(int pc) { start_ = pc; }

    void close(int pc) {
        if (pc > start_) ranges_.emplace_back(start_, pc);
    }

    const std::vector<std::pair<int, int>>& ranges() const { return ranges_; }

private:
    int start_ = 0;
    std::vector<std::pair<int, int>> ranges_;
};

// A statement around the current place that a jump may target, or that has work to do when it is left.
struct Enclosure {
    const Stmt* target = nullptr;
    Label breakTo, continueTo;

    ProtectedRanges protection;
    const TryStmt* finalized = nullptr;
    Label finalizer;
    int lockSlot = -1;
};

class MethodGenerator {
public:
    MethodGenerator(ClassTable& classes, ConstantPool& pool, const MethodSymbol* method, bool useLongJumps)
        : pool_(pool),
          method_(method),
          object_(classes.object()),
          code_(pool, useLongJumps),
          expressions_(classes, code_) {}

    // Answers false if the method needs long jumps.
    bool generate() {
        LocalScope parameters(*this);
        if (!method_->is(kStatic)) declare(makeLocal(method_->owner, Name("this"), 0, method_->owner));
        for (LocalSymbol* parameter : method_->variables) declare(parameter);
        emitAll(method_->body->statements);
        code_.setLine(method_->body->end);
        code_.returnValue(kVoid);
        checkLimits();
        return !code_.hasJumpOutOfRange();
    }

    Bytes codeAttribute(const DebugInfo& debug) {
        Table attributes;
        if (debug.lines) pool_.addAttribute(attributes, "LineNumberTable", code_.lineNumbers().bytes());
        if (debug.vars) pool_.addAttribute(attributes, "LocalVariableTable", localVariableTable());
        Bytes body;
        body.u2(code_.maxStack()).u2(maxLocals_).u4(code_.pc()).append(code_.code());
        return body.append(handlers_.bytes()).append(attributes.bytes());
    }

private:
    struct LiveRange {
        const LocalSymbol* variable;
        int slot, start, end;
    };

    // Frees the slots taken while it lives, and ends the ranges of their variables.
    class LocalScope {
    public:
        explicit LocalScope(MethodGenerator& generator)
            : generator_(generator), slots_(generator.nextSlot_), outerVariables_(generator.liveVariables_.size()) {}

        ~LocalScope() {
            for (auto& live = generator_.liveVariables_; live.size() > outerVariables_; live.pop_back()) {
                live.back().end = generator_.code_.pc();
                generator_.endedVariables_.push_back(live.back());
            }
        }

    private:
        MethodGenerator& generator_;
        ScopedValue<int> slots_;
        size_t outerVariables_;
    };

    void checkLimits() const {
        auto check = [&](uint32_t amount, const char* message) {
            if (amount > kMaxU2) fail(method_->position, message);
        };
        check(code_.pc(), "code too large");
        check(maxLocals_, "too many local variables");
        check(code_.maxStack(), "expression too complex");
        check(handlers_.count(), "too many exception handlers");
    }

    Bytes localVariableTable() {
        std::ranges::stable_sort(endedVariables_, {},
                                 [](const LiveRange& range) { return std::pair(range.start, range.slot); });
        Table table;
        for (const auto& [variable, slot, start, end] : endedVariables_) {
            if (end == start || variable->is(kSynthetic)) continue;
            uint32_t name = pool_.utf8(variable->name.str());
            table.addRow().u2(start).u2(end - start).u2(name).u2(pool_.utf8(variable->type->descriptor)).u2(slot);
        }
        return table.bytes();
    }

    int allocate(Type* type) {
        int slot = std::exchange(nextSlot_, nextSlot_ + type->words());
        maxLocals_ = std::max(maxLocals_, nextSlot_);
        highWater_ = std::max(highWater_, nextSlot_);
        return slot;
    }

    void beginLiveRange(const LocalSymbol* variable) {
        liveVariables_.push_back({variable, variable->slot, code_.pc(), 0});
    }

    void declare(LocalSymbol* variable) {
        variable->slot = allocate(variable->type);
        beginLiveRange(variable);
    }

    // Moves the top of the stack into a new slot.
    int spill(Type* type) {
        int slot = allocate(type);
        code_.store(type, slot);
        return slot;
    }

    void emitAll(const StmtList& statements) {
        for (Stmt* statement : statements) emit(statement);
    }

    void emit(Stmt* statement) {
        code_.setLine(statement->position);
        switch (statement->kind) {
            case StmtKind::Variable: return emitVariable(statement->as<VariableDecl>());
            case StmtKind::Block: {
                LocalScope scope(*this);
                return emitAll(statement->as<Block>().statements);
            }
            case StmtKind::Expression: return expressions_.emitEffect(statement->as<ExpressionStmt>().expression);
            case StmtKind::ConstructorCall:
                code_.load(object_, 0);
                return expressions_.emitConstruction(statement->position,
                                                     statement->as<ConstructorCall>().construction);
            case StmtKind::If: return emitIf(statement->as<IfStmt>());
            case StmtKind::Loop: return emitLoop(statement->as<LoopStmt>());
            case StmtKind::Switch: return emitSwitch(statement->as<SwitchStmt>());
            case StmtKind::Labeled:
                return emitJumpTarget(*statement, [&](Enclosure&) { emit(statement->as<LabeledStmt>().body); });
            case StmtKind::Jump: return emitJump(statement->as<JumpStmt>());
            case StmtKind::Return: return emitReturn(statement->as<ReturnStmt>());
            case StmtKind::Throw:
                expressions_.emitValue(statement->as<ThrowStmt>().exception);
                code_.setLine(statement->position);
                return code_.emitFinal(Op::athrow);
            case StmtKind::Synchronized: return emitSynchronized(statement->as<SynchronizedStmt>());
            case StmtKind::Try: return emitTry(statement->as<TryStmt>());
            default: return;  // a local class has no code here
        }
    }

    void emitVariable(VariableDecl& decl) {
        decl.local->slot = allocate(decl.local->type);
        if (decl.initializer) {
            expressions_.emitValueAs(decl.local->type, decl.initializer);
            code_.store(decl.local->type, decl.local->slot);
        }
        beginLiveRange(decl.local);
    }

    void emitIf(IfStmt& statement) {
        Label otherwise, end;
        expressions_.emitBranch(statement.condition, false, otherwise);
        emit(statement.whenTrue);
        if (statement.whenFalse) code_.jump(end);
        code_.bind(otherwise);
        if (statement.whenFalse) emit(statement.whenFalse);
        code_.bind(end);
    }

    template <class EmitInside>
    void emitEnclosed(Enclosure& enclosure, EmitInside emitInside) {
        enclosures_.push_back(&enclosure);
        enclosure.protection.open(code_.pc());
        emitInside();
        enclosures_.pop_back();
    }

    template <class EmitInside>
    void emitJumpTarget(const Stmt& statement, EmitInside emitInside) {
        LocalScope scope(*this);
        Enclosure enclosure;
        enclosure.target = &statement;
        emitEnclosed(enclosure, [&] { emitInside(enclosure); });
        code_.bind(enclosure.breakTo);
    }

    // The test is at the bottom, so that a round takes one branch.
    void emitLoop(LoopStmt& loop) {
        emitJumpTarget(loop, [&](Enclosure& enclosure) {
            Label top, test;
            emitAll(loop.setup);
            if (loop.testsFirst && !loop.condition->constant && code_.isReachable()) {
                code_.jump(test);
                code_.beginEntryPoint(0);
            }
            code_.bind(top);
            emit(loop.body);
            code_.bind(enclosure.continueTo);
            emitAll(loop.update);
            code_.bind(test);
            code_.setLine(loop.condition->position);
            expressions_.emitBranch(loop.condition, true, top);
        });
    }

    void emitSwitch(SwitchStmt& statement) {
        expressions_.emitValue(statement.selector);
        emitJumpTarget(statement, [&](Enclosure& enclosure) {
            std::vector<Label> labels(statement.cases.size());
            std::map<int32_t, Label*> byValue;
            Label* otherwise = &enclosure.breakTo;
            for (size_t i = 0; i < labels.size(); i++) {
                Expr* value = statement.cases[i].value;
                (value ? byValue[static_cast<int32_t>(value->constant->integer)] : otherwise) = &labels[i];
            }
            code_.emitSwitch(byValue, *otherwise);
            for (size_t i = 0; i < labels.size(); i++) {
                code_.bind(labels[i]);
                emitAll(statement.cases[i].statements);
            }
        });
    }

    // Ends the protection, and does what must be done on the way out.
    void leave(Enclosure& enclosure) {
        if (enclosure.lockSlot >= 0) emitUnlock(enclosure);
        enclosure.protection.close(code_.pc());
        if (enclosure.finalized) emitFinalizerCall(enclosure);
    }

    // Leaves the enclosures from `outermost` inwards. They go on after the transfer, for the code that follows it.
    template <class EmitTransfer>
    void emitExit(std::vector<Enclosure*>::iterator outermost, EmitTransfer emitTransfer) {
        for (auto inner = enclosures_.end(); inner != outermost;) leave(**--inner);
        emitTransfer();
        std::for_each(outermost, enclosures_.end(), [&](Enclosure* left) { left->protection.open(code_.pc()); });
    }

    void emitJump(JumpStmt& jump) {
        auto target = std::ranges::find(enclosures_, jump.target, &Enclosure::target);
        emitExit(target + 1, [&] { code_.jump(jump.isContinue ? (*target)->continueTo : (*target)->breakTo); });
    }

    void emitReturn(ReturnStmt& statement) {
        LocalScope scope(*this);
        Type* type = method_->result;
        int resultSlot = -1;
        if (statement.value) {
            expressions_.emitValue(statement.value);
            if (std::ranges::any_of(enclosures_, &Enclosure::finalized)) resultSlot = spill(type);
        }
        emitExit(enclosures_.begin(), [&] {
            if (resultSlot >= 0) code_.load(type, resultSlot);
            code_.returnValue(type);
        });
    }

    // The code that follows is the handler. It is unreachable if nothing is protected.
    void beginHandler(const ProtectedRanges& protection, ClassSymbol* caught) {
        for (auto [start, end] : protection.ranges()) {
            handlers_.addRow().u2(start).u2(end).u2(code_.pc()).u2(caught ? pool_.classEntry(caught) : 0);
            code_.beginEntryPoint(1);
        }
    }

    void emitUnlock(const Enclosure& enclosure) {
        code_.load(object_, enclosure.lockSlot);
        code_.emit(Op::monitorexit, -1);
    }

    void emitSynchronized(SynchronizedStmt& statement) {
        LocalScope scope(*this);
        Enclosure enclosure;
        Label end;
        expressions_.emitValue(statement.lock);
        code_.duplicate(1);
        enclosure.lockSlot = spill(object_);
        code_.emit(Op::monitorenter, -1);
        emitEnclosed(enclosure, [&] { emit(statement.body); });
        code_.setLine(statement.body->end);
        leave(enclosure);
        code_.jump(end);

        beginHandler(enclosure.protection, nullptr);
        emitUnlock(enclosure);
        code_.emitFinal(Op::athrow);
        code_.bind(end);
    }

    void emitTry(TryStmt& statement) {
        if (!statement.finalizer) return emitTryCatch(statement);
        presetVariables(statement);
        LocalScope scope(*this);
        Enclosure enclosure;
        enclosure.finalized = &statement;
        int outerHighWater = std::exchange(highWater_, nextSlot_);
        emitEnclosed(enclosure, [&] { emitTryCatch(statement); });
        // A result that waits in a slot while the finaliser runs must survive it.
        nextSlot_ = highWater_;
        highWater_ = std::max(highWater_, outerHighWater);
        emitFinalizer(enclosure);
    }

    // The verifier merges, over all callers, each variable that a subroutine touches. One that is unassigned at some
    // call would be unusable after all of them, even where the language says that it is assigned.
    void presetVariables(const TryStmt& statement) {
        for (const LocalSymbol* variable : statement.firstAssignedInFinalizer) {
            code_.pushNumber(variable->type, 0);
            code_.store(variable->type, variable->slot);
        }
    }

    void emitTryCatch(TryStmt& statement) {
        Enclosure enclosure;
        Label end;
        emitEnclosed(enclosure, [&] { emit(statement.body); });
        leave(enclosure);
        for (const auto& [parameter, body] : statement.catches) {
            LocalScope scope(*this);
            code_.jump(end);
            beginHandler(enclosure.protection, parameter->local->type->asClass());
            code_.setLine(parameter->position);
            parameter->local->slot = spill(object_);
            beginLiveRange(parameter->local);
            emit(body);
        }
        code_.bind(end);
    }

    void emitFinalizerCall(Enclosure& enclosure) {
        if (enclosure.finalized->finalizerCompletes) {
            code_.callSubroutine(enclosure.finalizer);
        } else {
            code_.jump(enclosure.finalizer);
        }
    }

    void emitFinalizer(Enclosure& enclosure) {
        const TryStmt& statement = *enclosure.finalized;
        Label end;
        code_.setLine(statement.finalizer->position);
        leave(enclosure);
        code_.jump(end);

        beginHandler(enclosure.protection, nullptr);
        int exceptionSlot = spill(object_);
        emitFinalizerCall(enclosure);
        code_.load(object_, exceptionSlot);
        code_.emitFinal(Op::athrow);

        code_.bind(enclosure.finalizer);
        int returnAddressSlot = statement.finalizerCompletes ? spill(object_) : -1;
        emit(statement.finalizer);
        code_.setLine(statement.finalizer->end);
        if (statement.finalizerCompletes) code_.emitSubroutineReturn(returnAddressSlot);
        code_.bind(end);
    }

    ConstantPool& pool_;
    const MethodSymbol* method_;
    Type* object_;
    Instructions code_;
    ExpressionGenerator expressions_;
    std::vector<Enclosure*> enclosures_;  // outermost first
    Table handlers_;

    int nextSlot_ = 0;
    int maxLocals_ = 0;
    int highWater_ = 0;  // of `nextSlot_`, since the innermost try-finally began
    std::vector<LiveRange> liveVariables_;
    std::vector<LiveRange> endedVariables_;
};

}  // namespace

Bytes generateCode(ClassTable& classes, ConstantPool& pool, const MethodSymbol* method, const DebugInfo& debug) {
    MethodGenerator compact(classes, pool, method, false);
    if (compact.generate()) return compact.codeAttribute(debug);
    MethodGenerator withLongJumps(classes, pool, method, true);
    withLongJumps.generate();
    return withLongJumps.codeAttribute(debug);
}

}  // namespace javac
