// Method IDs, the 90 call functions, and the binding of native methods.
#pragma once

#include "shared_routines.h"
#include "value_types.h"

namespace jni {

template <bool Traced>
jmethodID JNICALL jni_GetMethodID(JNIEnv* env, jclass clazz, const char* name, const char* signature) {
    CallTrace<Traced, tp::jni_GetMethodID> call(clazz, name, signature);
    return call.returns(methodIdOf(resolveMethodOfKind(env, clazz, name ? name : "<init>", signature, false)));
}

template <bool Traced>
jmethodID JNICALL jni_GetStaticMethodID(JNIEnv* env, jclass clazz, const char* name, const char* signature) {
    CallTrace<Traced, tp::jni_GetStaticMethodID> call(clazz, name, signature);
    MethodBlock* method = resolveMethodOfKind(env, clazz, name, signature, true);
    return call.returns(methodIdOf(method), method ? method->clazz : nullptr);
}

template <typename T>
T invoke(JNIEnv* env, JniCallKind kind, jobject target, jmethodID method, const Arguments& arguments) {
    return fromBits<T>(jniInvokeMethod(env, target, method, arguments, {Type<T>::kCode, kind}));
}

// The virtual and the static calls, in the V and the A form.
template <bool Traced, TracedCall Points, typename T, typename Target, typename Source>
T JNICALL jni_CallMethodWith(JNIEnv* env, Target target, jmethodID method, Source arguments) {
    constexpr JniCallKind kKind = isStaticTarget<Target> ? JniCallKind::Static : JniCallKind::Virtual;
    CallTrace<Traced, Points> call(target, method);
    return call.returnsResultOf([&] { return invoke<T>(env, kKind, target, method, arguments); });
}

template <bool Traced, TracedCall Points, typename T, typename Target>
T JNICALL jni_CallMethod(JNIEnv* env, Target target, jmethodID method, ...) {
    VariadicList arguments;
    va_start(arguments.list, method);
    return jni_CallMethodWith<Traced, Points, T>(env, target, method, arguments.list);
}

// The method says which code runs; the class is only traced.
template <bool Traced, TracedCall Points, typename T, typename Source>
T JNICALL jni_CallNonvirtualMethodWith(JNIEnv* env, jobject object, jclass clazz, jmethodID method, Source arguments) {
    CallTrace<Traced, Points> call(clazz, object, method);
    return call.returnsResultOf([&] { return invoke<T>(env, JniCallKind::Nonvirtual, object, method, arguments); });
}

template <bool Traced, TracedCall Points, typename T>
T JNICALL jni_CallNonvirtualMethod(JNIEnv* env, jobject object, jclass clazz, jmethodID method, ...) {
    VariadicList arguments;
    va_start(arguments.list, method);
    return jni_CallNonvirtualMethodWith<Traced, Points, T>(env, object, clazz, method, arguments.list);
}

template <bool Traced>
jint JNICALL jni_RegisterNatives(JNIEnv* env, jclass clazz, const JNINativeMethod* methods, jint count) {
    CallTrace<Traced, tp::jni_RegisterNatives> call(clazz, methods, count);
    return call.returns(registerNatives(env, clazz, methods, count));
}

// The methods are unbound even if the compiler library objects.
template <bool Traced>
jint JNICALL jni_UnregisterNatives(JNIEnv* env, jclass clazz) {
    Call<Traced, tp::jni_UnregisterNatives> call(env, clazz);
    const bool accepted = jvm.xe.xeJitNotifyUnregisterNatives(nullptr, classBlockOf(clazz));
    jvm.cl.clUnregisterNatives(call.ee(), classBlockOf(clazz));
    return call.returns(accepted ? JNI_OK : JNI_ERR);
}

}  // namespace jni
