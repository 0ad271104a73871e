// Symbols of classes, fields, methods and local variables.
#pragma once

// What declarations declare: classes, fields, methods and local variables, whether from source or from class files.

#include <functional>
#include <span>
#include <vector>

#include "class_file_format.h"
#include "model/constant.h"
#include "model/type.h"
#include "support/name.h"
#include "support/source_file.h"

namespace javac {

struct Block;
struct ClassDecl;
struct Context;
struct VariableDecl;

// Modifiers, with the values that they have in a class file.
using Flags = uint32_t;
constexpr Flags kPublic = kAccPublic;
constexpr Flags kPrivate = kAccPrivate;
constexpr Flags kProtected = kAccProtected;
constexpr Flags kStatic = kAccStatic;
constexpr Flags kFinal = kAccFinal;
constexpr Flags kSynchronized = kAccSynchronized;
constexpr Flags kVolatile = kAccVolatile;
constexpr Flags kTransient = kAccTransient;
constexpr Flags kNative = kAccNative;
constexpr Flags kInterface = kAccInterface;
constexpr Flags kAbstract = kAccAbstract;
constexpr Flags kStrict = kAccStrict;
constexpr Flags kSynthetic = 0x10000;   // written as an attribute
constexpr Flags kDeprecated = 0x20000;  // written as an attribute
constexpr Flags kAccessFlags = kPublic | kPrivate | kProtected;

using TypeList = std::vector<Type*>;
using ClassList = std::vector<ClassSymbol*>;

extern const Name kConstructorName;
extern const Name kClassInitializerName;

struct Symbol {
    Name name;
    Flags flags = 0;
    ClassSymbol* owner = nullptr;  // the innermost class around the declaration
    Position position;             // only of a declaration in source

    // Whether any of the flags is set.
    bool is(Flags wanted) const { return (flags & wanted) != 0; }
};

struct VariableSymbol : Symbol {
    Type* type = nullptr;
    const Constant* constant = nullptr;  // of a final variable with a constant initialiser
    bool hasInitializer = false;
    int flowIndex = -1;  // its bit in the sets of the definite-assignment analysis
};

struct LocalSymbol : VariableSymbol {
    bool isParameter = false;
    int slot = -1;
};

struct FieldSymbol : VariableSymbol {
    // Set until the initialiser has been resolved, which happens early if its value is needed as a constant.
    VariableDecl* pendingDecl = nullptr;
};

struct MethodSymbol : Symbol {
    TypeList parameters;  // as declared
    Type* result = kVoid;
    ClassList thrown;

    // Of a method that is being compiled. Lowering adds the hidden parameters of a constructor to `variables`.
    std::vector<LocalSymbol*> variables;
    Block* body = nullptr;

    bool isConstructor() const { return name == kConstructorName; }

    // A constructor also takes the enclosing instance, first, and the captured variables, last.
    TypeList actualParameters() const;
    std::string descriptor() const;

    // The words that a call pops, with the receiver.
    int argumentWords() const;
};

enum class Nesting : uint8_t { TopLevel, Member, Local, Anonymous };

// A local variable of an enclosing method, of which each instance of a local or anonymous class keeps a copy.
struct Capture {
    LocalSymbol* variable;
    FieldSymbol* field;
};

struct LocalUse {
    LocalSymbol* variable;
    Position position;
};

// A class is filled in on demand. One from a class file has nothing but its names until `load`; one from source has no
// supertypes until they are asked for. The member functions see to that, but the data members cannot.
struct ClassSymbol : Type, Symbol {
    explicit ClassSymbol(Name binaryName);

    const Name binaryName;  // as in "java/util/Map$Entry"
    const Name package;     // as in "java/util"
    Nesting nesting = Nesting::TopLevel;

    // The class of the instance that encloses each instance of this one. It is `owner`, except for an anonymous class
    // in the arguments of `this(...)` or `super(...)`: the object is unfinished there, so its own enclosing one is
    // used.
    ClassSymbol* enclosingInstance = nullptr;

    // Reads the class file or resolves the supertypes; runs at most once.
    std::function<void()> completer;
    ClassSymbol* resolvedSuperclass = nullptr;
    ClassList resolvedInterfaces;

    // Of a class that is being compiled.
    ClassDecl* decl = nullptr;
    const Context* declaringContext = nullptr;
    std::vector<LocalUse> surroundingLocalUses;  // of locals of the code that declares this class, from anywhere in it
    std::vector<LocalSymbol*> outerLocalsRead;   // by this class's own code
    ClassList localClassesConstructed;           // by this class's own code, with `new` or `super(...)`
    FieldSymbol* enclosingInstanceField = nullptr;
    std::vector<Capture> captures;

    ClassSymbol* load();
    bool isInterface() { return load()->is(kInterface); }
    bool isLocalOrAnonymous() const { return nesting == Nesting::Local || nesting == Nesting::Anonymous; }
    ClassSymbol* topLevel();
    std::string displayName() const;

    // `Object` for an interface; null only for `Object`.
    ClassSymbol* superclass();
    const ClassList& interfaces();

    // This class, its superclasses and all their interfaces, once each. The superclasses come before the interfaces,
    // but for an interface `Object` comes last. Not to be used while supertypes are still being resolved.
    const ClassList& ancestors();
    bool isSubtypeOf(ClassSymbol* other);

    // Declared members only.
    const std::vector<FieldSymbol*>& fields() { return load()->fields_; }
    const std::vector<MethodSymbol*>& methods() { return load()->methods_; }
    const ClassList& memberClasses() { return load()->memberClasses_; }
    FieldSymbol* findField(Name name);
    ClassSymbol* findMemberClass(Name name);
    std::span<MethodSymbol* const> methodsNamed(Name name);
    MethodSymbol* findMethod(Name name, const TypeList& parameters);

    FieldSymbol* addField(Name name, Flags flags, Type* type);
    MethodSymbol* addMethod(Name name, Flags flags, TypeList parameters, Type* result);
    void addMemberClass(Name name, ClassSymbol* member);

private:
    void complete();

    std::vector<FieldSymbol*> fields_;
    std::vector<MethodSymbol*> methods_;
    ClassList memberClasses_;
    NameMap<FieldSymbol*> fieldsByName_;
    NameMap<std::vector<MethodSymbol*>> methodsByName_;
    NameMap<ClassSymbol*> memberClassesByName_;
    ClassList ancestors_;
};

// A method that is in no class's list: for generated calls of library methods, which need not be looked up.
MethodSymbol* makeMethod(ClassSymbol* owner, Name name, Flags flags, TypeList parameters, Type* result);
FieldSymbol* makeField(ClassSymbol* owner, Name name, Flags flags, Type* type);
LocalSymbol* makeLocal(ClassSymbol* owner, Name name, Flags flags, Type* type);

// Whether supertypes and enclosing classes lead from one class to another. They are followed without limit everywhere
// else, so this guards each new link. It looks only at links that are already made: the last one of a circle is caught.
bool dependsOn(ClassSymbol* cls, ClassSymbol* target);

// Whether an exception is of one of the classes.
bool isCoveredBy(ClassSymbol* exception, const ClassList& classes);
bool isCheckedException(ClassSymbol* exception);

// Append "(int, java.lang.String)" and "name(int, java.lang.String)".
void appendTo(std::string& message, const TypeList& types);
void appendTo(std::string& message, const MethodSymbol* method);

}  // namespace javac
