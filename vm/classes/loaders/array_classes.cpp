// Finding array classes. One belongs to the defining loader of its innermost element class, whoever asks for it.
#include "loaders/loaders.h"
#include "support/host_memory.h"

namespace {

constexpr size_t kMaxArrayDepth = 255;

// Another machine of a set may have made a shared array class, or its component, of which this one then has no
// mirror yet. Null stays null.
ClassBlock* mirrored(ExecEnv* ee, ClassBlock* clazz) { return clazz && clEnsureMirror(ee, clazz) ? clazz : nullptr; }

// `name` is interned. A null component stands for the primitive type.
ClassBlock* findOrCreateArrayClass(ExecEnv* ee, const char* name, ClassBlock* component, ArrayType elementType) {
    if (component && !mirrored(ee, component)) return nullptr;
    Object* loader = component ? loaderOf(ee, component) : nullptr;
    if (loader && !clMayRunJava(ee)) return clRaiseClassNotFound(ee, name);

    LoaderLock lock(ee, loader);
    LoaderShadow* shadow = clRequireShadow(ee, loader);
    if (!shadow) return nullptr;
    if (ClassBlock* known = clLookupLoaderCache(ee, name, nullptr, shadow, nullptr)) return clEnsureLinked(ee, known);

    if (!component || !component->isArray()) return clCreateArrayClass(ee, name, elementType, 1, component, shadow);
    auto innermostType = static_cast<ArrayType>(component->arrayTypeCode());
    return clCreateArrayClass(ee, name, innermostType, component->arrayDepth() + 1, component, shadow);
}

// The type of the innermost elements; None unless `element` is exactly one type that arrays can hold.
ArrayType innermostTypeOf(const char* element) {
    size_t length = std::strlen(element);
    if (element[0] == 'L') {
        bool wellFormed = length > 2 && element[1] != '[' && element[length - 1] == ';';
        return wellFormed ? ArrayType::Reference : ArrayType::None;
    }
    for (const PrimitiveType& type : kPrimitiveTypes) {
        if (type.signature == element[0] && type.arrayName && length == 1) return static_cast<ArrayType>(type.typeCode);
    }
    return ArrayType::None;
}

Raised raiseNoInnerName(ExecEnv* ee, ArrayType innermostType) {
    return clRaiseOutOfMemory(ee, innermostType == ArrayType::Reference
                                      ? "JVMCL028:OutOfMemoryError, name of inner array class is NULL"
                                      : "JVMCL029:OutOfMemoryError, inner class name is NULL (multi-D array)");
}

ClassBlock* findElementClass(ExecEnv* ee, const char* element, Object* loader, ClassBlock* requester, bool throwError) {
    const char* name = jvm.cl.clAddUTF8String(ee, element + 1, std::strlen(element) - 2, nullptr);
    if (!name) return raiseNoInnerName(ee, ArrayType::Reference);
    return jvm.cl.clFindClassFromClassLoader(ee, name, nullptr, false, loader, requester, throwError);
}

// Null when memory is short. The name is copied and not formatted, which would spell its control characters out.
const char* internArrayName(ExecEnv* ee, const ClassBlock* component) {
    HostPtr<char> text = HostPtr<char>::zeroed(std::strlen(component->name) + sizeof("[L;"));
    if (!text) return nullptr;
    char* end = stpcpy(stpcpy(text.get(), component->isArray() ? "[" : "[L"), component->name);
    if (!component->isArray()) *end = ';';
    return clIntern(ee, text.get());
}

ClassBlock* arrayClassOf(ExecEnv* ee, ClassBlock* component) {
    if (ClassBlock* array = loadAcquire(component->arrayClass)) return mirrored(ee, array);

    const char* name = internArrayName(ee, component);
    if (!name) return clRaiseOutOfMemory(ee, "JVMCL034:OutOfMemoryError, sysMalloc for bigger buffer failed");

    if (component->isArray() && component->arrayDepth() == kMaxArrayDepth) return clRaiseNoClassDefFound(ee, name);
    return findOrCreateArrayClass(ee, name, component, ArrayType::Reference);
}

template <bool Traced>
ClassBlock* getObjectClass(ExecEnv* ee, Object* object) {
    TRACE_CALL_IF(Traced, clGetObjectClass, object);
    ArrayType type = object->arrayType();
    if (type == ArrayType::None) return object->methodTable->clazz;
    if (type == ArrayType::Reference) return arrayClassOf(ee, object->elementClass());
    if (ClassBlock* array = jvm.cl.classes.primitiveArrays.ofTypeCode(static_cast<uint32_t>(type))) return array;
    return clRaise(ee, kInternalError, "Illegal object type in getClass");
}

}  // namespace

ClassBlock* clFindArrayClass(ExecEnv* ee, const char* name, LoaderShadow* shadow, ClassBlock* requester,
                             bool throwError) {
    TRACE_CALL(clFindArrayClass, name, shadow, requester);
    size_t depth = std::strspn(name, "[");
    const char* element = name + depth;
    ArrayType innermostType = innermostTypeOf(element);
    if (innermostType == ArrayType::None || depth > kMaxArrayDepth) return nullptr;

    ClassBlock* clazz = nullptr;
    if (innermostType == ArrayType::Reference) {
        clazz = findElementClass(ee, element, shadow ? shadow->loader : nullptr, requester, throwError);
        if (!clazz) return nullptr;
    }
    // Each dimension's name is a tail of the next one's.
    for (size_t dimensions = 1; dimensions <= depth; dimensions++) {
        const char* arrayName = clIntern(ee, element - dimensions);
        if (!arrayName) return raiseNoInnerName(ee, innermostType);
        ClassBlock* known = clazz ? loadAcquire(clazz->arrayClass) : nullptr;
        clazz = known ? mirrored(ee, known) : findOrCreateArrayClass(ee, arrayName, clazz, innermostType);
        if (!clazz) return nullptr;
    }
    return clazz;
}

ClassBlock* clGetObjectClass(ExecEnv* ee, Object* object) { return getObjectClass<false>(ee, object); }
ClassBlock* clGetObjectClassHighUse(ExecEnv* ee, Object* object) { return getObjectClass<true>(ee, object); }
