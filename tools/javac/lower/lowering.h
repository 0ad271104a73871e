// The lowering of resolved classes into what the machine runs.
#pragma once

// Lowering rewrites what the machine does not know into what it does:
//
// - An inner class keeps its enclosing instance in a field `this$N`, and a local or anonymous class keeps each captured
//   variable in a field `val$name`. Constructors take both as hidden parameters and store them before calling the
//   superclass's constructor, which may already run methods of the inner class.
// - A private member of another class of the same nest, or a protected one that only an enclosing class may use, is
//   reached through a generated method of the class that has the right.
// - Field initialisers and initialiser blocks move into the constructors and the class initialiser.
// - Assertions and class literals become ordinary code.

#include "model/class_table.h"

namespace javac {

// Lowers all classes being compiled; one may gain members while another is lowered.
void lowerClasses(ClassTable& classes);

}  // namespace javac
