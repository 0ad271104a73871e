// Symbols: their names, their members and their relations.
#include "model/symbols.h"

#include <algorithm>
#include <unordered_set>

#include "support/arena.h"
#include "support/diagnostics.h"

namespace javac {

// Implements the queries on symbols, which load or complete a class before they look at its
// members or supertypes. Members are held both in a list, in the order they were added, and in a
// map by name, and the add functions keep the two in step. Walks along superclasses, interfaces
// and owners have no check for circles, so dependsOn() has to approve a link before it is made.
const Name kConstructorName("<init>");
const Name kClassInitializerName("<clinit>");

namespace {

Name packageOf(std::string_view binaryName) {
    size_t slash = binaryName.rfind('/');
    return slash == binaryName.npos ? Name() : Name(binaryName.substr(0, slash));
}

template <class T>
T* makeSymbol(ClassSymbol* owner, Name name, Flags flags) {
    T* symbol = make<T>();
    symbol->owner = owner;
    symbol->name = name;
    symbol->flags = flags;
    return symbol;
}

template <class T>
T* findIn(const NameMap<T*>& symbols, Name name) {
    auto found = symbols.find(name);
    return found == symbols.end() ? nullptr : found->second;
}

bool contains(const ClassList& classes, ClassSymbol* cls) { return std::ranges::find(classes, cls) != classes.end(); }

}  // namespace

// For a constructor declared with (int) in an inner class of Outer that captures a String, this
// gives (Outer, int, String). The result, and with it the descriptor, changes as captures are
// added, so it is final only when they are complete.
TypeList MethodSymbol::actualParameters() const {
    if (!isConstructor()) return parameters;
    TypeList types;
    if (owner->enclosingInstance) types.push_back(owner->enclosingInstance);
    types.insert(types.end(), parameters.begin(), parameters.end());
    for (const Capture& capture : owner->captures) types.push_back(capture.variable->type);
    return types;
}

std::string MethodSymbol::descriptor() const {
    std::string text = "(";
    for (Type* type : actualParameters()) text += type->descriptor;
    return text + ')' + result->descriptor;
}

// A long or double counts as two words, so an instance method that takes (int, long) has 1 + 1 + 2
// = 4.
int MethodSymbol::argumentWords() const {
    int words = is(kStatic) ? 0 : 1;
    for (Type* type : actualParameters()) words += type->words();
    return words;
}

ClassSymbol::ClassSymbol(Name binaryName)
    : Type(TypeKind::Class, 'L' + binaryName.str() + ';'),
      binaryName(binaryName),
      package(packageOf(binaryName.str())) {}

void ClassSymbol::complete() {
    // The completer is cleared before it runs, so a request for the same class from within it
    // returns at once, with the class as far as it is filled, instead of recursing.
    if (completer) std::exchange(completer, nullptr)();
}

ClassSymbol* ClassSymbol::load() {
    // A class from source has its members from its declaration. Its completer is left alone here,
    // so that looking up a member does not start resolving supertypes.
    if (!decl) complete();
    return this;
}

// The owner of a class from a class file is not known until the file has been read, hence load()
// first.
ClassSymbol* ClassSymbol::topLevel() { return load()->owner ? owner->topLevel() : this; }

// Does not load the class: until its file is read, a member class is shown as
// "java.util.Map$Entry", and afterwards as "java.util.Map.Entry".
std::string ClassSymbol::displayName() const {
    if (nesting == Nesting::Member) return owner->displayName() + '.' + name.str();
    if (nesting == Nesting::Local) return name.str();
    return replaceAll(binaryName.str(), '/', '.');
}

ClassSymbol* ClassSymbol::superclass() {
    complete();
    return resolvedSuperclass;
}

const ClassList& ClassSymbol::interfaces() {
    complete();
    return resolvedInterfaces;
}

const ClassList& ClassSymbol::ancestors() {
    if (!ancestors_.empty()) return ancestors_;
    // With the class itself in it the list is never empty once built, so emptiness can mean "not
    // computed yet".
    ancestors_.push_back(this);
    if (superclass() && !isInterface()) {
        const ClassList& inherited = superclass()->ancestors();
        ancestors_.insert(ancestors_.end(), inherited.begin(), inherited.end());
    }
    for (ClassSymbol* implemented : interfaces()) {
        for (ClassSymbol* ancestor : implemented->ancestors()) {
            // The interface test leaves out the Object at the end of an interface's own list, and
            // the search leaves out interfaces reached by more than one path.
            if (ancestor->isInterface() && !contains(ancestors_, ancestor)) ancestors_.push_back(ancestor);
        }
    }
    if (superclass() && isInterface()) ancestors_.push_back(superclass());
    return ancestors_;
}

bool ClassSymbol::isSubtypeOf(ClassSymbol* other) {
    if (this == other || other->isObject()) return true;
    if (other->isInterface()) return contains(ancestors(), other);
    for (ClassSymbol* cls = superclass(); cls; cls = cls->superclass()) {
        if (cls == other) return true;
    }
    return false;
}

FieldSymbol* ClassSymbol::findField(Name name) { return findIn(load()->fieldsByName_, name); }

ClassSymbol* ClassSymbol::findMemberClass(Name name) {
    ClassSymbol* member = findIn(load()->memberClassesByName_, name);
    return member ? member->load() : nullptr;
}

std::span<MethodSymbol* const> ClassSymbol::methodsNamed(Name name) {
    auto found = load()->methodsByName_.find(name);
    if (found == methodsByName_.end()) return {};
    // The span points into the stored vector, so adding a method of the same name may invalidate
    // it.
    return found->second;
}

MethodSymbol* ClassSymbol::findMethod(Name name, const TypeList& parameters) {
    for (MethodSymbol* method : methodsNamed(name)) {
        // Types are compared by pointer and as declared; the result type plays no part.
        if (method->parameters == parameters) return method;
    }
    return nullptr;
}

FieldSymbol* ClassSymbol::addField(Name name, Flags flags, Type* type) {
    // A second field of the same name stays in the list but takes the place of the first in the
    // map. The class is not loaded here, since the reader calls this while loading.
    return fieldsByName_[name] = fields_.emplace_back(makeField(this, name, flags, type));
}

MethodSymbol* ClassSymbol::addMethod(Name name, Flags flags, TypeList parameters, Type* result) {
    MethodSymbol* method = methods_.emplace_back(makeMethod(this, name, flags, std::move(parameters), result));
    return methodsByName_[name].emplace_back(method);
}

void ClassSymbol::addMemberClass(Name name, ClassSymbol* member) {
    memberClassesByName_[name] = memberClasses_.emplace_back(member);
}

MethodSymbol* makeMethod(ClassSymbol* owner, Name name, Flags flags, TypeList parameters, Type* result) {
    auto* method = makeSymbol<MethodSymbol>(owner, name, flags);
    method->parameters = std::move(parameters);
    method->result = result;
    return method;
}

FieldSymbol* makeField(ClassSymbol* owner, Name name, Flags flags, Type* type) {
    auto* field = makeSymbol<FieldSymbol>(owner, name, flags);
    field->type = type;
    return field;
}

LocalSymbol* makeLocal(ClassSymbol* owner, Name name, Flags flags, Type* type) {
    auto* local = makeSymbol<LocalSymbol>(owner, name, flags);
    local->type = type;
    return local;
}

// Reads the resolved links directly, so that asking does not load or complete a class. The set
// stops the walk at classes already visited, null links are passed over, and the starting class
// counts: dependsOn(cls, cls) is true.
bool dependsOn(ClassSymbol* cls, ClassSymbol* target) {
    std::unordered_set<ClassSymbol*> seen;
    for (ClassList pending{cls}; !pending.empty();) {
        ClassSymbol* next = pending.back();
        pending.pop_back();
        if (!next || !seen.insert(next).second) continue;
        pending.insert(pending.end(), {next->resolvedSuperclass, next->owner});
        pending.insert(pending.end(), next->resolvedInterfaces.begin(), next->resolvedInterfaces.end());
    }
    return seen.contains(target);
}

bool isCoveredBy(ClassSymbol* exception, const ClassList& classes) {
    return std::ranges::any_of(classes, [&](ClassSymbol* cls) { return exception->isSubtypeOf(cls); });
}

// Exceptions count as checked unless one of the two names turns up on the way to the root, so
// Throwable and Exception themselves are checked.
bool isCheckedException(ClassSymbol* exception) {
    static const Name kRuntimeException("java/lang/RuntimeException"), kError("java/lang/Error");
    for (ClassSymbol* cls = exception; cls; cls = cls->superclass()) {
        if (cls->binaryName == kRuntimeException || cls->binaryName == kError) return false;
    }
    return true;
}

void appendTo(std::string& message, const TypeList& types) {
    message += '(';
    for (size_t i = 0; i < types.size(); i++) message += describe(i == 0 ? "" : ", ", types[i]);
    message += ')';
}

void appendTo(std::string& message, const MethodSymbol* method) {
    // A constructor is shown under the name of its class, not as "<init>", and without its hidden
    // parameters.
    message += describe(method->isConstructor() ? method->owner->name : method->name, method->parameters);
}

}  // namespace javac
