// The instruction set: the class-file opcodes, followed by the forms that only the interpreter writes into code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "class_file_format.h"

// The forms that only the machine writes into code, from 0xca to 0xff, after the class file's own. Together they are
// every opcode in numeric order.
//
// The forms from 0xf8 on stand for a run of instructions inside a loop, into which the interpreter rewrites the first
// of the run once the loop's branch is quick. Only that one opcode changes, so that each keeps the length of the
// instruction it replaces and a branch to any later one of the run runs the rest one by one. iinc_if_icmplt_quick and
// iinc_if_icmplt_n_quick stand for the close of a counted loop, "iinc v c; iload v; iload b; if_icmplt_quick", with
// an indexed or a short load of the bound b; iload_daload_quick, iload_iaload_quick and iload_aaload_quick for an
// element load whose index an iload has just loaded; aload_iload_daload_quick for "aload a; iload_daload_quick i", in
// which the array comes from a local as well.
// clang-format off
#define MACHINE_OPCODES(OP, KEYWORD)                                                                                   \
    /* 0xca */ OP(breakpoint, 1) OP(ldc_quick, 2)                                                                      \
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
    /* 0xf8 */ OP(iinc_if_icmplt_quick, 3) OP(iinc_if_icmplt_n_quick, 3) OP(iload_daload_quick, 2)                     \
    /* 0xfb */ OP(iload_iaload_quick, 2) OP(iload_aaload_quick, 2) OP(aload_iload_daload_quick, 2) OP(software, 1)     \
    /* 0xff */ OP(hardware, 4)
// clang-format on

#define OPCODE_LIST(OP, KEYWORD) CLASS_FILE_OPCODES(OP, KEYWORD) MACHINE_OPCODES(OP, KEYWORD)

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
#ifdef _WIN32
extern "C" __declspec(dllexport) const char* const opnames[kOpcodeCount];
#else
extern "C" __attribute__((visibility("default"))) const char* const opnames[kOpcodeCount];
#endif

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

// The length of the whole instruction at `pc`, switches and `wide` included; 0 when it does not end before `end`.
size_t xeInstructionLength(const uint8_t* pc, const uint8_t* end);
// The same for an instruction whose opcode byte stands elsewhere, as under a breakpoint.
size_t xeInstructionLength(Opcode opcode, const uint8_t* pc, const uint8_t* end);
