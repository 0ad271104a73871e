// Declaring classes and their members from the syntax tree.
#include "resolve/declarer.h"

#include <algorithm>
#include <climits>

#include "resolve/modifier_rules.h"
#include "support/files.h"
#include "syntax/trees.h"

namespace javac {
namespace {

// Turns the syntax trees of classes into symbols for classes, fields and methods, without looking
// into method bodies. The work goes in stages: all top-level classes and the classes nested in
// them come first, then the imports, then the members, so a name may refer to a class that is
// declared later or in another unit. Supertypes are left to a completer that each class carries.
// Local and anonymous classes go through declareClass and declareMembers too, one at a time. Most
// steps run inside an attempt, so that one bad declaration does not stop the others.
void checkNotCyclic(ClassSymbol* cls, Position position, ClassSymbol* supertype) {
    // Asked before the new link is stored: if B already extends A, then `A extends B` is refused
    // while the chain of supertypes still has an end.
    if (dependsOn(supertype, cls)) fail(position, "cyclic inheritance involving ", cls);
}

void checkNameDiffersFromEnclosing(const ClassDecl& decl, ClassSymbol* owner) {
    // An anonymous class has an empty name and skips the loop. Otherwise every enclosing level is
    // compared, not just the nearest.
    for (; owner && !decl.name.empty(); owner = owner->owner) {
        if (owner->name == decl.name) fail(decl.position, decl.name, " is already the name of an enclosing class");
    }
}

// Found here, before any file is written, rather than by the file system.
void checkNameLength(const ClassDecl& decl, const std::string& binaryName) {
    // The limit holds for the last part of the path, with the suffix counted: where NAME_MAX is
    // 255, that leaves 249 bytes for the class.
    if (fileNameOf(binaryName + ".class").size() > NAME_MAX)
        fail(decl.position, "the class's file name would be too long");
}

void checkFileName(const ClassDecl& decl) {
    std::string expected = toStandardUtf8(decl.name.str()) + ".java";
    if ((decl.flags & kPublic) && fileNameOf(decl.position.file->path()) != expected) {
        fail(decl.position, "class ", decl.name, " is public, should be declared in a file named ", expected);
    }
}

void checkBodyPresence(const MethodDecl& decl, Flags flags) {
    if (!decl.body && !(flags & (kAbstract | kNative))) fail(decl.position, "missing method body, or declare abstract");
    if (decl.body && (flags & kAbstract)) fail(decl.position, "abstract methods cannot have a body");
    if (decl.body && (flags & kNative)) fail(decl.position, "native methods cannot have a body");
}

}  // namespace

// A class found on the source path is declared here while other units are being declared or resolved, so only the
// classes of these units are touched, and nothing is iterated that such a declaration grows.
void Declarer::declareUnits(std::span<CompilationUnit* const> units) {
    std::vector<FileScope*> scopes;
    // scopes[i] belongs to units[i], which the loop over the imports relies on.
    for (const CompilationUnit* unit : units) scopes.push_back(declareTopLevelClasses(*unit));
    for (size_t i = 0; i < units.size(); i++) {
        for (const ImportDecl& import : units[i]->imports) {
            diagnostics_.attempt([&] { types_.addImport(*scopes[i], import); });
        }
    }
    for (const CompilationUnit* unit : units) {
        for (const ClassDecl* decl : unit->classes) {
            // The symbol is null if the class was refused, for example as a duplicate; there is
            // nothing to hang members on then.
            if (decl->symbol) declareMembers(decl->symbol);
        }
    }
}

FileScope* Declarer::declareTopLevelClasses(const CompilationUnit& unit) {
    auto* file = make<FileScope>();
    file->package = unit.package;
    file->importedPackages.emplace_back("java/lang");
    for (ClassDecl* decl : unit.classes) {
        diagnostics_.attempt([&] {
            // The right side of the assignment is evaluated first, so a class that fails leaves no
            // null entry in the map.
            file->namedClasses[decl->name] =
                declareClass(*decl, Nesting::TopLevel, Context{file}, qualify(unit.package, decl->name));
            // Checked last, so that a class in a wrongly named file is reported but still
            // declared, and uses of it cause no further errors.
            checkFileName(*decl);
        });
    }
    return file;
}

ClassSymbol* Declarer::declareLocalClass(ClassDecl& decl, Context& context) {
    if (context.findLocalClass(decl.name)) fail(decl.position, "class ", decl.name, " is already defined");
    // The binding goes into the context before the class exists, because declareClass stores a
    // copy of the context in the class. Filling in `cls` afterwards reaches that copy through the
    // shared binding, and so the class can refer to itself. If the declaration fails, the binding
    // stays empty and lookups pass over it.
    auto* binding = make<Binding>(context.locals, nullptr, nullptr);
    context.locals = binding;
    binding->cls = declareClass(decl, Nesting::Local, context, unusedLocalName(context.cls, decl.name));
    declareMembers(binding->cls);
    return binding->cls;
}

ClassSymbol* Declarer::declareAnonymousClass(ClassDecl& decl, const Context& context, ClassSymbol* supertype) {
    // The supertype is put into the tree as if it had been written there, so that
    // resolveSupertypes needs no special case. For an interface the superclass stays Object.
    Expr* supertypeName = makeTyped<TypeName>(decl.position, supertype);
    if (supertype->isInterface()) {
        decl.interfaceNames.push_back(supertypeName);
    } else {
        decl.superclassName = supertypeName;
    }
    ClassSymbol* cls = declareClass(decl, Nesting::Anonymous, context, unusedLocalName(context.cls, Name()));
    declareMembers(cls);
    return cls;
}

// "Outer$1" for an anonymous class and "Outer$1Name" for a local one.
std::string Declarer::unusedLocalName(ClassSymbol* owner, Name simpleName) {
    // Each pair of owner and simple name has its own count, starting at 1: two local classes
    // Helper in Outer become Outer$1Helper and Outer$2Helper, while a Task there is Outer$1Task.
    // The space in the key keeps the two parts apart, as no name contains one.
    int& number = lastLocalNumber_[Name(describe(owner->binaryName, " ", simpleName))];
    for (;;) {
        std::string name = describe(owner->binaryName, "$", std::to_string(++number), simpleName);
        // A `$` is legal in an identifier, so the source may itself declare a class with the
        // generated name; that number is skipped.
        if (!classes_.named(name)->decl) return name;
    }
}

ClassSymbol* Declarer::declareClass(ClassDecl& decl, Nesting nesting, const Context& context,
                                    const std::string& binaryName) {
    Flags flags = flagsOfClass(decl, nesting, context.cls);
    checkNameDiffersFromEnclosing(decl, context.cls);
    checkNameLength(decl, binaryName);
    // The checks above come first so that a refused class never enters the table. For a duplicate,
    // define returns null, and the declaration's symbol becomes null with it.
    ClassSymbol* cls = decl.symbol = classes_.define(binaryName, &decl);
    if (!cls) fail(decl.position, "duplicate class: ", replaceAll(binaryName, '/', '.'));
    cls->name = decl.name;
    cls->flags = flags;
    cls->owner = context.cls;
    cls->position = decl.position;
    cls->nesting = nesting;
    // Copied because the caller's context may be a temporary, whereas the class needs its own for
    // as long as names are resolved in it. It must be set before the loop over the members, since
    // Context::inside reads the file from it.
    cls->declaringContext = make<Context>(context);
    // Null also for a class declared in a static context. In the arguments of a constructor call
    // it is the instance further out, as the current one does not exist yet.
    cls->enclosingInstance = cls->is(kStatic) ? nullptr : context.nearestInstance();
    // Deferred, because the supertypes may be classes that have not been declared yet. The
    // completer holds `this`, so the declarer must still exist when it runs.
    cls->completer = [this, cls] { resolveSupertypes(cls); };
    for (Stmt* member : decl.members) {
        if (auto* nested = member->tryAs<ClassDecl>()) diagnostics_.attempt([&] { declareMemberClass(*nested, cls); });
    }
    return cls;
}

void Declarer::declareMemberClass(ClassDecl& decl, ClassSymbol* owner) {
    std::string binaryName = describe(owner->binaryName, "$", decl.name);
    // The context counts as not static, which gives an inner class its owner as enclosing
    // instance; declareClass drops that again for a static one.
    owner->addMemberClass(decl.name, declareClass(decl, Nesting::Member, Context::inside(owner, false), binaryName));
}

void Declarer::resolveSupertypes(ClassSymbol* cls) {
    const Context& context = *cls->declaringContext;
    // Set first as a fallback: if the named superclass is refused, the class still has a valid
    // one. Object alone is left without.
    if (!cls->isObject()) cls->resolvedSuperclass = classes_.object();
    if (Expr* name = cls->decl->superclassName) {
        diagnostics_.attempt([&] { setSuperclass(cls, name->position, types_.resolveClass(context, name)); });
    }
    for (Expr* name : cls->decl->interfaceNames) {
        diagnostics_.attempt([&] { addInterface(cls, name->position, types_.resolveClass(context, name)); });
    }
}

void Declarer::setSuperclass(ClassSymbol* cls, Position position, ClassSymbol* superclass) {
    if (cls->isObject()) fail(position, cls, " cannot have a superclass");
    if (superclass->isInterface()) fail(position, "a class cannot extend the interface ", superclass);
    if (superclass->is(kFinal)) fail(position, "cannot inherit from final ", superclass);
    checkNotCyclic(cls, position, superclass);
    cls->resolvedSuperclass = superclass;
}

void Declarer::addInterface(ClassSymbol* cls, Position position, ClassSymbol* implemented) {
    if (cls->isObject()) fail(position, cls, " cannot implement an interface");
    if (!implemented->isInterface()) fail(position, "interface expected here, but found ", implemented);
    if (std::ranges::count(cls->resolvedInterfaces, implemented) != 0) fail(position, "repeated interface");
    checkNotCyclic(cls, position, implemented);
    cls->resolvedInterfaces.push_back(implemented);
}

// A member whose declaration is wrong is dropped from the tree.
void Declarer::declareMembers(ClassSymbol* cls) {
    // Called only for its effect: the supertypes get resolved, and errors in them reported, before
    // the members are.
    cls->superclass();
    std::erase_if(cls->decl->members, [&](Stmt* member) {
        if (auto* nested = member->tryAs<ClassDecl>()) {
            if (nested->symbol) declareMembers(nested->symbol);
            return !nested->symbol;
        }
        // True means erase, hence the negation. Initialiser blocks match neither case and are
        // kept.
        return !diagnostics_.attempt([&] {
            if (auto* field = member->tryAs<VariableDecl>()) declareField(cls, *field);
            if (auto* method = member->tryAs<MethodDecl>()) declareMethod(cls, *method);
        });
    });
    // Has to wait until the written constructors are declared. It also has to stay outside the
    // erasing above, since it appends to the same list of members.
    if (!cls->isInterface() && cls->nesting != Nesting::Anonymous && cls->methodsNamed(kConstructorName).empty()) {
        declareDefaultConstructor(cls);
    }
}

void Declarer::declareField(ClassSymbol* cls, VariableDecl& decl) {
    Flags flags = flagsOfField(decl, cls);
    Type* type = types_.resolveType(Context::inside(cls, flags & kStatic), decl.typeName);
    if (cls->findField(decl.name)) fail(decl.position, decl.name, " is already defined in ", cls);
    if (cls->isInterface() && !decl.initializer) fail(decl.position, "a field of an interface needs an initializer");
    decl.field = cls->addField(decl.name, flags, type);
    decl.field->position = decl.position;
    decl.field->hasInitializer = decl.initializer != nullptr;
    // The initializer is only noted here, not resolved.
    if (decl.initializer) decl.field->pendingDecl = &decl;
}

void Declarer::declareMethod(ClassSymbol* cls, MethodDecl& decl) {
    Flags flags = flagsOfMethod(decl, cls);
    checkBodyPresence(decl, flags);
    Context context = Context::inside(cls, flags & kStatic);
    // Constructors have no result name and count as void.
    Type* result = decl.resultName ? types_.resolveTypeOrVoid(context, decl.resultName) : kVoid;
    TypeList parameters;
    for (VariableDecl* parameter : decl.parameters)
        parameters.push_back(types_.resolveType(context, parameter->typeName));
    ClassList thrown;
    for (Expr* name : decl.thrownNames) thrown.push_back(types_.resolveThrowable(context, name));
    // The result type plays no part, so `int f()` and `long f()` clash. The search must come
    // before addMethod, which would make the method find itself and which takes the parameters
    // away.
    if (MethodSymbol* earlier = cls->findMethod(decl.name, parameters)) {
        fail(decl.position, earlier, " is already defined in ", cls);
    }
    decl.symbol = cls->addMethod(decl.name, flags, std::move(parameters), result);
    decl.symbol->position = decl.position;
    decl.symbol->thrown = std::move(thrown);
    decl.symbol->body = decl.body;
}

void Declarer::declareDefaultConstructor(ClassSymbol* cls) {
    auto* decl = makeNode<MethodDecl>(cls->position, cls->flags & kAccessFlags, nullptr, kConstructorName);
    // Needed before declareMethod, which refuses a method without a body that is neither abstract
    // nor native.
    decl->body = makeBlock(cls->position, {});
    declareMethod(cls, *decl);
    cls->decl->members.push_back(decl);
}

}  // namespace javac
