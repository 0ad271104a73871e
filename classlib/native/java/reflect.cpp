// The natives of java.lang.reflect.
#include <bit>

#include "common/natives.h"

// These natives carry reflective calls from Method, Constructor, Field and Array to the machine,
// and do no checks of their own on receivers, indexes, lengths or types. Objects pass through as
// they come. Primitive values go through a second set of natives, made by a macro, which packs
// them into a jvalue beside a type code. Nothing is kept between calls. The natives of Method,
// Constructor and Field are instance methods and hand on the reflecting object itself, while those
// of Array are static and drop their class.
NATIVE(jobject, java_lang_reflect_Method, invoke)(JNIEnv* env, jobject self, jobject receiver, jobjectArray arguments) {
    return JVM_InvokeMethod(env, self, receiver, arguments);
}

NATIVE(jobject, java_lang_reflect_Constructor, newInstance)(JNIEnv* env, jobject self, jobjectArray arguments) {
    return JVM_NewInstanceFromConstructor(env, self, arguments);
}

NATIVE(jobject, java_lang_reflect_Field, get)(JNIEnv* env, jobject self, jobject receiver) {
    return JVM_GetField(env, self, receiver);
}

NATIVE(void, java_lang_reflect_Field, set)(JNIEnv* env, jobject self, jobject receiver, jobject value) {
    JVM_SetField(env, self, receiver, value);
}

NATIVE(jobject, java_lang_reflect_Array, newArray)(JNIEnv* env, jclass, jclass elementType, jint length) {
    return JVM_NewArray(env, elementType, length);
}

// There is one length for each dimension, outermost first: lengths of {2, 3} ask for two arrays of
// three elements.
NATIVE(jobject, java_lang_reflect_Array, newMultiArray)(JNIEnv* env, jclass, jclass elementType, jintArray lengths) {
    return JVM_NewMultiArray(env, elementType, lengths);
}

NATIVE(jint, java_lang_reflect_Array, getLength)(JNIEnv* env, jclass, jobject array) {
    return JVM_GetArrayLength(env, array);
}

NATIVE(jobject, java_lang_reflect_Array, get)(JNIEnv* env, jclass, jobject array, jint index) {
    return JVM_GetArrayElement(env, array, index);
}

NATIVE(void, java_lang_reflect_Array, set)(JNIEnv* env, jclass, jobject array, jint index, jobject value) {
    JVM_SetArrayElement(env, array, index, value);
}

// The four accessors of one primitive type. The machine answers a jvalue as a 64-bit integer.
#define PRIMITIVE_ACCESSORS(Name, Type, member, code)                                                               \
    NATIVE(Type, java_lang_reflect_Field, read##Name)(JNIEnv * env, jobject self, jobject receiver) {               \
        return std::bit_cast<jvalue>(JVM_GetPrimitiveField(env, self, receiver, code)).member;                      \
    }                                                                                                               \
    NATIVE(void, java_lang_reflect_Field, set##Name)(JNIEnv * env, jobject self, jobject receiver, Type value) {    \
        JVM_SetPrimitiveField(env, self, receiver, jvalue{.member = value}, code);                                  \
    }                                                                                                               \
    NATIVE(Type, java_lang_reflect_Array, get##Name)(JNIEnv * env, jclass, jobject array, jint index) {             \
        return std::bit_cast<jvalue>(JVM_GetPrimitiveArrayElement(env, array, index, code)).member;                 \
    }                                                                                                               \
    NATIVE(void, java_lang_reflect_Array, set##Name)(JNIEnv * env, jclass, jobject array, jint index, Type value) { \
        JVM_SetPrimitiveArrayElement(env, array, index, jvalue{.member = value}, code);                             \
    }

// Each line makes four natives; this one gives Field readBoolean and setBoolean, and Array
// getBoolean and setBoolean. The member and the code must name the same type, since the code alone
// tells the machine which member of the jvalue is filled. The bits are reinterpreted, not
// converted: a float of 1.0 travels as 0x3F800000 and is read back through f. The bit_cast
// compiles only while a jvalue has the size of the machine's 64-bit answer.
PRIMITIVE_ACCESSORS(Boolean, jboolean, z, JVM_T_BOOLEAN)
PRIMITIVE_ACCESSORS(Byte, jbyte, b, JVM_T_BYTE)
PRIMITIVE_ACCESSORS(Char, jchar, c, JVM_T_CHAR)
PRIMITIVE_ACCESSORS(Short, jshort, s, JVM_T_SHORT)
PRIMITIVE_ACCESSORS(Int, jint, i, JVM_T_INT)
PRIMITIVE_ACCESSORS(Long, jlong, j, JVM_T_LONG)
PRIMITIVE_ACCESSORS(Float, jfloat, f, JVM_T_FLOAT)
PRIMITIVE_ACCESSORS(Double, jdouble, d, JVM_T_DOUBLE)
