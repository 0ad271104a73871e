// The natives of System, Runtime, Shutdown and Compiler.
#include "common/text.h"
#include "java/host_properties.h"

namespace {

// The system properties are gathered here in three layers, and the rest hands requests of System,
// Runtime, Shutdown and Compiler to the machine. At startup this table goes in first through
// putProperties, then the host's properties by the same function, then the machine's own. Two
// small helpers reach what plain Java code cannot: the final stream fields of System and the
// static methods of Finalizer. Both look up their targets by name, so a rename on the Java side
// shows up only at run time, as a pending exception. The version rows belong together: 48.0 is the
// class file format of 1.4.
constexpr Property kFixedProperties[] = {
    {"java.version", "1.4.2"},
    {"java.vendor", "Kyx Corporation"},
    {"java.class.version", "48.0"},
    {"java.specification.name", "Java Platform API Specification"},
    {"java.specification.vendor", "Kyx Corporation"},
    {"java.specification.version", "1.4"},
    {"os.arch", "x86"},
    {"user.language", "en"},
};

// JNI may assign the final fields that Java code cannot.
void setStream(JNIEnv* env, jclass system, const char* name, const char* signature, jobject stream) {
    // The signature must be the declared type of the field, not the class of the stream that is
    // passed. If the lookup fails, it leaves an error pending and the assignment is skipped, so
    // the Java caller sees that error when the native returns.
    if (jfieldID field = env->GetStaticFieldID(system, name, signature))
        env->SetStaticObjectField(system, field, stream);
}

// The class is private to its package.
void callFinalizerClass(JNIEnv* env, const char* name) {
    jclass finalizer = env->FindClass("java/lang/ref/Finalizer");
    jmethodID method = finalizer ? env->GetStaticMethodID(finalizer, name, "()V") : nullptr;
    // An exception that the method throws is not cleared here, and so reaches the Java caller.
    if (method) env->CallStaticVoidMethod(finalizer, method);
}

}  // namespace

