// The 228 JNI functions in the order of their slots. The plain, the traced and the checked table all come from here.
//
//     FUNCTION(slot)                   has a function of its own in every set
//     UNTRACED(slot)                   the same, but the plain function serves the traced set too
//     TYPED(slot, family, T, live)     one member of a family of templates; a checked wrapper calls the slot `live`
//     ELEMENTS(slot, family, T)        likewise in the checked set; the other two have one function for all types
#pragma once

// clang-format off
#define JNI_FOR_PRIMITIVES(ROWS, ROW, ...) \
    ROWS(ROW, Boolean, jboolean, __VA_ARGS__) \
    ROWS(ROW, Byte, jbyte, __VA_ARGS__) \
    ROWS(ROW, Char, jchar, __VA_ARGS__) \
    ROWS(ROW, Short, jshort, __VA_ARGS__) \
    ROWS(ROW, Int, jint, __VA_ARGS__) \
    ROWS(ROW, Long, jlong, __VA_ARGS__) \
    ROWS(ROW, Float, jfloat, __VA_ARGS__) \
    ROWS(ROW, Double, jdouble, __VA_ARGS__)

#define JNI_FOR_VALUES(ROWS, ROW, ...) \
    ROWS(ROW, Object, jobject, __VA_ARGS__) \
    JNI_FOR_PRIMITIVES(ROWS, ROW, __VA_ARGS__)

#define JNI_FOR_RESULTS(ROWS, ROW, ...) \
    JNI_FOR_VALUES(ROWS, ROW, __VA_ARGS__) \
    ROWS(ROW, Void, void, __VA_ARGS__)

// A variadic wrapper cannot pass its arguments on as they are, so it calls the V form.
#define JNI_THREE_FORMS(TYPED, slot, family, T) \
    TYPED(slot, family, T, slot##V) \
    TYPED(slot##V, family##With, T, slot##V) \
    TYPED(slot##A, family##With, T, slot##A)

#define JNI_CALL_ROWS(TYPED, Type, T, verb, family) JNI_THREE_FORMS(TYPED, verb##Type##Method, family, T)
#define JNI_TYPED_ROW(TYPED, Type, T, verb, noun) TYPED(verb##Type##noun, verb##noun, T, verb##Type##noun)
#define JNI_ELEMENTS_ROW(ELEMENTS, Type, T, verb, noun) ELEMENTS(verb##Type##noun, verb##noun, T)

#define JNI_FUNCTIONS(FUNCTION, UNTRACED, TYPED, ELEMENTS) \
    FUNCTION(GetVersion) FUNCTION(DefineClass) FUNCTION(FindClass) \
    FUNCTION(FromReflectedMethod) FUNCTION(FromReflectedField) FUNCTION(ToReflectedMethod) \
    FUNCTION(GetSuperclass) FUNCTION(IsAssignableFrom) FUNCTION(ToReflectedField) \
    FUNCTION(Throw) FUNCTION(ThrowNew) UNTRACED(ExceptionOccurred) UNTRACED(ExceptionDescribe) \
    FUNCTION(ExceptionClear) UNTRACED(FatalError) \
    FUNCTION(PushLocalFrame) FUNCTION(PopLocalFrame) FUNCTION(NewGlobalRef) FUNCTION(DeleteGlobalRef) \
    FUNCTION(DeleteLocalRef) FUNCTION(IsSameObject) FUNCTION(NewLocalRef) FUNCTION(EnsureLocalCapacity) \
    FUNCTION(AllocObject) JNI_THREE_FORMS(TYPED, NewObject, NewObject, jobject) \
    FUNCTION(GetObjectClass) FUNCTION(IsInstanceOf) \
    FUNCTION(GetMethodID) \
    JNI_FOR_RESULTS(JNI_CALL_ROWS, TYPED, Call, CallMethod) \
    JNI_FOR_RESULTS(JNI_CALL_ROWS, TYPED, CallNonvirtual, CallNonvirtualMethod) \
    FUNCTION(GetFieldID) \
    JNI_FOR_VALUES(JNI_TYPED_ROW, TYPED, Get, Field) \
    JNI_FOR_VALUES(JNI_TYPED_ROW, TYPED, Set, Field) \
    FUNCTION(GetStaticMethodID) \
    JNI_FOR_RESULTS(JNI_CALL_ROWS, TYPED, CallStatic, CallMethod) \
    FUNCTION(GetStaticFieldID) \
    JNI_FOR_VALUES(JNI_TYPED_ROW, TYPED, GetStatic, Field) \
    JNI_FOR_VALUES(JNI_TYPED_ROW, TYPED, SetStatic, Field) \
    FUNCTION(NewString) FUNCTION(GetStringLength) FUNCTION(GetStringChars) FUNCTION(ReleaseStringChars) \
    FUNCTION(NewStringUTF) FUNCTION(GetStringUTFLength) FUNCTION(GetStringUTFChars) FUNCTION(ReleaseStringUTFChars) \
    FUNCTION(GetArrayLength) \
    FUNCTION(NewObjectArray) FUNCTION(GetObjectArrayElement) FUNCTION(SetObjectArrayElement) \
    JNI_FOR_PRIMITIVES(JNI_TYPED_ROW, TYPED, New, Array) \
    JNI_FOR_PRIMITIVES(JNI_ELEMENTS_ROW, ELEMENTS, Get, ArrayElements) \
    JNI_FOR_PRIMITIVES(JNI_ELEMENTS_ROW, ELEMENTS, Release, ArrayElements) \
    JNI_FOR_PRIMITIVES(JNI_ELEMENTS_ROW, ELEMENTS, Get, ArrayRegion) \
    JNI_FOR_PRIMITIVES(JNI_ELEMENTS_ROW, ELEMENTS, Set, ArrayRegion) \
    FUNCTION(RegisterNatives) FUNCTION(UnregisterNatives) FUNCTION(MonitorEnter) FUNCTION(MonitorExit) \
    FUNCTION(GetJavaVM) FUNCTION(GetStringRegion) FUNCTION(GetStringUTFRegion) \
    FUNCTION(GetPrimitiveArrayCritical) FUNCTION(ReleasePrimitiveArrayCritical) \
    FUNCTION(GetStringCritical) FUNCTION(ReleaseStringCritical) \
    FUNCTION(NewWeakGlobalRef) FUNCTION(DeleteWeakGlobalRef) FUNCTION(ExceptionCheck) \
    FUNCTION(NewDirectByteBuffer) FUNCTION(GetDirectBufferAddress) FUNCTION(GetDirectBufferCapacity)
// clang-format on

// The tables name each slot, so the compiler checks their order; this checks that none is left out.
#define JNI_COUNT_ROW(...) +1
static_assert(0 JNI_FUNCTIONS(JNI_COUNT_ROW, JNI_COUNT_ROW, JNI_COUNT_ROW, JNI_COUNT_ROW) == 228);
#undef JNI_COUNT_ROW
