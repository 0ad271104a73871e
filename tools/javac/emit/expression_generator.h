// The code generator for expressions.
#pragma once

#include "emit/instructions.h"
#include "model/class_table.h"
#include "syntax/ast.h"

namespace javac {

// Generates the code of lowered expressions.
class ExpressionGenerator {
public:
    ExpressionGenerator(ClassTable& classes, Instructions& code) : classes_(classes), code_(code) {}

    void emitValue(Expr* expr);
    // For a value that widens to the type, and will be used as one of that type.
    void emitValueAs(Type* type, Expr* expr);
    void emitEffect(Expr* expr);
    // Jumps if the condition has the given value, and otherwise falls through.
    void emitBranch(Expr* condition, bool jumpsWhen, Label& target);
    // The object to be initialised is on the stack.
    void emitConstruction(Position position, const Construction& construction);

private:
    // A variable is used in two steps: `emitPlace` pushes what identifies it and answers how many words that is; then
    // `emitLoad` or `emitStore` consumes them.
    int emitPlace(Expr* variable);
    void emitLoad(Expr* variable);
    void emitStore(Expr* variable);
    int emitPlaceAndValue(Expr* variable);

    void emitFieldValue(FieldExpr& expr);
    void emitAssignment(AssignExpr& expr, bool needsValue);
    bool tryEmitAsIncrement(AssignExpr& expr);
    void emitIncrement(IncrementExpr& expr, bool needsValue);
    void emitCall(CallExpr& call);
    void emitNewArray(NewArray& expr);
    void emitUnary(UnaryExpr& expr);
    void emitBinary(BinaryExpr& expr);
    void emitConditional(ConditionalExpr& expr);
    void emitCast(CastExpr& expr);
    void emitNullCheck(Position position);

    void emitNewStringBuffer();
    void emitAppendAll(Expr* expr);
    void emitAppend(Type* type);
    void emitToString();

    void emitBooleanValue(Expr* condition);
    void emitShortCircuit(BinaryExpr& expr, bool jumpsWhen, Label& target);
    void emitConditionalBranch(ConditionalExpr& expr, bool jumpsWhen, Label& target);
    Op emitComparison(BinaryExpr& expr);

    ClassTable& classes_;
    Instructions& code_;
};

}  // namespace javac
