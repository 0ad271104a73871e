// Field IDs and the 36 accessors, which trust their arguments.
#pragma once

#include <bit>

#include "classes/class_context.h"
#include "shared_routines.h"
#include "value_types.h"

namespace jni {

// A field takes a whole word or two, and is moved in one access, since it may be volatile.
template <typename T>
using FieldBits = std::conditional_t<sizeof(T) == sizeof(uint64_t), uint64_t, uint32_t>;

template <typename T>
T loadField(ExecEnv* ee, const FieldBits<T>& cell) {
    if constexpr (isReference<T>) {
        return newLocalRef(ee, pointerTo<Object>(loadRelaxed(cell)));
    } else {
        return fromBits<T>(loadRelaxed(cell));
    }
}

template <typename T>
void storeField(FieldBits<T>& cell, T value) {
    if constexpr (isReference<T>) {
        storeRelaxed(cell, addressOf(objectOf(value)));
    } else if constexpr (std::is_floating_point_v<T>) {
        storeRelaxed(cell, std::bit_cast<FieldBits<T>>(value));
    } else {
        storeRelaxed(cell, static_cast<FieldBits<T>>(value));
    }
}

template <bool Traced>
jfieldID JNICALL jni_GetFieldID(JNIEnv* env, jclass clazz, const char* name, const char* signature) {
    CallTrace<Traced, tp::jni_GetFieldID> call(clazz, name, signature);
    return call.returns(fieldIdOf(jniResolveFieldID(env, clazz, name, signature, false)));
}

template <bool Traced>
jfieldID JNICALL jni_GetStaticFieldID(JNIEnv* env, jclass clazz, const char* name, const char* signature) {
    CallTrace<Traced, tp::jni_GetStaticFieldID> call(clazz, name, signature);
    return call.returns(fieldIdOf(jniResolveFieldID(env, clazz, name, signature, true)));
}

template <bool Traced, TracedCall Points, typename T>
T JNICALL jni_GetField(JNIEnv* env, jobject handle, jfieldID field) {
    Call<Traced, Points> call(env, handle, field);
    const Object* object = objectOf(handle);
    const T value = loadField<T>(call.ee(), object->fieldAt<FieldBits<T>>(fieldBlockOf(field)->location));
    keepAlive(object);
    return call.returns(value);
}

template <bool Traced, TracedCall Points, typename T>
void JNICALL jni_SetField(JNIEnv* env, jobject handle, jfieldID id, T value) {
    Call<Traced, Points> call(env, handle, id, value);
    Object* object = objectOf(handle);
    const FieldBlock* field = fieldBlockOf(id);
    ScopeExit holdInPlace([object] { keepAlive(object); });
    if constexpr (isReference<T>) {
        if (field->isReference()) {
            return storeReference(call.ee(), object, &object->fieldAt<Object*>(field->location), objectOf(value));
        }
        // A reference stored into a field that holds none is a misuse that the plain set lets through: it says so
        // on standard output and stores the word without check or card.
        jio_printf("skip barrier\n");
    }
    storeField(object->fieldAt<FieldBits<T>>(field->location), value);
}

template <bool Traced, TracedCall Points, typename T>
T JNICALL jni_GetStaticField(JNIEnv* env, jclass clazz, jfieldID field) {
    Call<Traced, Points> call(env, clazz, field);
    return call.returns(loadField<T>(call.ee(), *staticAddress<FieldBits<T>>(call.ee(), fieldBlockOf(field))));
}

// Statics have no cards: a concurrent collection scans the classes again at its end.
template <bool Traced, TracedCall Points, typename T>
void JNICALL jni_SetStaticField(JNIEnv* env, jclass clazz, jfieldID field, T value) {
    Call<Traced, Points> call(env, clazz, field, value);
    storeField(*staticAddress<FieldBits<T>>(call.ee(), fieldBlockOf(field)), value);
}

}  // namespace jni
