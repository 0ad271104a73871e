// The exports behind Object: hash codes, monitors and cloning; and array copying and interning.
#include "core/export_support.h"

namespace {

constexpr size_t kMessageSize = 256;

// A copy of a class loader would share the original's shadow, which is freed with the original.
bool mayBeCloned(ExecEnv* ee, ClassBlock* clazz) {
    return jvm.cl.clImplementsInterface(ee, clazz, jvm.cl.classes.cloneable)
           && !xeIsClassInChain(jvm.cl.classes.classLoader, clazz);
}

void copyFields(ExecEnv* ee, const ClassBlock* clazz, const Object* original, Object* copy) {
    // Whole words only, as for the elements of an array of references.
    for (uint32_t offset = 0; offset < clazz->instanceSize; offset += sizeof(uint32_t)) {
        storeRelaxed(copy->fieldAt<uint32_t>(offset), loadRelaxed(original->fieldAt<uint32_t>(offset)));
    }
    if (stBarrierEnabled) {
        for (const uint16_t* entry = clazz->referenceOffsets; entry && *entry; entry++) {
            Object*& field = copy->fieldAt<Object*>(*entry - 1);
            stStoreWithBarrier(ee, copy, &field, field);
        }
    }
    keepAlive(original);
}

Object* cloneInstance(ExecEnv* ee, Object* original) {
    ClassBlock* clazz = original->methodTable->clazz;
    char name[kMessageSize];
    if (!mayBeCloned(ee, clazz)) {
        return raiseException(ee, "java/lang/CloneNotSupportedException",
                              jvm.cl.clClassName2String(ee, clazz->name, name, sizeof(name)));
    }
    Object* copy = jvm.st.stAllocObject(ee, clazz);
    if (!copy) {
        char message[kMessageSize];
        jio_snprintf(message, sizeof(message), "JVMCI013: OutOfMemoryError, create clone failed%s",
                     jvm.cl.clClassName2String(ee, clazz->name, name, sizeof(name)));
        return raiseOutOfMemory(ee, message);
    }
    copyFields(ee, clazz, original, copy);
    // The link is cleared only in the object that the thread was started with.
    if (xeIsClassInChain(jvm.cl.classes.thread, clazz)) JavaThread::from(copy)->link.set(nullptr);
    return copy;
}

Object* cloneArray(ExecEnv* ee, Object* original) {
    Object* copy = copyOfArray(ee, original);
    if (!copy) return raiseOutOfMemory(ee, "JVMCI014:OutOfMemoryError, stAllocArray failed");
    return copy;
}

bool needsStoreChecks(const Object* source, const Object* target) {
    return source->isReferenceArray() && target->elementClass() != source->elementClass()
           && target->elementClass() != jvm.cl.classes.object;
}

// Stops at the first element that does not fit; those before it stay copied. The arrays are different ones.
[[gnu::noinline]] void copyCheckingEach(ExecEnv* ee, Object* source, jint sourceStart, Object* target, jint targetStart,
                                        jint count) {
    ClassBlock* elementClass = target->elementClass();
    for (jint i = 0; i < count; i++) {
        Object* element = loadRelaxed(source->references()[sourceStart + i]);
        if (element && !jvm.cl.clIsInstanceOf(ee, element, elementClass)) {
            raiseException(ee, kArrayStoreException);
            break;
        }
        storeElement(ee, target, targetStart + i, element);
    }
    keepAlive(source);
}

}  // namespace

jint JVM_IHashCode(JNIEnv*, jobject object) {
    TRACE_FUNCTION(JVM_IHashCode, object);
    return traced(jvm.st.stIdentityHash(objectOf(object)));
}

jobject JVM_Clone(JNIEnv* env, jobject object) {
    TRACE_FUNCTION(JVM_Clone, object);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* original = requireObject(ee, object, "JVMCI081: Clone NULL this pointer");
    if (!original) return nullptr;
    return traced(newLocalRef(ee, original->isArray() ? cloneArray(ee, original) : cloneInstance(ee, original)));
}

