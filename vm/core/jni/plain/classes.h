// Classes, reflection objects, and the making and testing of objects.
#pragma once

#include "shared_routines.h"
#include "storage/object.h"

namespace jni {

template <bool Traced>
jint JNICALL jni_GetVersion(JNIEnv*) {
    TRACE_IF(Traced, jni_GetVersion, JNI_VERSION_1_4);
    return JNI_VERSION_1_4;
}

template <bool Traced>
jclass JNICALL jni_DefineClass(JNIEnv* env, const char* name, jobject loader, const jbyte* bytes, jsize length) {
    Call<Traced, tp::jni_DefineClass> call(env, name, loader, Units<jbyte>{bytes, length}, length);
    ClassBlock* clazz =
        jvm.cl.clDefineClass(call.ee(), name, nullptr, objectOf(loader), reinterpret_cast<const uint8_t*>(bytes),
                             length > 0 ? length : 0, nullptr, nullptr, nullptr, false);
    return call.returns(newLocalRef(call.ee(), clazz));
}

template <bool Traced>
jclass JNICALL jni_FindClass(JNIEnv* env, const char* name) {
    Call<Traced, tp::jni_FindClass> call(env, name);
    jclass result = newLocalRef(call.ee(), findClassForCaller(call.ee(), name));
    return call.returns(result, jobject{result});
}

template <bool Traced>
jmethodID JNICALL jni_FromReflectedMethod(JNIEnv* env, jobject method) {
    Call<Traced, tp::jni_FromReflectedMethod> call(env, method);
    return call.returns(methodIdOf(jvm.cl.clFromReflectedMethod(call.ee(), objectOf(method))));
}

template <bool Traced>
jfieldID JNICALL jni_FromReflectedField(JNIEnv* env, jobject field) {
    Call<Traced, tp::jni_FromReflectedField> call(env, field);
    return call.returns(fieldIdOf(jvm.cl.clFromReflectedField(call.ee(), objectOf(field))));
}

template <bool Traced>
jobject JNICALL jni_ToReflectedMethod(JNIEnv* env, jclass clazz, jmethodID method, jboolean isStatic) {
    Call<Traced, tp::jni_ToReflectedMethod> call(env, clazz, method, Flag{isStatic});
    return call.returns(newLocalRef(call.ee(), jvm.cl.clToReflectedMethod(call.ee(), methodBlockOf(method))));
}

template <bool Traced>
jobject JNICALL jni_ToReflectedField(JNIEnv* env, jclass clazz, jfieldID field, jboolean isStatic) {
    Call<Traced, tp::jni_ToReflectedField> call(env, clazz, field, Flag{isStatic});
    return call.returns(newLocalRef(call.ee(), jvm.cl.clToReflectedField(call.ee(), fieldBlockOf(field))));
}

template <bool Traced>
jclass JNICALL jni_GetSuperclass(JNIEnv* env, jclass handle) {
    Call<Traced, tp::jni_GetSuperclass> call(env, handle);
    const ClassBlock* clazz = classBlockOf(handle);
    const bool hasSuperclass = clazz && !clazz->isInterface() && !clazz->isPrimitive();
    return call.returns(newLocalRef(call.ee(), hasSuperclass ? clazz->superclass : nullptr));
}

template <bool Traced>
jboolean JNICALL jni_IsAssignableFrom(JNIEnv* env, jclass from, jclass to) {
    Call<Traced, tp::jni_IsAssignableFrom> call(env, from, to);
    return call.returnsFlag(jvm.cl.clIsAssignableFrom(call.ee(), classBlockOf(from), classBlockOf(to)));
}

template <bool Traced>
jobject JNICALL jni_AllocObject(JNIEnv* env, jclass clazz) {
    Call<Traced, tp::jni_AllocObject> call(env, clazz);
    return call.returns(newLocalRef(call.ee(), allocateInstance(call.ee(), classBlockOf(clazz))));
}

template <bool Traced, TracedCall Points, typename T, typename Source>
T JNICALL jni_NewObjectWith(JNIEnv* env, jclass clazz, jmethodID constructor, Source arguments) {
    CallTrace<Traced, Points> call(clazz, constructor);
    return call.returns(jniConstructObject(env, clazz, constructor, arguments));
}

template <bool Traced, TracedCall Points = tp::jni_NewObject, typename T = jobject>
T JNICALL jni_NewObject(JNIEnv* env, jclass clazz, jmethodID constructor, ...) {
    VariadicList arguments;
    va_start(arguments.list, constructor);
    return jni_NewObjectWith<Traced, Points, T>(env, clazz, constructor, arguments.list);
}

template <bool Traced>
jclass JNICALL jni_GetObjectClass(JNIEnv* env, jobject object) {
    Call<Traced, tp::jni_GetObjectClass> call(env, object);
    return call.returns(newLocalRef(call.ee(), jvm.cl.clGetObjectClass(call.ee(), objectOf(object))));
}

template <bool Traced>
jboolean JNICALL jni_IsInstanceOf(JNIEnv* env, jobject object, jclass clazz) {
    Call<Traced, tp::jni_IsInstanceOf> call(env, object, clazz);
    return call.returnsFlag(jvm.cl.clIsInstanceOf(call.ee(), objectOf(object), classBlockOf(clazz)));
}

template <bool Traced>
jint JNICALL jni_MonitorEnter(JNIEnv* env, jobject object) {
    Call<Traced, tp::jni_MonitorEnter> call(env, object);
    jvm.lk.lkMonitorEnter(call.ee(), objectOf(object));
    return call.returns(JNI_OK);
}

// A thread that does not own the monitor learns so only from the pending exception.
template <bool Traced>
jint JNICALL jni_MonitorExit(JNIEnv* env, jobject object) {
    Call<Traced, tp::jni_MonitorExit> call(env, object);
    jvm.lk.lkMonitorExit(call.ee(), objectOf(object));
    return call.returns(JNI_OK);
}

template <bool Traced>
jint JNICALL jni_GetJavaVM(JNIEnv*, JavaVM** vm) {
    *vm = jniGetJavaVM();
    TRACE_IF(Traced, jni_GetJavaVM, *vm);
    return JNI_OK;
}

}  // namespace jni
