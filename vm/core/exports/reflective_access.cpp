// Reading and writing array elements and fields by reflection, with the widening conversions of the language.
#include <bit>

#include "core/export_support.h"

namespace {

constexpr int kReferenceType = static_cast<int>(ArrayType::Reference);

bool isPrimitiveType(int type) { return type >= JVM_T_BOOLEAN && type <= JVM_T_LONG; }

// Each number type widens to those of a higher rank. Char shares that of short, so neither widens to the other.
int rankOf(int type) {
    switch (type) {
        case JVM_T_BYTE: return 1;
        case JVM_T_SHORT:
        case JVM_T_CHAR: return 2;
        case JVM_T_INT: return 3;
        case JVM_T_LONG: return 4;
        case JVM_T_FLOAT: return 5;
        case JVM_T_DOUBLE: return 6;
        default: return 0;
    }
}

bool widens(int from, int to) {
    if (from == to) return isPrimitiveType(from);
    return rankOf(from) != 0 && rankOf(from) < rankOf(to) && to != JVM_T_CHAR;
}

// A value of one of the eight types. An integral one is kept extended to all 64 bits.
class Primitive {
public:
    // Only the low bytes of `raw` that the type needs are looked at.
    Primitive(int type, int64_t raw) : type_(type), bits_(extended(type, raw)) {}

    int type() const { return type_; }
    int64_t bits() const { return bits_; }

    // The conversion must be one that `widens`.
    Primitive widenedTo(int target) const {
        if (target == type_) return *this;
        if (target == JVM_T_FLOAT) return {target, std::bit_cast<int32_t>(static_cast<float>(bits_))};
        if (target != JVM_T_DOUBLE) return {target, bits_};
        double value = type_ == JVM_T_FLOAT ? std::bit_cast<float>(static_cast<int32_t>(bits_))
                                            : static_cast<double>(bits_);
        return {target, std::bit_cast<int64_t>(value)};
    }

private:
    static int64_t extended(int type, int64_t raw) {
        switch (type) {
            case JVM_T_BOOLEAN: return static_cast<jboolean>(raw);
            case JVM_T_BYTE: return static_cast<jbyte>(raw);
            case JVM_T_CHAR: return static_cast<jchar>(raw);
            case JVM_T_SHORT: return static_cast<jshort>(raw);
            case JVM_T_INT: return static_cast<jint>(raw);
            case JVM_T_FLOAT: return static_cast<uint32_t>(raw);
            default: return raw;
        }
    }

    int type_;
    int64_t bits_;
};

// An array element or a field, checked and ready for use.
struct Variable {
    Object* holder;  // null for a static field
    void* address;   // null when the checks have raised an exception
    int type;
    ClassBlock* referenceClass;  // what a reference must be an instance of
    uint32_t width;              // in bytes; only array elements are narrower than a word
    const char* mismatch;

    explicit operator bool() const { return address != nullptr; }
    Object*& reference() const { return *static_cast<Object**>(address); }

    template <typename Access>
    void withWord(Access access) const {
        switch (width) {
            case 1: access(*static_cast<int8_t*>(address)); break;
            case 2: access(*static_cast<int16_t*>(address)); break;
            case 4: access(*static_cast<int32_t*>(address)); break;
            default: access(*static_cast<int64_t*>(address));
        }
        keepAlive(holder);
    }

    Primitive load() const {
        int64_t raw;
        withWord([&](auto& word) { raw = loadRelaxed(word); });
        return {type, raw};
    }
};

jobject getBoxed(ExecEnv* ee, const Variable& variable) {
    if (!variable) return nullptr;
    if (variable.type == kReferenceType) {
        Object* value = loadRelaxed(variable.reference());
        keepAlive(variable.holder);
        return newLocalRef(ee, value);
    }
    uint64_t bits = variable.load().bits();
    return newLocalRef(ee, jvm.cl.clWrapPrimitive(ee, bits, bits >> 32, variable.type));
}

jlong getPrimitive(ExecEnv* ee, const Variable& variable, int wantedType) {
    if (!variable) return 0;
    if (!widens(variable.type, wantedType)) return raiseIllegalArgument(ee, variable.mismatch);
    return variable.load().widenedTo(wantedType).bits();
}

void setPrimitive(ExecEnv* ee, const Variable& variable, Primitive value) {
    if (!variable) return;
    if (!widens(value.type(), variable.type)) {
        raiseIllegalArgument(ee, variable.mismatch);
        return;
    }
    int64_t bits = value.widenedTo(variable.type).bits();
    variable.withWord([&](auto& word) { storeRelaxed(word, bits); });
}

void setReference(ExecEnv* ee, const Variable& variable, Object* value) {
    if (!jvm.cl.clIsInstanceOf(ee, value, variable.referenceClass)) {
        raiseIllegalArgument(ee, variable.mismatch);
    } else if (variable.holder) {
        storeReference(ee, variable.holder, &variable.reference(), value);
        keepAlive(variable.holder);
    } else {
        variable.reference() = value;
    }
}

void setBoxed(ExecEnv* ee, const Variable& variable, Object* value) {
    if (!variable) return;
    if (variable.type == kReferenceType) return setReference(ee, variable, value);
    jvalue unboxed = {};
    int type = jvm.cl.clUnwrapPrimitive(ee, value, &unboxed);
    if (type != kUnwrapFailed) setPrimitive(ee, variable, {type, unboxed.j});
}

Object* requireArray(ExecEnv* ee, jobject reference) {
    Object* array = requireObject(ee, reference);
    if (array && !array->isArray()) return raiseIllegalArgument(ee, "argument is not an array");
    return array;
}

Variable elementOf(ExecEnv* ee, jobject reference, jint index) {
    Object* array = requireArray(ee, reference);
    if (!array) return {};
    if (!containsRange(array, index, 1)) return raiseException(ee, kIndexOutOfBoundsException);
    int type = static_cast<int>(array->arrayType());
    if (type != kReferenceType && !isPrimitiveType(type)) {
        return raiseException(ee, "java/lang/InternalError", "illegal array type");
    }
    uint32_t width = elementSizeOf(array->arrayType());
    ClassBlock* elementClass = type == kReferenceType ? array->elementClass() : nullptr;
    return {array, array->data() + index * width, type, elementClass, width, "array element type mismatch"};
}

enum class Use { Read, Write };

Variable fieldOf(ExecEnv* ee, jobject field, jobject receiver, Use use, int32_t callerDepth = 1) {
    JavaField* reflected = JavaField::from(requireObject(ee, field));
    if (!reflected) return {};
    Object* holder = objectOf(receiver);
    ClassBlock* caller = callerBeyond(ee, callerDepth, jvm.cl.classes.field);
    void* address;
    ClassBlock* typeClass;
    FieldBlock* block = jvm.cl.clReflectFieldAddress(ee, reflected, holder, caller, &address, &typeClass);
    if (!block) return {};
    // Suppressing the checks of access lets a final field of an object be set, as deserialising needs, but never a
    // constant of a class, which code compiled against it may already have copied.
    if (use == Use::Write && block->isFinal() && (block->isStatic() || !reflected->overridesAccess)) {
        return raiseException(ee, kIllegalAccessException, "field is final");
    }
    int type = typeClass->isPrimitive() ? typeClass->primitiveInfo.typeCode : kReferenceType;
    uint32_t width = block->isTwoWords() ? sizeof(int64_t) : sizeof(int32_t);
    return {block->isStatic() ? nullptr : holder, address, type, typeClass, width, "field type mismatch"};
}

}  // namespace

