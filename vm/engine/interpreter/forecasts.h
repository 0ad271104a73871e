// What usually comes next in compiled Java code, where many places share one dispatch.
//
// The jump at the end of a handler is foreseen well by the processor, which tells its targets apart by what ran
// before; guesses there cost more than they save. Where every method's entry, every return to one kind of call site
// or every target of one kind of branch meets in one jump, the processor foresees it less well. There a handler
// first compares the next opcode with a few likely ones, and jumps straight to the handler that the table would have
// given. A forecast thus changes only the speed.
#pragma once

#include "assembler.h"
#include "classes/class_model.h"

namespace mmi {

// Beyond three guesses, the failed comparisons cost more than the next hit saves. Unused places hold `nop`.
struct Forecast {
    Opcode guesses[3] = {};
};

Forecast forecastAfterCall(ReturnKind result);

inline constexpr Forecast kAtMethodEntry = {Opcode::hardware, Opcode::aload_0, Opcode::iload_0};
inline constexpr Forecast kAtStatement = {Opcode::iload, Opcode::hardware, Opcode::aload_0};
inline constexpr Forecast kAtForwardTarget = {Opcode::iinc, Opcode::iload};

}  // namespace mmi
