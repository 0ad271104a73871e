#include "forecasts.h"

#include <optional>

namespace mmi {
namespace {

using enum Opcode;

struct Habit {
    Opcode first, last;
    Forecast next;
    std::optional<Tos> state = {};  // with two words cached, an operation on both is near
};

// The first row that fits counts.
constexpr Habit kHabits[] = {
    // Constants.
    {iconst_0, iconst_0, {istore, ireturn}},
    {iconst_1, iconst_1, {iadd, isub}, Tos::Two},
    {iconst_2, iconst_5, {imul, isub, if_icmpge_quick}, Tos::Two},
    {lconst_0, lconst_1, {lcmp, ladd}},
    {bipush, sipush, {if_icmplt_quick, imul, iand}, Tos::Two},
    {ldc_quick, ldc_quick, {if_icmplt_quick, irem, imul}, Tos::Two},
    {ldc2_w_quick, ldc2_w_quick, {lmul, lrem, lcmp}},

    // Locals.
    {iload, iload, {iaload, aaload, iconst_1}, Tos::Two},
    {iload, iload, {iload, istore, bipush}},
    {iload_0, iload_3, {iadd, if_icmplt_quick, invokevirtual_quick}, Tos::Two},
    {iload_0, iload_3, {iconst_1, ireturn}},
    {lload, lload, {ldc2_w_quick, lload}},
    {lload_0, lload_3, {ldc2_w_quick, lconst_1}},
    {dload, dload, {dload, dcmpg, dreturn}},
    {dload_0, dload_3, {dload, dload_2, dcmpg}},
    {aload, aload, {iload, getfield_quick, getfield2_quick}},
    {aload_0, aload_0, {iload, invokenonvirtual_quick, aload_1}},
    {aload_1, aload_3, {iload, arraylength, putfield_quick_w}, Tos::Two},
    {aload_1, aload_3, {iload, getfield_quick, dup}},
    {dstore, dstore, {iinc, dload}},
    {astore, astore, {aload, goto_}},
    {istore, istore, {iload, iinc}},
    {istore_0, dstore_3, {iinc}},
    {iinc, iinc, {iload, iload_3, iload_2}},

    // Arrays and fields.
    {iaload, iaload, {iastore, istore, iadd}},
    {daload, daload, {dmul, dadd}},
    {aaload, aaload, {iload, astore}},
    {baload, baload, {ifeq_quick, ifne_quick}},
    {iastore, sastore, {iinc, iload}},
    {arraylength, arraylength, {if_icmplt_quick}},
    {dup, dup, {getfield_quick, getfield2_quick}},
    {hardware, hardware, {hardware, iload_1, ireturn}},
    {getfield2_quick, getfield2_quick, {dmul, dload}},
    {putfield_quick, putfield_quick, {aload_0, return_}},
    {putfield_quick_w, putfield_quick_w, {aload_0, return_}},

    // Locks: a synchronized block loads its saved object, and leaves by a jump over its handler.
    {monitorenter, monitorenter, {aload, aload_0, aload_1}},
    {monitorexit, monitorexit, {goto_, aload, return_}},

    // Arithmetic.
    {iadd, iadd, {istore, ireturn, putfield_quick}},
    {isub, isub, {invokestatic_quick, ireturn, iaload}},
    {imul, imul, {iadd}},
    {irem, irem, {istore}},
    {lmul, lmul, {ladd, ldc2_w_quick}},
    {dadd, dadd, {dstore, putfield2_quick}},
    {dsub, dsub, {dstore, putfield2_quick}},
    {dmul, dmul, {dadd, dload, dsub}},
    {i2l, i2l, {ladd, lsub, lmul}},
    {lcmp, lcmp, {ifne_quick, ifle_quick, iflt_quick}},
    {fcmpl, dcmpg, {ifle_quick, ifge_quick}},

    {ifeq_quick, if_acmpne_quick, kAtStatement, Tos::Zero},
};

}  // namespace

Forecast forecastAfter(Opcode opcode, Tos state) {
    for (const Habit& habit : kHabits) {
        if (habit.first <= opcode && opcode <= habit.last && habit.state.value_or(state) == state) return habit.next;
    }
    return {};
}

Forecast forecastAfterCall(ReturnKind result) {
    if (result == ReturnKind::Void) return {aload_0, return_, iinc};
    return result == ReturnKind::Word ? Forecast{iadd} : Forecast{};
}

}  // namespace mmi
