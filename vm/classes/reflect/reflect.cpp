/*
 * Supplies the steps that listing, finding and calling members have in common: allocating arrays
 * and reflective objects, turning signature elements into classes, and deciding whether a caller
 * may use a member. A call first gets its target class from clCheckReceiver, unless the method is
 * static, and then passes clMayUseMember, which settles the simple cases and leaves the others to
 * clCheckReflectionAccess. Failures are answered with null or zero and a pending exception, so
 * callers just return. The reflection mode is state for the whole process, set by clInit when the
 * machine starts.
 */
#include "reflect/reflect.h"

#include "classes/object_class.h"
#include "names.h"

namespace {

constexpr size_t kMaxSignatureNameSize = 260;

// Read and written with relaxed atomics, as the flag stands alone and publishes no other data.
int oldReflectionMode = 0;

ClassBlock* findSignatureClass(ExecEnv* ee, const char* name, size_t length, ClassBlock* context) {
    char buffer[kMaxSignatureNameSize];
    // The name lies inside a longer signature and has no terminator, so it is copied, which also
    // lets the dots be changed in place. One byte is kept for the terminator: 259 characters fit,
    // 260 raise the error.
    if (length >= sizeof(buffer)) return clRaise(ee, kInternalError, "signature overflow");
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    clDotsToSlashes(ee, buffer);
    return clFindClassFromClass(ee, buffer, false, context);
}

// A subclass in another package may use a protected instance member only on its own kind of object. A static one has
// no object, and the subclass may use it as freely as its own code can name it.
bool mayUseOnTarget(ExecEnv* ee, ClassBlock* memberClass, uint32_t access, ClassBlock* targetClass,
                    ClassBlock* caller) {
    // The first test passes whatever is not a protected instance member. Protected static has both
    // bits, 0x000C, which differs from 0x0004, so it passes as well. Otherwise the target must be
    // the caller's class or a subclass of it, unless the package is the same.
    return (access & (kAccProtected | kAccStatic)) != kAccProtected || caller->isInSamePackageAs(memberClass)
           || clIsSubclassOf(ee, targetClass, caller);
}

}  // namespace

int clIsOldReflectionMode(ExecEnv*) { return loadRelaxed(oldReflectionMode); }
void clSetOldReflectionMode(ExecEnv*, int on) { storeRelaxed(oldReflectionMode, on); }

Object* clNewArrayOfClass(ExecEnv* ee, ClassBlock* elementClass, int32_t length) {
    bool primitive = elementClass->isPrimitive();
    ArrayType type = primitive ? static_cast<ArrayType>(elementClass->primitiveInfo.typeCode) : ArrayType::Reference;
    Object* array = jvm.st.stAllocArray(ee, type, length);
    if (!array) return clRaiseOutOfMemory(ee, "JVMCL019:OutOfMemoryError, stAllocArray for new array failed");
    // A reference array keeps its element class in the position just behind its last element: for
    // length 3 that is index 3, for an empty array index 0. Primitive arrays have no such entry.
    if (!primitive) clStoreClass(ee, array, array->length, elementClass);
    return array;
}

Object* clNewClassArray(ExecEnv* ee, int32_t length) {
    return clNewArrayOfClass(ee, jvm.cl.classes.classClass, length);
}

Object* clNewArray(ExecEnv* ee, ClassBlock* elementClass, int32_t length) {
    TRACE_CALL(clNewArray, elementClass->name, length);
    // There is a class object for void, but no array can have it as element type.
    if (elementClass == jvm.cl.classes.primitives.ofVoid()) return clRaiseIllegalArgument(ee, nullptr);
    return clNewArrayOfClass(ee, elementClass, length);
}

Object* clNewMemberName(ExecEnv* ee, const char* name, const char* failure) {
    Object* string = jvm.dc.dcUTF2JavaString(ee, name, false);
    if (!string) return nullptr;
    if (Object* interned = jvm.st.stInternString(ee, string)) return interned;
    return clRaiseOutOfMemory(ee, failure);
}

JavaMember* clNewMemberObject(ExecEnv* ee, ClassBlock* kind, ClassBlock* declaringClass, ptrdiff_t slot,
                              const char* failure) {
    JavaMember* member = JavaMember::from(jvm.st.stAllocObject(ee, kind));
    if (!member) return clRaiseOutOfMemory(ee, failure);
    clStoreInto(ee, member, member->declaringClass, declaringClass);
    member->slot = slot;
    return member;
}

ClassBlock* clSignatureElementToClass(ExecEnv* ee, const char* element, ClassBlock* context, const char** next) {
    TRACE_CALL(clSignatureElementToClass, element, context);
    size_t length = clSignatureElementLength(element);
    // Set before any lookup, so that the caller's walk can go on from the right place. For "[I)V"
    // the length is 2 and `next` points at the parenthesis.
    if (next) *next = element + length;

    if (*element == '[') return findSignatureClass(ee, element, length, context);
    // An array is looked up under its whole element, but a class without its L and semicolon: 18
    // characters of "Ljava/lang/String;" become a name of 16. The test for the semicolon keeps a
    // cut-off element from being taken for a class name.
    if (*element == 'L' && element[length - 1] == ';') return findSignatureClass(ee, element + 1, length - 2, context);
    if (ClassBlock* primitive = jvm.cl.classes.primitives.ofSignature(*element)) return primitive;
    return clRaiseNoClassDefFound(ee, element);
}

ClassBlock* clCheckReceiver(ExecEnv* ee, Object* receiver, ClassBlock* declaringClass) {
    if (!receiver) {
        xeSignalNullPointer(ee);
        return nullptr;
    }
    if (!clIsInstanceOf(ee, receiver, declaringClass)) {
        return clRaiseIllegalArgument(ee, "object is not an instance of declaring class");
    }
    // This is the receiver's own class, not the declaring one, since clSelectInvokeTarget needs
    // its method table.
    return plainClassOf(receiver);
}

bool clMayUseMember(ExecEnv* ee, const JavaMember* object, uint32_t access, ClassBlock* targetClass,
                    ClassBlock* caller) {
    ClassBlock* declaringClass = object->declaringClass;
    // A public member of a class that is not public still has to go through the full check.
    if (object->overridesAccess || (declaringClass->isPublic() && (access & kAccPublic) != 0)) return true;
    return clCheckReflectionAccess(ee, declaringClass, access, targetClass, caller);
}

int clCheckReflectionAccess(ExecEnv* ee, ClassBlock* memberClass, uint32_t access, ClassBlock* targetClass,
                            ClassBlock* caller) {
    TRACE_CALL(clCheckReflectionAccess, memberClass->name, access, targetClass, caller);
    // Native code that has no Java caller may do anything, here as in JNI.
    if (!caller || caller == memberClass || clIsMagicAccessor(ee, caller)) return 1;

    // The tests run from the class to the member to the target object, and all must pass. The
    // first two are asked not to take part in the last rule, which concerns the object used.
    if (clCheckClassAccess(ee, caller, memberClass, false)
        && clCheckMemberAccessDefault(ee, caller, memberClass, access, false)
        && mayUseOnTarget(ee, memberClass, access, targetClass, caller)) {
        return 1;
    }
    return clRaise(ee, "java/lang/IllegalAccessException", memberClass->name);
}
