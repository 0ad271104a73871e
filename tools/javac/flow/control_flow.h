// The control-flow checks of a class.
#pragma once

#include "model/symbols.h"
#include "support/diagnostics.h"

namespace javac {

// Checks that every statement of a class is reachable, that no method falls off its end without a result, and that
// checked exceptions are caught or declared. An anonymous class is checked with the code that creates it, to which its
// initialisers may throw.
void checkControlFlow(ClassSymbol* cls, Diagnostics& diagnostics);

}  // namespace javac
