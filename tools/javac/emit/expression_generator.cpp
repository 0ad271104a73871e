// The code of expressions: values, conditions, assignments and calls.
#include "emit/expression_generator.h"

#include <utility>

namespace javac {
namespace {

// The variable, if `iinc` can change it.
LocalSymbol* intLocal(Expr* expr) {
    auto* local = expr->tryAs<LocalExpr>();
    // `iinc` adds in 32 bits and never narrows, so byte, short and char locals take the general
    // path, which converts the result back.
    return local && expr->type == kInt ? local->variable : nullptr;
}

// The order matters: a private static method must get `invokestatic`, and a super call must bypass
// overriding even though its method is otherwise virtual.
Op invocationFor(const CallExpr& call) {
    if (call.method->is(kStatic)) return Op::invokestatic;
    if (call.isSuperCall || call.method->is(kPrivate)) return Op::invokespecial;
    return call.qualifier->isInterface() ? Op::invokeinterface : Op::invokevirtual;
}

bool isNull(Expr* expr) { return expr->kind == ExprKind::Literal && expr->type == kNull; }

}  // namespace

void ExpressionGenerator::emitValue(Expr* expr) {
    // Tested before the kind, so a folded expression becomes one push and its operands produce no
    // code.
    if (expr->constant) return code_.pushConstant(expr->position, expr->constant);
    switch (expr->kind) {
        // Other literals carry a constant and have returned above, which leaves null.
        case ExprKind::Literal: code_.emit(Op::aconst_null, 1); return;
        case ExprKind::This: return code_.load(expr->type, 0);
        case ExprKind::Local:
        case ExprKind::Index: emitPlace(expr); return emitLoad(expr);
        case ExprKind::Field: return emitFieldValue(expr->as<FieldExpr>());
        case ExprKind::ArrayLength:
            emitValue(expr->as<ArrayLength>().array);
            code_.emit(Op::arraylength, 0);
            return;
        case ExprKind::Call: return emitCall(expr->as<CallExpr>());
        case ExprKind::New:
            code_.emitWithClass(Op::new_, 1, expr->type);
            // The constructor call consumes one reference; the copy remains as the value of the
            // expression.
            code_.duplicate(1);
            return emitConstruction(expr->position, expr->as<NewExpr>().construction);
        case ExprKind::NewArray: return emitNewArray(expr->as<NewArray>());
        case ExprKind::Unary: return emitUnary(expr->as<UnaryExpr>());
        case ExprKind::Increment: return emitIncrement(expr->as<IncrementExpr>(), true);
        case ExprKind::Binary: return emitBinary(expr->as<BinaryExpr>());
        case ExprKind::Assign: return emitAssignment(expr->as<AssignExpr>(), true);
        case ExprKind::Conditional: return emitConditional(expr->as<ConditionalExpr>());
        case ExprKind::Cast: return emitCast(expr->as<CastExpr>());
        case ExprKind::InstanceOf:
            emitValue(expr->as<InstanceOfExpr>().operand);
            return code_.emitWithClass(Op:: instanceof, 0, expr->as<InstanceOfExpr>().typeName->type);
        case ExprKind::NullCheck:
            emitValue(expr->as<NullCheck>().operand);
            code_.duplicate(1);
            return emitNullCheck(expr->position);
        default: return;  // the other kinds do not outlive lowering
    }
}

// The verifier infers types, and refuses an array store that is bound to fail, although the language allows it and
// promises an ArrayStoreException. So an array takes on its declared type wherever the verifier could follow it: the
// cast costs once, and the stores nothing.
void ExpressionGenerator::emitValueAs(Type* type, Expr* expr) {
    emitValue(expr);
    if (type->isArray() && expr->type->isArray() && expr->type != type) code_.emitWithClass(Op::checkcast, 0, type);
}

// Assignments and increments are told that no value is needed, which saves duplicating a value
// just to pop it. Other expressions are evaluated and popped; for a void call the pop emits
// nothing.
void ExpressionGenerator::emitEffect(Expr* expr) {
    if (auto* assignment = expr->tryAs<AssignExpr>()) return emitAssignment(*assignment, false);
    if (auto* increment = expr->tryAs<IncrementExpr>()) return emitIncrement(*increment, false);
    if (expr->kind == ExprKind::This || expr->kind == ExprKind::Local) return;
    emitValue(expr);
    code_.pop(expr->type);
}

// The answer is the number of words left on the stack: 2 for `a[i]`, 1 for `o.f`, and 0 for a
// local or a static field. Callers pass it to `duplicate` to reach beneath the place.
int ExpressionGenerator::emitPlace(Expr* variable) {
    if (auto* element = variable->tryAs<IndexExpr>()) {
        emitValue(element->array);
        emitValue(element->index);
        return 2;
    }
    auto* use = variable->tryAs<FieldExpr>();
    if (!use || !use->target) return 0;
    if (use->field->is(kStatic)) {
        // The field needs no receiver, but the expression before the dot must still run for its
        // side effects.
        emitEffect(use->target);
        return 0;
    }
    emitValue(use->target);
    return 1;
}

void ExpressionGenerator::emitLoad(Expr* variable) {
    if (auto* local = variable->tryAs<LocalExpr>()) return code_.load(variable->type, local->variable->slot);
    // Element and field accesses can throw, so they get the variable's own line; a local access
    // cannot.
    code_.setLine(variable->position);
    auto* use = variable->tryAs<FieldExpr>();
    if (!use) return code_.loadElement(variable->type);
    // The getter is called statically, so an object pushed by `emitPlace` becomes its argument. A
    // setter likewise takes the place, if there is one, and then the value.
    if (use->getter) return code_.invoke(Op::invokestatic, use->getter->owner, use->getter);
    code_.readField(use->qualifier, use->field);
}

void ExpressionGenerator::emitStore(Expr* variable) {
    if (auto* local = variable->tryAs<LocalExpr>()) return code_.store(variable->type, local->variable->slot);
    code_.setLine(variable->position);
    auto* use = variable->tryAs<FieldExpr>();
    if (!use) return code_.storeElement(variable->type);
    if (use->setter) return code_.invoke(Op::invokestatic, use->setter->owner, use->setter);
    code_.writeField(use->qualifier, use->field);
}

// Evaluates the place once for both reading and writing. For `a[i]` the stack goes from array,
// index to array, index, array, index, and the load leaves array, index, value, ready for the
// operation and the store.
int ExpressionGenerator::emitPlaceAndValue(Expr* variable) {
    int placeWords = emitPlace(variable);
    code_.duplicate(placeWords);
    emitLoad(variable);
    return placeWords;
}

// A constant field is never read, even where its receiver must be evaluated.
void ExpressionGenerator::emitFieldValue(FieldExpr& expr) {
    int placeWords = emitPlace(&expr);
    if (!expr.field->constant) return emitLoad(&expr);
    // The receiver must leave the stack before the constant is pushed. The check consumes it and
    // still throws if it is null.
    if (placeWords > 0) emitNullCheck(expr.position);
    code_.pushConstant(expr.position, expr.field->constant);
}

void ExpressionGenerator::emitAssignment(AssignExpr& expr, bool needsValue) {
    // `iinc` leaves nothing on the stack, so a needed value is loaded from the local afterwards.
    if (tryEmitAsIncrement(expr)) {
        if (needsValue) emitLoad(expr.target);
        return;
    }
    int placeWords = expr.op ? emitPlaceAndValue(expr.target) : emitPlace(expr.target);
    if (!expr.op) {
        // The verifier goes on tracking the value only if it stays on the stack or lands in a
        // local. Otherwise the value's own type is passed, which makes `emitValueAs` add no cast.
        bool isFollowedByVerifier = needsValue || expr.target->kind == ExprKind::Local;
        emitValueAs(isFollowedByVerifier ? expr.type : expr.value->type, expr.value);
    } else if (expr.op == BinaryOp::Concatenate) {
        emitNewStringBuffer();
        // The old value was loaded before the buffer was created. The swap turns old value, buffer
        // into buffer, old value, the order in which `append` takes them.
        code_.emit(Op::swap, 0);
        emitAppend(expr.type);
        emitAppendAll(expr.value);
        emitToString();
    } else {
        // The operation runs in its own type and the result is narrowed back. For a byte holding
        // 127, `b += 1` computes 128 as an int, and `i2b` makes it -128.
        code_.convert(expr.type, expr.operationType);
        emitValue(expr.value);
        code_.setLine(expr.position);
        code_.operate(*expr.op, expr.operationType);
        code_.convert(expr.operationType, expr.type);
    }
    // The copy goes beneath the place, so the store leaves it behind. `a[i] = 5` turns array,
    // index, 5 into 5, array, index, 5, of which the store takes the top three.
    if (needsValue) code_.duplicate(expr.type->words(), placeWords);
    emitStore(expr.target);
}

// Emits nothing when it answers false, so the caller can start afresh. The operation type must be
// int too: `i += 2L` computes in long and cannot use `iinc`.
bool ExpressionGenerator::tryEmitAsIncrement(AssignExpr& expr) {
    LocalSymbol* local = intLocal(expr.target);
    if (!local || expr.operationType != kInt || !expr.value->constant) return false;
    if (expr.op != BinaryOp::Add && expr.op != BinaryOp::Subtract) return false;
    int64_t amount = expr.op == BinaryOp::Add ? expr.value->constant->integer : -expr.value->constant->integer;
    // The amount is a signed 16-bit number. `i -= 32768` becomes -32768 and fits, while `i +=
    // 32768` does not.
    if (!std::in_range<int16_t>(amount)) return false;
    code_.emitIncrement(local->slot, static_cast<int>(amount));
    return true;
}

void ExpressionGenerator::emitIncrement(IncrementExpr& expr, bool needsValue) {
    bool needsOldValue = needsValue && expr.isPostfix, needsNewValue = needsValue && !expr.isPostfix;
    if (LocalSymbol* local = intLocal(expr.target)) {
        // `iinc` changes the slot and not the stack, so loading before it gives the postfix value
        // and loading after it the prefix value.
        if (needsOldValue) emitLoad(expr.target);
        code_.emitIncrement(local->slot, expr.delta);
        if (needsNewValue) emitLoad(expr.target);
        return;
    }
    Type* operationType = promoted(expr.type);
    int placeWords = emitPlaceAndValue(expr.target);
    // The old value is saved beneath the place before the arithmetic consumes it. For `a[i]++` the
    // stack becomes old, array, index, old.
    if (needsOldValue) code_.duplicate(expr.type->words(), placeWords);
    code_.pushNumber(operationType, 1);
    code_.operate(expr.delta > 0 ? BinaryOp::Add : BinaryOp::Subtract, operationType);
    // Needed for types narrower than int, whose arithmetic is done in int. It comes before the
    // prefix copy, so that the expression yields the value as stored.
    code_.convert(operationType, expr.type);
    if (needsNewValue) code_.duplicate(expr.type->words(), placeWords);
    emitStore(expr.target);
}

void ExpressionGenerator::emitCall(CallExpr& call) {
    if (call.target && call.method->is(kStatic)) {
        // A static method takes no receiver, so the target is evaluated only for its effects,
        // still ahead of the arguments.
        emitEffect(call.target);
    } else if (call.target) {
        emitValue(call.target);
    }
    for (Expr* argument : call.arguments) emitValue(argument);
    // Set after the arguments, since their code may have set other lines and a stack trace should
    // show the line of this call.
    code_.setLine(call.position);
    code_.invoke(invocationFor(call), call.qualifier, call.method);
}

void ExpressionGenerator::emitConstruction(Position position, const Construction& construction) {
    for (Expr* argument : construction.arguments) emitValue(argument);
    code_.setLine(position);
    code_.invoke(Op::invokespecial, construction.constructor->owner, construction.constructor);
}

void ExpressionGenerator::emitNewArray(NewArray& expr) {
    for (Expr* length : expr.lengths) emitValue(length);
    // Without lengths the array comes from an initializer and its element count is the length.
    // `newArray` then receives 0 dimensions, which it treats like one.
    if (expr.lengths.empty()) code_.pushInt(std::ssize(expr.elements));
    code_.setLine(expr.position);
    code_.newArray(expr.type, std::ssize(expr.lengths));
    for (int index = 0; Expr * element : expr.elements) {
        // Each store consumes an array reference, an index and a value, so a copy of the reference
        // is spent per element and the original remains as the result.
        code_.duplicate(1);
        code_.pushInt(index++);
        emitValue(element);
        code_.storeElement(expr.type->element);
    }
}

void ExpressionGenerator::emitUnary(UnaryExpr& expr) {
    if (expr.op == UnaryOp::Not) return emitBooleanValue(&expr);
    emitValue(expr.operand);
    if (expr.op == UnaryOp::Negate) code_.negate(expr.type);
    if (expr.op == UnaryOp::Complement) {
        // There is no complement instruction, so `~x` becomes `x ^ -1`: for 5 that gives -6. Unary
        // plus needs no code beyond its operand.
        code_.pushNumber(expr.type, -1);
        code_.operate(BinaryOp::Xor, expr.type);
    }
}

void ExpressionGenerator::emitBinary(BinaryExpr& expr) {
    // Comparisons and short-circuit operators exist only as jumps, so their value is built from
    // branches.
    if (isComparison(expr.op) || isShortCircuit(expr.op)) return emitBooleanValue(&expr);
    if (expr.op == BinaryOp::Concatenate) {
        emitNewStringBuffer();
        emitAppendAll(&expr);
        return emitToString();
    }
    emitValue(expr.left);
    emitValue(expr.right);
    // Integer division by zero throws, so these two operators need their own line; it is set after
    // the operands, which may have set another.
    if (expr.op == BinaryOp::Divide || expr.op == BinaryOp::Remainder) code_.setLine(expr.position);
    code_.operate(expr.op, expr.type);
}

void ExpressionGenerator::emitConditional(ConditionalExpr& expr) {
    Label otherwise, end;
    emitBranch(expr.condition, false, otherwise);
    // Both arms take on the type of the whole expression, because their values meet in one stack
    // slot at `end`.
    emitValueAs(expr.type, expr.whenTrue);
    code_.jump(end);
    code_.bind(otherwise);
    emitValueAs(expr.type, expr.whenFalse);
    code_.bind(end);
}

void ExpressionGenerator::emitCast(CastExpr& expr) {
    Type* from = expr.operand->type;
    // A widening reference cast cannot fail and needs no check at run time, except for the array
    // case that `emitValueAs` handles.
    if (from->isReference() && widensTo(from, expr.type)) return emitValueAs(expr.type, expr.operand);
    emitValue(expr.operand);
    if (expr.type->isPrimitive()) return code_.convert(from, expr.type);
    code_.setLine(expr.position);
    code_.emitWithClass(Op::checkcast, 0, expr.type);
}

// Consumes the reference.
void ExpressionGenerator::emitNullCheck(Position position) {
    ClassSymbol* object = classes_.object();
    code_.setLine(position);
    // `getClass` exists on every object and throws a NullPointerException on null. Only that
    // effect is wanted, so the result is popped.
    code_.invoke(Op::invokevirtual, object, makeMethod(object, Name("getClass"), 0, {}, classes_.classClass()));
    code_.pop(object);
}

void ExpressionGenerator::emitNewStringBuffer() {
    ClassSymbol* buffer = classes_.stringBuffer();
    code_.emitWithClass(Op::new_, 1, buffer);
    // The constructor consumes one reference and leaves the other for the appends. Each `append`
    // answers the buffer, so exactly one reference stays on the stack until `emitToString`.
    code_.duplicate(1);
    code_.invoke(Op::invokespecial, buffer, makeMethod(buffer, kConstructorName, 0, {}, kVoid));
}

// A chain of concatenations shares one buffer.
void ExpressionGenerator::emitAppendAll(Expr* expr) {
    auto* binary = expr->tryAs<BinaryExpr>();
    // A folded part is appended whole: in `"a" + 1 + x` the constant `"a1"` takes one append and
    // `x` another. A nested numeric sum is not a concatenation, so it is computed first and
    // appended as a number.
    if (binary && binary->op == BinaryOp::Concatenate && !expr->constant) {
        emitAppendAll(binary->left);
        emitAppendAll(binary->right);
    } else {
        emitValue(expr);
        emitAppend(expr->type);
    }
}

void ExpressionGenerator::emitAppend(Type* type) {
    ClassSymbol* buffer = classes_.stringBuffer();
    Type* parameter = type->isString() ? type : classes_.textParameterFor(type);
    code_.invoke(Op::invokevirtual, buffer, makeMethod(buffer, Name("append"), 0, {parameter}, buffer));
}

void ExpressionGenerator::emitToString() {
    ClassSymbol* buffer = classes_.stringBuffer();
    code_.invoke(Op::invokevirtual, buffer, makeMethod(buffer, Name("toString"), 0, {}, classes_.string()));
}

void ExpressionGenerator::emitBooleanValue(Expr* condition) {
    Label isFalse, end;
    emitBranch(condition, false, isFalse);
    code_.pushInt(1);
    code_.jump(end);
    code_.bind(isFalse);
    code_.pushInt(0);
    code_.bind(end);
}

// Every form that the rules of definite assignment look into must become jumps here, or the verifier would see paths
// on which a variable is unassigned that the language says cannot be taken.
void ExpressionGenerator::emitBranch(Expr* condition, bool jumpsWhen, Label& target) {
    if (condition->constant) {
        // A constant condition either always jumps or emits nothing, so `while (true)` costs no
        // test.
        if (condition->isConstant(jumpsWhen)) code_.jump(target);
        return;
    }
    // A unary expression used as a condition can only be a negation. It costs no instruction:
    // jumping when `!a` is false is jumping when `a` is true.
    if (auto* negation = condition->tryAs<UnaryExpr>()) return emitBranch(negation->operand, !jumpsWhen, target);
    if (auto* choice = condition->tryAs<ConditionalExpr>()) return emitConditionalBranch(*choice, jumpsWhen, target);
    auto* binary = condition->tryAs<BinaryExpr>();
    if (binary && isShortCircuit(binary->op)) return emitShortCircuit(*binary, jumpsWhen, target);
    // A plain boolean is 0 or 1 on the stack, so `ifne` is the branch taken when it is true.
    Op whenTrue = Op::ifne;
    if (binary && isComparison(binary->op)) {
        whenTrue = emitComparison(*binary);
    } else {
        emitValue(condition);
    }
    code_.branch(jumpsWhen ? whenTrue : opposite(whenTrue), target);
}

void ExpressionGenerator::emitShortCircuit(BinaryExpr& expr, bool jumpsWhen, Label& target) {
    // The left value that settles the result alone: true for `||`, false for `&&`. For `a && b`
    // with a jump on false, a false `a` goes straight to the target; with a jump on true, it skips
    // `b` and falls through.
    bool decidingValue = expr.op == BinaryOp::OrElse;
    Label fallThrough;
    emitBranch(expr.left, decidingValue, decidingValue == jumpsWhen ? target : fallThrough);
    emitBranch(expr.right, jumpsWhen, target);
    code_.bind(fallThrough);
}

void ExpressionGenerator::emitConditionalBranch(ConditionalExpr& expr, bool jumpsWhen, Label& target) {
    Label otherwise, fallThrough;
    emitBranch(expr.condition, false, otherwise);
    emitBranch(expr.whenTrue, jumpsWhen, target);
    // Keeps the first arm, when it does not jump to the target, from running into the code of the
    // second.
    code_.jump(fallThrough);
    code_.bind(otherwise);
    emitBranch(expr.whenFalse, jumpsWhen, target);
    code_.bind(fallThrough);
}

// Pushes the operands and answers the branch that is taken if the comparison holds.
Op ExpressionGenerator::emitComparison(BinaryExpr& expr) {
    // The distance from Equal is added to a branch opcode, so BinaryOp must list the comparisons
    // in the order of the JVM's branches: equal, not equal, less, greater or equal, greater, less
    // or equal. `a < 0` has relation 2, and `ifeq` + 2 is `iflt`.
    int relation = static_cast<int>(expr.op) - static_cast<int>(BinaryOp::Equal);
    Type* type = expr.left->type;
    bool isInt = type->kind <= TypeKind::Int;
    emitValue(expr.left);
    // The operand on the right is not pushed here, nor for a constant 0 below, because these
    // branches test a single value. Only a right-hand null or zero is recognised; on the left it
    // takes the two-operand form.
    if (isNull(expr.right)) return Op::ifnull + relation;
    if (isInt && expr.right->constant && expr.right->constant->integer == 0) return Op::ifeq + relation;
    emitValue(expr.right);
    if (type->isReference()) return Op::if_acmpeq + relation;
    if (isInt) return Op::if_icmpeq + relation;

    // NaN must give the result that makes the comparison false.
    bool nanIsGreater = expr.op == BinaryOp::Less || expr.op == BinaryOp::LessEqual;
    // With a NaN operand `fcmpg` pushes 1 and `fcmpl` pushes -1. So for `a < b` the `iflt` is not
    // taken, and its opposite `ifge` is, which also treats the comparison as false.
    Op compare = Op::lcmp;
    if (type == kFloat) compare = nanIsGreater ? Op::fcmpg : Op::fcmpl;
    if (type == kDouble) compare = nanIsGreater ? Op::dcmpg : Op::dcmpl;
    // Both operands go and one int comes: -3 words for long and double, -1 for float.
    code_.emit(compare, 1 - 2 * type->words());
    return Op::ifeq + relation;
}

}  // namespace javac
