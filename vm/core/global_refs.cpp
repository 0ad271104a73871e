// Global references. A strong one is a slot of one reference frame that lies on a stack chunk of its own; the weak
// ones are storage's. The profiler hears of both outside the lock.
#include "creation.h"
#include "diagnostics/tool_events.h"

JavaFrame* jniGlobalRefFrame = nullptr;

bool jniInitGlobalRefFrame(ExecEnv* ee) {
    TRACE_CALL(jniInitGlobalRefFrame);
    JavaStackChunk* chunk = jvm.xe.xeCreateStack(ee, nullptr, 0);
    if (!chunk) return false;
    JavaFrame* frame = jvm.xe.xeInitLocalFrame(ee, chunk, INT32_MAX);
    frame->constantPool = nullptr;  // it is no thread's base frame
    jniGlobalRefFrame = frame;
    return true;
}

jobject ciNewGlobalRef(ExecEnv* ee, Object* object) {
    TRACE_FUNCTION(ciNewGlobalRef, object);
    VM_ASSERT(ee == eeGetCurrentExecEnv());  // the lock is entered for the calling thread
    jobject reference;
    {
        SystemLock lock(ee, systemMonitors.globalReference);
        reference = jvm.xe.xeNewLocalRef(ee, jniGlobalRefFrame, object);
    }
    if (reference && jvmpiWants(JvmpiEvent::GlobalRefAlloc)) jvmpiPostGlobalRefAlloc(ee, reference, object);
    return traced(reference);
}

void ciDeleteGlobalRef(ExecEnv* ee, jobject reference) {
    TRACE_CALL(ciDeleteGlobalRef, reference);
    VM_ASSERT(ee == eeGetCurrentExecEnv());
    if (reference && jvmpiWants(JvmpiEvent::GlobalRefFree)) jvmpiPostGlobalRefFree(ee, reference);
    SystemLock lock(ee, systemMonitors.globalReference);
    jvm.xe.xeDeleteLocalRef(ee, jniGlobalRefFrame, reference);
}

jweak ciNewWeakGlobalRef(ExecEnv* ee, Object* object) {
    TRACE_FUNCTION(ciNewWeakGlobalRef, object);
    auto reference = reinterpret_cast<jweak>(object ? jvm.st.stNewWeakGlobalRef(ee, object) : nullptr);
    if (reference && jvmpiWants(JvmpiEvent::WeakGlobalRefAlloc)) jvmpiPostWeakGlobalRefAlloc(ee, reference, object);
    return traced(reference);
}

int ciDeleteWeakGlobalRef(ExecEnv* ee, jweak reference) {
    TRACE_FUNCTION(ciDeleteWeakGlobalRef, reference);
    if (reference && jvmpiWants(JvmpiEvent::WeakGlobalRefFree)) jvmpiPostWeakGlobalRefFree(ee, reference);
    return traced(jvm.st.stDeleteWeakGlobalRef(ee, reinterpret_cast<Object**>(reference)));
}
