// The JVMRAS table that plug-ins get from `GetEnv`, as the machine fills it. Its public form is jvmras.h.
#pragma once

#include "diagnostics/diagnostics.h"
#include "jni.h"

inline constexpr uint32_t kRasVersion_1_1 = 0x7F000001;
inline constexpr uint32_t kRasVersion_1_3 = 0x7F000003;

// What a plug-in asks of `rasGetRasInfo`, and what it is told; five words whatever the question.
struct RasInfo {
    enum Type : int32_t { kQueries, kComponentNames, kComponent };

    int32_t type;
    union {
        int32_t number;    // how many answers, for the first two questions
        const char* name;  // the component asked about
    };
    union {
        void* block;  // the answer to the first two questions
        int32_t first;
    };
    int32_t last;
    unsigned char* bits;  // one bit for each point from first to last
};
static_assert(sizeof(RasInfo) == 20);

// Plug-ins call the entries of the RAS tables, and the machine calls the plug-ins' functions, with the calling
// convention of JNI functions, in which the callee removes its arguments where the platform has it so; the caller of a
// variadic function always removes them.

// A dump exit answers 0 to let the dump go on, anything else to take it over.
using RasDumpExit = int(JNICALL*)(JNIEnv* env, void** threadWord, int signal);

// What a RAS thread runs.
using RasThreadFunction = void(JNICALL*)(void* argument);

// The machine's `Operation`, whose first parameter takes the caller's environment or thread, as an entry of such a
// table.
template <auto Operation>
struct JniEntry;

template <typename Result, typename Thread, typename... Arguments, Result (*Operation)(Thread*, Arguments...)>
struct JniEntry<Operation> {
    static Result JNICALL call(JNIEnv* env, Arguments... arguments) {
        return Operation(reinterpret_cast<Thread*>(env), arguments...);
    }
};

template <auto Operation>
inline constexpr auto jniEntry = JniEntry<Operation>::call;

// The registered exits are a list of these, in the order of registration, changed only under the trace lock.
struct DumpExitRecord {
    char eyecatcher[4];  // "DGDE"
    uint32_t size;
    DumpExitRecord* next;
    RasDumpExit exit;
};
static_assert(sizeof(DumpExitRecord) == 16);

struct JvmRasInterface {
    FacadeHeader header;
    int(JNICALL* addTraceListener)(JNIEnv*, void* listener);
    int(JNICALL* removeTraceListener)(JNIEnv*, void* listener);
    int(JNICALL* traceConfigure)(JNIEnv*, const char* command);
    int(JNICALL* traceSnap)(JNIEnv*);
    void(JNICALL* traceSuspend)(JNIEnv*);
    void(JNICALL* traceResume)(JNIEnv*);
    int(JNICALL* getRasInfo)(JNIEnv*, RasInfo*);
    int(JNICALL* releaseRasInfo)(JNIEnv*, RasInfo*);
    int(JNICALL* dumpRegister)(JNIEnv*, RasDumpExit);
    int(JNICALL* dumpDeregister)(JNIEnv*, RasDumpExit);
    int(JNICALL* passSignalToHost)(JNIEnv*, int signal);
    int(JNICALL* createThread)(JNIEnv*, RasThreadFunction function, void* argument, int kind);
    int(JNICALL* generateJavacore)(JNIEnv*);
    int(JNICALL* runDumpRoutine)(JNIEnv*, int section, int detail, DumpLineWriter writer);
    int(JNICALL* armClockFault)(JNIEnv*);
    int(JNICALL* forceAllocationFailure)(JNIEnv*);
    int(JNICALL* setOutOfMemoryExit)(JNIEnv*, OutOfMemoryExit);
    int(JNICALL* getComponentArea)(JNIEnv*, const char* code, void** area, int* size);
    int(JNICALL* requestSystemDump)(JNIEnv*);
    // Level 3 only.
    int(JNICALL* setVerboseGC)(JNIEnv*, int on, int concurrentOn, const char* fileName, int files,
                               int collectionsPerFile);
    void(JNICALL* suspendThis)(JNIEnv*);
    void(JNICALL* resumeThis)(JNIEnv*);
    int(JNICALL* generateHeapdump)(JNIEnv*);
};
static_assert(sizeof(JvmRasInterface) == 108 && offsetof(JvmRasInterface, setVerboseGC) == 92);

void dgInitJvmRasInterfaces();
void JNICALL rasTraceSuspendThisThread(JNIEnv*);
void JNICALL rasTraceResumeThisThread(JNIEnv*);
