#pragma once

#include <cstdint>

namespace javac {

// The instructions that the compiler names. Of a family that differs by type, value or condition only the first is
// listed, and the others are reached by adding to it.
// clang-format off
enum class Op : uint8_t {
    aconst_null = 0x01, iconst_0 = 0x03, lconst_0 = 0x09, fconst_0 = 0x0B, dconst_0 = 0x0E,
    bipush = 0x10, sipush, ldc, ldc_w, ldc2_w,
    iload = 0x15, iload_0 = 0x1A, iaload = 0x2E, istore = 0x36, istore_0 = 0x3B, iastore = 0x4F,
    pop = 0x57, pop2, dup, dup2 = 0x5C, swap = 0x5F,
    iadd = 0x60, isub = 0x64, imul = 0x68, idiv = 0x6C, irem = 0x70, ineg = 0x74,
    ishl = 0x78, ishr = 0x7A, iushr = 0x7C, iand = 0x7E, ior = 0x80, ixor = 0x82, iinc = 0x84,
    i2l = 0x85, i2b = 0x91, i2c, i2s,
    lcmp = 0x94, fcmpl, fcmpg, dcmpl, dcmpg,
    ifeq = 0x99, ifne, if_icmpeq = 0x9F, if_acmpeq = 0xA5,
    goto_ = 0xA7, jsr, ret, tableswitch, lookupswitch, ireturn, return_ = 0xB1,
    getstatic = 0xB2, putstatic, getfield, putfield, invokevirtual, invokespecial, invokestatic, invokeinterface,
    new_ = 0xBB, newarray, anewarray, arraylength, athrow, checkcast, instanceof, monitorenter, monitorexit,
    wide = 0xC4, multianewarray, ifnull, ifnonnull, goto_w, jsr_w,
};
// clang-format on

constexpr Op operator+(Op first, int offset) { return static_cast<Op>(static_cast<int>(first) + offset); }
constexpr int operator-(Op op, Op first) { return static_cast<int>(op) - static_cast<int>(first); }

// Conditional branches come in pairs of opposites.
constexpr Op opposite(Op branch) {
    Op first = branch >= Op::ifnull ? Op::ifnull : Op::ifeq;
    return first + ((branch - first) ^ 1);
}

}  // namespace javac
