// The class-file format as the machine, the compiler and the tests' class builder all read it: the instructions, the
// constant-pool tags, the element types of `newarray` and the access flags. It depends on nothing, so that a build
// tool can include it, and tests/support/classfile.py reads it as text: keep each row in its form.
#pragma once

#include <cstdint>

// Stands in the length column for the switches, whose length depends on their address and operands.
constexpr uint16_t kSwitchLength = 99;

// The instructions of class files in numeric order, from 0x00 to jsr_w, with their lengths in bytes. The length is 0
// for `wide` and for the value that names no instruction. KEYWORD rows have a name that C++ reserves; enumerators made
// from them end in an underscore.
// clang-format off
#define CLASS_FILE_OPCODES(OP, KEYWORD)                                                                                \
    /* 0x00 */ OP(nop, 1) OP(aconst_null, 1) OP(iconst_m1, 1) OP(iconst_0, 1)                                          \
    /* 0x04 */ OP(iconst_1, 1) OP(iconst_2, 1) OP(iconst_3, 1) OP(iconst_4, 1)                                         \
    /* 0x08 */ OP(iconst_5, 1) OP(lconst_0, 1) OP(lconst_1, 1) OP(fconst_0, 1)                                         \
    /* 0x0c */ OP(fconst_1, 1) OP(fconst_2, 1) OP(dconst_0, 1) OP(dconst_1, 1)                                         \
    /* 0x10 */ OP(bipush, 2) OP(sipush, 3) OP(ldc, 2) OP(ldc_w, 3)                                                     \
    /* 0x14 */ OP(ldc2_w, 3) OP(iload, 2) OP(lload, 2) OP(fload, 2)                                                    \
    /* 0x18 */ OP(dload, 2) OP(aload, 2) OP(iload_0, 1) OP(iload_1, 1)                                                 \
    /* 0x1c */ OP(iload_2, 1) OP(iload_3, 1) OP(lload_0, 1) OP(lload_1, 1)                                             \
    /* 0x20 */ OP(lload_2, 1) OP(lload_3, 1) OP(fload_0, 1) OP(fload_1, 1)                                             \
    /* 0x24 */ OP(fload_2, 1) OP(fload_3, 1) OP(dload_0, 1) OP(dload_1, 1)                                             \
    /* 0x28 */ OP(dload_2, 1) OP(dload_3, 1) OP(aload_0, 1) OP(aload_1, 1)                                             \
    /* 0x2c */ OP(aload_2, 1) OP(aload_3, 1) OP(iaload, 1) OP(laload, 1)                                               \
    /* 0x30 */ OP(faload, 1) OP(daload, 1) OP(aaload, 1) OP(baload, 1)                                                 \
    /* 0x34 */ OP(caload, 1) OP(saload, 1) OP(istore, 2) OP(lstore, 2)                                                 \
    /* 0x38 */ OP(fstore, 2) OP(dstore, 2) OP(astore, 2) OP(istore_0, 1)                                               \
    /* 0x3c */ OP(istore_1, 1) OP(istore_2, 1) OP(istore_3, 1) OP(lstore_0, 1)                                         \
    /* 0x40 */ OP(lstore_1, 1) OP(lstore_2, 1) OP(lstore_3, 1) OP(fstore_0, 1)                                         \
    /* 0x44 */ OP(fstore_1, 1) OP(fstore_2, 1) OP(fstore_3, 1) OP(dstore_0, 1)                                         \
    /* 0x48 */ OP(dstore_1, 1) OP(dstore_2, 1) OP(dstore_3, 1) OP(astore_0, 1)                                         \
    /* 0x4c */ OP(astore_1, 1) OP(astore_2, 1) OP(astore_3, 1) OP(iastore, 1)                                          \
    /* 0x50 */ OP(lastore, 1) OP(fastore, 1) OP(dastore, 1) OP(aastore, 1)                                             \
    /* 0x54 */ OP(bastore, 1) OP(castore, 1) OP(sastore, 1) OP(pop, 1)                                                 \
    /* 0x58 */ OP(pop2, 1) OP(dup, 1) OP(dup_x1, 1) OP(dup_x2, 1)                                                      \
    /* 0x5c */ OP(dup2, 1) OP(dup2_x1, 1) OP(dup2_x2, 1) OP(swap, 1)                                                   \
    /* 0x60 */ OP(iadd, 1) OP(ladd, 1) OP(fadd, 1) OP(dadd, 1)                                                         \
    /* 0x64 */ OP(isub, 1) OP(lsub, 1) OP(fsub, 1) OP(dsub, 1)                                                         \
    /* 0x68 */ OP(imul, 1) OP(lmul, 1) OP(fmul, 1) OP(dmul, 1)                                                         \
    /* 0x6c */ OP(idiv, 1) OP(ldiv, 1) OP(fdiv, 1) OP(ddiv, 1)                                                         \
    /* 0x70 */ OP(irem, 1) OP(lrem, 1) OP(frem, 1) OP(drem, 1)                                                         \
    /* 0x74 */ OP(ineg, 1) OP(lneg, 1) OP(fneg, 1) OP(dneg, 1)                                                         \
    /* 0x78 */ OP(ishl, 1) OP(lshl, 1) OP(ishr, 1) OP(lshr, 1)                                                         \
    /* 0x7c */ OP(iushr, 1) OP(lushr, 1) OP(iand, 1) OP(land, 1)                                                       \
    /* 0x80 */ OP(ior, 1) OP(lor, 1) OP(ixor, 1) OP(lxor, 1)                                                           \
    /* 0x84 */ OP(iinc, 3) OP(i2l, 1) OP(i2f, 1) OP(i2d, 1)                                                            \
    /* 0x88 */ OP(l2i, 1) OP(l2f, 1) OP(l2d, 1) OP(f2i, 1)                                                             \
    /* 0x8c */ OP(f2l, 1) OP(f2d, 1) OP(d2i, 1) OP(d2l, 1)                                                             \
    /* 0x90 */ OP(d2f, 1) OP(i2b, 1) OP(i2c, 1) OP(i2s, 1)                                                             \
    /* 0x94 */ OP(lcmp, 1) OP(fcmpl, 1) OP(fcmpg, 1) OP(dcmpl, 1)                                                      \
    /* 0x98 */ OP(dcmpg, 1) OP(ifeq, 3) OP(ifne, 3) OP(iflt, 3)                                                        \
    /* 0x9c */ OP(ifge, 3) OP(ifgt, 3) OP(ifle, 3) OP(if_icmpeq, 3)                                                    \
    /* 0xa0 */ OP(if_icmpne, 3) OP(if_icmplt, 3) OP(if_icmpge, 3) OP(if_icmpgt, 3)                                     \
    /* 0xa4 */ OP(if_icmple, 3) OP(if_acmpeq, 3) OP(if_acmpne, 3) KEYWORD(goto, 3)                                     \
    /* 0xa8 */ OP(jsr, 3) OP(ret, 2) OP(tableswitch, kSwitchLength) OP(lookupswitch, kSwitchLength)                    \
    /* 0xac */ OP(ireturn, 1) OP(lreturn, 1) OP(freturn, 1) OP(dreturn, 1)                                             \
    /* 0xb0 */ OP(areturn, 1) KEYWORD(return, 1) OP(getstatic, 3) OP(putstatic, 3)                                     \
    /* 0xb4 */ OP(getfield, 3) OP(putfield, 3) OP(invokevirtual, 3) OP(invokespecial, 3)                               \
    /* 0xb8 */ OP(invokestatic, 3) OP(invokeinterface, 5) OP(xxxunusedxxx, 0) KEYWORD(new, 3)                          \
    /* 0xbc */ OP(newarray, 2) OP(anewarray, 3) OP(arraylength, 1) OP(athrow, 1)                                       \
    /* 0xc0 */ OP(checkcast, 3) OP(instanceof, 3) OP(monitorenter, 1) OP(monitorexit, 1)                               \
    /* 0xc4 */ OP(wide, 0) OP(multianewarray, 4) OP(ifnull, 3) OP(ifnonnull, 3)                                        \
    /* 0xc8 */ OP(goto_w, 5) OP(jsr_w, 5)
