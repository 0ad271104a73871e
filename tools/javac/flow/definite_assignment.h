// The definite-assignment check of a class.
#pragma once

#include "model/symbols.h"
#include "support/diagnostics.h"

namespace javac {

// Checks that variables are assigned before they are read, and final ones exactly once. Control flow must be checked.
void checkDefiniteAssignment(ClassSymbol* cls, Diagnostics& diagnostics);

}  // namespace javac
