// Finding classes, making objects, and keeping array data in place.

#include <cstring>

#include "classes/class_context.h"
#include "classes/object_class.h"
#include "shared_routines.h"

namespace jni {
namespace {

// Its code is on the stack while a library's JNI_OnLoad runs, and knows on whose behalf.
bool isLibraryLoader(ExecEnv* ee, ClassBlock* clazz) {
    return !loaderOf(ee, clazz) && std::strcmp(clazz->name, "java/lang/ClassLoader$NativeLibrary") == 0;
}

void checkConstructor(JNIEnv* env, jclass clazz, const MethodBlock* method) {
    if (method->name != jvm.cl.names.init) jni_FatalError(env, "a non-constructor passed to NewObject");
    if (method->clazz != classBlockOf(clazz)) jni_FatalError(env, "wrong method ID passed to NewObject");
}

}  // namespace

// The checked set traces an argument before it checks it, so this may be given anything.
const char* render(jclass clazz) {
    const Object* object = objectOf(clazz);
    const bool isClass = object && jvm.st.stIsValidRef(eeGetCurrentExecEnv(), object) && object->mptr != 0
                         && plainClassOf(object) == jvm.cl.classes.classClass;
    return render(isClass ? classBlockOf(clazz) : nullptr);
}

ClassBlock* findClassForCaller(ExecEnv* ee, const char* name) {
    if (!name) {
        xeSignalException(ee, "java/lang/NoClassDefFoundError", jvm.cl.classes.noClassDefFoundError, nullptr);
        return nullptr;
    }
    ClassBlock* caller = jvm.xe.xeGetCallerClass(ee, 0);
    if (caller && isLibraryLoader(ee, caller)) {
        caller = pointerTo<ClassBlock>(jvm.xe.xeRunStaticMethod(ee, caller, "getFromClass", "()Ljava/lang/Class;"));
        if (ee->exceptionPending) return nullptr;
    }
    Object* loader = caller ? loaderOf(ee, caller) : jvm.cl.clGetSystemClassLoader(ee);
    return jvm.cl.clFindClassFromClassLoader(ee, name, nullptr, true, loader, caller, true);
}

Object* allocateInstance(ExecEnv* ee, ClassBlock* clazz) {
    if (clazz->isInterface() || clazz->isAbstract()) {
        xeSignalException(ee, "java/lang/InstantiationException", nullptr, clazz->name);
        return nullptr;
    }
    // A class straight from DefineClass does not even know the size of its instances yet.
    if (needsInitialization(ee, clazz)) {
        jvm.cl.clInitClass(ee, clazz);
        if (ee->exceptionPending) return nullptr;
    }
    Object* object = jvm.st.stAllocObject(ee, clazz);
    if (!object) xeSignalOutOfMemory(ee, "JVMCI002:OutOfMemoryError, stAllocObject for jni_AllocObject failed");
    return object;
}

jobject jniConstructObject(JNIEnv* env, jclass clazz, jmethodID constructor, const Arguments& arguments) {
    CallTrace<true, tp::jniConstructObject> call(clazz, constructor);
    jobject object = jniPlainTable.AllocObject(env, clazz);
    if (!object) return call.returns(object);

    checkConstructor(env, clazz, methodBlockOf(constructor));
    jniInvokeMethod(env, object, constructor, arguments, {TerseCode::Void, JniCallKind::Virtual});
    if (eeGetFromJNIEnv(env)->exceptionPending) env->DeleteLocalRef(std::exchange(object, nullptr));
    return call.returns(object);
}

bool refuseRegion(ExecEnv* ee, const char* exception) {
    xeSignalException(ee, exception, nullptr, nullptr);
    return false;
}

void unpinOrDie(JNIEnv* env, void* data) {
    if (!jvm.st.stUnpinObject(eeGetFromJNIEnv(env), data)) {
        jni_FatalError(env, "Try to unpin an object that is not pinned");
    }
}

bool enterCriticalRegion(ExecEnv* ee, Object* array) {
    if (!jvm.st.stPinObject(ee, array->data())) return false;
    ee->asyncDeferral.criticalDepth++;
    return true;
}

void leaveCriticalRegion(JNIEnv* env, Object* array) {
    unpinOrDie(env, array->data());
    eeGetFromJNIEnv(env)->asyncDeferral.criticalDepth--;
}

}  // namespace jni