// clang-format on

// The tags of constant-pool entries.
enum class ConstantTag : uint8_t {
    None = 0,  // entry 0, and the second half of a Long or Double
    Utf8 = 1,
    Integer = 3,
    Float = 4,
    Long = 5,
    Double = 6,
    Class = 7,
    String = 8,
    Fieldref = 9,
    Methodref = 10,
    InterfaceMethodref = 11,
    NameAndType = 12,
};

// The element types that `newarray` names.
enum class NewArrayType : uint8_t {
    Boolean = 4,
    Char = 5,
    Float = 6,
    Double = 7,
    Byte = 8,
    Short = 9,
    Int = 10,
    Long = 11,
};

// The access flags of classes, fields and methods. Two share a bit, which means one thing for a class and another for
// a method.
constexpr uint16_t kAccPublic = 0x0001;
constexpr uint16_t kAccPrivate = 0x0002;
constexpr uint16_t kAccProtected = 0x0004;
constexpr uint16_t kAccStatic = 0x0008;
constexpr uint16_t kAccFinal = 0x0010;
constexpr uint16_t kAccSuper = 0x0020;         // classes
constexpr uint16_t kAccSynchronized = 0x0020;  // methods
constexpr uint16_t kAccVolatile = 0x0040;
constexpr uint16_t kAccTransient = 0x0080;
constexpr uint16_t kAccNative = 0x0100;
constexpr uint16_t kAccInterface = 0x0200;
constexpr uint16_t kAccAbstract = 0x0400;
constexpr uint16_t kAccStrict = 0x0800;
