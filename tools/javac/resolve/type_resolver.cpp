// Resolving type names and imports.
#include "resolve/type_resolver.h"

#include "resolve/members.h"
#include "support/diagnostics.h"
#include "syntax/trees.h"

namespace javac {
namespace {

// Package names are kept with slashes and shown with dots: `java/util` is printed as `java.util`.
std::string dotted(std::string_view path) { return replaceAll(std::string(path), '/', '.'); }

}  // namespace

void TypeResolver::addImport(FileScope& file, const ImportDecl& import) {
    // The context has a file but no class, so no class scope can influence an import.
    Expr* imported = resolveImportedName(Context{&file}, import.name);
    if (auto* name = imported->tryAs<PackageName>()) {
        // Without `*` the import has to end in a class. If the name is still a package at its end,
        // no such class was found.
        if (!import.isOnDemand) failUnknown(*name, "class");
        // Resolving a name never proves that a package exists, so this is checked here.
        if (!classes_.hasPackage(name->package)) {
            fail(name->position, "package ", dotted(name->package.str()), " does not exist");
        }
        return file.importedPackages.push_back(name->package);
    }
    ClassSymbol* cls = imported->type->asClass();
    if (import.isOnDemand) return file.importedClasses.push_back(cls);
    // `try_emplace` keeps the first entry. Importing the same class twice is harmless, but
    // `java.util.List` followed by `java.awt.List` fails, as both claim the name `List`.
    ClassSymbol* known = file.namedClasses.try_emplace(cls->name, cls).first->second;
    if (known != cls) fail(imported->position, "the name ", cls->name, " is already taken by ", known);
}

// An import begins with a package, whatever classes are in scope.
Expr* TypeResolver::resolveImportedName(const Context& context, Expr* name) {
    // Recurses to the leftmost name and builds up from there: for `java.util.Map.Entry`, `java`
    // and `java/util` become packages, `Map` a class in the latter, and `Entry` a member of `Map`.
    auto* selection = name->tryAs<SelectExpr>();
    if (!selection) return makeNode<PackageName>(name->position, name->as<NameExpr>().name);
    return selectTypeOrPackage(context, resolveImportedName(context, selection->target), *selection);
}

Type* TypeResolver::resolveTypeOrVoid(const Context& context, Expr* name) {
    // The type is already known. This is the one way for void to get through, as the others yield
    // arrays or classes.
    if (name->kind == ExprKind::TypeName) return name->type;
    if (auto* array = name->tryAs<ArrayTypeName>()) {
        // resolveType and not resolveTypeOrVoid, so that an array of void is rejected.
        Type* element = resolveType(context, array->element);
        // Tested on the element, because the array type made from it has one dimension more.
        if (element->dimensions() == kMaxArrayDimensions) fail(name->position, "array type has too many dimensions");
        return element->arrayType();
    }
    Expr* resolved = resolveTypeOrPackage(context, name);
    if (auto* package = resolved->tryAs<PackageName>()) failUnknown(*package, "class");
    return resolved->type;
}

Type* TypeResolver::resolveType(const Context& context, Expr* name) {
    Type* type = resolveTypeOrVoid(context, name);
    if (type == kVoid) fail(name->position, "'void' type not allowed here");
    return type;
}

ClassSymbol* TypeResolver::resolveClass(const Context& context, Expr* name) {
    Type* type = resolveType(context, name);
    // A type such as int has no class symbol.
    if (!type->asClass()) fail(name->position, "a class is required, but found ", type);
    return type->asClass();
}

ClassSymbol* TypeResolver::resolveThrowable(const Context& context, Expr* name) {
    ClassSymbol* cls = resolveClass(context, name);
    if (!cls->isSubtypeOf(classes_.throwable())) {
        fail(name->position, "incompatible types: found ", cls, ", required ", classes_.throwable());
    }
    return cls;
}

Expr* TypeResolver::resolveTypeOrPackage(const Context& context, Expr* name) {
    auto* simple = name->tryAs<NameExpr>();
    auto* selection = name->tryAs<SelectExpr>();
    // Parentheses make an expression, and a type cannot be written that way.
    if (name->isParenthesized || (!simple && !selection)) fail(name->position, "the name of a type expected");
    // Only the leftmost name is looked up in scope; each later one is looked up in what precedes
    // it.
    if (selection) return selectTypeOrPackage(context, resolveTypeOrPackage(context, selection->target), *selection);
    if (ClassSymbol* cls = findClass(context, name->position, simple->name)) {
        return makeTyped<TypeName>(name->position, cls);
    }
    // A name that is no class is taken for a package without checking. A wrong guess shows once a
    // class is needed, and failUnknown then reports it.
    return makeNode<PackageName>(name->position, simple->name);
}

Expr* TypeResolver::selectTypeOrPackage(const Context& context, Expr* qualifier, const SelectExpr& selection) {
    Position position = selection.position;
    auto* package = qualifier->tryAs<PackageName>();
    // A qualifier that is not a package has to be a class, and a class contains only member
    // classes.
    if (!package) {
        return makeTyped<TypeName>(position,
                                   resolveMemberClass(context, position, qualifier->type->asClass(), selection.name));
    }
    // A class is preferred to a subpackage of the same name. If there is none, `java` and `util`
    // simply join to `java/util`, again unchecked.
    ClassSymbol* cls = classes_.findTopLevel(package->package, selection.name);
    if (!cls) return makeNode<PackageName>(position, Name(qualify(package->package, selection.name)));
    checkClassAccess(context, position, cls);
    return makeTyped<TypeName>(position, cls);
}

ClassSymbol* TypeResolver::resolveMemberClass(const Context& context, Position position, ClassSymbol* cls, Name name) {
    Lookup<ClassSymbol> found = lookUpMemberClass(cls, name);
    // The tests go from general to specific, to give the most fitting message: no such class, then
    // one that is not inherited, then one that may not be accessed.
    if (!found.symbol) fail(position, "cannot resolve symbol: class ", name, " in ", cls);
    if (!found.isMember) failAccess(position, found.symbol, found.symbol->displayName());
    checkClassAccess(context, position, found.symbol);
    return found.unique(position);
}

// Always fails, and callers count on it not returning. The message blames the first part that is
// wrong.
void TypeResolver::failUnknown(const PackageName& name, std::string_view expected) {
    std::string_view path = name.package.str();
    size_t slash = path.rfind('/');
    if (slash == path.npos) fail(name.position, "cannot resolve symbol: ", expected, " ", path);
    std::string_view qualifier = path.substr(0, slash);
    // For `java/util/Lst` the part before the last slash is a known package, so the class `Lst` is
    // reported missing in `java.util`. For `foo/bar/Baz` the qualifier is unknown, so `foo.bar` is
    // reported instead.
    if (classes_.hasPackage(Name(qualifier))) {
        fail(name.position, "cannot resolve symbol: class ", path.substr(slash + 1), " in package ", dotted(qualifier));
    }
    fail(name.position, "cannot resolve symbol: ", dotted(qualifier), " is no known ",
         expected == "class" ? "" : "variable, ", "class or package");
}

ClassSymbol* TypeResolver::findClass(const Context& context, Position position, Name name) {
    // Goes from the innermost class outwards, local classes before member classes, and turns to
    // the file only when no scope has the name.
    for (const Context* scope = &context; scope->cls; scope = scope->outer()) {
        if (ClassSymbol* local = scope->findLocalClass(name)) return local;
        if (Lookup<ClassSymbol> found = lookUpMemberClass(scope->cls, name); found.isMember) {
            return found.unique(position);
        }
    }
    return findInFile(context, position, name);
}

ClassSymbol* TypeResolver::findInFile(const Context& context, Position position, Name name) {
    const FileScope& file = *context.file;
    // The order sets the precedence: classes known to the file by name come first, then those of
    // its own package, and imports on demand last.
    if (auto named = file.namedClasses.find(name); named != file.namedClasses.end()) return named->second;
    if (ClassSymbol* neighbour = classes_.findTopLevel(file.package, name)) return neighbour;

    ClassSymbol* found = nullptr;
    auto offer = [&](ClassSymbol* cls) {
        // Being offered the same class twice is no conflict. Two different ones are, as when
        // `java.util.*` and `java.awt.*` both supply `List`.
        if (found && found != cls) {
            fail(position, "reference to ", name, " is ambiguous: both ", found, " and ", cls, " match");
        }
        found = cls;
    };
    for (Name package : file.importedPackages) {
        // Classes that are not public are passed over, so they cannot make a name ambiguous.
        if (ClassSymbol* cls = classes_.findTopLevel(package, name); cls && cls->is(kPublic)) offer(cls);
    }
    for (ClassSymbol* outer : file.importedClasses) {
        Lookup<ClassSymbol> member = lookUpMemberClass(outer, name);
        // Inaccessible member classes are likewise ignored instead of reported.
        if (member.isMember && isAccessible(context, member.symbol, nullptr)) offer(member.symbol);
    }
    // Null if nothing matches, which resolveTypeOrPackage takes to mean a package.
    return found;
}

}  // namespace javac
