#pragma once

#include <string_view>

namespace javac {

class ClassTable;
struct ClassSymbol;

// Fills in a class from its class file, leaving out synthetic members. A malformed file is a FatalError.
void readClass(ClassTable& classes, ClassSymbol* cls, std::string_view bytes);

}  // namespace javac
