// The checked wrappers for arrays. Indexes, regions and stored values are left to the live functions.
#pragma once

#include "checks.h"
#include "core/options.h"
#include "value_types.h"

namespace jni {

inline void* guardIfAsked(JNIEnv* env, jarray array, void* elements, jboolean* isCopy, bool critical) {
    if (!vmOptions.jniGuardArrayCopies || !elements) return elements;
    return CopyArray(env, array, elements, elementSizeOf(objectOf(array)->arrayType()), isCopy, critical);
}

// True when the elements are the array's own, which the live function has yet to release.
inline bool takeElementsBack(JNIEnv* env, jarray array, void* elements, jint mode, const char* complaint) {
    if (vmOptions.jniGuardArrayCopies && elements) {
        checked_jni_FreeArray(env, array, elements, mode, complaint);
        return false;
    }
    if (elements != objectOf(array)->data()) reportMisuse(env, complaint);
    return true;
}

inline jsize JNICALL checked_jni_GetArrayLength(JNIEnv* env, jarray array) {
    CheckedCall<tp::checked_jni_GetArrayLength> call(env, array);
    checkArray(env, array);
    return call.returns(jniLiveTable.GetArrayLength(env, array));
}

inline jobjectArray JNICALL checked_jni_NewObjectArray(JNIEnv* env, jsize length, jclass elementClass,
                                                       jobject initial) {
    const CheckedFrame frame(env);
    jobjectArray array = jniLiveTable.NewObjectArray(env, length, elementClass, initial);
    fire<true, tp::checked_jni_NewObjectArray>(elementClass, length, initial, array);
    return array;
}

inline jobject JNICALL checked_jni_GetObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index) {
    CheckedCall<tp::checked_jni_GetObjectArrayElement> call(env, array, index);
    checkArray(env, array, ArrayType::Reference);
    return call.returns(jniLiveTable.GetObjectArrayElement(env, array, index));
}

inline void JNICALL checked_jni_SetObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index, jobject value) {
    CheckedCall<tp::checked_jni_SetObjectArrayElement> call(env, array, index, value);
    checkArray(env, array, ArrayType::Reference);
    jniLiveTable.SetObjectArrayElement(env, array, index, value);
}

template <TracePoint Point, auto Live, typename T>
ArrayOf<T> JNICALL checked_jni_NewArray(JNIEnv* env, jsize length) {
    const CheckedFrame frame(env);
    ArrayOf<T> array = (jniLiveTable.*Live)(env, length);
    fire<true, Point>(length, array);
    return array;
}

template <TracedCall Points, auto Live, typename T>
T* JNICALL checked_jni_GetArrayElements(JNIEnv* env, ArrayOf<T> array, jboolean* isCopy) {
    CheckedCall<Points> call(env, array);
    checkArray(env, array, Type<T>::kArrayType);
    void* elements = guardIfAsked(env, array, (jniLiveTable.*Live)(env, array, isCopy), isCopy, false);
    return call.returns(static_cast<T*>(elements), elements, CopyFlag{isCopy});
}

template <TracedCall Points, auto Live, typename T>
void JNICALL checked_jni_ReleaseArrayElements(JNIEnv* env, ArrayOf<T> array, T* elements, jint mode) {
    CheckedCall<Points> call(env, array, elements, mode);
    checkArray(env, array, Type<T>::kArrayType);
    if (takeElementsBack(env, array, elements, mode, kWrongElements)) (jniLiveTable.*Live)(env, array, elements, mode);
}

template <TracedCall Points, auto Live, typename T>
void JNICALL checked_jni_GetArrayRegion(JNIEnv* env, ArrayOf<T> array, jsize start, jsize length, T* buffer) {
    CheckedCall<Points> call(env, array, start, length, buffer);
    checkArray(env, array, Type<T>::kArrayType);
    (jniLiveTable.*Live)(env, array, start, length, buffer);
    call.ends(buffer);
}

template <TracedCall Points, auto Live, typename T>
void JNICALL checked_jni_SetArrayRegion(JNIEnv* env, ArrayOf<T> array, jsize start, jsize length, const T* buffer) {
    CheckedCall<Points> call(env, array, start, length, buffer);
    checkArray(env, array, Type<T>::kArrayType);
    (jniLiveTable.*Live)(env, array, start, length, buffer);
}

inline void* JNICALL checked_jni_GetPrimitiveArrayCritical(JNIEnv* env, jarray array, jboolean* isCopy) {
    CheckedCall<tp::checked_jni_GetPrimitiveArrayCritical, InCriticalRegion::Allowed> call(env, array);
    checkArray(env, array);
    void* elements = guardIfAsked(env, array, jniLiveTable.GetPrimitiveArrayCritical(env, array, isCopy), isCopy, true);
    return call.returns(elements, elements, CopyFlag{isCopy});
}

inline void JNICALL checked_jni_ReleasePrimitiveArrayCritical(JNIEnv* env, jarray array, void* elements, jint mode) {
    CheckedCall<tp::checked_jni_ReleasePrimitiveArrayCritical, InCriticalRegion::Allowed> call(env, array, elements,
                                                                                               mode);
    checkArray(env, array);
    if (takeElementsBack(env, array, elements, mode, kWrongCriticalElements)) {
        jniLiveTable.ReleasePrimitiveArrayCritical(env, array, elements, mode);
    }
}

}  // namespace jni
