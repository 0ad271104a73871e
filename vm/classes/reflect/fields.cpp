// java.lang.reflect.Field: listing and finding fields, and checking a reflective read or write.
#include "reflect/reflect.h"

namespace {

// Callers test this before they prepare the class, so primitives and arrays are answered without
// preparation.
bool hasNoFields(const ClassBlock* clazz) { return clazz->isPrimitive() || clazz->isArray(); }

// Returns a walk rather than a list. The visitor answers false to stop, and the walk then answers
// false too. The arguments are captured by value, since the walk outlives this call.
auto declaredFields(ClassBlock* clazz, bool publicOnly) {
    return [=](auto visit) {
        for (FieldBlock& field : clazz->declaredFields()) {
            if ((!publicOnly || field.isPublic()) && !visit(field)) return false;
        }
        return true;
    };
}

// Those of the class and its superclasses, each from its last field; then those of all its interfaces.
auto publicFields(ClassBlock* clazz) {
    return [=](auto visit) {
        // An interface skips this loop, as its table lists the interface itself and the second
        // loop so reaches its own fields.
        for (ClassBlock* owner = clazz->isInterface() ? nullptr : clazz; owner; owner = owner->superclass) {
            // The test comes before the decrement, so 3 fields give 2, 1, 0 and an unsigned index
            // never passes below zero.
            for (size_t i = owner->fieldCount; i-- > 0;) {
                if (owner->fields[i].isPublic() && !visit(owner->fields[i])) return false;
            }
        }
        for (const InterfaceTableEntry& entry : clazz->allInterfaces()) {
            // No filter is needed, because fields of interfaces are public.
            if (!declaredFields(entry.interface, false)(visit)) return false;
        }
        return true;
    };
}

// Each step that yields null ends the call. The object records the field's position in its class,
// from which clFromReflectedField finds the field again.
Object* clNewFieldObject(ExecEnv* ee, FieldBlock* field) {
    TRACE_CALL(clNewFieldObject, field->name);
    ClassBlock* type = clSignatureElementToClass(ee, field->signature, field->clazz, nullptr);
    if (!type) return nullptr;
    Object* name = clNewMemberName(ee, field->name, "JVMCL045:OutOfMemoryError, stInternString failed");
    if (!name) return nullptr;
    JavaField* object =
        JavaField::from(clNewMemberObject(ee, jvm.cl.classes.field, field->clazz, field - field->clazz->fields,
                                          "JVMCL018:OutOfMemoryError, stAllocObject for new field instance failed"));
    if (!object) return nullptr;
    clStoreInto(ee, object, object->name, name);
    clStoreInto(ee, object, object->type, type);
    object->modifiers = field->access & kJavaModifiersMask;
    return object;
}

FieldBlock* findField(ClassBlock* clazz, const char* name, MemberScope scope) {
    // Compares addresses, so the name must be the interned one that clGetClassField looks up.
    auto isNamed = [&](const FieldBlock& field) { return field.name == name; };
    // The first match wins: a public field of the class hides one of the same name in a
    // superclass, and both come before those of interfaces.
    return scope == MemberScope::Public ? clFindFirst<FieldBlock>(publicFields(clazz), isNamed)
                                        : clFindFirst<FieldBlock>(declaredFields(clazz, false), isNamed);
}

}  // namespace

Object* clGetClassDeclaredFields(ExecEnv* ee, ClassBlock* clazz, bool allDeclared) {
    TRACE_CALL(clGetClassDeclaredFields, clazz->name, allDeclared);
    ClassBlock* kind = jvm.cl.classes.field;
    if (hasNoFields(clazz)) return clNewArrayOfClass(ee, kind, 0);
    // The walk over interfaces needs the interface table, which preparation builds.
    if (!clEnsurePrepared(ee, clazz)) return nullptr;

    ReflectionAllocationScope scope(ee, clazz);
    // Only the old mode includes inherited public fields. For fields a and b and a superclass
    // field s the walk gives b, a, s, which reversed is s, a, b. Otherwise the list is confined to
    // the class's own fields.
    if (!allDeclared && clIsOldReflectionMode(ee)) {
        return clListMembers(ee, kind, ListOrder::Reversed, publicFields(clazz), clNewFieldObject);
    }
    return clListMembers(ee, kind, ListOrder::AsWalked, declaredFields(clazz, !allDeclared), clNewFieldObject);
}

Object* clGetClassField(ExecEnv* ee, ClassBlock* clazz, const char* name, MemberScope scope, bool throwIfMissing) {
    TRACE_CALL(clGetClassField, clazz->name, name, scope);
    // A name that was never interned can belong to no field, so the search and the preparation are
    // skipped.
    const char* interned = hasNoFields(clazz) ? nullptr : clFindInterned(ee, name);
    if (interned && !clEnsurePrepared(ee, clazz)) return nullptr;
    // If the object cannot be made, its null is returned from here, so no NoSuchFieldException is
    // raised on top of that failure.
    if (FieldBlock* field = interned ? findField(clazz, interned, scope) : nullptr) return clToReflectedField(ee, field);
    if (throwIfMissing) clRaise(ee, "java/lang/NoSuchFieldException", name);
    return nullptr;
}

// Opens the allocation scope for a single field; clGetClassDeclaredFields opens one for its whole
// list and uses clNewFieldObject directly.
Object* clToReflectedField(ExecEnv* ee, FieldBlock* field) {
    TRACE_CALL(clToReflectedField, field->name);
    ReflectionAllocationScope scope(ee, field->clazz);
    return clNewFieldObject(ee, field);
}

FieldBlock* clFromReflectedField(ExecEnv*, Object* field) {
    TRACE_CALL(clFromReflectedField, field);
    const JavaField* object = JavaField::from(field);
    // An object without a declaring class yields null, which clReflectFieldAddress reports as an
    // illegal Field.
    return object->declaringClass ? clMemberAt(object->declaringClass->declaredFields(), object) : nullptr;
}

FieldBlock* clReflectFieldAddress(ExecEnv* ee, Object* fieldObject, Object* receiver, ClassBlock* caller, void** address,
                                  ClassBlock** type) {
    TRACE_CALL(clReflectFieldAddress, fieldObject, receiver, caller);
    FieldBlock* field = clFromReflectedField(ee, fieldObject);
    if (!field) return clRaise(ee, kInternalError, "illegal Field");
    // Initialization comes before the address is handed out, so a static field is not reached
    // before its class's initializer has had its turn.
    if (!clEnsureInitialized(ee, field->clazz)) return nullptr;

    const JavaField* object = JavaField::from(fieldObject);
    // A static field ignores the receiver, which may then be null. For an instance field the
    // receiver must pass the check before its data is used.
    ClassBlock* targetClass = field->isStatic() ? field->clazz : clCheckReceiver(ee, receiver, field->clazz);
    // On failure `address` and `type` stay unwritten, so a caller may read them only after a
    // result that is not null.
    if (!targetClass || !clMayUseMember(ee, object, field->access, targetClass, caller)) return nullptr;
    *address = field->isStatic() ? staticAddress(ee, field) : receiver->data() + field->location;
    *type = object->type;
    return field;
}
