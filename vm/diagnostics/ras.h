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

// A dump exit answers 0 to let the dump go on, anything else to take it over.
using RasDumpExit = int (*)(JNIEnv* env, void** threadWord, int signal);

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
    int (*addTraceListener)(JNIEnv*, void* listener);
    int (*removeTraceListener)(JNIEnv*, void* listener);
    int (*traceConfigure)(JNIEnv*, const char* command);
    int (*traceSnap)(JNIEnv*);
    void (*traceSuspend)(JNIEnv*);
    void (*traceResume)(JNIEnv*);
    int (*getRasInfo)(JNIEnv*, RasInfo*);
    int (*releaseRasInfo)(JNIEnv*, RasInfo*);
    int (*dumpRegister)(JNIEnv*, RasDumpExit);
    int (*dumpDeregister)(JNIEnv*, RasDumpExit);
    int (*passSignalToHost)(JNIEnv*, int signal);
    int (*createThread)(JNIEnv*, void (*function)(void*), void* argument, int kind);
    int (*generateJavacore)(JNIEnv*);
    int (*runDumpRoutine)(JNIEnv*, int section, int detail, DumpLineWriter writer);
    int (*armClockFault)(JNIEnv*);
    int (*forceAllocationFailure)(JNIEnv*);
    int (*setOutOfMemoryExit)(JNIEnv*, OutOfMemoryExit);
    int (*getComponentArea)(JNIEnv*, const char* code, void** area, int* size);
    int (*requestSystemDump)(JNIEnv*);
    // Level 3 only.
    int (*setVerboseGC)(JNIEnv*, int on, int concurrentOn, const char* fileName, int files, int collectionsPerFile);
    void (*suspendThis)(JNIEnv*);
    void (*resumeThis)(JNIEnv*);
    int (*generateHeapdump)(JNIEnv*);
};
static_assert(sizeof(JvmRasInterface) == 108 && offsetof(JvmRasInterface, setVerboseGC) == 92);

void dgInitJvmRasInterfaces();
void rasTraceSuspendThisThread(JNIEnv*);
void rasTraceResumeThisThread(JNIEnv*);
