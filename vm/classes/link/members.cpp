// Finding members by name and signature: plainly, and as resolution does it, with access checks and linkage errors.
#include "link/link.h"

namespace {

constexpr size_t kMessageSize = 256;

// From the last slot down, so that an override is met before what it overrides.
template <typename Select>
MethodBlock* findInMethodTable(ClassBlock* clazz, const char* name, const char* signature, Select select) {
    std::span<MethodBlock* const> slots = clazz->virtualMethods();
    for (size_t i = slots.size(); i-- > 0;) {
        MethodBlock* method = select(slots[i]);
        if (method && method->name == name && method->signature == signature) return method;
    }
    return nullptr;
}

FieldBlock* findInInterfaceTable(const ClassBlock* clazz, const char* name, const char* signature) {
    for (const InterfaceTableEntry& entry : clazz->allInterfaces()) {
        if (FieldBlock* field = clFindMember(entry.interface->declaredFields(), name, signature)) return field;
    }
    return nullptr;
}

// Depth first, which is the order of an interface's own table.
FieldBlock* clLookupFieldInInterfaces(ClassBlock* clazz, const char* name, const char* signature) {
    FieldBlock* field = nullptr;
    for (size_t position = 0; !field && position < clazz->interfaceCount; position++) {
        field = findInInterfaceTable(clazz->directInterface(position), name, signature);
    }
    return field;
}

FieldBlock* clLookupFieldInHierarchy(ClassBlock* clazz, const char* name, const char* signature) {
    for (; clazz; clazz = clazz->superclass) {
        if (FieldBlock* own = clFindMember(clazz->declaredFields(), name, signature)) return own;
        if (FieldBlock* constant = clLookupFieldInInterfaces(clazz, name, signature)) return constant;
    }
    return nullptr;
}

Raised raiseNoSuchMethod(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature) {
    return clThrowLookupError(ee, "java/lang/NoSuchMethodError", clazz, ": method %s%s not found", name, signature);
}

// Anybody may clone an array.
uint32_t accessThrough(const ClassBlock* referenced, const MethodBlock* method) {
    bool clonesArray =
        referenced->isArray() && method->clazz == jvm.cl.classes.object && method->name == jvm.cl.names.clone;
    return clonesArray ? (method->access & ~kAccProtected) | kAccPublic : method->access;
}

}  // namespace

Raised clThrowLookupError(ExecEnv* ee, const char* errorClass, const ClassBlock* subject, const char* format,
                          const char* first, const char* second, const char* third) {
    TRACE_CALL(clThrowLookupError, errorClass, subject);
    char message[kMessageSize];
    size_t length = std::strlen(clClassName2String(ee, subject ? subject->name : nullptr, message, sizeof(message)));
    jio_snprintf(message + length, sizeof(message) - length, format, first, second, third);
    return clRaise(ee, errorClass, message);
}

MethodBlock* clFindMethodInChain(ClassBlock* clazz, const char* name, const char* signature) {
    MethodBlock* method = nullptr;
    for (; clazz && !method; clazz = clazz->superclass)
        method = clFindMember(clazz->declaredMethods(), name, signature);
    return method;
}

MethodBlock* clFindMethodInInterfaces(ClassBlock* clazz, const char* name, const char* signature) {
    for (const InterfaceTableEntry& entry : clazz->allInterfaces()) {
        if (MethodBlock* method = clFindMember(entry.interface->declaredMethods(), name, signature)) return method;
    }
    return nullptr;
}

MethodBlock* clFindMethod(ExecEnv*, ClassBlock* clazz, const char* name, const char* signature) {
    TRACE_CALL(clFindMethod, clazz->name, name, signature);
    return clFindMember(clazz->declaredMethods(), name, signature);
}

MethodBlock* clFindStaticMethod(ExecEnv*, ClassBlock* clazz, const char* name, const char* signature) {
    TRACE_CALL(clFindStaticMethod, clazz->name, name, signature);
    MethodBlock* method = clFindMember(clazz->declaredMethods(), name, signature);
    return method && method->isStatic() ? method : nullptr;
}