jint JVM_GetArrayLength(JNIEnv* env, jobject reference) {
    TRACE_FUNCTION(JVM_GetArrayLength, reference);
    Object* array = requireArray(eeGetFromJNIEnv(env), reference);
    return traced(array ? array->length : 0);
}

jobject JVM_GetArrayElement(JNIEnv* env, jobject array, jint index) {
    TRACE_FUNCTION(JVM_GetArrayElement, array, index);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(getBoxed(ee, elementOf(ee, array, index)));
}

jlong JVM_GetPrimitiveArrayElement(JNIEnv* env, jobject array, jint index, jint wantedType) {
    TRACE_FUNCTION(JVM_GetPrimitiveArrayElement, array, index, wantedType);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(getPrimitive(ee, elementOf(ee, array, index), wantedType));
}

void JVM_SetArrayElement(JNIEnv* env, jobject array, jint index, jobject value) {
    TRACE_CALL(JVM_SetArrayElement, array, index, value);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    setBoxed(ee, elementOf(ee, array, index), objectOf(value));
}

void JVM_SetPrimitiveArrayElement(JNIEnv* env, jobject array, jint index, jvalue value, jint valueType) {
    TRACE_CALL(JVM_SetPrimitiveArrayElement, array, index, value.j, valueType);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    setPrimitive(ee, elementOf(ee, array, index), {valueType, value.j});
}

jobject JVM_NewArray(JNIEnv* env, jclass elementClass, jint length) {
    TRACE_FUNCTION(JVM_NewArray, elementClass, length);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    ClassBlock* element = requireClass(ee, elementClass);
    if (!element) return nullptr;
    if (length < 0) return raiseException(ee, kNegativeArraySizeException);
    if (!checkElementClass(ee, element)) return nullptr;
    return traced(newLocalRef(ee, jvm.cl.clNewArray(ee, element, length)));
}

jobject JVM_NewMultiArray(JNIEnv* env, jclass elementClass, jintArray dimensions) {
    TRACE_FUNCTION(JVM_NewMultiArray, elementClass, dimensions);
    return traced(jvm.xe.xeNewMultiArray(eeGetFromJNIEnv(env), elementClass, dimensions));
}

jobject JVM_GetField(JNIEnv* env, jobject field, jobject receiver) {
    TRACE_FUNCTION(JVM_GetField, field, receiver);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(getBoxed(ee, fieldOf(ee, field, receiver, Use::Read)));
}

jlong JVM_GetPrimitiveField(JNIEnv* env, jobject field, jobject receiver, jint wantedType) {
    TRACE_FUNCTION(JVM_GetPrimitiveField, field, receiver, wantedType);
    constexpr int32_t kCallerDepth = 2;  // Field.getInt and its like are not native themselves
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(getPrimitive(ee, fieldOf(ee, field, receiver, Use::Read, kCallerDepth), wantedType));
}

void JVM_SetField(JNIEnv* env, jobject field, jobject receiver, jobject value) {
    TRACE_CALL(JVM_SetField, field, receiver, value);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    setBoxed(ee, fieldOf(ee, field, receiver, Use::Write), objectOf(value));
}

void JVM_SetPrimitiveField(JNIEnv* env, jobject field, jobject receiver, jvalue value, jint valueType) {
    TRACE_CALL(JVM_SetPrimitiveField, field, receiver, value.j, valueType);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    setPrimitive(ee, fieldOf(ee, field, receiver, Use::Write), {valueType, value.j});
}
