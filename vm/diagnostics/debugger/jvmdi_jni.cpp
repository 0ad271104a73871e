// The JNI table that a thread gets under -Xdebug: the live table, with the thirty-six field functions wrapped so
// that a debugger that watches a field also hears of the reads and writes that native code makes. Each wrapper
// posts before it forwards, and forwards to what the live table holds at that moment, so that tracing still works.

#include "jvmdi_state.h"
#include "trace/diagnostics.h"

namespace {

JNIFunctionTable jvmdiJniTable;

JNIFunctionTable& live() { return jniLiveTable; }

template <typename Value>
uint64_t valueBits(Value value) {
    jvalue bits{};
    if constexpr (std::is_same_v<Value, jobject>) {
        bits.l = reinterpret_cast<jobject>(objectOf(value));
    } else if constexpr (std::is_same_v<Value, jboolean>) {
        bits.z = value;
    } else if constexpr (std::is_same_v<Value, jbyte>) {
        bits.b = value;
    } else if constexpr (std::is_same_v<Value, jchar>) {
        bits.c = value;
    } else if constexpr (std::is_same_v<Value, jshort>) {
        bits.s = value;
    } else if constexpr (std::is_same_v<Value, jint>) {
        bits.i = value;
    } else if constexpr (std::is_same_v<Value, jlong>) {
        bits.j = value;
    } else if constexpr (std::is_same_v<Value, jfloat>) {
        bits.f = value;
    } else {
        bits.d = value;
    }
    uint64_t word;
    __builtin_memcpy(&word, &bits, sizeof(word));
    return word;
}

// The live function of the slot, taken afresh at every call.
template <auto Slot, typename Value>
struct FieldWrappers {
    static Value JNICALL get(JNIEnv* env, jobject object, jfieldID field) {
        const JniBracket bracket(env);
        if (jvmdiAccessWatchActive) jvmdiPostFieldAccess(bracket.ee(), objectOf(object), fieldBlockOf(field));
        return (live().*Slot)(env, object, field);
    }
};

template <auto Slot, typename Value>
struct StaticGetWrapper {
    static Value JNICALL get(JNIEnv* env, jclass clazz, jfieldID field) {
        const JniBracket bracket(env);
        if (jvmdiAccessWatchActive) jvmdiPostFieldAccess(bracket.ee(), nullptr, fieldBlockOf(field));
        return (live().*Slot)(env, clazz, field);
    }
};

template <auto Slot, typename Value>
struct SetWrapper {
    static void JNICALL set(JNIEnv* env, jobject object, jfieldID field, Value value) {
        const JniBracket bracket(env);
        if (jvmdiModificationWatchActive) {
            jvmdiPostFieldModification(bracket.ee(), objectOf(object), fieldBlockOf(field), valueBits(value));
        }
        (live().*Slot)(env, object, field, value);
    }
};

template <auto Slot, typename Value>
struct StaticSetWrapper {
    static void JNICALL set(JNIEnv* env, jclass clazz, jfieldID field, Value value) {
        const JniBracket bracket(env);
        if (jvmdiModificationWatchActive) {
            jvmdiPostFieldModification(bracket.ee(), nullptr, fieldBlockOf(field), valueBits(value));
        }
        (live().*Slot)(env, clazz, field, value);
    }
};

#define JVMDI_FIELD_TYPES(TYPE) \
    TYPE(Object, jobject) TYPE(Boolean, jboolean) TYPE(Byte, jbyte) TYPE(Char, jchar) TYPE(Short, jshort) \
    TYPE(Int, jint) TYPE(Long, jlong) TYPE(Float, jfloat) TYPE(Double, jdouble)

}  // namespace

const JNINativeInterface_* jvmdiBuildJniTable() {
    jvmdiJniTable = jniLiveTable;
    JNIFunctionTable& table = jvmdiJniTable;
#define WRAP_FIELD(Name, Type)                                                                                    \
    table.Get##Name##Field = FieldWrappers<&JNIFunctionTable::Get##Name##Field, Type>::get;                       \
    table.Set##Name##Field = SetWrapper<&JNIFunctionTable::Set##Name##Field, Type>::set;                          \
    table.GetStatic##Name##Field = StaticGetWrapper<&JNIFunctionTable::GetStatic##Name##Field, Type>::get;        \
    table.SetStatic##Name##Field = StaticSetWrapper<&JNIFunctionTable::SetStatic##Name##Field, Type>::set;
    JVMDI_FIELD_TYPES(WRAP_FIELD)
#undef WRAP_FIELD
    return &jvmdiJniTable;
}