// Puts each pair into the table through its Java method put, and stops at the first failure. False
// means that the pairs before the failed one are already in the table. The host's properties come
// through here too, with a span over their own array.
bool putProperties(JNIEnv* env, jobject table, std::span<const Property> properties) {
    jmethodID put =
        env->GetMethodID(env->GetObjectClass(table), "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    // The failed lookup has left an exception pending, and no further Java method may be called
    // until it is dealt with.
    if (!put) return false;
    for (const Property& property : properties) {
        jstring key = newString(env, property.key);
        jstring value = key ? newString(env, property.value) : nullptr;
        if (!value) return false;
        env->CallObjectMethod(table, put, key, value);
        // This has to be checked after every pair, because the next round would otherwise create
        // strings and call Java with an exception pending.
        if (env->ExceptionCheck()) return false;
        // JNI promises room for only 16 local references unless more is asked for, and the eight
        // fixed pairs alone would use 16 if they were kept until the native returns.
        env->DeleteLocalRef(key);
        env->DeleteLocalRef(value);
    }
    return true;
}

// The machine comes last, so that its -D options win.
NATIVE(jobject, java_lang_System, initProperties)(JNIEnv* env, jclass, jobject table) {
    // A failure in either step skips the rest, the machine's step included, since its exception is
    // still pending.
    if (!putProperties(env, table, kFixedProperties) || !putHostProperties(env, table)) return nullptr;
    return JVM_InitProperties(env, table);
}

NATIVE(void, java_lang_System, setIn)(JNIEnv* env, jclass system, jobject stream) {
    setStream(env, system, "in", "Ljava/io/InputStream;", stream);
}

NATIVE(void, java_lang_System, setOut)(JNIEnv* env, jclass system, jobject stream) {
    setStream(env, system, "out", "Ljava/io/PrintStream;", stream);
}

NATIVE(void, java_lang_System, setErr)(JNIEnv* env, jclass system, jobject stream) {
    setStream(env, system, "err", "Ljava/io/PrintStream;", stream);
}

NATIVE(jlong, java_lang_System, currentTimeMillis)(JNIEnv* env, jclass system) {
    return JVM_CurrentTimeMillis(env, system);
}

NATIVE(void, java_lang_System, arraycopy)
(JNIEnv* env, jclass system, jobject source, jint sourceStart, jobject target, jint targetStart, jint length) {
    JVM_ArrayCopy(env, system, source, sourceStart, target, targetStart, length);
}

NATIVE(jint, java_lang_System, identityHashCode)(JNIEnv* env, jclass, jobject object) {
    return JVM_IHashCode(env, object);
}

NATIVE(jstring, java_lang_System, getenv)(JNIEnv* env, jclass, jstring name) {
    PlatformText text(env, name);
    // The value lies in the environment's own storage, so it is turned into a Java string and
    // never freed. An unset variable gives null, and so does a name that yields no text.
    const char* value = text ? getenv(text.asName()) : nullptr;
    return value ? newString(env, value) : nullptr;
}

NATIVE(jstring, java_lang_System, mapLibraryName)(JNIEnv* env, jclass, jstring name) {
    return requireNonNull(env, name) ? JVM_BuildLibName(env, name) : nullptr;
}

NATIVE(jint, java_lang_Runtime, availableProcessors)(JNIEnv*, jobject) { return JVM_ActiveProcessorCount(); }

NATIVE(jlong, java_lang_Runtime, freeMemory)(JNIEnv*, jobject) { return JVM_FreeMemory(); }

NATIVE(jlong, java_lang_Runtime, totalMemory)(JNIEnv*, jobject) { return JVM_TotalMemory(); }

NATIVE(jlong, java_lang_Runtime, maxMemory)(JNIEnv*, jobject) { return JVM_MaxMemory(); }

NATIVE(void, java_lang_Runtime, gc)(JNIEnv*, jobject) { JVM_GC(); }

NATIVE(void, java_lang_Runtime, runFinalization)(JNIEnv* env, jobject) { callFinalizerClass(env, "runFinalization"); }

NATIVE(void, java_lang_Runtime, traceInstructions)(JNIEnv*, jobject, jboolean on) { JVM_TraceInstructions(on); }

NATIVE(void, java_lang_Runtime, traceMethodCalls)(JNIEnv*, jobject, jboolean on) { JVM_TraceMethodCalls(on); }

NATIVE(void, java_lang_Shutdown, haltMachine)(JNIEnv*, jclass, jint status) { JVM_Halt(status); }

NATIVE(void, java_lang_Shutdown, runAllFinalizers)(JNIEnv* env, jclass) {
    // The Java method goes by another name than this native, and must stay static, without
    // arguments and without a result for the lookup to find it.
    callFinalizerClass(env, "runFinalizersOnExit");
}

NATIVE(void, java_lang_Compiler, initialize)(JNIEnv* env, jclass compiler) { JVM_InitializeCompiler(env, compiler); }

NATIVE(jboolean, java_lang_Compiler, isSilent)(JNIEnv* env, jclass compiler) {
    return JVM_IsSilentCompiler(env, compiler);
}

NATIVE(jboolean, java_lang_Compiler, compileClass)(JNIEnv* env, jclass compiler, jclass type) {
    return JVM_CompileClass(env, compiler, type);
}

NATIVE(jboolean, java_lang_Compiler, compileClasses)(JNIEnv* env, jclass compiler, jstring pattern) {
    return JVM_CompileClasses(env, compiler, pattern);
}

NATIVE(jobject, java_lang_Compiler, command)(JNIEnv* env, jclass compiler, jobject argument) {
    return JVM_CompilerCommand(env, compiler, argument);
}

NATIVE(void, java_lang_Compiler, enable)(JNIEnv* env, jclass compiler) { JVM_EnableCompiler(env, compiler); }

NATIVE(void, java_lang_Compiler, disable)(JNIEnv* env, jclass compiler) { JVM_DisableCompiler(env, compiler); }
