// JNI as the rest of the machine sees it: the function tables, the call bracket, and what a handle stands for.
//
// A JNIEnv is the thread's ExecEnv. A reference is the address of a slot that holds an object, a class being its own
// object. A jmethodID is a MethodBlock and a jfieldID a FieldBlock.
#pragma once

#include "engine/java_stack.h"
#include "jni.h"
#include "platform/host.h"
#include "support/basics.h"
#include "threads/exec_env.h"

using JNIFunctionTable = JNINativeInterface_;
static_assert(sizeof(JNIFunctionTable) == 232 * sizeof(void*));

extern const JNIFunctionTable jniPlainTable;
extern const JNIFunctionTable jniTracedTable;
// Checks its arguments and then calls through the live table.
extern const JNIFunctionTable jniCheckedTable;
// Holds the plain set, or the traced one while the "highuse" trace option asks for that.
extern JNIFunctionTable jniLiveTable;

// Answers 0.
int jniSetFunctionTable(ExecEnv* ee, int traced);

// Prints the message and the Java stack of the environment's thread, and aborts.
[[noreturn]] void JNICALL jni_FatalError(JNIEnv* env, const char* message);

inline ExecEnv* eeGetFromJNIEnv(JNIEnv* env) { return reinterpret_cast<ExecEnv*>(env); }
inline JNIEnv* jniEnvOf(ExecEnv* ee) { return reinterpret_cast<JNIEnv*>(ee); }

// Null for a null handle.
inline Object* objectOf(jobject handle) { return handle ? *reinterpret_cast<Object**>(handle) : nullptr; }
inline ClassBlock* classBlockOf(jclass handle) { return reinterpret_cast<ClassBlock*>(objectOf(handle)); }

inline MethodBlock* methodBlockOf(jmethodID id) { return reinterpret_cast<MethodBlock*>(id); }
inline FieldBlock* fieldBlockOf(jfieldID id) { return reinterpret_cast<FieldBlock*>(id); }
inline jmethodID methodIdOf(MethodBlock* method) { return reinterpret_cast<jmethodID>(method); }
inline jfieldID fieldIdOf(FieldBlock* field) { return reinterpret_cast<jfieldID>(field); }

// A reference in the thread's current frame, or null for null: `newLocalRef<jstring>(ee, object)`.
template <typename Handle = jobject>
Handle newLocalRef(ExecEnv* ee, Object* object) {
    return static_cast<Handle>(xeNewLocalRef(ee, ee->currentFrame, object));
}

inline jclass newLocalRef(ExecEnv* ee, ClassBlock* clazz) {
    return newLocalRef<jclass>(ee, reinterpret_cast<Object*>(clazz));
}

// Marks the thread as running in the machine for a scope, and tells the host where on the stack it came in. Every
// function that native code can call starts with one; only the outermost has any effect.
class [[nodiscard]] JniBracket : NonCopyable {
public:
    explicit JniBracket(JNIEnv* env) : JniBracket(eeGetFromJNIEnv(env)) {}
    explicit JniBracket(ExecEnv* ee) : ee_(ee), outermost_(ee->nativeStackMarked == 0) {
        if (outermost_) jniEnterVM();
    }
    ~JniBracket() {
        if (outermost_) jniExitVM();
    }

    ExecEnv* ee() const { return ee_; }

private:
    void jniEnterVM() {
        sysThreadStackMark(ee_->hostThread(), this);
        ee_->nativeStackMarked = 1;
    }
    void jniExitVM() {
        ee_->nativeStackMarked = 0;
        sysThreadStackMark(ee_->hostThread(), nullptr);
    }

    ExecEnv* const ee_;
    const bool outermost_;
};
