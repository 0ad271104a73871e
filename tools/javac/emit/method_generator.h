// The code generator for method bodies.
#pragma once

#include "compiler.h"
#include "emit/constant_pool.h"
#include "model/class_table.h"

namespace javac {

// The body of the Code attribute of a lowered method. Throws CompileError if the method is too large.
Bytes generateCode(ClassTable& classes, ConstantPool& pool, const MethodSymbol* method, const DebugInfo& debug);

}  // namespace javac
