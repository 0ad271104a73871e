// The JNI table that a thread gets under -Xdebug: the live table, with the thirty-six field functions wrapped so
// that a debugger that watches a field also hears of the reads and writes that native code makes. Each wrapper
// posts before it forwards, and forwards to what the live table holds at that moment, so that tracing still works.

#include "jvmdi_state.h"
#include "trace/diagnostics.h"

namespace {

// Routes native field access past the debugger. jvmdiBuildJniTable copies the live JNI table into
// one static table, then overwrites the field slots with static functions of four wrapper
// templates: instance or static, get or set. At call time a wrapper opens a bracket, tests the
// watch flag, posts the event if a watch is on, and ends by calling the same slot of the live
// table. The two tables must stay distinct objects, because a live table that held these wrappers
// would make each wrapper call itself.
JNIFunctionTable jvmdiJniTable;

// Returns a reference, not a copy, so whatever is stored in the live table later is seen by the
// next wrapped call.
JNIFunctionTable& live() { return jniLiveTable; }

// Packs a value of any field type into one 64-bit word for the modification event. The branch is
// picked at compile time by exact type, so jchar and jshort stay apart although both are 16 bits
// wide.
template <typename Value>
uint64_t valueBits(Value value) {
    jvalue bits{};
    if constexpr (std::is_same_v<Value, jobject>) {
        // The event carries the object itself rather than the native code's reference to it.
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
        // Only jdouble reaches this branch among the types that the set wrappers use.
        bits.d = value;
    }
    uint64_t word;
    // Copying bytes keeps a floating-point value's bit pattern instead of converting it to an
    // integer: 1.0f travels as 0x3F800000, not as 1.
    __builtin_memcpy(&word, &bits, sizeof(word));
    return word;
}

// The live function of the slot, taken afresh at every call.
template <auto Slot, typename Value>
struct GetWrapper {
    static Value JNICALL get(JNIEnv* env, jobject object, jfieldID field) {
        // The bracket lives until the function returns, so it spans both the post and the
        // forwarded call, and it supplies the ExecEnv for the event.
        const JniBracket bracket(env);
        // With no access watch on, the added cost is the bracket and this one flag test.
        if (jvmdiAccessWatchActive) jvmdiPostFieldAccess(bracket.ee(), objectOf(object), fieldBlockOf(field));
        // Slot is a pointer to a table member, so this reads the function pointer out of the live
        // table and calls it with the arguments unchanged.
        return (live().*Slot)(env, object, field);
    }
};

// The static form differs in its jclass argument and in the event it posts.
template <auto Slot, typename Value>
struct StaticGetWrapper {
    static Value JNICALL get(JNIEnv* env, jclass clazz, jfieldID field) {
        const JniBracket bracket(env);
        // A static field has no holder object, so null is posted; the field block is what
        // identifies the field.
        if (jvmdiAccessWatchActive) jvmdiPostFieldAccess(bracket.ee(), nullptr, fieldBlockOf(field));
        return (live().*Slot)(env, clazz, field);
    }
};

// Setters test their own flag, so a watch on reads alone posts nothing here.
template <auto Slot, typename Value>
struct SetWrapper {
    static void JNICALL set(JNIEnv* env, jobject object, jfieldID field, Value value) {
        const JniBracket bracket(env);
        if (jvmdiModificationWatchActive) {
            // The post comes before the store, so the field still holds its old value at this
            // point and the new one travels in the event.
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
            // As with static reads, the object is null, while the new value is packed just as for
            // an instance field.
            jvmdiPostFieldModification(bracket.ee(), nullptr, fieldBlockOf(field), valueBits(value));
        }
        (live().*Slot)(env, clazz, field, value);
    }
};

// The wrappers by the names of their slots.
using Table = JNIFunctionTable;
// These names follow a fixed pattern because WRAP_FIELD builds them by token pasting; a renamed
// constant no longer compiles there. The Value type must match the slot, or the assignment into
// the table fails to compile.
constexpr auto jvmdi_jni_GetObjectField = GetWrapper<&Table::GetObjectField, jobject>::get;
constexpr auto jvmdi_jni_GetBooleanField = GetWrapper<&Table::GetBooleanField, jboolean>::get;
constexpr auto jvmdi_jni_GetByteField = GetWrapper<&Table::GetByteField, jbyte>::get;
constexpr auto jvmdi_jni_GetCharField = GetWrapper<&Table::GetCharField, jchar>::get;
constexpr auto jvmdi_jni_GetShortField = GetWrapper<&Table::GetShortField, jshort>::get;
constexpr auto jvmdi_jni_GetIntField = GetWrapper<&Table::GetIntField, jint>::get;
constexpr auto jvmdi_jni_GetLongField = GetWrapper<&Table::GetLongField, jlong>::get;
constexpr auto jvmdi_jni_GetFloatField = GetWrapper<&Table::GetFloatField, jfloat>::get;
constexpr auto jvmdi_jni_GetDoubleField = GetWrapper<&Table::GetDoubleField, jdouble>::get;
constexpr auto jvmdi_jni_SetObjectField = SetWrapper<&Table::SetObjectField, jobject>::set;
constexpr auto jvmdi_jni_SetBooleanField = SetWrapper<&Table::SetBooleanField, jboolean>::set;
constexpr auto jvmdi_jni_SetByteField = SetWrapper<&Table::SetByteField, jbyte>::set;
constexpr auto jvmdi_jni_SetCharField = SetWrapper<&Table::SetCharField, jchar>::set;
constexpr auto jvmdi_jni_SetShortField = SetWrapper<&Table::SetShortField, jshort>::set;
constexpr auto jvmdi_jni_SetIntField = SetWrapper<&Table::SetIntField, jint>::set;
constexpr auto jvmdi_jni_SetLongField = SetWrapper<&Table::SetLongField, jlong>::set;
constexpr auto jvmdi_jni_SetFloatField = SetWrapper<&Table::SetFloatField, jfloat>::set;
constexpr auto jvmdi_jni_SetDoubleField = SetWrapper<&Table::SetDoubleField, jdouble>::set;
constexpr auto jvmdi_jni_GetStaticObjectField = StaticGetWrapper<&Table::GetStaticObjectField, jobject>::get;
constexpr auto jvmdi_jni_GetStaticBooleanField = StaticGetWrapper<&Table::GetStaticBooleanField, jboolean>::get;
constexpr auto jvmdi_jni_GetStaticByteField = StaticGetWrapper<&Table::GetStaticByteField, jbyte>::get;
constexpr auto jvmdi_jni_GetStaticCharField = StaticGetWrapper<&Table::GetStaticCharField, jchar>::get;
constexpr auto jvmdi_jni_GetStaticShortField = StaticGetWrapper<&Table::GetStaticShortField, jshort>::get;
constexpr auto jvmdi_jni_GetStaticIntField = StaticGetWrapper<&Table::GetStaticIntField, jint>::get;
constexpr auto jvmdi_jni_GetStaticLongField = StaticGetWrapper<&Table::GetStaticLongField, jlong>::get;
constexpr auto jvmdi_jni_GetStaticFloatField = StaticGetWrapper<&Table::GetStaticFloatField, jfloat>::get;
constexpr auto jvmdi_jni_GetStaticDoubleField = StaticGetWrapper<&Table::GetStaticDoubleField, jdouble>::get;
constexpr auto jvmdi_jni_SetStaticObjectField = StaticSetWrapper<&Table::SetStaticObjectField, jobject>::set;
constexpr auto jvmdi_jni_SetStaticBooleanField = StaticSetWrapper<&Table::SetStaticBooleanField, jboolean>::set;
constexpr auto jvmdi_jni_SetStaticByteField = StaticSetWrapper<&Table::SetStaticByteField, jbyte>::set;
constexpr auto jvmdi_jni_SetStaticCharField = StaticSetWrapper<&Table::SetStaticCharField, jchar>::set;
constexpr auto jvmdi_jni_SetStaticShortField = StaticSetWrapper<&Table::SetStaticShortField, jshort>::set;
constexpr auto jvmdi_jni_SetStaticIntField = StaticSetWrapper<&Table::SetStaticIntField, jint>::set;
constexpr auto jvmdi_jni_SetStaticLongField = StaticSetWrapper<&Table::SetStaticLongField, jlong>::set;
constexpr auto jvmdi_jni_SetStaticFloatField = StaticSetWrapper<&Table::SetStaticFloatField, jfloat>::set;
constexpr auto jvmdi_jni_SetStaticDoubleField = StaticSetWrapper<&Table::SetStaticDoubleField, jdouble>::set;

// Applies a macro to each of the nine field types; with four assignments for each type, that fills
// the thirty-six slots.
#define JVMDI_FIELD_TYPES(TYPE) \
    TYPE(Object) TYPE(Boolean) TYPE(Byte) TYPE(Char) TYPE(Short) TYPE(Int) TYPE(Long) TYPE(Float) TYPE(Double)

}  // namespace

const JNINativeInterface_* jvmdiBuildJniTable() {
    // The copy must come first, since it would overwrite wrappers installed earlier. Slots that
    // are not wrapped keep the value they had at this moment: a later change to the live table
    // reaches them only when this function runs again.
    jvmdiJniTable = jniLiveTable;
    JNIFunctionTable& table = jvmdiJniTable;
// WRAP_FIELD(Int) assigns GetIntField, SetIntField, GetStaticIntField and SetStaticIntField from
// the constants with the prefix jvmdi_jni_.
#define WRAP_FIELD(Name)                                             \
    table.Get##Name##Field = jvmdi_jni_Get##Name##Field;             \
    table.Set##Name##Field = jvmdi_jni_Set##Name##Field;             \
    table.GetStatic##Name##Field = jvmdi_jni_GetStatic##Name##Field; \
    table.SetStatic##Name##Field = jvmdi_jni_SetStatic##Name##Field;
    JVMDI_FIELD_TYPES(WRAP_FIELD)
#undef WRAP_FIELD
    return &jvmdiJniTable;
}
