// Direct byte buffers, built on the other functions of the same set.
#pragma once

#include <limits>

#include "classes.h"
#include "fields.h"
#include "methods.h"

namespace jni {

template <bool Traced>
bool isDirectBuffer(JNIEnv* env, const DirectBufferSupport& support, jobject buffer) {
    return objectOf(buffer) && jni_IsInstanceOf<Traced>(env, buffer, support.directBufferInterface);
}

template <bool Traced>
jlong addressOfBuffer(JNIEnv* env, const DirectBufferSupport& support, jobject buffer) {
    if (support.addressField) {
        return jni_GetField<Traced, tp::jni_GetLongField, jlong>(env, buffer, support.addressField);
    }
    return jni_CallMethod<Traced, tp::jni_CallLongMethod, jlong>(env, buffer, support.addressMethod);
}

template <bool Traced>
jobject JNICALL jni_NewDirectByteBuffer(JNIEnv* env, void* address, jlong capacity) {
    CallTrace<Traced, tp::jni_NewDirectByteBuffer> call(address, capacity);
    const DirectBufferSupport* support = jniInitDirectBufferSupport(env);
    if (!support) {
        call.template endsAt<tp::jni_NewDirectByteBufferUnsupported>();
        return nullptr;
    }
    // A buffer's capacity is an int. Cut down to one, a larger capacity would give a buffer of some other size.
    if (capacity > std::numeric_limits<jint>::max()) {
        const JniBracket bracket(env);
        xeSignalException(bracket.ee(), "java/lang/IllegalArgumentException", nullptr, "capacity beyond 2147483647");
        return call.returns(jobject{});
    }
    return call.returns(jni_NewObject<Traced>(env, support->directByteBufferClass, support->constructor,
                                              jlong{addressOf(address)}, static_cast<jint>(capacity)));
}

template <bool Traced>
void* JNICALL jni_GetDirectBufferAddress(JNIEnv* env, jobject buffer) {
    CallTrace<Traced, tp::jni_GetDirectBufferAddress> call(buffer);
    const DirectBufferSupport* support = jniInitDirectBufferSupport(env);
    if (!support) {
        call.template endsAt<tp::jni_GetDirectBufferAddressUnsupported>();
        return nullptr;
    }
    const bool isDirect = isDirectBuffer<Traced>(env, *support, buffer);
    return call.returns(fromBits<void*>(isDirect ? addressOfBuffer<Traced>(env, *support, buffer) : 0));
}

template <bool Traced>
jlong JNICALL jni_GetDirectBufferCapacity(JNIEnv* env, jobject buffer) {
    CallTrace<Traced, tp::jni_GetDirectBufferCapacity> call(buffer);
    const DirectBufferSupport* support = jniInitDirectBufferSupport(env);
    if (!support) {
        call.template endsAt<tp::jni_GetDirectBufferCapacityUnsupported>();
        return 0;
    }
    if (!isDirectBuffer<Traced>(env, *support, buffer)) return call.returns(jlong{-1});
    return call.returns(jlong{jni_GetField<Traced, tp::jni_GetIntField, jint>(env, buffer, support->capacityField)});
}

}  // namespace jni
