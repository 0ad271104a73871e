// java.lang.reflect.Method and Constructor: listing and finding them.
#include "names.h"
#include "reflect/reflect.h"

namespace {

// Shared by the searches for methods and for constructors.
constexpr char kNoSuchMethodException[] = "java/lang/NoSuchMethodException";

// ---- Signatures ----

bool isParameter(const char* element) { return *element != ')' && *element != '\0'; }

// Starts behind the opening parenthesis and steps over one element at a time.
// "(I[JLjava/lang/String;)V" has elements of 1, 2 and 18 characters, so the count is 3. "()V"
// gives 0.
int32_t clCountSignatureParameters(const char* signature) {
    int32_t count = 0;
    for (const char* element = signature + 1; isParameter(element); element += clSignatureElementLength(element))
        count++;
    return count;
}

// Leaves `returnType` at the element behind the parameters.
Object* clSignatureParameterTypes(ExecEnv* ee, const MethodBlock* method, const char*& returnType) {
    // The signature is walked twice, once to size the array and once to fill it. Null means a
    // pending exception, and `returnType` is then left as it was, so callers must test the result
    // before they use it.
    Object* types = clNewClassArray(ee, clCountSignatureParameters(method->signature));
    if (!types) return nullptr;
    const char* element = method->signature + 1;
    for (size_t position = 0; position < types->length; position++) {
        ClassBlock* type = clSignatureElementToClass(ee, element, method->clazz, &element);
        if (!type) return nullptr;
        clStoreClass(ee, types, position, type);
    }
    // After the last parameter the walk stands on the closing parenthesis, and the return type
    // begins one character on.
    returnType = element + 1;
    return types;
}

// A method that declares no exceptions gets an empty array, so null can only mean failure.
Object* clExceptionTypes(ExecEnv* ee, const MethodBlock* method) {
    Object* types = clNewClassArray(ee, method->exceptionCount);
    if (!types) return nullptr;
    ConstantPool* pool = method->clazz->constantPool;
    for (size_t position = 0; position < method->exceptionCount; position++) {
        uint16_t index = method->exceptions[position];
        // The method lists its exceptions as constant pool indexes. The entry holds a class
        // pointer only once it is resolved, so this must come before the read below.
        if (!clResolveClassEntry(ee, method->clazz, pool, index, false)) return nullptr;
        clStoreClass(ee, types, position, pool->entry(index).clazz);
    }
    return types;
}

// False also when a parameter's class cannot be loaded, with that exception pending.
bool clParameterTypesMatch(ExecEnv* ee, const MethodBlock& method, Object* types) {
    // A null array stands for no parameters. Comparing the counts first spares loading the
    // parameter classes of candidates that cannot match.
    uint32_t count = types ? types->length : 0;
    if (static_cast<uint32_t>(clCountSignatureParameters(method.signature)) != count) return false;
    const char* element = method.signature + 1;
    bool same = true;
    for (size_t position = 0; same && position < count; position++) {
        ClassBlock* type = clSignatureElementToClass(ee, element, method.clazz, &element);
        // Classes are compared by identity, so a class of the same name from another loader does
        // not match.
        same = type && type->asObject() == types->references()[position];
    }
    // Loading classes in the loop can bring on a garbage collection. This keeps the array
    // referenced until the last read of its elements.
    keepAlive(types);
    return same;
}

// ---- Reflective objects ----

ptrdiff_t slotOf(const MethodBlock* method) { return method - method->clazz->methods; }

// All the parts are made before the object itself, each only if the one before it succeeded, so a
// half-filled Method is never returned. The slot stored in it is what clFromReflectedMethod later
// uses to find the method again.
Object* clNewMethodObject(ExecEnv* ee, MethodBlock* method) {
    TRACE_CALL(clNewMethodObject, method->name);
    const char* returnElement = nullptr;
    Object* parameterTypes = clSignatureParameterTypes(ee, method, returnElement);
    ClassBlock* returnType =
        parameterTypes ? clSignatureElementToClass(ee, returnElement, method->clazz, nullptr) : nullptr;
    Object* exceptionTypes = returnType ? clExceptionTypes(ee, method) : nullptr;
    if (!exceptionTypes) return nullptr;
    Object* name = clNewMemberName(ee, method->name, "JVMCL046:OutOfMemoryError, stInternString failed");
    if (!name) return nullptr;

    JavaMethod* object =
        JavaMethod::from(clNewMemberObject(ee, jvm.cl.classes.method, method->clazz, slotOf(method),
                                           "JVMCL020:OutOfMemoryError, stAllocObject for new method failed"));
    if (!object) return nullptr;
    clStoreInto(ee, object, object->name, name);
    clStoreInto(ee, object, object->returnType, returnType);
    clStoreInto(ee, object, object->parameterTypes, parameterTypes);
    clStoreInto(ee, object, object->exceptionTypes, exceptionTypes);
    // Only the low twelve bits pass: access 0x8009 becomes 0x0009, public static.
    object->modifiers = method->access & kJavaModifiersMask;
    return object;
}

// Works like clNewMethodObject, but a constructor has neither a name nor a return type to store;
// the return element is fetched only because clSignatureParameterTypes hands it out.
Object* clNewConstructorObject(ExecEnv* ee, MethodBlock* method) {
    TRACE_CALL(clNewConstructorObject, method->clazz->name);
    const char* returnElement = nullptr;
    Object* parameterTypes = clSignatureParameterTypes(ee, method, returnElement);
    Object* exceptionTypes = parameterTypes ? clExceptionTypes(ee, method) : nullptr;
    if (!exceptionTypes) return nullptr;

    JavaConstructor* object =
        JavaConstructor::from(clNewMemberObject(ee, jvm.cl.classes.constructor, method->clazz, slotOf(method),
                                                "JVMCL021:OutOfMemoryError, stAllocObject for new constructor failed"));
    if (!object) return nullptr;
    clStoreInto(ee, object, object->parameterTypes, parameterTypes);
    clStoreInto(ee, object, object->exceptionTypes, exceptionTypes);
    object->modifiers = method->access & kJavaModifiersMask;
    return object;
}

// ---- Walks ----

// The methods, without the initialisers, that have all of the `required` access flags.
auto declaredMethods(ClassBlock* clazz, uint16_t required) {
    // Captures by value, so the walk can be kept and run more than once; clListMembers runs it
    // first to count and then to fill. With `required` 0 every method passes the flag test, and
    // with public and static together a method needs both bits.
    return [=](auto visit) {
        for (MethodBlock& method : clazz->declaredMethods()) {
            if (!method.isInitializer() && (method.access & required) == required && !visit(method)) return false;
        }
        return true;
    };
}

auto declaredConstructors(ClassBlock* clazz, bool publicOnly) {
    return [=](auto visit) {
        // An interface has no constructors. clGetClassDeclaredConstructors and
        // clGetClassConstructor rely on this when they skip preparing it.
        if (clazz->isInterface()) return true;
        for (MethodBlock& method : clazz->declaredMethods()) {
            // Names are interned, so comparing pointers is enough.
            if (method.name == jvm.cl.names.init && (!publicOnly || method.isPublic()) && !visit(method)) return false;
        }
        return true;
    };
}

// Visits the public methods a class has, its own and inherited, in two parts: first those in the
// virtual method table, then the public static ones of the class and its superclasses. Answers
// false as soon as the visitor does.
template <typename Visit>
bool walkPublicClassMethods(ClassBlock* clazz, Visit visit) {
    std::span<MethodBlock* const> slots = clazz->virtualMethods();
    // Counts down with an unsigned index: three slots are visited as 2, 1, 0, and an empty table
    // not at all. A method found in slots 4 and 7 whose methodTableIndex is 7 is visited at 7
    // only.
    for (size_t i = slots.size(); i-- > 0;) {
        // A method that overrides several is in the slots of them all.
        if (&slots[i] != &clazz->methodTable->slots[slots[i]->methodTableIndex]) continue;
        MethodBlock* method = slots[i]->representedMethod();
        if (method && method->isPublic() && !method->isInitializer() && !visit(*method)) return false;
    }
    // Goes from the class upwards, so a search meets a static method before the one it hides in a
    // superclass. A listing gets both.
    for (; clazz; clazz = clazz->superclass) {
        if (!declaredMethods(clazz, kAccPublic | kAccStatic)(visit)) return false;
    }
    return true;
}

// Inherited ones included.
auto publicMethods(ClassBlock* clazz) {
    return [=](auto visit) {
        if (!clazz->isInterface()) return walkPublicClassMethods(clazz, visit);
        for (const InterfaceTableEntry& entry : clazz->allInterfaces()) {
            if (!declaredMethods(entry.interface, kAccPublic)(visit)) return false;
        }
        return true;
    };
}

// The search ends at a candidate whose parameter classes cannot be loaded.
template <typename Walk>
Object* reflectFirstMatch(ExecEnv* ee, Walk walk, const char* name, Object* parameterTypes) {
    // A pending exception also counts as a match, which is what stops the walk. The line after the
    // search tells the two cases apart and returns null with that exception left pending.
    MethodBlock* method = clFindFirst<MethodBlock>(walk, [&](const MethodBlock& candidate) {
        return candidate.name == name && (clParameterTypesMatch(ee, candidate, parameterTypes) || ee->exceptionPending);
    });
    return method && !ee->exceptionPending ? clToReflectedMethod(ee, method) : nullptr;
}

}  // namespace

