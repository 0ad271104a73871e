// The checks of what a class inherits.
#pragma once

#include "model/symbols.h"
#include "support/diagnostics.h"

namespace javac {

// Checks that the methods of a class fit those that they override, and that none is left abstract without saying so.
void checkInheritance(ClassSymbol* cls, Diagnostics& diagnostics);

}  // namespace javac
