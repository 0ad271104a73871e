/*
 * Picks the opcodes to guess after a call by its result's kind.
 */
#include "forecasts.h"

namespace mmi {

Forecast forecastAfterCall(ReturnKind result) {
    using enum Opcode;
    if (result == ReturnKind::Void) return {aload_0, return_, iinc};
    return result == ReturnKind::Word ? Forecast{iadd} : Forecast{};
}

}  // namespace mmi
