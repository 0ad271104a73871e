// Arrays. Native code is never given a copy of the elements: the array is pinned, and it works on them in the heap.
#pragma once

#include <algorithm>
#include <cstring>

#include "shared_routines.h"
#include "value_types.h"

namespace jni {

constexpr const char* kArrayIndexException = "java/lang/ArrayIndexOutOfBoundsException";

inline bool checkStorable(ExecEnv* ee, const Object* array, Object* value) {
    if (jvm.cl.clIsInstanceOf(ee, value, array->elementClass())) return true;
    xeSignalException(ee, "java/lang/ArrayStoreException", nullptr, nullptr);
    return false;
}

inline Object* newObjectArray(ExecEnv* ee, jsize length, jclass elementClass, jobject initial) {
    Object* array = jvm.st.stAllocArray(ee, ArrayType::Reference, length);
    if (!array) {
        xeSignalOutOfMemory(ee, "JVMCI007:OutOfMemoryError, stAllocArray for jni_NewObjectArray failed");
        return nullptr;
    }
    storeReference(ee, array, reinterpret_cast<Object**>(&array->elementClass()), objectOf(elementClass));
    Object* element = objectOf(initial);
    if (!element || length == 0) return array;
    if (!checkStorable(ee, array, element)) return nullptr;

    // One barrier serves for all: the array has one card, and the elements are alike.
    Object** last = std::fill_n(array->references(), length - 1, element);
    storeReference(ee, array, last, element);
    return array;
}

// Calls `copy(elements, bytes)` for a region that lies within the array, whose own type gives the element size.
template <typename Copy>
void copyRegion(ExecEnv* ee, jarray handle, jsize start, jsize length, Copy copy) {
    const Object* array = objectOf(handle);
    if (!checkRegion(ee, start, length, array->length, kArrayIndexException) || length == 0) return;
    const size_t elementSize = elementSizeOf(array->arrayType());
    copy(array->data() + start * elementSize, length * elementSize);
    keepAlive(array);
}

template <bool Traced>
jsize JNICALL jni_GetArrayLength(JNIEnv* env, jarray array) {
    Call<Traced, tp::jni_GetArrayLength> call(env, array);
    return call.returns(static_cast<jsize>(objectOf(array)->length));
}

template <bool Traced>
jobjectArray JNICALL jni_NewObjectArray(JNIEnv* env, jsize length, jclass elementClass, jobject initial) {
    Call<Traced, tp::jni_NewObjectArray> call(env, elementClass, length, initial);
    return call.returns(newLocalRef<jobjectArray>(call.ee(), newObjectArray(call.ee(), length, elementClass, initial)));
}

template <bool Traced>
jobject JNICALL jni_GetObjectArrayElement(JNIEnv* env, jobjectArray handle, jsize index) {
    Call<Traced, tp::jni_GetObjectArrayElement> call(env, handle, index);
    const Object* array = objectOf(handle);
    const bool exists = checkRegion(call.ee(), index, 1, array->length, kArrayIndexException);
    Object* element = exists ? array->references()[index] : nullptr;
    keepAlive(array);
    return call.returns(newLocalRef(call.ee(), element));
}

template <bool Traced>
void JNICALL jni_SetObjectArrayElement(JNIEnv* env, jobjectArray handle, jsize index, jobject value) {
    Call<Traced, tp::jni_SetObjectArrayElement> call(env, handle, index, value);
    Object* array = objectOf(handle);
    Object* element = objectOf(value);
    if (checkRegion(call.ee(), index, 1, array->length, kArrayIndexException)
        && checkStorable(call.ee(), array, element)) {
        storeReference(call.ee(), array, &array->references()[index], element);
    }
    keepAlive(array);
}

template <bool Traced, TracedCall Points, typename T>
ArrayOf<T> JNICALL jni_NewArray(JNIEnv* env, jsize length) {
    Call<Traced, Points> call(env, length);
    Object* array = jvm.st.stAllocArray(call.ee(), Type<T>::kArrayType, length);
    if (!array) xeSignalOutOfMemory(call.ee(), "JVMCI008:OutOfMemoryError, stAllocArray for jni_NewArray failed");
    return call.returns(newLocalRef<ArrayOf<T>>(call.ee(), array));
}

template <bool Traced>
void* JNICALL jni_GetArrayElements(JNIEnv* env, jarray handle, jboolean* isCopy) {
    Call<Traced, tp::jni_GetArrayElements> call(env, handle);
    reportCopy(isCopy, JNI_FALSE);
    const Object* array = objectOf(handle);
    void* elements = array && jvm.st.stPinObject(call.ee(), array->data()) ? array->data() : nullptr;
    return call.returns(elements, elements, CopyFlag{isCopy});
}

// There is nothing to write back or discard. After a commit the caller goes on using the elements.
template <bool Traced>
void JNICALL jni_ReleaseArrayElements(JNIEnv* env, jarray array, void* elements, jint mode) {
    Call<Traced, tp::jni_ReleaseArrayElements> call(env, array, elements, mode);
    if (elements && mode != JNI_COMMIT) unpinOrDie(env, elements);
}

template <bool Traced>
void JNICALL jni_GetArrayRegion(JNIEnv* env, jarray array, jsize start, jsize length, void* buffer) {
    Call<Traced, tp::jni_GetArrayRegion> call(env, array, start, length, buffer);
    copyRegion(call.ee(), array, start, length,
               [buffer](const void* elements, size_t bytes) { std::memmove(buffer, elements, bytes); });
}

template <bool Traced>
void JNICALL jni_SetArrayRegion(JNIEnv* env, jarray array, jsize start, jsize length, const void* buffer) {
    Call<Traced, tp::jni_SetArrayRegion> call(env, array, start, length, buffer);
    copyRegion(call.ee(), array, start, length,
               [buffer](void* elements, size_t bytes) { std::memmove(elements, buffer, bytes); });
}

template <bool Traced>
void* JNICALL jni_GetPrimitiveArrayCritical(JNIEnv* env, jarray handle, jboolean* isCopy) {
    Call<Traced, tp::jni_GetPrimitiveArrayCritical> call(env, handle);
    Object* array = objectOf(handle);
    void* elements = enterCriticalRegion(call.ee(), array) ? array->data() : nullptr;
    reportCopy(isCopy, JNI_FALSE);
    return call.returns(elements, elements, CopyFlag{isCopy});
}

template <bool Traced>
void JNICALL jni_ReleasePrimitiveArrayCritical(JNIEnv* env, jarray array, void* elements, jint mode) {
    Call<Traced, tp::jni_ReleasePrimitiveArrayCritical> call(env, array, elements, mode);
    leaveCriticalRegion(env, objectOf(array));
}

}  // namespace jni
