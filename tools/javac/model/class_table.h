// All the classes that a compilation knows.
#pragma once

#include <functional>
#include <unordered_set>

#include "model/class_path.h"
#include "model/symbols.h"

namespace javac {

// Every class that the compilation knows, by binary name. A class in source hides one on the class path, and a class
// that no class file holds is looked for among the sources of the source path.
class ClassTable {
public:
    // Parses the source of the named top-level class, if the source path has one, and declares its classes.
    using SourceReader = std::function<void(std::string_view binaryName)>;

    ClassTable(const ClassPath& classPath, const ClassPath& sourcePath) : classPath_(classPath), sourcePath_(sourcePath) {}

    void readSourcesWith(SourceReader reader) { readSource_ = std::move(reader); }

    // A class that must exist. It is not read until something about it is needed, and then its absence is fatal.
    ClassSymbol* named(std::string_view binaryName);

    // Null if the package has no such top-level class.
    ClassSymbol* findTopLevel(Name package, Name simpleName);
    bool hasPackage(Name package) const;

    // Null if a class in source already has the name.
    ClassSymbol* define(std::string_view binaryName, ClassDecl* decl);

    // The classes being compiled, nested ones too, each after the class around it.
    const ClassList& sourceClasses() const { return sourceClasses_; }

    ClassSymbol* object() { return named("java/lang/Object"); }
    ClassSymbol* string() { return named("java/lang/String"); }
    ClassSymbol* stringBuffer() { return named("java/lang/StringBuffer"); }
    ClassSymbol* classClass() { return named("java/lang/Class"); }
    ClassSymbol* throwable() { return named("java/lang/Throwable"); }

    // Which overload takes a value of the type, among library methods that turn any value into text.
    Type* textParameterFor(Type* type);

private:
    // Whether a class of the name is now declared in source.
    bool foundInSource(std::string_view binaryName);

    const ClassPath& classPath_;
    const ClassPath& sourcePath_;
    SourceReader readSource_;
    NameMap<ClassSymbol*> classes_;
    std::unordered_set<Name, Name::Hash> knownMissing_;
    std::unordered_set<Name, Name::Hash> sourcePackages_;
    ClassList sourceClasses_;
};

// "package/name", or only the name in the unnamed package.
std::string qualify(Name package, Name name);

}  // namespace javac