jstring JVM_InternString(JNIEnv* env, jstring string) {
    TRACE_FUNCTION(JVM_InternString, string);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* given = requireObject(ee, string);
    if (!given) return nullptr;
    Object* interned = jvm.st.stInternString(ee, given);
    if (!interned) return raiseOutOfMemory(ee, "JVMCI020:OutOfMemoryError, stInternString failed");
    return traced(newLocalRef<jstring>(ee, interned));
}

void JVM_ArrayCopy(JNIEnv* env, jclass, jobject source, jint sourceStart, jobject target, jint targetStart,
                   jint length) {
    TRACE_CALL(JVM_ArrayCopy, source, sourceStart, target, targetStart, length);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* from = objectOf(source);
    Object* to = objectOf(target);
    if (!from || !to) {
        raiseNullPointer(ee);
    } else if (!from->isArray() || from->arrayType() != to->arrayType()) {
        raiseException(ee, kArrayStoreException);
    } else if (!containsRange(from, sourceStart, length) || !containsRange(to, targetStart, length)) {
        raiseException(ee, kIndexOutOfBoundsException);
    } else if (!from->isReferenceArray()) {
        copyPrimitives(from, sourceStart, to, targetStart, length);
    } else if (needsStoreChecks(from, to)) {
        copyCheckingEach(ee, from, sourceStart, to, targetStart, length);
    } else {
        copyElements(ee, from, sourceStart, to, targetStart, length);
    }
}

void JVM_MonitorEnter(JNIEnv* env, jobject object) {
    TRACE_CALL(JVM_MonitorEnter, object);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (Object* monitor = requireObject(ee, object)) jvm.lk.lkMonitorEnter(ee, monitor);
}

void JVM_MonitorExit(JNIEnv* env, jobject object) {
    TRACE_CALL(JVM_MonitorExit, object);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (Object* monitor = requireObject(ee, object)) jvm.lk.lkMonitorExit(ee, monitor);
}

void JVM_MonitorWait(JNIEnv* env, jobject object, jlong millis) {
    TRACE_CALL(JVM_MonitorWait, object, millis);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (millis < 0) {
        raiseIllegalArgument(ee, "timeout value is negative");
    } else if (Object* monitor = requireObject(ee, object)) {
        wipeDeadStack();
        jvm.lk.lkMonitorWait(ee, monitor, millis == 0 ? kSysWaitForever : millis);
    }
}

void JVM_MonitorNotify(JNIEnv* env, jobject object) {
    TRACE_CALL(JVM_MonitorNotify, object);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (Object* monitor = requireObject(ee, object)) jvm.lk.lkMonitorNotify(ee, monitor);
}

void JVM_MonitorNotifyAll(JNIEnv* env, jobject object) {
    TRACE_CALL(JVM_MonitorNotifyAll, object);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (Object* monitor = requireObject(ee, object)) jvm.lk.lkMonitorNotifyAll(ee, monitor);
}

jboolean JVM_HoldsLock(JNIEnv* env, jclass, jobject object) {
    TRACE_FUNCTION(JVM_HoldsLock, object);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* monitor = requireObject(ee, object, "JVMCI062: holdsLock");
    if (!monitor) return false;
    ObjectLockInfo lock;
    jvm.lk.lkGetObjectLockInfo(ee, monitor, &lock);
    return traced(lock.hostMonitor ? sysMonitorOwner(lock.hostMonitor) == ee->hostThread()
                                   : lock.owner == ee->lockIdent);
}

jboolean JVM_SupportsCX8() {
    TRACE_FUNCTION(JVM_SupportsCX8);
    return traced(false);
}

jboolean JVM_CX8Field(JNIEnv*, jobject object, jfieldID field, jlong expected, jlong value) {
    TRACE_FUNCTION(JVM_CX8Field, object, field, expected, value);
    return traced(false);
}
