// What each instruction takes off the operand stack and puts on it. The top of the stack is the last letter.
//
//     I F L D   int, float, long, double        A   an object, an array or null
//     O         an object that is no array      !   any array, or null
//     [x]       an array of x, or null          R   a return address
//     1 2 3 4   words that are only moved; the two round a + may be the halves of one long or double
//
// Fields, calls and `multianewarray` have no row: their effect comes from their operands. A pushed ? is the type that
// the instruction names, or the one that it reads from a local or an array.
#pragma once

#include <array>
#include <string_view>

#include "engine/opcodes.h"

namespace verifier {

struct StackEffect {
    char pops[8];
    char pushes[8];
};

inline constexpr auto kStackEffects = [] {
    using enum Opcode;
    std::array<StackEffect, opcodeByte(kLastClassFileOpcode) + 1> table{};
    auto rows = [&](std::initializer_list<Opcode> opcodes, StackEffect effect) {
        for (Opcode opcode : opcodes) table[opcodeByte(opcode)] = effect;
    };

    rows({aconst_null, ldc, ldc_w, ldc2_w, iload, lload, fload, dload, aload, new_}, {"", "?"});
    rows({iconst_m1, iconst_0, iconst_1, iconst_2, iconst_3, iconst_4, iconst_5, bipush, sipush}, {"", "I"});
    rows({lconst_0, lconst_1}, {"", "L"});
    rows({fconst_0, fconst_1, fconst_2}, {"", "F"});
    rows({dconst_0, dconst_1}, {"", "D"});

    rows({istore, ifeq, ifne, iflt, ifge, ifgt, ifle, tableswitch, lookupswitch, ireturn}, {"I", ""});
    rows({lstore, lreturn}, {"L", ""});
    rows({fstore, freturn}, {"F", ""});
    rows({dstore, dreturn}, {"D", ""});
    rows({astore, areturn, monitorenter, monitorexit, ifnull, ifnonnull}, {"A", ""});
    rows({if_icmpeq, if_icmpne, if_icmplt, if_icmpge, if_icmpgt, if_icmple}, {"II", ""});
    rows({if_acmpeq, if_acmpne}, {"AA", ""});
    rows({jsr}, {"", "R"});
    rows({athrow}, {"O", ""});

    rows({iaload}, {"[I]I", "I"});
    rows({laload}, {"[L]I", "L"});
    rows({faload}, {"[F]I", "F"});
    rows({daload}, {"[D]I", "D"});
    rows({aaload}, {"[A]I", "?"});
    rows({baload}, {"[B]I", "I"});
    rows({caload}, {"[C]I", "I"});
    rows({saload}, {"[S]I", "I"});
    rows({iastore}, {"[I]II", ""});
    rows({lastore}, {"[L]IL", ""});
    rows({fastore}, {"[F]IF", ""});
    rows({dastore}, {"[D]ID", ""});
    rows({aastore}, {"[A]IA", ""});
    rows({bastore}, {"[B]II", ""});
    rows({castore}, {"[C]II", ""});
    rows({sastore}, {"[S]II", ""});
    rows({newarray, anewarray}, {"I", "?"});
    rows({arraylength}, {"!", "I"});
    rows({checkcast}, {"A", "?"});
    rows({instanceof}, {"A", "I"});

    rows({pop}, {"1", ""});
    rows({pop2}, {"2+1", ""});
    rows({dup}, {"1", "11"});
    rows({dup_x1}, {"21", "121"});
    rows({dup_x2}, {"3+21", "1321"});
    rows({dup2}, {"2+1", "2121"});
    rows({dup2_x1}, {"32+1", "21321"});
    rows({dup2_x2}, {"4+32+1", "214321"});
    rows({swap}, {"21", "12"});

    rows({iadd, isub, imul, idiv, irem, ishl, ishr, iushr, iand, ior, ixor}, {"II", "I"});
    rows({ladd, lsub, lmul, ldiv, lrem, land, lor, lxor}, {"LL", "L"});
    rows({lshl, lshr, lushr}, {"LI", "L"});
    rows({fadd, fsub, fmul, fdiv, frem}, {"FF", "F"});
    rows({dadd, dsub, dmul, ddiv, drem}, {"DD", "D"});
    rows({ineg, i2b, i2c, i2s}, {"I", "I"});
    rows({lneg}, {"L", "L"});
    rows({fneg}, {"F", "F"});
    rows({dneg}, {"D", "D"});
    rows({lcmp}, {"LL", "I"});
    rows({fcmpl, fcmpg}, {"FF", "I"});
    rows({dcmpl, dcmpg}, {"DD", "I"});

    // The conversions run from each of the four types to each of the others.
    Opcode conversion = i2l;
    for (char from : std::string_view("ILFD")) {
        for (char to : std::string_view("ILFD")) {
            if (from == to) continue;
            rows({conversion}, {{from}, {to}});
            conversion = conversion + 1;
        }
    }
    return table;
}();

}  // namespace verifier
