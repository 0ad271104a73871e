// Overload resolution.
#pragma once

#include <functional>
#include <span>

#include "syntax/ast.h"

namespace javac {

// Picks the most specific of the methods or constructors that are accessible and take the arguments, and converts the
// arguments to its parameter types. `cls` and `name` serve the message that is thrown if there is no such one.
MethodSymbol* chooseOverload(Position position, ClassSymbol* cls, Name name, std::span<MethodSymbol* const> candidates,
                             ExprList& arguments, const std::function<bool(MethodSymbol*)>& isAccessible);

}  // namespace javac
