// The exports behind System, Runtime and Throwable.
#include "core/export_support.h"

jint JVM_GetInterfaceVersion() {
    TRACE_FUNCTION(JVM_GetInterfaceVersion);
    return traced(JVM_INTERFACE_VERSION);
}

jlong JVM_CurrentTimeMillis(JNIEnv*, jclass) {
    TRACE_FUNCTION(JVM_CurrentTimeMillis);
    return traced(sysTimeMillis());
}

void JVM_Halt(jint status) {
    TRACE_CALL(JVM_Halt, status);
    jvm.xm.xmExit(eeGetCurrentExecEnv(), status);
}

void JVM_OnExit(void (*procedure)()) {
    TRACE_CALL(JVM_OnExit, procedure);
    jvm.xm.xmAddExitProc(eeGetCurrentExecEnv(), procedure);
}

jint JVM_ActiveProcessorCount() {
    TRACE_FUNCTION(JVM_ActiveProcessorCount);
    return traced(vhGetSystemInfo()->activeProcessors);
}

void JVM_TraceInstructions(jboolean on) { TRACE_CALL(JVM_TraceInstructions, on); }

void JVM_TraceMethodCalls(jboolean on) { TRACE_CALL(JVM_TraceMethodCalls, on); }

jboolean JVM_IsNaN(jdouble value) {
    TRACE_FUNCTION(JVM_IsNaN, value);
    return traced(value != value);
}

void JVM_GC() {
    TRACE_CALL(JVM_GC);
    wipeDeadStack();
    jvm.st.stRequestGC(eeGetCurrentExecEnv(), GCRequest::Explicit);
}

void JVM_GCNoCompact() {
    TRACE_CALL(JVM_GCNoCompact);
    jvm.st.stRequestGC(eeGetCurrentExecEnv(), GCRequest::NoCompact);
}

jlong JVM_MaxObjectInspectionAge() {
    TRACE_FUNCTION(JVM_MaxObjectInspectionAge);
    constexpr jlong kTickPeriod = jlong{1} << 32;  // the answer once the 32-bit clock has wrapped
    jlong lastCollection = jvm.st.stGetLastGCTime();
    jlong age = sysGetMilliTicks() - lastCollection;
    return traced(age < 0 ? kTickPeriod : age);
}

jlong JVM_TotalMemory() {
    TRACE_FUNCTION(JVM_TotalMemory);
    return traced(jvm.st.stTotalMemory());
}

jlong JVM_FreeMemory() {
    TRACE_FUNCTION(JVM_FreeMemory);
    return traced(jvm.st.stFreeMemory());
}

jlong JVM_MaxMemory() {
    TRACE_FUNCTION(JVM_MaxMemory);
    return traced(stMaxMemory());
}

void JVM_FillInStackTrace(JNIEnv* env, jobject throwable) {
    TRACE_CALL(JVM_FillInStackTrace, throwable);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (Object* object = requireObject(ee, throwable)) jvm.xe.xeFillInStackTrace(ee, object);
}

void JVM_PrintStackTrace(JNIEnv* env, jobject throwable, jobject printStream) {
    TRACE_CALL(JVM_PrintStackTrace, throwable, printStream);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    jvm.dg.dgTraceSnap(ee);
    if (!requireObject(ee, throwable) || !requireObject(ee, printStream)) return;
    jvm.xe.xePrintBacktrace(ee, throwable, printStream);
}

jint JVM_GetStackTraceDepth(JNIEnv* env, jobject throwable) {
    TRACE_FUNCTION(JVM_GetStackTraceDepth, throwable);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (!requireObject(ee, throwable)) return 0;
    return traced(jvm.xe.xeGetStackTraceDepth(ee, throwable));
}

jobject JVM_GetStackTraceElement(JNIEnv* env, jobject throwable, jint index) {
    TRACE_FUNCTION(JVM_GetStackTraceElement, throwable, index);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (!requireObject(ee, throwable)) return nullptr;
    return traced(newLocalRef(ee, jvm.xe.xeGetStackTraceElement(ee, throwable, index)));
}
