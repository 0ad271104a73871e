// Finding classes by name, in source or on the class path, and loading them when first needed.
#include "model/class_table.h"

#include "model/class_reader.h"
#include "support/arena.h"
#include "support/diagnostics.h"

namespace javac {

// Keeps one symbol for each binary name, so that classes can be compared by pointer, and decides
// whether a class comes from a class file or from source. named() hands out a symbol at once and
// leaves the search to its completer, while findTopLevel() searches immediately and remembers
// failures. Both try the class path before foundInSource(), which runs the source reader and then
// checks that a declaration has arrived through define().
ClassSymbol* ClassTable::named(std::string_view binaryName) {
    Name key(binaryName);
    ClassSymbol*& entry = classes_[key];
    if (entry) return entry;
    ClassSymbol* cls = entry = make<ClassSymbol>(key);
    cls->completer = [this, cls] {
        if (auto file = classPath_.readClass(cls->binaryName.str())) return readClass(*this, cls, *file);
        if (!foundInSource(cls->binaryName.str())) throw FatalError{describe("cannot find the class file for ", cls)};
    };
    return cls;
}

// A nested class is in the file of the class around it, whose name ends before the first '$' when its own has none.
bool ClassTable::foundInSource(std::string_view binaryName) {
    if (!readSource_) return false;
    readSource_(binaryName);
    // For "a/B$C$D" the reader is asked for that name first and then for "a/B".
    if (size_t dollar = binaryName.find('$', binaryName.rfind('/') + 1); dollar != binaryName.npos) {
        readSource_(binaryName.substr(0, dollar));
    }
    auto found = classes_.find(Name(binaryName));
    return found != classes_.end() && found->second->decl;
}

ClassSymbol* ClassTable::findTopLevel(Name package, Name simpleName) {
    Name key(qualify(package, simpleName));
    if (auto known = classes_.find(key); known != classes_.end()) return known->second->load();
    if (knownMissing_.contains(key)) return nullptr;
    auto file = classPath_.readClass(key.str());
    if (!file) {
        if (foundInSource(key.str())) return classes_[key];
        knownMissing_.insert(key);
        return nullptr;
    }
    // The symbol must be in the table before the file is read, because the reader looks its own
    // name up and expects this very symbol.
    ClassSymbol* cls = classes_[key] = make<ClassSymbol>(key);
    readClass(*this, cls, *file);
    return cls;
}

bool ClassTable::hasPackage(Name package) const {
    return sourcePackages_.contains(package) || classPath_.hasPackage(package.str()) || sourcePath_.hasPackage(package.str());
}

ClassSymbol* ClassTable::define(std::string_view binaryName, ClassDecl* decl) {
    Name key(binaryName);
    ClassSymbol*& entry = classes_[key];
    if (entry && entry->decl) return nullptr;
    if (!entry) entry = make<ClassSymbol>(key);
    entry->decl = decl;
    // A symbol handed out earlier by named() is kept, so older references now mean the source
    // class. Without its completer it no longer reads a class file.
    entry->completer = nullptr;
    sourcePackages_.insert(entry->package);
    return sourceClasses_.emplace_back(entry);
}

Type* ClassTable::textParameterFor(Type* type) {
    if (type->isReference()) return object();
    return type == kByte || type == kShort ? kInt : type;
}

std::string qualify(Name package, Name name) { return package.empty() ? name.str() : package.str() + '/' + name.str(); }

}  // namespace javac
