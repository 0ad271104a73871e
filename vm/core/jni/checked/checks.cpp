#include "checks.h"

#include <cstdlib>
#include <iterator>

#include "classes/object_class.h"

namespace jni {

// The texts of the common checks and of the field, string and array checks, in this order.
constexpr const char* jniCheckMessages[] = {
    "Using JNIEnv in the wrong thread",
    "Calling other JNI functions in the scope of Get/ReleasePrimitiveArrayCritical or Get/ReleaseStringCritical",
    "Wrong static field ID passed to JNI",
    "Wrong field ID passed to JNI",
    "Type mismatch in JNI get/set field operations",
    "JNI received a null string",
    "JNI string operation received a non-string",
    "Null array passed to JNI array operations",
    "Array element type mismatch in JNI",
};

namespace {

enum CheckMessage {
    kWrongThread,
    kInCriticalRegion,
    kWrongStaticField,
    kWrongField,
    kFieldTypeMismatch,
    kNullString,
    kNotAString,
    kNullArray,
    kElementTypeMismatch,
};
static_assert(std::size(jniCheckMessages) == kElementTypeMismatch + 1);

void require(JNIEnv* env, bool condition, const char* complaint) {
    if (!condition) reportMisuse(env, complaint);
}

bool declaredBy(JNIEnv* env, ClassBlock* clazz, const FieldBlock* field) {
    return jvm.cl.clIsSubclassOf(eeGetFromJNIEnv(env), clazz, field->clazz);
}

void checkFieldType(JNIEnv* env, const FieldBlock* field, char type) {
    require(env, type == 'L' ? field->isReference() : field->signature[0] == type,
            jniCheckMessages[kFieldTypeMismatch]);
}

}  // namespace

void reportMisuse(JNIEnv* env, const char* text) {
    jniLiveTable.FatalError(env, text);
    std::abort();
}

CheckedFrame::CheckedFrame(JNIEnv* env, InCriticalRegion critical) : JniBracket(env) {
    require(env, ee() == eeGetCurrentExecEnv(), jniCheckMessages[kWrongThread]);
    require(env, jvm.st.stIsResetGCActive() || !jvm.xm.xmAllThreadsSuspended(ee()), "JNI wrapper called during GC");
    // The object word outlasts ExceptionClear, so a thread that has ever had an exception is never caught out here.
    require(env,
            critical == InCriticalRegion::Allowed || ee()->asyncDeferral.criticalDepth == 0 || ee()->pendingException,
            jniCheckMessages[kInCriticalRegion]);
}

void checked_jni_CheckRef(JNIEnv* env, jobject reference) {
    if (reference && !jvm.st.stIsValidRef(eeGetFromJNIEnv(env), objectOf(reference))) {
        TRACE(checked_jni_BadRef, reference);
        reportMisuse(env, kBadReference);
    }
    TRACE(checked_jni_CheckRef, reference);
}

void checked_jni_CheckClass(JNIEnv* env, jclass clazz) {
    CallTrace<true, tp::checked_jni_CheckClass> call(clazz);
    checked_jni_CheckRef(env, clazz);
    const Object* object = objectOf(clazz);
    if (!object) {
        TRACE(checked_jni_NullClass);
        reportMisuse(env, "JNI received a null class");
    }
    // The first classes are made before java.lang.Class has a method table.
    if (object->isArray() || (object->methodTable && plainClassOf(object) != jvm.cl.classes.classClass)) {
        TRACE(checked_jni_NotAClass);
        reportMisuse(env, "JNI received a class argument that is not a class");
    }
}

void checkField(JNIEnv* env, jobject handle, jfieldID id, char type) {
    checked_jni_CheckRef(env, handle);
    const Object* object = objectOf(handle);
    const FieldBlock* field = fieldBlockOf(id);
    require(env,
            object && field && !field->isStatic() && !object->isArray() && declaredBy(env, plainClassOf(object), field),
            jniCheckMessages[kWrongField]);
    checkFieldType(env, field, type);
}

void checkField(JNIEnv* env, jclass clazz, jfieldID id, char type) {
    checked_jni_CheckClass(env, clazz);
    const FieldBlock* field = fieldBlockOf(id);
    require(env, field && field->isStatic() && declaredBy(env, classBlockOf(clazz), field),
            jniCheckMessages[kWrongStaticField]);
    checkFieldType(env, field, type);
}

void checkString(JNIEnv* env, jstring string) {
    checked_jni_CheckRef(env, string);
    require(env, objectOf(string), jniCheckMessages[kNullString]);
    require(env, plainClassOf(objectOf(string)) == jvm.cl.classes.string, jniCheckMessages[kNotAString]);
}

void checkArray(JNIEnv* env, jarray array) {
    checked_jni_CheckRef(env, array);
    require(env, objectOf(array), jniCheckMessages[kNullArray]);
}

void checkArray(JNIEnv* env, jarray array, ArrayType type) {
    checkArray(env, array);
    require(env, objectOf(array)->arrayType() == type, jniCheckMessages[kElementTypeMismatch]);
}

void checkCapacity(JNIEnv* env, jint capacity) { require(env, capacity >= 0, "negative capacity"); }

void checkMonitor(JNIEnv* env, jobject object, const char* complaintAboutNull) {
    require(env, objectOf(object), complaintAboutNull);
    checked_jni_CheckRef(env, object);
}

}  // namespace jni
