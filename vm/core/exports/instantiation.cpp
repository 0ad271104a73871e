// Making objects by reflection and for the object streams, and calling methods by reflection.
#include "core/export_support.h"

namespace {

// Class.newInstance and its native method come before the class that asked.
constexpr int32_t kNewInstanceCallerDepth = 2;

// Whether an object of `clazz` may be made with the constructor of one of its superclasses.
bool ciCheckSerialAccess(ExecEnv* ee, ClassBlock* clazz, const MethodBlock* constructor) {
    // The constructor has to come from the class itself or from above it, because it will run on
    // an object of `clazz`.
    if (!jvm.cl.clIsSubclassOf(ee, clazz, constructor->clazz)) return false;
    if (constructor->isPublic()) return true;
    // A constructor that is not public must belong to a true superclass: one declared by `clazz`
    // itself is refused here, whatever its access. A private one is always refused.
    if (clazz == constructor->clazz || constructor->isPrivate()) return false;
    // What is left is protected or package access. If B extends A, a protected A() is accepted
    // from any package, but a package-private A() only when A and B share one.
    return (constructor->access & kAccProtected) || clazz->isInSamePackageAs(constructor->clazz);
}

// The object is of `clazz`, but the constructor that runs on it is the one of `constructorClass`.
// With Point extending Base and Base as the constructor class, the result is a Point on which only
// Base() has been called directly; Point's own constructor does not run.
Object* allocateAndConstruct(ExecEnv* ee, ClassBlock* clazz, ClassBlock* constructorClass) {
    if (clazz->isInterface() || clazz->isAbstract() || clazz->isArray()) {
        return raiseException(ee, "java/lang/InstantiationException", clazz->name);
    }
    if (clazz->isPrimitive() || constructorClass->isPrimitive()) {
        return raiseException(ee, kInvalidClassException, clazz->name);
    }
    MethodBlock* constructor = jvm.cl.clFindMethod(ee, constructorClass, jvm.cl.names.init, jvm.cl.names.returnsVoid);
    if (!constructor) return raiseException(ee, "java/lang/NoSuchMethodError", jvm.cl.names.init);
    // Until it is linked, a class has neither a size nor a method table.
    if (!clazz->isLinked()) jvm.cl.clLinkClass(ee, clazz);
    // Linking reports failure through the pending exception. Going on regardless would allocate
    // from a class that may have no size yet.
    if (ee->exceptionPending) return nullptr;
    if (!ciCheckSerialAccess(ee, clazz, constructor)) {
        return raiseException(ee, kIllegalAccessException, constructor->name);
    }
    Object* object = jvm.st.stAllocObject(ee, clazz);
    if (!object) return raiseOutOfMemory(ee, "JVMCI017:OutOfMemoryError, can't allocate new object");
    jvm.xe.xeRunJavaMethod(ee, object, nullptr, nullptr, constructor, true);
    return object;
}

// The kind of class is tested before the length, so a class that is no array with length -1 raises
// the invalid class exception, not the one for negative sizes. Length 0 is accepted.
Object* allocateArray(ExecEnv* ee, ClassBlock* arrayClass, jint length) {
    if (!arrayClass->isArray()) return raiseException(ee, kInvalidClassException, arrayClass->name);
    if (length < 0) return raiseException(ee, kNegativeArraySizeException);
    Object* array;
    // The character after the first '[' selects the path: "[Ljava/lang/String;" gives 'L' and
    // "[[I" gives '[', which both hold references, while "[I" gives 'I' and is looked up among the
    // primitives.
    if (char kind = arrayClass->name[1]; kind == 'L' || kind == '[') {
        ClassBlock* element = jvm.cl.clFindClassFromClass(ee, arrayClass->arrayComponent()->name, true, arrayClass);
        // A failed lookup ends the call without adding an exception here, so it is not reported as
        // a lack of memory below.
        if (!element) return nullptr;
        array = newReferenceArray(ee, element, length);
    } else if (ClassBlock* element = jvm.cl.classes.primitives.ofSignature(kind)) {
        array = jvm.st.stAllocArray(ee, static_cast<ArrayType>(element->primitiveInfo.typeCode), length);
    } else {
        return raiseException(ee, kInvalidClassException, "Unknown signature");
    }
    if (!array) return raiseOutOfMemory(ee, "JVMCI018:OutOfMemoryError, can't allocate new array");
    return array;
}

// A null array counts as empty, so a method without parameters can be called with null for its
// arguments.
uint32_t lengthOrZero(const Object* array) { return array ? array->length : 0; }

Object* invokeReflected(ExecEnv* ee, Object* receiver, MethodBlock* method, Object* arguments, Object* parameterTypes,
                        ClassBlock* returnType) {
    uint32_t count = lengthOrZero(parameterTypes);
    // Null arguments for a method with one parameter compare 0 with 1 and are refused here, before
    // either array is read.
    if (lengthOrZero(arguments) != count) return raiseIllegalArgument(ee, "wrong number of arguments");
    // With a count of 0 either array may be null, so neither is dereferenced and null pointers are
    // passed instead.
    Object* result = xeInvokeReflected(ee, receiver, method, count, count ? arguments->references() : nullptr,
                                       count ? parameterTypes->data<ClassBlock*>() : nullptr, returnType,
                                       !method->isStatic());
    // The call works on pointers into the two arrays, not on the arrays themselves. Naming both
    // after it keeps them reachable until it has returned, so these lines must stay behind the
    // call.
    keepAlive(arguments);
    keepAlive(parameterTypes);
    return result;
}

}  // namespace