// `allDeclared` asks for all methods of the class itself, whatever their access. Otherwise the old
// mode lists the public methods with the inherited ones, and the other mode only the public ones
// that the class declares.
Object* clGetClassDeclaredMethods(ExecEnv* ee, ClassBlock* clazz, bool allDeclared) {
    TRACE_CALL(clGetClassDeclaredMethods, clazz->name, allDeclared);
    ClassBlock* kind = jvm.cl.classes.method;
    if (clazz->isPrimitive()) return clNewArrayOfClass(ee, kind, 0);
    if (!clEnsurePrepared(ee, clazz)) return nullptr;

    ReflectionAllocationScope scope(ee, clazz);
    if (!allDeclared && clIsOldReflectionMode(ee)) {
        // The method table is walked from its end, and reversing puts its methods back in slot
        // order, behind the static ones. A walk of C, B, A, s1, s2 fills the array as s2, s1, A,
        // B, C.
        return clListMembers(ee, kind, ListOrder::Reversed, publicMethods(clazz), clNewMethodObject);
    }
    uint16_t required = allDeclared ? 0 : kAccPublic;
    return clListMembers(ee, kind, ListOrder::AsWalked, declaredMethods(clazz, required), clNewMethodObject);
}

Object* clGetClassDeclaredConstructors(ExecEnv* ee, ClassBlock* clazz, bool allDeclared) {
    TRACE_CALL(clGetClassDeclaredConstructors, clazz->name, allDeclared);
    // The walk over an interface yields nothing, so there is nothing to prepare, and the result is
    // an empty array.
    if (!clazz->isInterface() && !clEnsurePrepared(ee, clazz)) return nullptr;
    ReflectionAllocationScope scope(ee, clazz);
    return clListMembers(ee, jvm.cl.classes.constructor, ListOrder::AsWalked, declaredConstructors(clazz, !allDeclared),
                         clNewConstructorObject);
}