MethodBlock* clFindMethodInTable(ExecEnv*, ClassBlock* clazz, const char* name, const char* signature) {
    TRACE_CALL(clFindMethodInTable, clazz->name, name, signature);
    MethodBlock* method =
        findInMethodTable(clazz, name, signature, [](MethodBlock* slot) { return slot->representedMethod(); });
    if (!method) method = clFindMethodInChain(clazz, name, signature);
    return method ? method : clFindMethodInInterfaces(clazz, name, signature);
}

FieldBlock* clFindField(ExecEnv*, ClassBlock* clazz, const char* name, const char* signature) {
    TRACE_CALL(clFindField, clazz->name, name, signature);
    return clFindMember(clazz->declaredFields(), name, signature);
}

FieldBlock* clFindStaticFieldByName(ExecEnv*, ClassBlock* clazz, const char* name) {
    TRACE_CALL(clFindStaticFieldByName, clazz->name, name);
    for (FieldBlock& field : clazz->declaredFields()) {
        if (field.name == name && field.isStatic()) return &field;
    }
    return nullptr;
}

FieldBlock* clFindFieldInHierarchy(ExecEnv*, ClassBlock* clazz, const char* name, const char* signature) {
    TRACE_CALL(clFindFieldInHierarchy, clazz->name, name, signature);
    FieldBlock* field = nullptr;
    for (; clazz && !field; clazz = clazz->superclass) field = clFindMember(clazz->declaredFields(), name, signature);
    return field;
}

FieldBlock* clFindFieldInInterfaces(ExecEnv*, ClassBlock* clazz, const char* name, const char* signature) {
    TRACE_CALL(clFindFieldInInterfaces, clazz->name, name, signature);
    return findInInterfaceTable(clazz, name, signature);
}

MethodBlock* clLookupMethod(ExecEnv* ee, ClassBlock* current, ClassBlock* clazz, const char* name,
                            const char* signature) {
    TRACE_CALL(clLookupMethod, clazz->name, name, signature);
    if (clazz->isInterface()) {
        return clThrowLookupError(ee, kIncompatibleClassChangeError, nullptr,
                                  ": incorrect call to interface method %s%s");
    }
    MethodBlock* method = clFindMethodInChain(clazz, name, signature);
    if (!method) method = findInMethodTable(clazz, name, signature, [](MethodBlock* slot) { return slot; });
    bool inheritedConstructor = method && method->clazz != clazz && name == jvm.cl.names.init;
    if (!method || inheritedConstructor) return raiseNoSuchMethod(ee, clazz, name, signature);

    if (clCheckMemberAccess(ee, current, clazz, method->clazz, accessThrough(clazz, method), true, false))
        return method;
    return clThrowLookupError(ee, kIllegalAccessError, current, " tried to access method %s.%s%s", method->clazz->name,
                              name, signature);
}

MethodBlock* clLookupInterfaceMethod(ExecEnv* ee, ClassBlock* interface, const char* name, const char* signature) {
    TRACE_CALL(clLookupInterfaceMethod, interface->name, name, signature);
    if (!interface->isInterface()) {
        return clThrowLookupError(ee, kIncompatibleClassChangeError, nullptr,
                                  ": method %s%s is not an interface method");
    }
    if (MethodBlock* method = clFindMethodInInterfaces(interface, name, signature)) return method;
    return raiseNoSuchMethod(ee, interface, name, signature);
}

FieldBlock* clLookupField(ExecEnv* ee, ClassBlock* current, ClassBlock* clazz, const char* name,
                          const char* signature) {
    TRACE_CALL(clLookupField, clazz->name, name, signature);
    FieldBlock* field = clLookupFieldInHierarchy(clazz, name, signature);
    if (!field) return clThrowLookupError(ee, "java/lang/NoSuchFieldError", clazz, ": field %s not found", name);

    // The verifier guards a protected field only where it is named through a superclass, and not through a sibling.
    ClassBlock* referenced = field->isStatic() ? field->clazz : clazz;
    if (clCheckMemberAccess(ee, current, referenced, field->clazz, field->access, true, false)) return field;
    return clThrowLookupError(ee, kIllegalAccessError, current, " tried to access field %s.%s from class %s",
                              field->clazz->name, name);
}
