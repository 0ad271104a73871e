// What the files of the profiling interface share: its table, the agent's call, the profiler's lock and the
// conversions between the interface's IDs and the machine's records.
#pragma once

#include "diagnostics/tool_events.h"
#include "instance.h"
#include "jvmpi.h"
#include "support/basics.h"
#include "platform/host.h"
#include "threads/exec_env.h"
#include "trace/profiling.h"

namespace jvmpi {

extern JVMPI_Interface interfaceTable;
extern sys_mon_t* profilerLock;

constexpr int kFirstExtensionEvent = 2000;
constexpr int kExtensionEvents = 25;
constexpr uint32_t kAttachedBit = 1u << 31;
extern JvmpiEventEntry jvmpiExtEventTable[kExtensionEvents];

inline bool extensionEnabled(int event) { return (jvmpiExtEventMask >> (event - kFirstExtensionEvent) & 1) != 0; }
inline bool eventBit(int event) { return jvmpiEventMask != 0 && (jvmpiEventMask >> event & 1) != 0; }

inline ExecEnv* threadOf(JNIEnv* env) { return reinterpret_cast<ExecEnv*>(env); }
inline JNIEnv* envOf(ExecEnv* ee) { return reinterpret_cast<JNIEnv*>(ee); }
inline jobjectID idOf(const void* object) { return reinterpret_cast<jobjectID>(const_cast<void*>(object)); }
inline Object* jvmpiObjectIdToObject(jobjectID id) { return reinterpret_cast<Object*>(id); }
inline jmethodID methodIdOf(MethodBlock* method) { return reinterpret_cast<jmethodID>(method); }

// Hands the record to the agent on this thread. Every call and return may come here.
[[gnu::always_inline]] inline void post(JVMPI_Event& event) {
    TRACE_CALL(jvmpiPost, event.event_type);
    interfaceTable.NotifyEvent(&event);
}

// Posts with the collector disabled, so that no object moves while the agent reads the IDs in the record.
void postHoldingObjects(ExecEnv* ee, JVMPI_Event& event);

int jvmpiBuildClassLoadEvent(ExecEnv* ee, ClassBlock* clazz, jint requested);
int jvmpiBuildObjectAllocEvent(ExecEnv* ee, Object* object, jint requested);
void jvmpiBuildThreadStartEvent(ExecEnv* ee, Object* thread, jint requested);

int jvmpiHeapDump(ExecEnv* ee, int level);
int jvmpiMonitorDump(ExecEnv* ee, int level);
int jvmpiObjectDump(ExecEnv* ee, Object* object);

void jvmpiDisableAllEvents();
void fillServiceSlots(JVMPI_Interface& table);
void* jvmpi_calloc(size_t size);

// The profiler's lock, held for the scope; re-entrant for its owner.
class ProfilerLock : NonCopyable {
public:
    explicit ProfilerLock(ExecEnv* ee) : ee_(ee) { jvmpiLockEnter(ee_); }
    ~ProfilerLock() { jvmpiLockExit(ee_); }

private:
    ExecEnv* ee_;
};

}  // namespace jvmpi

extern "C" {
JNIEXPORT jobject JNICALL jobjectID2jobject(jobjectID id);
JNIEXPORT jobjectID JNICALL jobject2jobjectID(jobject reference);
}
