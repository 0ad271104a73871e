// What the exports share: raising the well-known exceptions, checking their arguments, and storing references.
#include <cstring>

#include "core/export_support.h"

namespace {

constexpr uint32_t kMaxArrayDimensions = 255;

// Both `className` and `clazz` name the exception; raiseException has only the name and passes a
// null class. The empty Raised lets a caller raise and return its own failure value in one
// statement: null in withDotsForSlashes, false in checkElementClass.
Raised raiseKnown(ExecEnv* ee, const char* className, ClassBlock* clazz, const char* message) {
    xeSignalException(ee, className, clazz, message);
    return {};
}

// References move a word at a time. A collection can stop this thread at any instruction, and must then find neither
// half a reference in the heap nor a whole one in a register that it does not scan.
template <bool WithBarrier>
void copyReferences(ExecEnv* ee, Object** from, Object* target, Object** to, uint32_t count) {
    auto copy = [&](uint32_t index) {
        Object* value = loadRelaxed(from[index]);
        if constexpr (WithBarrier) {
            stStoreWithBarrier(ee, target, &to[index], value);
        } else {
            storeRelaxed(to[index], value);
        }
    };
    // A target that starts inside the source run must be filled from its end. Moving three
    // references from index 0 to index 1 forwards would overwrite the second before it is read and
    // leave three copies of the first. Every other layout, a target below the source included,
    // goes forwards.
    if (addressOf(from) < addressOf(to) && addressOf(to) < addressOf(from + count)) {
        for (uint32_t index = count; index-- > 0;) copy(index);
    } else {
        for (uint32_t index = 0; index < count; index++) copy(index);
    }
}

}  // namespace

Raised raiseException(ExecEnv* ee, const char* className, const char* message) {
    return raiseKnown(ee, className, nullptr, message);
}

Raised raiseNullPointer(ExecEnv* ee, const char* message) {
    return raiseKnown(ee, "java/lang/NullPointerException", jvm.cl.classes.nullPointerException, message);
}

Raised raiseIllegalArgument(ExecEnv* ee, const char* message) {
    return raiseKnown(ee, "java/lang/IllegalArgumentException", jvm.cl.classes.illegalArgumentException, message);
}

Raised raiseOutOfMemory(ExecEnv* ee, const char* message) {
    xeSignalOutOfMemory(ee, message);
    return {};
}

// The result may be the argument itself: a name without a slash comes back unchanged, and null
// gives null with nothing raised. Otherwise "java/lang/String" yields a new string
// "java.lang.String".
Object* withDotsForSlashes(ExecEnv* ee, Object* name) {
    if (!name) return nullptr;
    const StringChars characters(name);
    bool hasSlash = false;
    for (uint16_t character : characters) hasSlash |= character == '/';
    if (!hasSlash) return name;

    Object* chars = jvm.st.stAllocArray(ee, ArrayType::Char, characters.size());
    // The string is allocated only if its characters were, so the one test of `dotted` covers both
    // failures.
    JavaString* dotted = JavaString::from(chars ? jvm.st.stAllocObject(ee, jvm.cl.classes.string) : nullptr);
    if (!dotted) return raiseOutOfMemory(ee, nullptr);
    uint16_t* next = chars->data<uint16_t>();
    for (uint16_t character : characters) *next++ = character == '/' ? '.' : character;
    storeReference(ee, dotted, &dotted->value, chars);
    dotted->count = characters.size();
    return dotted;
}

// Returns null when the allocation fails and raises nothing itself, so callers must test the
// result, as copyOfArray does.
Object* newReferenceArray(ExecEnv* ee, ClassBlock* elementClass, int32_t length) {
    Object* array = jvm.st.stAllocArray(ee, ArrayType::Reference, length);
    if (array) storeElementClass(ee, array, elementClass);
    return array;
}

Object* copyOfArray(ExecEnv* ee, Object* array) {
    Object* copy = array->isReferenceArray() ? newReferenceArray(ee, array->elementClass(), array->length)
                                             : jvm.st.stAllocArray(ee, array->arrayType(), array->length);
    if (copy) copyElements(ee, array, 0, copy, 0, array->length);
    return copy;
}

void copyElements(ExecEnv* ee, Object* source, uint32_t sourceStart, Object* target, uint32_t targetStart,
                  uint32_t count) {
    if (!source->isReferenceArray()) return copyPrimitives(source, sourceStart, target, targetStart, count);
    // The barrier is chosen once for the whole run, not for each element.
    auto copy = stBarrierEnabled ? copyReferences<true> : copyReferences<false>;
    copy(ee, source->references() + sourceStart, target, target->references() + targetStart, count);
    // The loop works on pointers into the arrays, so both objects are held reachable until it has
    // finished.
    keepAlive(source);
    keepAlive(target);
}

bool checkElementClass(ExecEnv* ee, const ClassBlock* elementClass) {
    // The array to be made has one dimension more than its element class: a depth of 254 still
    // gives 255, while 255 is refused.
    if (elementClass->isArray() && elementClass->arrayDepth() >= kMaxArrayDimensions) {
        return raiseIllegalArgument(ee, "too many dimensions");
    }
    if (elementClass == jvm.cl.classes.primitives.ofVoid()) return raiseIllegalArgument(ee, "Void");
    return true;
}
