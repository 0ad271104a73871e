// The class table, which gives object types their identities, and the rules by which types meet.
//
// A type is a name as the verified class's loader sees it, and its class is loaded only when two names must be related.

#include <algorithm>

#include "classes/class_context.h"
#include "context.h"
#include "instance.h"
#include "loading_services.h"

namespace verifier {
namespace {

bool inheritsFrom(const ClassBlock* clazz, const ClassBlock* ancestor) {
    while (clazz && clazz != ancestor) clazz = clazz->superclass;
    return clazz != nullptr;
}

ClassBlock* commonSuperclass(ClassBlock* a, const ClassBlock* b) {
    while (!inheritsFrom(b, a)) a = a->superclass;
    return a;
}

}  // namespace

// ---- The class table ----

VerifierContext::ClassEntry* VerifierContext::findByName(const char* name) const {
    auto found =
        std::ranges::find_if(classes_, [&](const ClassEntry& each) { return each.name == name && each.foundByName; });
    return found != classes_.end() ? found : nullptr;
}

VerifierType VerifierContext::typeOf(const ClassEntry& entry) const {
    return {Tag::Reference, 0, static_cast<uint32_t>(&entry - classes_.data()) + 1};
}

VerifierType VerifierContext::addClass(ClassEntry entry) {
    if (classes_.size() == VerifierType::kMaxExtra || !classes_.push(entry)) {
        outOfMemory("JVMCL056: Cannot allocate memory in expandClassTable for Class cache");
    }
    preresolveClass(entry);
    return typeOf(classes_.back());
}

// Saves the first use a look-up, where that is sure to find this class and to allow the access.
void VerifierContext::preresolveClass(const ClassEntry& entry) {
    if (entry.poolIndex == 0 || !entry.block || !entry.block->isLinked() || !hasContext(ee, entry.block)) return;
    if (contextOf(ee, entry.block).protectionDomain == contextOf(ee, clazz).protectionDomain
        && clCheckClassAccess(ee, clazz, entry.block, true)) {
        clazz->constantPool->resolve(entry.poolIndex, {.clazz = entry.block});
    }
}

// For a class that the loader is known to answer for its name.
VerifierType VerifierContext::visibleClassToType(ClassBlock* block) {
    if (block->isArray()) return clVerifierClassNameToType(block->name);
    ClassEntry* entry = findByName(block->name);
    if (!entry) return addClass({block->name, block, 0, true});
    if (!entry->block) {
        entry->block = block;
        preresolveClass(*entry);
    }
    return typeOf(*entry);
}

// An ancestor that another loader defined need not be what this loader means by its name. Taking it for that would let
// objects of one class pass for those of the other.
VerifierType VerifierContext::clVerifierClassToType(ClassBlock* block) {
    for (const ClassEntry& entry : classes_) {
        if (entry.block == block) return typeOf(entry);
    }
    bool sameLoader = block->nameSpaceLoader == clazz->nameSpaceLoader;
    return sameLoader ? visibleClassToType(block) : addClass({block->name, block, 0, false});
}

ClassBlock* VerifierContext::findLinkedClass(const char* name) {
    LoaderShadow* shadow = clData.bootstrapping ? nullptr : clShadowOf(loaderOf(ee, clazz));
    ClassBlock* block = shadow ? clLookupLoaderCache(ee, name, nullptr, shadow, clazz) : nullptr;
    ee->exceptionPending = 0;  // a refused package is an error only where the class is used
    return block && block->isLinked() ? block : nullptr;
}

VerifierType VerifierContext::clVerifierClassNameToType(const char* name, uint16_t poolIndex) {
    if (*name == '[') return clVerifierSignatureToType(name);
    if (const ClassEntry* entry = findByName(name)) return typeOf(*entry);
    return addClass({name, findLinkedClass(name), poolIndex, true});
}

VerifierType VerifierContext::wellKnownType(ClassBlock* block, const char* name) {
    return block ? visibleClassToType(block) : clVerifierClassNameToType(name);
}

// String constants, arrays and the top of the lattice have the boot loader's classes as their types. A loader with a
// class of its own under one of these names could read their objects as its own. Linking has seen to Throwable.
void VerifierContext::constrainWellKnownTypes() {
    constexpr char kTypes[] = "Ljava/lang/Object;Ljava/lang/String;Ljava/lang/Cloneable;Ljava/io/Serializable;";
    if (!clCheckSignatureLoaders(ee, kTypes, loaderOf(ee, clazz), nullptr)) std::longjmp(exit, 1);
}

void VerifierContext::initializeClassCache() {
    constexpr size_t kInitialCapacity = 100;
    if (!classes_.reserve(kInitialCapacity)) {
        outOfMemory("JVMCL055: Cannot allocate memory in initializeClassCache for context class table");
    }
    constrainWellKnownTypes();
    const WellKnownClasses& known = jvm.cl.classes;
    const WellKnownNames& names = jvm.cl.names;
    objectType = wellKnownType(known.object, names.objectClass);
    stringType = wellKnownType(known.string, names.stringClass);
    throwableType = wellKnownType(known.throwable, names.throwableClass);
    cloneableType_ = wellKnownType(known.cloneable, names.cloneableClass);
    serializableType_ = wellKnownType(known.serializable, names.serializableClass);
    currentType = visibleClassToType(clazz);
    superType = clazz->superclass ? visibleClassToType(clazz->superclass) : VerifierType::null();
}

// Loading runs Java code, which must not find the class's monitor taken; so another thread may finish first.
ClassBlock* VerifierContext::loadClass(const char* name) {
    jvm.lk.lkMonitorExit(ee, clazz->asObject());
    ClassBlock* block = clFindClassFromClass(ee, name, false, clazz);
    jvm.lk.lkMonitorEnter(ee, clazz->asObject());
    if (clazz->hasState(ClassBlock::kVerified)) std::longjmp(exit, 1);
    if (!block) clVerifyError("Cannot find class %s", name);
    return block;
}

ClassBlock* VerifierContext::clVerifierTypeToClass(VerifierType type) {
    ClassEntry& entry = classes_[type.extra() - 1];
    if (!entry.block) {
        entry.block = loadClass(entry.name);
        preresolveClass(entry);
    }
    return entry.block;
}

bool VerifierContext::clVerifierIsSuperclass(VerifierType type) const {
    if (!type.is(Tag::Reference) || type.isNull()) return false;
    const ClassBlock* ancestor = clazz->superclass;
    while (ancestor && ancestor->name != classes_[type.extra() - 1].name) ancestor = ancestor->superclass;
    return ancestor != nullptr;
}

// ---- Signatures ----

VerifierType VerifierContext::elementToType(const char*& signature) {
    switch (*signature++) {
        case 'B':
        case 'Z': return Tag::Byte;
        case 'C': return Tag::Char;
        case 'S': return Tag::Short;
        case 'I': return Tag::Int;
        case 'F': return Tag::Float;
        case 'D': return Tag::Double;
        case 'J': return Tag::Long;
        case 'V': return Tag::Void;
        case 'L':
            if (const char* end = std::strchr(signature, ';'); end && *signature != '[') {
                const char* name = jvm.cl.clAddUTF8String(ee, signature, end - signature, clazz);
                if (!name) outOfMemory("JVMCL056: Cannot allocate memory in expandClassTable for Class cache");
                signature = end + 1;
                return clVerifierClassNameToType(name);
            }
            [[fallthrough]];
        default: signature--; return Tag::Bogus;
    }
}

VerifierType VerifierContext::clVerifierSignatureToType(const char*& signature) {
    size_t dimensions = std::strspn(signature, "[");
    if (dimensions > VerifierType::kMaxDimensions) clVerifyError("Array with too many dimensions");
    signature += dimensions;
    VerifierType element = elementToType(signature);
    return element == Tag::Bogus ? element : element.withDimensions(dimensions).widened();
}

void VerifierContext::clVerifierParseMethodSignature(MemberRecord& record) {
    size_t count = 0;
    for (const char* type = record.signature + 1; *type != ')'; type++, count++) {
        type += std::strspn(type, "[");
        if (*type == 'L') type = std::strchr(type, ';');
    }
    std::span<VerifierType> arguments = allocHeap<VerifierType>(classHeap_, count);
    const char* rest = record.signature + 1;
    for (VerifierType& argument : arguments) {
        argument = clVerifierSignatureToType(rest);
        record.argumentWords += argument.words();
    }
    record.arguments = arguments;
    record.type = clVerifierSignatureToType(++rest);
}

// ---- Merging. A value is assignable to a target when merging the two for an assignment gives the target. ----

VerifierType VerifierContext::clVerifierMergeTypes(VerifierType a, VerifierType b, bool forAssignment) {
    if (a == b) return a;
    if (!a.isReference() || !b.isReference()) return Tag::Bogus;
    if (a.isNull() || b == objectType) return b;
    if (b.isNull()) return a;
    if (a == objectType)
        return forAssignment && !b.isArray() && clVerifierTypeToClass(b)->isInterface() ? b : objectType;
    return a.isArray() || b.isArray() ? mergeArrays(a, b, forAssignment) : mergeClasses(a, b, forAssignment);
}

VerifierType VerifierContext::mergeArrays(VerifierType a, VerifierType b, bool forAssignment) {
    if (isArrayInterface(b)) return b;
    if (isArrayInterface(a)) return a;

    // To a type that differs from it, an array of a primitive type is just an object.
    for (VerifierType* side : {&a, &b}) {
        if (side->tag() != Tag::Reference) *side = objectType.withDimensions(side->dimensions() - 1);
    }
    if (a.dimensions() != b.dimensions()) {
        VerifierType shallower = a.dimensions() < b.dimensions() ? a : b;
        return isArrayInterface(shallower.withDimensions(0)) ? shallower
                                                             : objectType.withDimensions(shallower.dimensions());
    }
    if (a.dimensions() == 0) return objectType;
    return clVerifierMergeTypes(a.withDimensions(0), b.withDimensions(0), forAssignment).withDimensions(a.dimensions());
}

// Any class is assignable to any interface: `invokeinterface` makes the real test.
VerifierType VerifierContext::mergeClasses(VerifierType a, VerifierType b, bool forAssignment) {
    ClassBlock* classB = clVerifierTypeToClass(b);
    if (classB->isInterface()) return forAssignment ? b : objectType;
    ClassBlock* classA = clVerifierTypeToClass(a);
    if (classA->isInterface()) return objectType;
    if (inheritsFrom(classA, classB)) return b;
    if (forAssignment) return objectType;
    return inheritsFrom(classB, classA) ? a : clVerifierClassToType(commonSuperclass(classA, classB));
}

}  // namespace verifier
