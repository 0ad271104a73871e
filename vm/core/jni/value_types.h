// What the families of JNI functions need to know about the type that they are instantiated for.
#pragma once

#include <type_traits>

#include "classes/class_model.h"
#include "jni.h"
#include "storage/object.h"

namespace jni {

template <TerseCode Code, char Signature, ArrayType Elements, typename ArrayHandle>
struct Described {
    static constexpr TerseCode kCode = Code;
    static constexpr char kSignature = Signature;
    static constexpr ArrayType kArrayType = Elements;
    using Array = ArrayHandle;
};

template <typename T>
struct Type;

// clang-format off
template <> struct Type<void>     : Described<TerseCode::Void,      'V', ArrayType::None,      void> {};
template <> struct Type<jobject>  : Described<TerseCode::Reference, 'L', ArrayType::Reference, jobjectArray> {};
template <> struct Type<jboolean> : Described<TerseCode::Boolean,   'Z', ArrayType::Boolean,   jbooleanArray> {};
template <> struct Type<jbyte>    : Described<TerseCode::Byte,      'B', ArrayType::Byte,      jbyteArray> {};
template <> struct Type<jchar>    : Described<TerseCode::Char,      'C', ArrayType::Char,      jcharArray> {};
template <> struct Type<jshort>   : Described<TerseCode::Short,     'S', ArrayType::Short,     jshortArray> {};
template <> struct Type<jint>     : Described<TerseCode::Int,       'I', ArrayType::Int,       jintArray> {};
template <> struct Type<jlong>    : Described<TerseCode::Long,      'J', ArrayType::Long,      jlongArray> {};
template <> struct Type<jfloat>   : Described<TerseCode::Float,     'F', ArrayType::Float,     jfloatArray> {};
template <> struct Type<jdouble>  : Described<TerseCode::Double,    'D', ArrayType::Double,    jdoubleArray> {};
// clang-format on

template <typename T>
using ArrayOf = typename Type<T>::Array;

template <typename T>
constexpr bool isReference = std::is_same_v<T, jobject>;

// A call or field access is static when its target is a class.
template <typename Target>
constexpr bool isStaticTarget = std::is_same_v<Target, jclass>;

// A value from the low bits of a word or a pair of words.
template <typename T>
T fromBits(uint64_t bits) {
    if constexpr (!std::is_void_v<T>) {
        T value;
        __builtin_memcpy(&value, &bits, sizeof(value));
        return value;
    }
}

}  // namespace jni
