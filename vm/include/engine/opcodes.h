// The instruction set: the class-file opcodes, followed by the forms that only the interpreter writes into code.
#pragma once

#include <cstdint>

// Stands in the length table for the switches, whose length depends on their address and operands.
constexpr uint16_t kSwitchLength = 99;

// Every opcode in numeric order, with its length in bytes. The length is 0 for `wide` and for the values that name no
// instruction. KEYWORD rows have a name that C++ reserves; their enumerators end in an underscore.
// clang-format off
#define OPCODE_LIST(OP, KEYWORD)                                                                                       \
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
    /* 0xc8 */ OP(goto_w, 5) OP(jsr_w, 5) OP(breakpoint, 1) OP(ldc_quick, 2)                                           \
    /* 0xcc */ OP(ldc_w_quick, 3) OP(ldc2_w_quick, 3) OP(getfield_quick, 3) OP(putfield_quick, 3)                      \
    /* 0xd0 */ OP(getfield2_quick, 3) OP(putfield2_quick, 3) OP(getstatic_quick, 3) OP(putstatic_quick, 3)             \
    /* 0xd4 */ OP(getstatic2_quick, 3) OP(putstatic2_quick, 3)                                                         \
    /* 0xd6 */ OP(invokevirtual_quick, 3) OP(invokenonvirtual_quick, 3)                                                \
    /* 0xd8 */ OP(invokesuper_quick, 3) OP(invokestatic_quick, 3)                                                      \
    /* 0xda */ OP(invokeinterface_quick, 5) OP(invokevirtualobject_quick, 3)                                           \
    /* 0xdc */ OP(invokeignored_quick, 3) OP(new_quick, 3) OP(anewarray_quick, 3) OP(multianewarray_quick, 4)          \
    /* 0xe0 */ OP(checkcast_quick, 3) OP(instanceof_quick, 3) OP(invokevirtual_quick_w, 3) OP(getfield_quick_w, 3)     \
    /* 0xe4 */ OP(putfield_quick_w, 3) OP(nonnull_quick, 1) OP(ifeq_quick, 3) OP(ifne_quick, 3)                        \
    /* 0xe8 */ OP(iflt_quick, 3) OP(ifge_quick, 3) OP(ifgt_quick, 3) OP(ifle_quick, 3)                                 \
    /* 0xec */ OP(if_icmpeq_quick, 3) OP(if_icmpne_quick, 3) OP(if_icmplt_quick, 3) OP(if_icmpge_quick, 3)             \
    /* 0xf0 */ OP(if_icmpgt_quick, 3) OP(if_icmple_quick, 3) OP(ifnull_quick, 3) OP(ifnonnull_quick, 3)                \
    /* 0xf4 */ OP(if_acmpeq_quick, 3) OP(if_acmpne_quick, 3)                                                           \
    /* 0xf6 */ OP(tableswitch_quick, kSwitchLength) OP(lookupswitch_quick, kSwitchLength)                              \
    /* 0xf8 */ OP(undefined_248, 0) OP(undefined_249, 0) OP(undefined_250, 0) OP(undefined_251, 0)                     \
    /* 0xfc */ OP(undefined_252, 0) OP(undefined_253, 0) OP(software, 1) OP(hardware, 4)
// clang-format on

enum class Opcode : uint8_t {
#define OPCODE_ENUMERATOR(name, length) name,
#define KEYWORD_ENUMERATOR(name, length) name##_,
    OPCODE_LIST(OPCODE_ENUMERATOR, KEYWORD_ENUMERATOR)
#undef OPCODE_ENUMERATOR
#undef KEYWORD_ENUMERATOR
};

constexpr unsigned kOpcodeCount = 256;
constexpr Opcode kLastClassFileOpcode = Opcode::jsr_w;

inline constexpr uint16_t opcodeLength[kOpcodeCount] = {
#define OPCODE_LENGTH(name, length) length,
    OPCODE_LIST(OPCODE_LENGTH, OPCODE_LENGTH)
#undef OPCODE_LENGTH
};

// The name of every opcode; exported for tools.
extern "C" __attribute__((visibility("default"))) const char* const opnames[kOpcodeCount];

constexpr uint8_t opcodeByte(Opcode opcode) { return static_cast<uint8_t>(opcode); }

constexpr uint16_t lengthOf(Opcode opcode) { return opcodeLength[opcodeByte(opcode)]; }

// Families are numbered consecutively: `Opcode::iload_0 + 2` is `iload_2`, and the difference gives the 2 back.
constexpr Opcode operator+(Opcode first, int steps) { return static_cast<Opcode>(opcodeByte(first) + steps); }

constexpr int operator-(Opcode opcode, Opcode first) { return opcodeByte(opcode) - opcodeByte(first); }

static_assert(opcodeByte(Opcode::breakpoint) == 0xca && opcodeByte(Opcode::lookupswitch_quick) == 0xf7);
static_assert(opcodeByte(Opcode::hardware) == kOpcodeCount - 1);

// Operands are big-endian and unaligned.
constexpr uint16_t readOperandU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

constexpr int16_t readOperandS16(const uint8_t* bytes) { return static_cast<int16_t>(readOperandU16(bytes)); }

constexpr int32_t readOperandS32(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(readOperandU16(bytes)) << 16 | readOperandU16(bytes + 2));
}
