// What java.lang.Class asks about a class itself: its modifiers, its interfaces, and the classes in and around it.
#include "reflect/reflect.h"
#include "support/host_memory.h"

namespace {

// Null for index 0, which names no class, and with an exception pending.
ClassBlock* resolvedClass(ExecEnv* ee, ClassBlock* clazz, uint16_t index) {
    ConstantPool* pool = clazz->constantPool;
    // The entry's class is read only after resolution has succeeded.
    return index != 0 && clResolveClassEntry(ee, clazz, pool, index, false) ? pool->entry(index).clazz : nullptr;
}

// The entry that describes the class itself, among those whose inner class has been resolved.
const InnerClassEntry* ownInnerClassEntry(const ClassBlock* clazz) {
    for (const InnerClassEntry& entry : clazz->innerClassEntries()) {
        // Looks at the pool without resolving, so it cannot raise. Callers that need a full answer
        // run clResolveInnerClasses first.
        if (clazz->constantPool->load(entry.innerIndex).clazz == clazz) return &entry;
    }
    return nullptr;
}

// The result converts to a null pointer of whichever type the caller returns.
Raised raiseDisagreement(ExecEnv* ee, const ClassBlock* clazz, const ClassBlock* other) {
    return clRaiseFormatted(ee, kIncompatibleClassChangeError, "%s and %s disagree on InnerClasses attribute",
                            clazz->name, other->name);
}

Object* newArrayOf(ExecEnv* ee, std::span<ClassBlock* const> classes) {
    Object* array = clNewClassArray(ee, static_cast<int32_t>(classes.size()));
    // A failed allocation skips the loop and is passed on as null.
    for (size_t position = 0; array && position < classes.size(); position++) {
        clStoreClass(ee, array, position, classes[position]);
    }
    return array;
}

}  // namespace

int clGetClassModifiers(ExecEnv*, ClassBlock* clazz) {
    TRACE_CALL(clGetClassModifiers, clazz->name);
    const InnerClassEntry* entry = ownInnerClassEntry(clazz);
    // The InnerClasses entry wins over the class's own flags where it is found. The super flag
    // shares its bit with `synchronized`, so it is removed: 0x0021 becomes 0x0001, plain public.
    return (entry ? entry->access : clazz->access) & kJavaModifiersMask & ~kAccSuper;
}

Object* clGetClassInterfaces(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clGetClassInterfaces, clazz->name);
    ReflectionAllocationScope scope(ee, clazz);
    if (clazz->isArray()) {
        // An array class has these two interfaces whatever its element type.
        ClassBlock* const interfaces[] = {jvm.cl.classes.cloneable, jvm.cl.classes.serializable};
        return newArrayOf(ee, interfaces);
    }
    Object* array = clNewClassArray(ee, clazz->interfaceCount);
    for (size_t position = 0; array && position < clazz->interfaceCount; position++) {
        clStoreClass(ee, array, position, clazz->directInterface(position));
    }
    return array;
}

int clResolveInnerClasses(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clResolveInnerClasses, clazz->name);
    for (const InnerClassEntry& entry : clazz->innerClassEntries()) {
        for (uint16_t index : {entry.innerIndex, entry.outerIndex}) {
            // An outer index of 0 is valid, as in a local class, and must not be taken for the
            // null of a failed resolution.
            if (index != 0 && !resolvedClass(ee, clazz, index)) return 0;
        }
    }
    return 1;
}

// Goes by the attribute of `clazz`, the inner side. An answer of 0 means either no or a failure,
// which only the pending exception tells apart.
int clIsInnerClassOf(ExecEnv* ee, ClassBlock* clazz, ClassBlock* outer) {
    TRACE_CALL(clIsInnerClassOf, clazz->name, outer->name);
    for (const InnerClassEntry& entry : clazz->innerClassEntries()) {
        if (resolvedClass(ee, clazz, entry.innerIndex) == clazz) {
            // The entry names no outer class, so `clazz` is a member of none.
            if (entry.outerIndex == 0) return 0;
            if (resolvedClass(ee, clazz, entry.outerIndex) == outer) return 1;
        }
        if (ee->exceptionPending) return 0;
    }
    return 0;
}

// The counterpart of clIsInnerClassOf, which goes by the outer side's attribute.
int clIsOuterClassOf(ExecEnv* ee, ClassBlock* clazz, ClassBlock* inner) {
    TRACE_CALL(clIsOuterClassOf, clazz->name, inner->name);
    for (const InnerClassEntry& entry : clazz->innerClassEntries()) {
        bool isMember = resolvedClass(ee, clazz, entry.outerIndex) == clazz;
        // The inner class is resolved only for entries that name `clazz` as the outer one, which
        // avoids loading unrelated classes.
        if (isMember && resolvedClass(ee, clazz, entry.innerIndex) == inner) return 1;
        if (ee->exceptionPending) return 0;
    }
    return 0;
}

Object* clGetDeclaredClasses(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clGetDeclaredClasses, clazz->name);
    // Resolves everything first, so a class that cannot be loaded fails the call before any member
    // is collected.
    if (!clResolveInnerClasses(ee, clazz)) return nullptr;

    // The class's pool keeps these alive.
    HostVector<ClassBlock*> members;
    for (const InnerClassEntry& entry : clazz->innerClassEntries()) {
        ClassBlock* inner = resolvedClass(ee, clazz, entry.innerIndex);
        if (!inner || resolvedClass(ee, clazz, entry.outerIndex) != clazz) continue;
        // Both classes must confirm the relation. If A lists A$B as its member but A$B names no
        // outer class, the call raises an error instead of listing it.
        if (!clIsInnerClassOf(ee, inner, clazz)) return raiseDisagreement(ee, clazz, inner);
        if (!members.push(inner)) {
            return clRaiseOutOfMemory(ee, "JVMCL022:OutOfMemoryError, sysMalloc for inner classes failed");
        }
    }
    ReflectionAllocationScope scope(ee, clazz);
    return newArrayOf(ee, members);
}

ClassBlock* clGetDeclaringClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clGetDeclaringClass, clazz->name);
    // Needed before ownInnerClassEntry, which sees only resolved entries.
    if (!clResolveInnerClasses(ee, clazz)) return nullptr;
    const InnerClassEntry* entry = ownInnerClassEntry(clazz);
    // Null without an exception is a normal answer: the class is top-level, local or anonymous.
    ClassBlock* outer = entry ? resolvedClass(ee, clazz, entry->outerIndex) : nullptr;
    // The outer class must list this one in its own attribute as well.
    if (outer && !clIsOuterClassOf(ee, outer, clazz)) return raiseDisagreement(ee, clazz, outer);
    return outer;
}
