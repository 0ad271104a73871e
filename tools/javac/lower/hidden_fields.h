// The hidden fields of inner classes.
#pragma once

#include "model/symbols.h"

namespace javac {

// Gives inner classes the fields for their enclosing instance and for the local variables that they capture.
void addHiddenFields(const ClassList& classes);

// The field from which code of `user` reads a variable that it captures. A member of a local class shares the copies
// in its enclosing instance, since it can be created where the variables are long gone.
FieldSymbol* fieldCapturing(LocalSymbol* variable, ClassSymbol* user);

// Adds a field with the name, or as near to it as the declared fields allow.
FieldSymbol* addSyntheticField(ClassSymbol* cls, std::string name, Flags flags, Type* type);

}  // namespace javac
