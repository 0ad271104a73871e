// Making compile-time constants and converting them between types.
#include "model/constant.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "support/arena.h"
#include "support/name.h"

namespace javac {
namespace {

// Computes constant expressions at compile time with the results that Java gives at run time. The
// folding functions work in 64-bit integers and doubles, and integerConstant() and realConstant()
// then bring the result to its type, so new constants should be made through them. Concatenation
// goes through textOf(), which has to produce the text that the running program would.
int64_t wrapTo(Type* type, int64_t value) {
    switch (type->kind) {
        case TypeKind::Byte: return static_cast<int8_t>(value);
        case TypeKind::Char: return static_cast<uint16_t>(value);
        case TypeKind::Short: return static_cast<int16_t>(value);
        case TypeKind::Int: return static_cast<int32_t>(value);
        default: return value;
    }
}

template <class Integer>
Integer saturate(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value)) return 0;
    // C++ leaves the cast undefined for a value out of range, so the limits are tested first: 3e9
    // becomes 2147483647 as an int. The largest int64_t rounds up to 2^63 as a double, hence >=
    // and not >.
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    return static_cast<Integer>(value);
}

// The shortest "d.ddde+xx" that identifies the value, with at least two digits.
template <class Real>
std::string scientificText(Real value) {
    char buffer[32];
    char* end = std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific).ptr;
    // A value such as 1.0 comes out as "1e+00", and realText() needs the point at index 1.
    // Formatting again, instead of inserting a zero, turns "5e-324" into "4.9e-324", which is
    // Java's text for the smallest double.
    if (buffer[1] != '.') end = std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific, 1).ptr;
    return {buffer, end};
}

// Keeps at least one digit after the point. For 100.0 the digits "10" with three whole digits are
// cut to "1", padded to "1000" and become "100.0". For zero nothing is left after the cut, and
// padding restores "0.0".
std::string withPointAfter(std::string digits, size_t wholeDigits) {
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.size() <= wholeDigits) digits.resize(wholeDigits + 1, '0');
    return digits.insert(wholeDigits, ".");
}

// As `Float.toString` and `Double.toString` do it.
template <class Real>
std::string realText(Real value) {
    if (std::isnan(value)) return "NaN";
    // The sign bit, unlike a comparison with zero, also finds -0.0. NaN has to be dealt with
    // first, as it may carry a sign.
    if (std::signbit(value)) return '-' + realText(-value);
    if (std::isinf(value)) return "Infinity";
    std::string scientific = scientificText(value);
    size_t exponentMark = scientific.find('e');
    int exponent = std::atoi(&scientific[exponentMark + 1]);
    std::string digits = scientific.substr(0, exponentMark).erase(1, 1);
    // Plain notation covers 0.001 up to but not including 10000000, which gives "1.0E7". For 0.001
    // the exponent is -3, so three zeros go in front of "10" and the result is "0.001".
    if (exponent < -3 || exponent >= 7) return withPointAfter(digits, 1) + 'E' + std::to_string(exponent);
    if (exponent < 0) return withPointAfter(std::string(-exponent, '0') + digits, 1);
    return withPointAfter(digits, exponent + 1);
}

std::string textOf(const Constant* value) {
    switch (value->type->kind) {
        case TypeKind::Class: return value->text;
        case TypeKind::Boolean: return value->integer ? "true" : "false";
        // As a float, 0.1f needs only the digits "0.1"; as a double it would print as
        // 0.10000000149011612.
        case TypeKind::Float: return realText(static_cast<float>(value->real));
        case TypeKind::Double: return realText(value->real);
        case TypeKind::Char: {
            std::string text;
            appendModifiedUtf8(text, static_cast<char16_t>(value->integer));
            return text;
        }
        default: return std::to_string(value->integer);
    }
}

template <class Value>
bool compare(BinaryOp op, const Value& left, const Value& right) {
    switch (op) {
        case BinaryOp::Equal: return left == right;
        case BinaryOp::NotEqual: return left != right;
        case BinaryOp::Less: return left < right;
        case BinaryOp::GreaterEqual: return left >= right;
        case BinaryOp::Greater: return left > right;
        default: return left <= right;
    }
}

bool compareConstants(BinaryOp op, const Constant* left, const Constant* right) {
    // Constant strings with the same text are one object at run time, so comparing texts answers
    // == correctly.
    if (left->type->isReference()) return compare(op, left->text, right->text);
    if (left->type->isFloating()) return compare(op, left->real, right->real);
    return compare(op, left->integer, right->integer);
}

