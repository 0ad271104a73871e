/* The machine's own interfaces for reliability, availability and serviceability work.
 *
 * A plug-in gets the JVMRAS table from GetEnv with JVMRAS_VERSION_1_1 or JVMRAS_VERSION_1_3, and the RAS JNI table
 * from the export JVM_GetDGInterface. Every table begins with its eyecatcher, its size in bytes, version 1 and its
 * level (1 or 3); a level 1 table ends where its header's size says. Results are 0 for success, -1 for a failure,
 * -4 when memory ran out and -6 for an argument that names nothing. */
#ifndef JVMRAS_H
#define JVMRAS_H

#include <stdarg.h>

#include "jni.h"

#ifdef __cplusplus
extern "C" {
#endif

#define JVMRAS_VERSION_1_1 0x7F000001
#define JVMRAS_VERSION_1_3 0x7F000003

#define RAS_OK 0
#define RAS_ERROR (-1)
#define RAS_NO_MEMORY (-4)
#define RAS_NOT_FOUND (-6)

/* Kinds of thread for rasCreateThread. */
#define RAS_THREAD_ORDINARY 1
#define RAS_THREAD_SPECIAL 2

/* The sections of a text dump, for rasRunDumpRoutine. */
#define RAS_SECTION_FIRST 0
#define RAS_SECTION_LAST 9

/* The questions of rasGetRasInfo. */
#define RASINFO_TYPES 0
#define RASINFO_TRACE_COMPONENTS 1
#define RASINFO_TRACE_COMPONENT 2

typedef struct RasInfo {
    int type;
    union {
        struct {
            int number;
            char** names; /* the texts of the questions that can be asked */
        } query;
        struct {
            int number;
            char* names; /* one terminated name after another */
        } trace_components;
        struct {
            char* name;             /* in: the component */
            int first;              /* the lowest point number */
            int last;               /* the highest point number */
            unsigned char* bitMap;  /* one bit per point from first to last, set while it is traced */
        } trace_component;
    } info;
} RasInfo;

typedef struct RasTableHeader {
    char eyecatcher[4];
    jint length;
    jint version;
    jint modification;
} RasTableHeader;

/* A trace point: its component, index and active byte. */
typedef unsigned int RasTracePointId;

/* Sees every point that is selected for the listeners, with its values. */
typedef void (*RasTraceListener)(RasTracePointId id, const char* argumentTemplate, va_list values);

/* A dump exit answers 0 to let the dump go on, anything else to take it over. */
typedef int(JNICALL* RasDumpExit)(JNIEnv* env, void** threadWord, int signal);

/* Writes one line of a text dump: a tag, then a format and its values. */
typedef void(JNICALL* RasDumpLineWriter)(JNIEnv* env, const char* tag, const char* format, ...);

typedef struct JvmRasInterface {
    RasTableHeader header;
    int (JNICALL* AddTraceListener)(JNIEnv* env, RasTraceListener listener);
    int (JNICALL* RemoveTraceListener)(JNIEnv* env, RasTraceListener listener);
    int (JNICALL* TraceConfigure)(JNIEnv* env, const char* command);
    int (JNICALL* TraceSnap)(JNIEnv* env);
    void (JNICALL* TraceSuspend)(JNIEnv* env);
    void (JNICALL* TraceResume)(JNIEnv* env);
    int (JNICALL* GetRasInfo)(JNIEnv* env, RasInfo* info);
    int (JNICALL* ReleaseRasInfo)(JNIEnv* env, RasInfo* info);
    int (JNICALL* DumpRegister)(JNIEnv* env, RasDumpExit exit);
    int (JNICALL* DumpDeregister)(JNIEnv* env, RasDumpExit exit);
    int (JNICALL* PassSignalToHost)(JNIEnv* env, int signal);
    int (JNICALL* CreateThread)(JNIEnv* env, void (JNICALL* start)(void* argument), void* argument, int kind);
    int (JNICALL* GenerateJavacore)(JNIEnv* env);
    int (JNICALL* RunDumpRoutine)(JNIEnv* env, int section, int detail, RasDumpLineWriter writer);
    int (JNICALL* ArmClockFault)(JNIEnv* env);
    int (JNICALL* ForceAllocationFailure)(JNIEnv* env);
    int (JNICALL* SetOutOfMemoryExit)(JNIEnv* env, void (JNICALL* exit)(void));
    int (JNICALL* GetComponentArea)(JNIEnv* env, const char* component, void** area, int* size);
    int (JNICALL* RequestSystemDump)(JNIEnv* env);
    /* Level 3 only. */
    int (JNICALL* SetVerboseGC)(JNIEnv* env, int on, int concurrentOn, const char* fileName, int files,
                                int collectionsPerFile);
    void (JNICALL* TraceSuspendThis)(JNIEnv* env);
    void (JNICALL* TraceResumeThis)(JNIEnv* env);
    int (JNICALL* GenerateHeapdump)(JNIEnv* env);
} JvmRasInterface;

typedef struct RasJniInterface {
    RasTableHeader header;
    void (JNICALL* TracePoint)(JNIEnv* env, RasTracePointId id, const char* argumentTemplate, ...);
    void (JNICALL* TraceFixed)(JNIEnv* env, RasTracePointId id, unsigned int first, unsigned int second);
    void (JNICALL* TraceWithList)(JNIEnv* env, RasTracePointId id, const char* argumentTemplate, ...);
    int (JNICALL* TraceInitComponent)(JNIEnv* env, void* component);
    int (JNICALL* TraceTermComponent)(JNIEnv* env, void* component);
    int (JNICALL* TraceConfigure)(JNIEnv* env, const char* command);
    int (JNICALL* TraceSnap)(JNIEnv* env);
    void (JNICALL* TraceSuspend)(JNIEnv* env);
    void (JNICALL* TraceResume)(JNIEnv* env);
    /* Posts an event for the thread of env, or of the caller when env is null. */
    int (JNICALL* PostEvent)(JNIEnv* env, const char* eventClass, int number, const char* description, int depth);
    unsigned int* directTraceWord;
    /* Level 3 only. */
    void (JNICALL* TraceSuspendThis)(JNIEnv* env);
    void (JNICALL* TraceResumeThis)(JNIEnv* env);
    int (JNICALL* JavaDump)(JNIEnv* env);
    int (JNICALL* HeapDump)(JNIEnv* env);
} RasJniInterface;

JNIEXPORT RasJniInterface* JNICALL JVM_GetDGInterface(void);

#ifdef __cplusplus
}
#endif

#endif
