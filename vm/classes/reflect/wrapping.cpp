// Primitive values into and out of their wrapper objects. Widening is up to the callers.
#include "loading_basics.h"

namespace {

// The word in which a field holds a value of one of the one-word types.
int32_t asFieldWord(ArrayType type, uint32_t value) {
    switch (type) {
        case ArrayType::Boolean: return static_cast<uint8_t>(value);
        case ArrayType::Char: return static_cast<uint16_t>(value);
        case ArrayType::Byte: return static_cast<int8_t>(value);
        case ArrayType::Short: return static_cast<int16_t>(value);
        default: return static_cast<int32_t>(value);
    }
}

bool isValueType(ArrayType type) { return type >= ArrayType::Boolean && type <= ArrayType::Long; }

}  // namespace

Object* clWrapPrimitive(ExecEnv* ee, uint32_t lowWord, uint32_t highWord, int typeCode) {
    TRACE_CALL(clWrapPrimitive, lowWord, highWord, typeCode);
    auto type = static_cast<ArrayType>(typeCode & 0xFF);  // callers may pass the code in a wider word
    if (!isValueType(type)) return nullptr;
    bool twoWords = elementSizeOf(type) == sizeof(int64_t);

    ClassBlock* wrapperClass = jvm.cl.classes.wrappers.ofTypeCode(static_cast<uint32_t>(type));
    JavaWrapper* wrapper = JavaWrapper::from(jvm.st.stAllocObject(ee, wrapperClass));
    if (!wrapper) {
        return clRaiseOutOfMemory(ee, twoWords ? "JVMCL037:OutOfMemoryError, stAllocObject failed in WRAP2"
                                               : "JVMCL036:OutOfMemoryError, stAllocObject failed in WRAP");
    }
    if (twoWords) {
        wrapper->longValue = static_cast<int64_t>(uint64_t{highWord} << 32 | lowWord);
    } else {
        wrapper->intValue = asFieldWord(type, lowWord);
    }
    return wrapper;
}

int clUnwrapPrimitive(ExecEnv* ee, Object* wrapper, jvalue* value) {
    TRACE_CALL(clUnwrapPrimitive, wrapper);
    if (!wrapper) {
        xeSignalNullPointer(ee);
        return kUnwrapFailed;
    }
    uint8_t typeCode = wrapper->isArray() ? 0 : wrapper->methodTable->clazz->primitiveInfo.typeCode;
    auto type = static_cast<ArrayType>(typeCode);
    if (!isValueType(type)) {
        clRaiseIllegalArgument(ee, "unwrapping conversion failed");
        return kUnwrapFailed;
    }
    // Every member of a jvalue starts at its first byte, where a field's word has its low bytes.
    std::memcpy(value, wrapper->data(), elementSizeOf(type));
    return typeCode;
}
