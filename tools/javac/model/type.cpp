// The primitive types, and the array and class types made from them.
#include "model/type.h"

#include "model/symbols.h"
#include "support/arena.h"

namespace javac {

// Makes one shared object for each primitive type, builds array types on demand, and decides which
// types convert to which. The conversion rules rest on widensTo: isCastable tries it in both
// directions and then adds the casts between unrelated types that might still succeed, while
// promoted picks the type for arithmetic. Types are compared by address throughout, so there must
// never be a second object for the same type.
Type* const kBoolean = make<Type>(TypeKind::Boolean, "Z");
Type* const kByte = make<Type>(TypeKind::Byte, "B");
Type* const kChar = make<Type>(TypeKind::Char, "C");
Type* const kShort = make<Type>(TypeKind::Short, "S");
Type* const kInt = make<Type>(TypeKind::Int, "I");
Type* const kLong = make<Type>(TypeKind::Long, "J");
Type* const kFloat = make<Type>(TypeKind::Float, "F");
Type* const kDouble = make<Type>(TypeKind::Double, "D");
Type* const kVoid = make<Type>(TypeKind::Void, "V");
Type* const kNull = make<Type>(TypeKind::Null, "");

int Type::words() const {
    if (kind == TypeKind::Void) return 0;
    return kind == TypeKind::Long || kind == TypeKind::Double ? 2 : 1;
}

ClassSymbol* Type::asClass() { return kind == TypeKind::Class ? static_cast<ClassSymbol*>(this) : nullptr; }

Type* Type::arrayType() {
    // Made once and kept, because a second object for the same array type would compare as
    // different. Starting from int, two calls in a row lead to the descriptor "[[I".
    if (!arrayType_) arrayType_ = make<Type>(TypeKind::Array, '[' + descriptor, this);
    return arrayType_;
}

namespace {

bool isSupertypeOfArrays(Type* type) {
    return type->isObject() || type->descriptor == "Ljava/lang/Cloneable;" ||
           type->descriptor == "Ljava/io/Serializable;";
}

// No class could implement two interfaces that give one method different result types.
bool haveClashingMethods(ClassSymbol* first, ClassSymbol* second) {
    for (ClassSymbol* ancestor : first->ancestors()) {
        for (MethodSymbol* method : ancestor->methods()) {
            for (ClassSymbol* otherAncestor : second->ancestors()) {
                MethodSymbol* other = otherAncestor->findMethod(method->name, method->parameters);
                // Name and parameters already match here, so `int f()` in one and `long f()` in
                // the other clash. Methods declared by classes are left out.
                if (other && other->result != method->result && ancestor->isInterface() && otherAncestor->isInterface()) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Whether some class could extend or implement both of two unrelated types.
bool canShareSubclass(ClassSymbol* first, ClassSymbol* second) {
    if (first->isInterface() && second->isInterface()) return !haveClashingMethods(first, second);
    if (first->isInterface()) return !second->load()->is(kFinal);
    // Two unrelated classes never share a subclass, since a class has only one superclass.
    return second->isInterface() && !first->is(kFinal);
}

}  // namespace

bool widensTo(Type* from, Type* to) {
    if (from == to) return true;
    if (from->isNumeric() && to->isNumeric()) {
        // From int upwards a later kind is enough: char widens to int, and long to float. Below
        // int the order misleads, as byte precedes char and char precedes short, yet only byte to
        // short is allowed.
        return from->kind < to->kind && (to->kind >= TypeKind::Int || (from == kByte && to == kShort));
    }
    if (!from->isReference() || !to->isReference()) return false;
    if (from == kNull) return true;
    if (from->isArray()) {
        if (!to->isArray()) return isSupertypeOfArrays(to);
        // Arrays of primitives widen to no other array type, so int[] does not become long[].
        return from->element->isReference() && widensTo(from->element, to->element);
    }
    // Null and arrays have been dealt with, so `from` must be a class or an interface here.
    return to->asClass() && from->asClass()->isSubtypeOf(to->asClass());
}

bool isCastable(Type* from, Type* to) {
    if (from->isNumeric() && to->isNumeric()) return true;
    if (widensTo(from, to) || widensTo(to, from)) return true;
    if (from->isArray() && to->isArray()) {
        return from->element->isReference() && isCastable(from->element, to->element);
    }
    return from->asClass() && to->asClass() && canShareSubclass(from->asClass(), to->asClass());
}

// A boolean would come out as int too, so callers have to rule it out first.
Type* promoted(Type* operand) { return operand->kind < TypeKind::Int ? kInt : operand; }

Type* promoted(Type* left, Type* right) { return promoted(left->kind > right->kind ? left : right); }

void appendTo(std::string& message, const Type* type) {
    // Indexed by TypeKind, so the order must stay that of the enumeration up to Null.
    constexpr const char* kKeywords[] = {"boolean", "byte",  "char",   "short", "int",
                                         "long",    "float", "double", "void",  "null"};
    if (type->isArray()) {
        appendTo(message, type->element);
        message += "[]";
    } else if (type->kind == TypeKind::Class) {
        message += static_cast<const ClassSymbol*>(type)->displayName();
    } else {
        message += kKeywords[static_cast<size_t>(type->kind)];
    }
}

}  // namespace javac
