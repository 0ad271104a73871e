// The scopes in which names are resolved.
#pragma once

// What names mean at a place in the source. A name is looked for among the locals of the context, then among the
// members of its class, then in the same way in the context that declares that class, and last in the file's scope.

#include "syntax/ast.h"

namespace javac {

struct FileScope {
    Name package;
    NameMap<ClassSymbol*> namedClasses;  // declared in the file, or imported by name
    std::vector<Name> importedPackages;
    ClassList importedClasses;  // whose member classes are imported on demand
};

// A local variable or a local class, and through `previous` all that were in scope before it.
struct Binding {
    const Binding* previous;
    LocalSymbol* variable;
    ClassSymbol* cls;
};

// The loops, switches and labelled statements around a place, innermost first.
struct JumpTarget {
    const JumpTarget* outer;
    Stmt* statement;
};

struct Context {
    FileScope* file = nullptr;
    ClassSymbol* cls = nullptr;  // null outside all classes
    bool isStatic = false;
    bool inConstructorCall = false;  // in the arguments of `this(...)` or `super(...)`
    MethodSymbol* method = nullptr;  // null in an initialiser
    FieldSymbol* initializedField = nullptr;
    const Binding* locals = nullptr;
    const JumpTarget* jumpTargets = nullptr;

    static Context inside(ClassSymbol* cls, bool isStatic) { return {cls->declaringContext->file, cls, isStatic}; }

    const Context* outer() const { return cls ? cls->declaringContext : nullptr; }

    // The class of the nearest usable instance; further ones follow through `ClassSymbol::enclosingInstance`.
    ClassSymbol* nearestInstance() const {
        if (isStatic) return nullptr;
        return inConstructorCall ? cls->enclosingInstance : cls;
    }

    // These search only the locals of this context.
    LocalSymbol* findLocal(Name name) const { return findBound(&Binding::variable, name); }
    ClassSymbol* findLocalClass(Name name) const { return findBound(&Binding::cls, name); }

private:
    template <class T>
    T* findBound(T* Binding::*member, Name name) const {
        for (const Binding* binding = locals; binding; binding = binding->previous) {
            if (T* symbol = binding->*member; symbol && symbol->name == name) return symbol;
        }
        return nullptr;
    }
};

}  // namespace javac
