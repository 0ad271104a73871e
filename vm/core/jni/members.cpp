// Finding methods and fields, calling methods, and binding native ones.

#include <span>

#include "classes/class_context.h"
#include "shared_routines.h"

namespace jni {
namespace {

constexpr const char* kNoSuchMethodError = "java/lang/NoSuchMethodError";

// Nothing is added to the cache of names: a text that it lacks comes back null, and matches no member.
NameAndSignature prepareLookup(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature) {
    if (clazz && needsInitialization(ee, clazz)) jvm.cl.clInitClass(ee, clazz);
    NameAndSignature interned{};
    jvm.cl.clFindUTF8NameAndSig(ee, name, signature, &interned);
    return interned;
}

MethodBlock* jniFindMethod(ExecEnv* ee, ClassBlock* clazz, NameAndSignature wanted, bool inherited) {
    CallTrace<true, tp::jniFindMethod> call(clazz ? clazz->name : nullptr, wanted.name, wanted.signature,
                                            Flag{inherited});
    if (!clazz) {
        TRACE(jniFindMethodWithoutClass);
        call.endsAt<tp::jniFindMethodFailed>();
        return nullptr;
    }
    auto* find = inherited ? jvm.cl.clFindMethodInTable : jvm.cl.clFindMethod;
    return call.returns(find(ee, clazz, wanted.name, wanted.signature));
}

FieldBlock* findField(ExecEnv* ee, ClassBlock* clazz, NameAndSignature wanted, bool isStatic) {
    if (!clazz) return nullptr;
    FieldBlock* field = jvm.cl.clFindFieldInHierarchy(ee, clazz, wanted.name, wanted.signature);
    if (!field && isStatic) field = jvm.cl.clFindFieldInInterfaces(ee, clazz, wanted.name, wanted.signature);
    return field && field->isStatic() == isStatic ? field : nullptr;
}

MethodBlock* findDeclaredNative(JNIEnv* env, jclass clazz, const JNINativeMethod& entry) {
    MethodBlock* method = jniResolveMethodID(env, clazz, entry.name, entry.signature, false);
    if (method && method->isNative()) return method;
    xeSignalException(eeGetFromJNIEnv(env), kNoSuchMethodError, nullptr, entry.name);
    return nullptr;
}

void bindNative(ExecEnv* ee, MethodBlock* method, void* code) {
    const bool internal = ee->createdByMachine != 0;
    if (internal) {
        method->addInternalFlags(MethodBlock::kInternalNative);
    } else {
        method->clearInternalFlags(MethodBlock::kInternalNative);
    }
    if (vmOptions.verboseJNI) {
        jio_fprintf(stderr, "[Registering %s JNI native method %s.%s]\n", internal ? "Internal" : "External",
                    method->clazz->name, method->name);
    }
    jvm.xe.xeSetInvoker(ee, method, InvokerReason::NativeRegistered, code);
}

}  // namespace

MethodBlock* jniResolveMethodID(JNIEnv* env, jclass clazz, const char* name, const char* signature, bool inherited) {
    Call<true, tp::jniResolveMethodID> call(env, clazz, name, signature, Flag{inherited});
    ExecEnv* ee = call.ee();
    const NameAndSignature wanted = prepareLookup(ee, classBlockOf(clazz), name, signature);
    MethodBlock* method = nullptr;
    if (!ee->exceptionPending) {
        // Constructors and initialisers are never inherited.
        method = jniFindMethod(ee, classBlockOf(clazz), wanted, inherited && name[0] != '<');
        if (!method) xeSignalException(ee, kNoSuchMethodError, nullptr, name);
    }
    return call.returns(method);
}

MethodBlock* resolveMethodOfKind(JNIEnv* env, jclass clazz, const char* name, const char* signature, bool isStatic) {
    MethodBlock* method = jniResolveMethodID(env, clazz, name, signature, true);
    if (!method || method->isStatic() == isStatic) return method;
    xeSignalException(eeGetFromJNIEnv(env), kNoSuchMethodError, nullptr, name);
    return nullptr;
}

FieldBlock* jniResolveFieldID(JNIEnv* env, jclass clazz, const char* name, const char* signature, bool isStatic) {
    Call<true, tp::jniResolveFieldID> call(env, clazz, name, signature, Flag{isStatic});
    ExecEnv* ee = call.ee();
    const NameAndSignature wanted = prepareLookup(ee, classBlockOf(clazz), name, signature);
    FieldBlock* field = nullptr;
    if (!ee->exceptionPending) {
        field = findField(ee, classBlockOf(clazz), wanted, isStatic);
        if (!field) xeSignalException(ee, "java/lang/NoSuchFieldError", nullptr, name);
    }
    return call.returns(field);
}

uint64_t jniInvokeMethod(JNIEnv* env, jobject target, jmethodID method, const Arguments& arguments, JniCallCode code) {
    Call<true, tp::jniInvokeMethod> call(env, method);
    return call.returns(jvm.xe.xeInvokeJNIMethod(call.ee(), target, methodBlockOf(method), arguments.pusher,
                                                 arguments.list, arguments.array, code));
}

// Nothing is bound unless everything can be.
jint registerNatives(JNIEnv* env, jclass clazz, const JNINativeMethod* methods, jint count) {
    if (classBlockOf(clazz)->isInterface()) jni_FatalError(env, "RegisterNatives called on an interface");
    const std::span<const JNINativeMethod> entries(methods, count > 0 ? count : 0);
    for (const JNINativeMethod& entry : entries) {
        if (!findDeclaredNative(env, clazz, entry)) return JNI_EINVAL;
    }
    ExecEnv* ee = eeGetFromJNIEnv(env);
    for (const JNINativeMethod& entry : entries) {
        // Only an exception that another thread has thrown into this one can hide a method the second time.
        MethodBlock* method = findDeclaredNative(env, clazz, entry);
        if (!method) return JNI_EINVAL;
        bindNative(ee, method, entry.fnPtr);
    }
    return jvm.xe.xeJitNotifyRegisterNatives(ee, classBlockOf(clazz)) ? JNI_OK : JNI_ERR;
}

}  // namespace jni
