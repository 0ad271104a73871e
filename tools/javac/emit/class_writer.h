// The writer of class files.
#pragma once

#include <string>

#include "model/class_table.h"

namespace javac {

// The class file of a lowered class. Throws CompileError if the class passes a limit of the format.
std::string writeClass(ClassTable& classes, ClassSymbol* cls, bool describesLocals);

}  // namespace javac
