// Class literals and assertions as ordinary code.
#include "lower/desugarer.h"

#include "lower/hidden_fields.h"
#include "syntax/trees.h"

namespace javac {
namespace {

Expr* makeNot(Expr* operand) { return makeTyped<UnaryExpr>(operand->position, kBoolean, UnaryOp::Not, operand); }

// "class$java$lang$String" or "array$$I": synthetic names too must be identifiers.
std::string cacheNameFor(Type* type) {
    // An array's descriptor holds `[`, `/` and `;`, so `String[]` gives
    // `array$$Ljava$lang$String`. The prefixes keep array names apart from class names.
    std::string name = type->isArray() ? "array$" + type->descriptor : "class$" + type->asClass()->binaryName.str();
    std::erase(name, ';');
    return replaceAll(replaceAll(name, '/', '$'), '[', '$');
}

}  // namespace

// An interface can have no field to cache the class in; its code runs only once anyway.
Expr* Desugarer::classLiteral(Position position, Type* type) {
    if (!type->isReference()) return primitiveClass(position, type);
    if (cls_->isInterface()) return loadClass(position, type);
    // One field serves all literals of the same type in this class. The first one adds it, and
    // later ones find it here.
    FieldSymbol*& cache = classCaches_[type];
    if (!cache) cache = addSyntheticField(cls_, cacheNameFor(type), kStatic, classes_.classClass());
    Expr* cached = makeFieldUse(position, nullptr, cache);
    Expr* isEmpty = makeTyped<BinaryExpr>(position, kBoolean, BinaryOp::Equal, cached, makeNull(position));
    // The result reads `cache == null ? (cache = load) : cache`, so the class is loaded when the
    // literal is first evaluated.
    Expr* fill = makeAssignment(position, cached, loadClass(position, type));
    return makeTyped<ConditionalExpr>(position, cache->type, isEmpty, fill, cached);
}

// `new T[0].getClass().getComponentType()`. Unlike `Class.forName`, this does not initialise the class.
Expr* Desugarer::loadClass(Position position, Type* type) {
    ClassSymbol* classClass = classes_.classClass();
    ExprList lengths{makeLiteral(position, integerConstant(kInt, 0))};
    // For `int[]` the array made is `new int[0]`, whose own class is already the answer. For
    // `String` it is `new String[0]`, and the component type must be asked for.
    Expr* array = makeTyped<NewArray>(position, type->isArray() ? type : type->arrayType(), nullptr, lengths, ExprList());
    Expr* arrayClass = makeCall(position, array, makeMethod(classes_.object(), Name("getClass"), 0, {}, classClass));
    if (type->isArray()) return arrayClass;
    return makeCall(position, arrayClass, makeMethod(classClass, Name("getComponentType"), 0, {}, classClass));
}

Expr* Desugarer::primitiveClass(Position position, Type* type) {
    // Indexed by the type's kind, so the order must be that of the kinds. `void.class` comes here
    // too, as `Void.TYPE`.
    constexpr const char* kWrappers[] = {"Boolean", "Byte",  "Character", "Short", "Integer",
                                         "Long",    "Float", "Double",    "Void"};
    ClassSymbol* wrapper = classes_.named(std::string("java/lang/") + kWrappers[static_cast<size_t>(type->kind)]);
    return makeFieldUse(position, nullptr, makeField(wrapper, Name("TYPE"), kStatic, classes_.classClass()));
}

// The flag says "disabled" so that an assertion reached before the class is initialised is enabled, as it must be.
Stmt* Desugarer::assertion(const AssertStmt& statement) {
    Position position = statement.position;
    // The first assertion adds the field and the others share it. `assertionSetup` takes its
    // presence as the sign that the class has assertions, so it must be called after they have all
    // been rewritten.
    if (!assertionsDisabled_) assertionsDisabled_ = addSyntheticField(cls_, "$assertionsDisabled", kStatic | kFinal, kBoolean);
    Expr* isEnabled = makeNot(makeFieldUse(position, nullptr, assertionsDisabled_));
    // `assert c : d` becomes `if (!$assertionsDisabled && !c) throw new AssertionError(d)`. The
    // flag is tested first, so a disabled assertion does not evaluate `c`, and `d` is evaluated
    // only on failure.
    Expr* fails = makeTyped<BinaryExpr>(position, kBoolean, BinaryOp::AndAlso, isEnabled, makeNot(statement.condition));
    return makeNode<IfStmt>(position, fails, makeNode<ThrowStmt>(position, newAssertionError(position, statement.detail)));
}

Expr* Desugarer::newAssertionError(Position position, Expr* detail) {
    ClassSymbol* error = classes_.named("java/lang/AssertionError");
    Construction construction{nullptr, {}, makeMethod(error, kConstructorName, 0, {}, kVoid)};
    if (detail) {
        // The constructor's parameter type is chosen from the detail's static type, and one
        // argument is added to match. Without a detail, both lists stay empty.
        construction.constructor->parameters.push_back(classes_.textParameterFor(detail->type));
        construction.arguments.push_back(detail);
    }
    return makeTyped<NewExpr>(position, error, nullptr, construction);
}

Stmt* Desugarer::assertionSetup() {
    if (!assertionsDisabled_) return nullptr;
    Position position = cls_->position;
    MethodSymbol* query = makeMethod(classes_.classClass(), Name("desiredAssertionStatus"), 0, {}, kBoolean);
    // The top-level class is asked, so nested classes follow its setting. `loadClass` is used
    // directly because this runs once and needs no cache field.
    Expr* isEnabled = makeCall(position, loadClass(position, cls_->topLevel()), query);
    // The answer is negated because the field holds "disabled".
    return makeStatement(makeAssignment(position, makeFieldUse(position, nullptr, assertionsDisabled_), makeNot(isEnabled)));
}

}  // namespace javac
