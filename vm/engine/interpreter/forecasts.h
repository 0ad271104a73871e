// What usually comes next in compiled Java code.
//
// A jump through a dispatch table takes the processor several cycles even when it foresees the target, which is longer
// than most handlers work. A conditional jump that it foresees costs next to nothing. So a handler first compares the
// next opcode with a few likely ones, and jumps straight to the handler that the table would have given. A forecast
// thus changes only the speed. It pays when it is right about two times in five.
#pragma once

#include "assembler.h"
#include "classes/class_model.h"

namespace mmi {

// Beyond three guesses, the failed comparisons cost more than the next hit saves. Unused places hold `nop`.
struct Forecast {
    Opcode guesses[3] = {};
};

// For a handler that falls through to the next instruction, and leaves the cache in that state.
Forecast forecastAfter(Opcode opcode, Tos state);
Forecast forecastAfterCall(ReturnKind result);

inline constexpr Forecast kAtMethodEntry = {Opcode::hardware, Opcode::aload_0, Opcode::iload_0};
inline constexpr Forecast kAtStatement = {Opcode::iload, Opcode::hardware, Opcode::aload_0};
inline constexpr Forecast kAtForwardTarget = {Opcode::iinc, Opcode::iload};

}  // namespace mmi
