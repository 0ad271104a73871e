// Types: primitive, null, class and array.
#pragma once

#include <cstdint>
#include <string>

namespace javac {

struct ClassSymbol;

// The numeric kinds are in order of width.
enum class TypeKind : uint8_t { Boolean, Byte, Char, Short, Int, Long, Float, Double, Void, Null, Class, Array };

constexpr int kMaxArrayDimensions = 255;

// There is one object for each type, so types are compared by address.
struct Type {
    Type(TypeKind kind, std::string descriptor, Type* element = nullptr)
        : kind(kind), descriptor(std::move(descriptor)), element(element) {}

    const TypeKind kind;
    const std::string descriptor;
    Type* const element;  // of an array

    bool isPrimitive() const { return kind <= TypeKind::Double; }
    bool isNumeric() const { return kind >= TypeKind::Byte && kind <= TypeKind::Double; }
    bool isIntegral() const { return kind >= TypeKind::Byte && kind <= TypeKind::Long; }
    bool isFloating() const { return kind == TypeKind::Float || kind == TypeKind::Double; }
    bool isReference() const { return kind >= TypeKind::Null; }
    bool isArray() const { return kind == TypeKind::Array; }
    bool isObject() const { return descriptor == std::string_view("Ljava/lang/Object;"); }
    bool isString() const { return descriptor == std::string_view("Ljava/lang/String;"); }

    // How many stack or local-variable words a value takes.
    int words() const;
    int dimensions() const { return isArray() ? 1 + element->dimensions() : 0; }

    // Null unless this is a class or an interface.
    ClassSymbol* asClass();
    Type* arrayType();

private:
    Type* arrayType_ = nullptr;
};

extern Type *const kBoolean, *const kByte, *const kChar, *const kShort, *const kInt, *const kLong, *const kFloat,
    *const kDouble, *const kVoid, *const kNull;

// Identity, widening primitive or widening reference conversion: what a method argument may undergo.
bool widensTo(Type* from, Type* to);
bool isCastable(Type* from, Type* to);

// Unary and binary numeric promotion.
Type* promoted(Type* operand);
Type* promoted(Type* left, Type* right);

// Appends the type as a program would spell it.
void appendTo(std::string& message, const Type* type);

}  // namespace javac
