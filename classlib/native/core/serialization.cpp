// The natives of object serialisation: making an instance as the stored form demands, setting the fields of a new
// instance whatever their modifiers, and asking of a class what reflection does not tell.
#include "common/natives.h"

NATIVE(jboolean, java_io_ObjectStreamClass, hasStaticInitializer)(JNIEnv* env, jclass, jclass cls) {
    // The method is looked up through the superclasses too, so an initializer is the class's own only if it is not
    // the one that its superclass finds.
    jmethodID own = env->GetStaticMethodID(cls, "<clinit>", "()V");
    if (!own) {
        env->ExceptionClear();
        return JNI_FALSE;
    }
    jclass superclass = env->GetSuperclass(cls);
    if (!superclass) return JNI_TRUE;
    jmethodID inherited = env->GetStaticMethodID(superclass, "<clinit>", "()V");
    if (!inherited) env->ExceptionClear();
    return own != inherited;
}

NATIVE(jobject, java_io_ObjectInputStream, allocateNewObject)(JNIEnv* env, jclass, jclass cls,
                                                              jclass constructorClass) {
    return JVM_AllocateNewObject(env, nullptr, cls, constructorClass);
}

NATIVE(jobject, java_io_ObjectInputStream, latestUserDefinedLoader)(JNIEnv* env, jclass) {
    return JVM_LatestUserDefinedLoader(env);
}

#define FIELD_SETTER(Name, Type)                                                                                  \
    NATIVE(void, java_io_ObjectStreamClass, set##Name)(JNIEnv * env, jclass, jobject target, jobject field,       \
                                                       Type value) {                                              \
        if (!requireNonNull(env, target) || !requireNonNull(env, field)) return;                                  \
        env->Set##Name##Field(target, env->FromReflectedField(field), value);                                     \
    }

FIELD_SETTER(Object, jobject)
FIELD_SETTER(Boolean, jboolean)
FIELD_SETTER(Byte, jbyte)
FIELD_SETTER(Char, jchar)
FIELD_SETTER(Short, jshort)
FIELD_SETTER(Int, jint)
FIELD_SETTER(Long, jlong)
FIELD_SETTER(Float, jfloat)
FIELD_SETTER(Double, jdouble)