jobject JVM_NewInstance(JNIEnv* env, jclass cls) {
    TRACE_FUNCTION(JVM_NewInstance, cls);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    ClassBlock* clazz = requireClass(ee, cls);
    if (!clazz) return nullptr;
    ClassBlock* caller = jvm.xe.xeGetCallerClass(ee, kNewInstanceCallerDepth);
    return traced(newLocalRef(ee, jvm.cl.clNewInstance(ee, clazz, caller)));
}

// The object is answered even when the constructor has left an exception pending.
jobject JVM_AllocateNewObject(JNIEnv* env, jobject, jclass cls, jclass constructorClass) {
    TRACE_FUNCTION(JVM_AllocateNewObject, cls, constructorClass);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    // Both classes are tested before either is used, so the conversions on the next line do not
    // meet a null reference.
    if (!requireClass(ee, cls) || !requireClass(ee, constructorClass)) return nullptr;
    return traced(newLocalRef(ee, allocateAndConstruct(ee, classBlockOf(cls), classBlockOf(constructorClass))));
}

jobject JVM_AllocateNewArray(JNIEnv* env, jobject, jclass arrayClass, jint length) {
    TRACE_FUNCTION(JVM_AllocateNewArray, arrayClass, length);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    ClassBlock* clazz = requireClass(ee, arrayClass);
    return traced(clazz ? newLocalRef(ee, allocateArray(ee, clazz, length)) : nullptr);
}

jobject JVM_InvokeMethod(JNIEnv* env, jobject method, jobject receiver, jobjectArray arguments) {
    TRACE_FUNCTION(JVM_InvokeMethod, method, receiver, arguments);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    JavaMethod* reflected = JavaMethod::from(requireObject(ee, method));
    if (!reflected) return nullptr;
    // Method.invoke is never counted as a caller, so depth 0 is whoever called it, in either reflection mode.
    ClassBlock* caller = callerBeyond(ee, 0, jvm.cl.classes.method);
    MethodBlock* target = jvm.cl.clInvokeMethod(ee, objectOf(receiver), reflected, caller);
    if (!target) return nullptr;
    // The method that runs is the one clInvokeMethod returned, but the parameter and return types
    // are taken from the reflected object.
    Object* result = invokeReflected(ee, objectOf(receiver), target, objectOf(arguments), reflected->parameterTypes,
                                     reflected->returnType);
    return traced(newLocalRef(ee, result));
}

jobject JVM_NewInstanceFromConstructor(JNIEnv* env, jobject constructor, jobjectArray arguments) {
    TRACE_FUNCTION(JVM_NewInstanceFromConstructor, constructor, arguments);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    JavaConstructor* reflected = JavaConstructor::from(requireObject(ee, constructor));
    if (!reflected) return nullptr;
    ClassBlock* caller = callerBeyond(ee, 1, jvm.cl.classes.constructor);
    MethodBlock* target = jvm.cl.clNewInstanceFromConstructor(ee, reflected, caller);
    if (!target) return nullptr;
    // Allocation waits until a target has been found, so a refused call creates no object.
    Object* object = jvm.st.stAllocObject(ee, reflected->declaringClass);
    if (!object) return raiseOutOfMemory(ee, "JVMCI019:OutOfMemoryError, can't allocate object");
    // A constructor returns nothing, so the void class is given as the return type and the result
    // is ignored. The new object is passed as the receiver.
    invokeReflected(ee, object, target, objectOf(arguments), reflected->parameterTypes,
                    jvm.cl.classes.primitives.ofVoid());
    // If the constructor threw, or the number of arguments was wrong, the half-made object is
    // dropped and null goes back with the exception. JVM_AllocateNewObject differs in this.
    return traced(ee->exceptionPending ? nullptr : newLocalRef(ee, object));
}
