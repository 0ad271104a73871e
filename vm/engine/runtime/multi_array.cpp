// Arrays of several dimensions, for multianewarray and for reflection.

#include <algorithm>
#include <cstring>
#include <span>

#include "core/jni_env.h"
#include "engine_services.h"
#include "storage/object.h"

namespace {

// Builds nested arrays level by level, each outer array holding the arrays one dimension down.
// `xeMultiANewArray` starts from a ready array class and counts, while `xeNewMultiArray` first
// checks a reflective request, copies its counts and finds the class by composing its name. Both
// end in the recursive `xeAllocArrayLevel`, which expects the outermost count at the highest
// address.
constexpr uint32_t kMaximumDimensions = 255;
constexpr size_t kArrayNameLimit = 260;  // of the brackets and the element's class name

// `count` points at this level's length and the next level's lies just below it. `dimensions` may
// be less than the depth of `arrayClass`; the innermost level built then gets no sub-arrays. A
// length of 0 also ends the descent.
Object* xeAllocArrayLevel(ExecEnv* ee, int32_t dimensions, ClassBlock* arrayClass, const int32_t* count) {
    ClassBlock* component = arrayClass->arrayComponent();
    const ArrayType type = component ? ArrayType::Reference : static_cast<ArrayType>(arrayClass->arrayTypeCode());
    Object* array = jvm.st.stAllocConextArray(ee, type, *count, AllocContext::Middleware);
    // A class without a component is an array of primitives, which has no element class to record
    // and nothing below it.
    if (!array || !component) return array;

    storeReference(ee, array, reinterpret_cast<Object**>(&array->elementClass()), component->asObject());
    for (int32_t i = 0; dimensions > 1 && i < *count; i++) {
        Object* element = xeAllocArrayLevel(ee, dimensions - 1, component, count - 1);
        if (!element) return nullptr;
        // Each sub-array is linked before the next is allocated, so it can be reached through its
        // parent if that allocation starts a collection.
        storeReference(ee, array, &array->references()[i], element);
        keepAlive(array);
    }
    return array;
}

void signalIllegalArgument(ExecEnv* ee, const char* message) {
    xeSignalException(ee, "java/lang/IllegalArgumentException", jvm.cl.classes.illegalArgumentException, message);
}

// Brackets already in the element's class count too: an `int[][]` element allows 253 more
// dimensions, not 254. Passing this test also means that the counts fit the caller's buffer and
// that there is at least one.
bool checkDimensionCount(ExecEnv* ee, const ClassBlock* element, uint32_t dimensions) {
    if (dimensions == 0) {
        signalIllegalArgument(ee, "zero dimensions");
    } else if (dimensions + (element->isArray() ? element->arrayDepth() : 0) > kMaximumDimensions) {
        signalIllegalArgument(ee, "too many dimensions");
    } else {
        return true;
    }
    return false;
}

// Not with jio_snprintf, which respells the control characters that a class's name may contain.
void writeSignature(char* text, const ClassBlock* clazz) {
    // After two brackets, `int` gives "[[I" and String gives "[[Ljava/lang/String;". An array's
    // name is already in signature form and is copied as it is.
    if (clazz->isPrimitive()) {
        *text++ = clazz->primitiveInfo.signature;
    } else if (clazz->isArray()) {
        text = std::copy_n(clazz->name, std::strlen(clazz->name), text);
    } else {
        *text++ = 'L';
        text = std::copy_n(clazz->name, std::strlen(clazz->name), text);
        *text++ = ';';
    }
    *text = '\0';
}

ClassBlock* findArrayClass(ExecEnv* ee, ClassBlock* element, uint32_t dimensions) {
    // Name and brackets come to at most 259 characters, which leaves room for `L`, `;` and the
    // terminator. A primitive adds one letter to at most 255 brackets, so it needs no test.
    if (!element->isPrimitive() && std::strlen(element->name) + dimensions >= kArrayNameLimit) {
        xeSignalException(ee, "java/lang/InternalError", nullptr, "signature overflow");
        return nullptr;
    }
    char name[kArrayNameLimit + sizeof("L;")];
    writeSignature(std::fill_n(name, dimensions, '['), element);
    ClassBlock* arrayClass = jvm.cl.clFindClassFromClass(ee, name, true, element);
    if (!arrayClass) xeSignalException(ee, "java/lang/NoClassDefFoundError", jvm.cl.classes.noClassDefFoundError, name);
    return arrayClass;
}

}  // namespace

Object* xeMultiANewArray(ExecEnv* ee, int32_t dimensions, ClassBlock* arrayClass, const int32_t* counts) {
    TRACE_CALL(xeMultiANewArray, dimensions, arrayClass->name);
    return xeAllocArrayLevel(ee, dimensions, arrayClass, counts);
}

jobject xeNewMultiArray(ExecEnv* ee, jclass elementClass, jintArray dimensions) {
    TRACE_CALL(xeNewMultiArray, elementClass, dimensions);
    ClassBlock* element = classBlockOf(elementClass);
    const Object* given = objectOf(dimensions);
    if (!element || !given) {
        xeSignalNullPointer(ee);
        return nullptr;
    }
    if (!checkDimensionCount(ee, element, given->length)) return nullptr;

    // The counts are copied before they are checked, since another thread may change the array.
    int32_t buffer[kMaximumDimensions];
    const std::span<int32_t> counts(buffer, given->length);
    // Reversed to suit `xeAllocArrayLevel`: for lengths 2 and 3 the buffer holds 3, 2, and
    // `&counts.back()` points at the 2.
    std::reverse_copy(given->data<int32_t>(), given->data<int32_t>() + counts.size(), buffer);
    keepAlive(given);
    // A negative count at any depth is refused before anything is allocated, even if an outer
    // count is 0. The minimum needs a non-empty span, which `checkDimensionCount` has ensured.
    if (std::ranges::min(counts) < 0) {
        xeSignalException(ee, "java/lang/NegativeArraySizeException", nullptr, nullptr);
        return nullptr;
    }

    ClassBlock* arrayClass = findArrayClass(ee, element, counts.size());
    if (!arrayClass) return nullptr;
    Object* array = xeMultiANewArray(ee, counts.size(), arrayClass, &counts.back());
    if (!array) xeSignalOutOfMemory(ee, "JVMXE007:OutOfMemoryError, multiArrayAlloc failed");
    return newLocalRef(ee, array);
}
