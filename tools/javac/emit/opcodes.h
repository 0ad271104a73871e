// The instructions as the code generator names them.
#pragma once

#include <cstdint>

#include "class_file_format.h"

namespace javac {

// The instructions of class files, made from their one list. A family that differs by type, value or condition is
// numbered consecutively, so the compiler names its first member and reaches the others by adding to it.
enum class Op : uint8_t {
#define OP_ENUMERATOR(name, length) name,
#define KEYWORD_ENUMERATOR(name, length) name##_,
    CLASS_FILE_OPCODES(OP_ENUMERATOR, KEYWORD_ENUMERATOR)
#undef OP_ENUMERATOR
#undef KEYWORD_ENUMERATOR
};

constexpr Op operator+(Op first, int offset) { return static_cast<Op>(static_cast<int>(first) + offset); }
constexpr int operator-(Op op, Op first) { return static_cast<int>(op) - static_cast<int>(first); }

// Conditional branches come in pairs of opposites.
constexpr Op opposite(Op branch) {
    Op first = branch >= Op::ifnull ? Op::ifnull : Op::ifeq;
    return first + ((branch - first) ^ 1);
}

}  // namespace javac
