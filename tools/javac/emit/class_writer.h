// The writer of class files.
#pragma once

#include <string>

#include "compiler.h"
#include "model/class_table.h"

namespace javac {

struct ClassFileForm {
    ClassVersion version;
    DebugInfo debug;
};

// The class file of a lowered class. Throws CompileError if the class passes a limit of the format.
std::string writeClass(ClassTable& classes, ClassSymbol* cls, const ClassFileForm& form);

}  // namespace javac
