// The reader of class files.
#pragma once

namespace javac {

class ClassTable;
struct ClassFile;
struct ClassSymbol;

// Fills in a class from its class file, leaving out synthetic members. A malformed file, or one of a version newer than
// Java 1.4's, is a FatalError.
void readClass(ClassTable& classes, ClassSymbol* cls, const ClassFile& file);

}  // namespace javac