// Also right for floats: a double is wide enough that rounding twice changes none of these results.
double realResult(BinaryOp op, double left, double right) {
    switch (op) {
        case BinaryOp::Add: return left + right;
        case BinaryOp::Subtract: return left - right;
        case BinaryOp::Multiply: return left * right;
        case BinaryOp::Divide: return left / right;
        default: return std::fmod(left, right);
    }
}

// Works on unsigned bits, where overflow wraps instead of being undefined; the caller cuts the
// result to the type. The int sum 2147483647 + 1 is 2147483648 here and -2147483648 after that. A
// zero divisor must have been ruled out before.
uint64_t integerResult(BinaryOp op, Type* type, int64_t left, int64_t right) {
    uint64_t leftBits = left, rightBits = right;
    // Java uses only the low five or six bits of the distance, so 1 << 33 on ints shifts by 1 and
    // gives 2.
    int distance = static_cast<int>(right & (type == kLong ? 63 : 31));
    switch (op) {
        case BinaryOp::Add: return leftBits + rightBits;
        case BinaryOp::Subtract: return leftBits - rightBits;
        case BinaryOp::Multiply: return leftBits * rightBits;
        // The smallest long divided by -1 overflows, which C++ does not define. Negating the bits
        // wraps back to the same value, as Java requires.
        case BinaryOp::Divide: return right == -1 ? -leftBits : static_cast<uint64_t>(left / right);
        case BinaryOp::Remainder: return right == -1 ? 0 : left % right;
        case BinaryOp::ShiftLeft: return leftBits << distance;
        case BinaryOp::ShiftRight: return left >> distance;
        // An int is cut to 32 bits first, or the copies of its sign above them would be shifted
        // in: -1 >>> 28 is 15.
        case BinaryOp::UnsignedShift: return (type == kLong ? leftBits : static_cast<uint32_t>(left)) >> distance;
        case BinaryOp::And:
        case BinaryOp::AndAlso: return leftBits & rightBits;
        case BinaryOp::Or:
        case BinaryOp::OrElse: return leftBits | rightBits;
        default: return leftBits ^ rightBits;
    }
}

}  // namespace

const Constant* integerConstant(Type* type, int64_t value) {
    return make<Constant>(type, wrapTo(type, value), 0.0, std::string());
}

const Constant* realConstant(Type* type, double value) {
    // Processors differ in the bits of the NaN that they produce, and the output must not.
    if (std::isnan(value)) value = std::numeric_limits<double>::quiet_NaN();
    return make<Constant>(type, 0, type == kFloat ? static_cast<float>(value) : value, std::string());
}

const Constant* stringConstant(Type* stringType, std::string text) {
    return make<Constant>(stringType, 0, 0.0, std::move(text));
}

const Constant* convertConstant(const Constant* value, Type* to) {
    if (value->type == to) return value;
    if (value->type->isFloating()) {
        if (to->isFloating()) return realConstant(to, value->real);
        // Byte, char and short are reached by way of int, as in Java: 300.7 becomes 300 and then,
        // as a byte, 44.
        return integerConstant(to, to == kLong ? saturate<int64_t>(value->real) : saturate<int32_t>(value->real));
    }
    // Going straight from the integer to float rounds once; a long that passed through double
    // first could be rounded twice.
    if (to == kFloat) return realConstant(to, static_cast<float>(value->integer));
    if (to == kDouble) return realConstant(to, static_cast<double>(value->integer));
    return integerConstant(to, value->integer);
}

const Constant* foldUnary(UnaryOp op, const Constant* operand) {
    Type* type = operand->type;
    switch (op) {
        case UnaryOp::Negate:
            if (type->isFloating()) return realConstant(type, -operand->real);
            return integerConstant(type, -static_cast<uint64_t>(operand->integer));
        case UnaryOp::Complement: return integerConstant(type, ~operand->integer);
        case UnaryOp::Not: return integerConstant(type, !operand->integer);
        default: return operand;
    }
}

const Constant* foldBinary(BinaryOp op, const Constant* left, const Constant* right) {
    // The left operand alone decides the type of a shift, whose right operand may be of another
    // type.
    Type* type = left->type;
    if (op == BinaryOp::Concatenate) {
        return stringConstant(type->isReference() ? type : right->type, textOf(left) + textOf(right));
    }
    if (isComparison(op)) return integerConstant(kBoolean, compareConstants(op, left, right));
    if (type->isFloating()) return realConstant(type, realResult(op, left->real, right->real));
    if ((op == BinaryOp::Divide || op == BinaryOp::Remainder) && right->integer == 0) return nullptr;
    return integerConstant(type, integerResult(op, type, left->integer, right->integer));
}

}  // namespace javac
