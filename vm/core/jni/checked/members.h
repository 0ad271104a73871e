// The checked wrappers for methods and fields. `Live` is the slot of the live table that a family member calls.
// Method IDs and arguments are not examined here: the engine does that for every set.
#pragma once

#include "checks.h"
#include "shared_routines.h"
#include "value_types.h"

namespace jni {

// Routes method and field access through the checks by means of a few templates. The table gives
// each instance its own trace points and a member pointer to a live slot, so a single body serves
// many JNI functions. Lookups test the class, calls test their target, and field access tests the
// target and the field's type together. Variadic forms turn their arguments into a list and join
// the list forms.
template <TracedCall Points, auto Live>
auto JNICALL checkedLookup(JNIEnv* env, jclass clazz, const char* name, const char* signature) {
    CheckedCall<Points> call(env, clazz, name, signature);
    checked_jni_CheckClass(env, clazz);
    return call.returns((jniLiveTable.*Live)(env, clazz, name, signature));
}

// The return type of checkedLookup follows from Live, so the same template yields a jmethodID here
// and a jfieldID for the field lookups.
constexpr auto* checked_jni_GetMethodID = checkedLookup<tp::checked_jni_GetMethodID, &JNIFunctionTable::GetMethodID>;
constexpr auto* checked_jni_GetStaticMethodID =
    checkedLookup<tp::checked_jni_GetStaticMethodID, &JNIFunctionTable::GetStaticMethodID>;
constexpr auto* checked_jni_GetFieldID = checkedLookup<tp::checked_jni_GetFieldID, &JNIFunctionTable::GetFieldID>;
constexpr auto* checked_jni_GetStaticFieldID =
    checkedLookup<tp::checked_jni_GetStaticFieldID, &JNIFunctionTable::GetStaticFieldID>;

// Virtual and static calls.

template <TracedCall Points, auto Live, typename T, typename Target, typename Source>
T JNICALL checked_jni_CallMethodWith(JNIEnv* env, Target target, jmethodID method, Source arguments) {
    CheckedCall<Points> call(env, target, method);
    // The overload follows from Target, which is deduced from the type of the table slot: a
    // jobject is tested as a reference, a jclass as a class. That is how CallIntMethod and
    // CallStaticIntMethod can share this body.
    checkTarget(env, target);
    // The live call is wrapped in a lambda because T may be void, and a void result cannot be
    // passed as an argument.
    return call.returnsResultOf([&] { return (jniLiveTable.*Live)(env, target, method, arguments); });
}

// For CallIntMethod, Points names CallIntMethod but Live is CallIntMethodV. The trace thus shows
// the function that native code called, while the live table gets the list form.
template <TracedCall Points, auto Live, typename T, typename Target>
T JNICALL checked_jni_CallMethod(JNIEnv* env, Target target, jmethodID method, ...) {
    VariadicList arguments;
    va_start(arguments.list, method);
    return checked_jni_CallMethodWith<Points, Live, T>(env, target, method, arguments.list);
}

// Making an object is checked and traced just as a static call is.

template <TracedCall Points, auto Live, typename T>
constexpr T(JNICALL* checked_jni_NewObject)(JNIEnv*, jclass, jmethodID, ...) = checked_jni_CallMethod<Points, Live, T>;

// This is a function and not a constant like checked_jni_NewObject, so that Source can still be
// deduced from the slot, either as a va_list or as a jvalue array.
template <TracedCall Points, auto Live, typename T, typename Source>
T JNICALL checked_jni_NewObjectWith(JNIEnv* env, jclass clazz, jmethodID constructor, Source arguments) {
    return checked_jni_CallMethodWith<Points, Live, T>(env, clazz, constructor, arguments);
}

template <TracedCall Points, auto Live, typename T, typename Source>
T JNICALL checked_jni_CallNonvirtualMethodWith(JNIEnv* env, jobject object, jclass clazz, jmethodID method,
                                               Source arguments) {
    // The trace gets the class before the object, the reverse of the parameter order and of the
    // live call below. Keep the two orders apart when editing.
    CheckedCall<Points> call(env, clazz, object, method);
    checked_jni_CheckRef(env, object);
    return call.returnsResultOf([&] { return (jniLiveTable.*Live)(env, object, clazz, method, arguments); });
}

template <TracedCall Points, auto Live, typename T>
T JNICALL checked_jni_CallNonvirtualMethod(JNIEnv* env, jobject object, jclass clazz, jmethodID method, ...) {
    VariadicList arguments;
    va_start(arguments.list, method);
    return checked_jni_CallNonvirtualMethodWith<Points, Live, T>(env, object, clazz, method, arguments.list);
}

inline jint JNICALL checked_jni_RegisterNatives(JNIEnv* env, jclass clazz, const JNINativeMethod* methods, jint count) {
    const CheckedFrame frame(env);
    const jint status = jniLiveTable.RegisterNatives(env, clazz, methods, count);
    // Fired after the live call, so that a single event can hold the arguments and the status.
    fire<true, tp::checked_jni_RegisterNatives>(clazz, methods, count, status);
    return status;
}

inline jint JNICALL checked_jni_UnregisterNatives(JNIEnv* env, jclass clazz) {
    const CheckedFrame frame(env);
    const jint status = jniLiveTable.UnregisterNatives(env, clazz);
    fire<true, tp::checked_jni_UnregisterNatives>(clazz, status);
    return status;
}

// Fields. A value that is stored is not examined.

template <TracedCall Points, auto Live, typename T, typename Target = jobject>
T JNICALL checked_jni_GetField(JNIEnv* env, Target target, jfieldID field) {
    CheckedCall<Points> call(env, target, field);
    // The signature letter comes from T, for example 'I' for jint. An ID that belongs to another
    // class or type is reported before the live function uses it.
    checkField(env, target, field, Type<T>::kSignature);
    return call.returns((jniLiveTable.*Live)(env, target, field));
}

template <TracedCall Points, auto Live, typename T, typename Target = jobject>
void JNICALL checked_jni_SetField(JNIEnv* env, Target target, jfieldID field, T value) {
    // The new value is traced on entry, before the field is tested or written.
    CheckedCall<Points> call(env, target, field, value);
    checkField(env, target, field, Type<T>::kSignature);
    (jniLiveTable.*Live)(env, target, field, value);
}

// Static access differs only in its target. Fixing Target as jclass selects the checkField
// overload for classes.
template <TracedCall Points, auto Live, typename T>
constexpr auto* checked_jni_GetStaticField = checked_jni_GetField<Points, Live, T, jclass>;

template <TracedCall Points, auto Live, typename T>
constexpr auto* checked_jni_SetStaticField = checked_jni_SetField<Points, Live, T, jclass>;

}  // namespace jni
