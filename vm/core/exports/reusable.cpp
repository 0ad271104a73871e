// The exports through which the class library keeps a reusable machine fit for its reset: arrays that are placed in
// the heap of another object, and the machine's state. A machine that runs alone has one heap and is never reset.
#include "core/export_support.h"

jobject KyxJVM_ResizeArray(JNIEnv* env, jclass, jint newLength, jobject array, jint start, jint count) {
    TRACE_FUNCTION(KyxJVM_ResizeArray, newLength, array, start, count);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* old = requireObject(ee, array);
    if (!old) return nullptr;
    if (!old->isArray()) return raiseException(ee, kArrayStoreException);
    if (!containsRange(old, start, count) || count > newLength) return raiseException(ee, kIndexOutOfBoundsException);

    Object* resized = jvm.st.stAllocArrayInHeapOf(ee, old->arrayType(), newLength, old);
    if (!resized) {
        return raiseOutOfMemory(ee, "JVMCI156:OutOfMemoryError, KyxJVM_ResizeArray - stAllocArray for new array failed");
    }
    if (old->isReferenceArray()) {
        if (!old->elementClass()) return raiseNullPointer(ee);
        storeElementClass(ee, resized, old->elementClass());
    }
    copyElements(ee, old, start, resized, 0, count);
    return traced(newLocalRef(ee, resized));
}

jobject KyxJVM_NewArray(JNIEnv* env, jclass, jclass elementClass, jint length, jobject inHeapOf) {
    TRACE_FUNCTION(KyxJVM_NewArray, elementClass, length, inHeapOf);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    ClassBlock* element = requireClass(ee, elementClass);
    if (!element) return nullptr;
    if (length < 0) return raiseException(ee, kNegativeArraySizeException);
    if (!requireObject(ee, inHeapOf) || !checkElementClass(ee, element)) return nullptr;

    auto type = element->isPrimitive() ? static_cast<ArrayType>(element->primitiveInfo.typeCode) : ArrayType::Reference;
    Object* array = jvm.st.stAllocArrayInHeapOf(ee, type, length, objectOf(inHeapOf));
    if (!array) {
        return raiseOutOfMemory(ee, "JVMCI009:OutOfMemoryError, KyxJVM_NewArray - stAllocArray for new array failed");
    }
    if (type == ArrayType::Reference) storeElementClass(ee, array, element);
    return traced(newLocalRef(ee, array));
}

jobject KyxJVM_GetSystemHeapArray(JNIEnv* env, jclass, jobject primitiveArray) {
    TRACE_FUNCTION(KyxJVM_GetSystemHeapArray, primitiveArray);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* array = requireObject(ee, primitiveArray);
    if (!array) return nullptr;
    Object* lasting = jvm.st.stClonePrimitiveArrayToSystemHeap(ee, array);
    if (lasting) return traced(newLocalRef(ee, lasting));
    return raiseOutOfMemory(
        ee, "JVMCI157: OutOfMemoryError, stClonePrimitiveArrayToSystemHeap for GetSystemHeapArray() failed");
}

jobject KyxJVM_ReferenceGetBarrier(JNIEnv* env, jobject reference) {
    TRACE_FUNCTION(KyxJVM_ReferenceGetBarrier, reference);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    JavaReference* holder = JavaReference::from(requireObject(ee, reference));
    return traced(holder ? newLocalRef(ee, holder->referent) : nullptr);
}

jboolean KyxJVM_IsOldReflectionMode(JNIEnv* env) {
    TRACE_FUNCTION(KyxJVM_IsOldReflectionMode);
    return traced(jvm.cl.clIsOldReflectionMode(eeGetFromJNIEnv(env)) != 0);
}

jboolean KyxJVM_CanUseReflectionCaches(JNIEnv* env, jclass) {
    TRACE_FUNCTION(KyxJVM_CanUseReflectionCaches);
    return traced(jvm.mode == InstanceMode::Standalone && !eeGetFromJNIEnv(env)->resettable);
}

void KyxJVM_SetExemptAtReset(JNIEnv* env) {
    TRACE_CALL(KyxJVM_SetExemptAtReset);
    eeGetFromJNIEnv(env)->exemptAtReset = 1;
}

jint KyxJVM_SetJVMDirtyConditionally(JNIEnv* env, jint reason, const char* detail) {
    TRACE_FUNCTION(KyxJVM_SetJVMDirtyConditionally, reason, detail);
    return traced(jvm.xm.xmSetUnresettable(eeGetFromJNIEnv(env), reason, detail));
}

jint KyxJVM_IsJVMDirty(JNIEnv* env) {
    TRACE_FUNCTION(KyxJVM_IsJVMDirty);
    return traced(jvm.xm.xmIsUnresettable(eeGetFromJNIEnv(env)));
}

jboolean KyxJVM_IsResettableJVM(JNIEnv* env) {
    TRACE_FUNCTION(KyxJVM_IsResettableJVM);
    return traced(eeGetFromJNIEnv(env)->resettable != 0);
}