Object* clGetClassMethod(ExecEnv* ee, ClassBlock* clazz, const char* name, Object* parameterTypes, MemberScope scope,
                         bool throwIfMissing) {
    TRACE_CALL(clGetClassMethod, clazz->name, name, scope);
    Object* method = nullptr;
    // Method names are compared as interned pointers. A name that is not interned therefore
    // belongs to no method, and the search can be left out, as it is for a primitive class.
    if (const char* interned = clazz->isPrimitive() ? nullptr : clFindInterned(ee, name)) {
        if (!clEnsurePrepared(ee, clazz)) return nullptr;
        method = scope == MemberScope::Public
                     ? reflectFirstMatch(ee, publicMethods(clazz), interned, parameterTypes)
                     : reflectFirstMatch(ee, declaredMethods(clazz, 0), interned, parameterTypes);
    }
    // Without `throwIfMissing`, null may mean just that there is no such method, so the caller has
    // to check for an exception to tell that from a failure.
    if (!method && throwIfMissing) clRaise(ee, kNoSuchMethodException, name);
    return method;
}

Object* clGetClassConstructor(ExecEnv* ee, ClassBlock* clazz, Object* parameterTypes, MemberScope scope) {
    TRACE_CALL(clGetClassConstructor, clazz->name, scope);
    if (!clazz->isInterface() && !clEnsurePrepared(ee, clazz)) return nullptr;
    const char* name = jvm.cl.names.init;
    auto walk = declaredConstructors(clazz, scope == MemberScope::Public);
    if (Object* constructor = reflectFirstMatch(ee, walk, name, parameterTypes)) return constructor;
    return clRaise(ee, kNoSuchMethodException, name);
}

// A miranda method is replaced by the method it stands for, because the slot is computed as a
// distance from the start of the declaring class's own methods.
Object* clToReflectedMethod(ExecEnv* ee, MethodBlock* method) {
    TRACE_CALL(clToReflectedMethod, method->name);
    if (method->isMiranda()) method = method->mirandaOf;
    // Comes after the replacement, since the scope depends on the class of the method that is
    // really reflected.
    ReflectionAllocationScope scope(ee, method->clazz);
    return method->isInitializer() ? clNewConstructorObject(ee, method) : clNewMethodObject(ee, method);
}

// The inverse of clToReflectedMethod. A missing declaring class or a slot out of range gives null
// without an exception; clInvokeMethod and the constructor variant raise the internal error
// themselves.
MethodBlock* clFromReflectedMethod(ExecEnv*, Object* methodOrConstructor) {
    TRACE_CALL(clFromReflectedMethod, methodOrConstructor);
    const JavaMember* object = JavaMember::from(methodOrConstructor);
    return object->declaringClass ? clMemberAt(object->declaringClass->declaredMethods(), object) : nullptr;
}
