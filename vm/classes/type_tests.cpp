// The subtype relation. The tests read class blocks and nothing else.
#include "loading_basics.h"
#include "support/host_memory.h"

namespace {

bool isSupertypeOfAllArrays(const ClassBlock* clazz) {
    const WellKnownClasses& known = jvm.cl.classes;
    return clazz == known.object || clazz == known.cloneable || clazz == known.serializable;
}

// Starts at the superclass, so a class does not extend itself here; clIsSubclassOf has already
// dealt with equality.
bool extends(const ClassBlock* clazz, const ClassBlock* target) {
    while ((clazz = clazz->superclass) != nullptr) {
        if (clazz == target) return true;
    }
    return false;
}

// Needs a linked class, whose interface table exists. Superclasses are not climbed, so the table
// has to list inherited interfaces too.
bool listsInterface(const ClassBlock* linked, const ClassBlock* interface) {
    for (const InterfaceTableEntry& entry : linked->interfaceTable->all()) {
        if (entry.interface == interface) return true;
    }
    return false;
}

// For a class that has no interface table yet. Its hierarchy may be deeper than the stack, so this recurses only when
// there is no memory to note a supertype in.
bool declaresInterface(const ClassBlock* clazz, const ClassBlock* interface) {
    // Holds the direct interfaces whose own supertypes are still to be searched, while the loop
    // climbs the superclass chain.
    HostVector<const ClassBlock*> waiting;
    for (const ClassBlock* type = clazz; type;) {
        if (type->isLinked()) {
            if (listsInterface(type, interface)) return true;
            // The table has answered for everything above this type, so the climb ends here and
            // the next type comes from the waiting ones.
            type = nullptr;
        } else {
            for (size_t position = 0; position < type->interfaceCount; position++) {
                const ClassBlock* direct = type->directInterface(position);
                // Equality is tested before the push, so a match costs no memory. When the push
                // fails, the interface is searched at once by recursion.
                if (direct == interface || (!waiting.push(direct) && declaresInterface(direct, interface))) return true;
            }
            type = type->superclass;
        }
        if (!type && !waiting.empty()) type = waiting.pop();
    }
    return false;
}

}  // namespace

int clIsSubclassOf(ExecEnv* ee, ClassBlock* clazz, ClassBlock* target) {
    TRACE_CALL(clIsSubclassOf, clazz, target);
    if (clazz == target) return 1;
    ClassBlock** cache = clEnsureMirror(ee, clazz) ? &contextOf(ee, clazz).subclassCache : nullptr;
    // Only the address is compared, so a relaxed load is enough. Only positive answers are stored:
    // a stale or different value just leads to the full test.
    if (cache && loadRelaxed(*cache) == target) return 1;

    if (!(target->isInterface() ? clImplementsInterface(ee, clazz, target) : extends(clazz, target))) return 0;
    // The cache is no root, and needs none: a supertype outlives its subtypes.
    if (cache) storeClassReference(ee, clazz, *cache, target);
    return 1;
}

int clImplementsInterface(ExecEnv*, ClassBlock* clazz, ClassBlock* interface) {
    TRACE_CALL(clImplementsInterface, clazz, interface);
    return clazz->isLinked() ? listsInterface(clazz, interface) : declaresInterface(clazz, interface);
}

// A null element stands for a primitive one, and typeCode then tells which. For int[] the element
// is null; for int[][] it is the class of int[].
int clIsArrayAssignable(ExecEnv* ee, ClassBlock* element, int typeCode, ClassBlock* targetArray) {
    TRACE_CALL(clIsArrayAssignable, element, typeCode, targetArray);
    // Take one dimension off both sides until either of them has none left.
    ClassBlock* targetElement = targetArray->arrayComponent();
    while (element && targetElement && element->isArray() && targetElement->isArray()) {
        // Read before element moves on to its component, so that the code still names the
        // primitive type once element has become null.
        typeCode = static_cast<int>(element->arrayTypeCode());
        element = element->arrayComponent();
        targetElement = targetElement->arrayComponent();
    }
    if (!element || !targetElement) {
        // The pointers are equal here only if both are null, that is, both sides end in
        // primitives. The codes then decide: int[] is no long[].
        return element == targetElement && static_cast<uint32_t>(typeCode) == targetArray->arrayTypeCode();
    }
    // An element that is still an array has more dimensions than the target: int[][] passes for
    // Object[], since int[] is an Object, but not for String[].
    return element->isArray() ? isSupertypeOfAllArrays(targetElement) : clIsSubclassOf(ee, element, targetElement);
}

int clIsArrayInstanceOf(ExecEnv* ee, Object* array, ClassBlock* targetArray) {
    TRACE_CALL(clIsArrayInstanceOf, array, targetArray);
    ClassBlock* element = array->isReferenceArray() ? array->elementClass() : nullptr;
    return clIsArrayAssignable(ee, element, static_cast<int>(array->arrayType()), targetArray);
}

int clIsInstanceOf(ExecEnv* ee, Object* object, ClassBlock* target) {
    TRACE_CALL(clIsInstanceOf, object, target);
    // Null passes, which lets clCheckCast accept it. A caller that wants the answer of the
    // instanceof instruction has to test for null first.
    if (!object) return 1;
    if (!object->isArray()) return clIsSubclassOf(ee, object->methodTable->clazz, target);
    return target->isArray() ? clIsArrayInstanceOf(ee, object, target) : isSupertypeOfAllArrays(target);
}

int clIsArrayTypeAssignableTo(ExecEnv* ee, ClassBlock* component, int, int typeCode, ClassBlock* target) {
    TRACE_CALL(clIsArrayTypeAssignableTo, component, typeCode, target);
    return target->isArray() ? clIsArrayAssignable(ee, component, typeCode, target) : isSupertypeOfAllArrays(target);
}

int clIsAssignableFrom(ExecEnv* ee, ClassBlock* source, ClassBlock* target) {
    TRACE_CALL(clIsAssignableFrom, source, target);
    // A primitive class matches only itself; there is no widening from int to long here.
    if (source->isPrimitive() || target->isPrimitive()) return source == target;
    if (!source->isArray()) return clIsSubclassOf(ee, source, target);
    return clIsArrayTypeAssignableTo(ee, source->arrayComponent(), static_cast<int>(source->arrayDepth()),
                                     static_cast<int>(source->arrayTypeCode()), target);
}

void clCheckCast(ExecEnv* ee, Object* object, ClassBlock* target) {
    TRACE_CALL(clCheckCast, object, target);
    if (!clIsInstanceOf(ee, object, target)) clRaise(ee, "java/lang/ClassCastException", target->name);
}
