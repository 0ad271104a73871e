/* The profiling interface: what a profiler library in the process uses to hear of threads, classes, objects,
 * collections, monitors and method calls, to ask for heap, object and monitor dumps and call traces, and to control
 * the collector. GetEnv with any of the three JVMPI_VERSION_ values hands out the one table of functions; the agent
 * stores its NotifyEvent there before it enables an event. Every record handed to NotifyEvent, and everything that it
 * points at, lives only until NotifyEvent returns. Valid as C and as C++. */
#ifndef HEIRLOOM_JVMPI_H
#define HEIRLOOM_JVMPI_H

#include "jni.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 64-bit members are 8-byte aligned, as on the machine's original platform, so that records have the same layout
 * everywhere. */
#if defined(_MSC_VER)
#define JVMPI_ALIGN8 __declspec(align(8))
#else
#define JVMPI_ALIGN8 __attribute__((aligned(8)))
#endif

#define JVMPI_VERSION_1 ((jint)0x10000001)
#define JVMPI_VERSION_1_1 ((jint)0x10000002)
#define JVMPI_VERSION_1_2 ((jint)0x10000003)

/* An object ID is the machine's reference to the object; it stays valid while the collector is disabled or until
 * an OBJECT_MOVE or OBJECT_FREE event names it. Class IDs are the IDs of class objects. */
struct _jobjectID;
typedef struct _jobjectID* jobjectID;
struct _JVMPI_RawMonitor;
typedef struct _JVMPI_RawMonitor* JVMPI_RawMonitor;
typedef jlong JVMPI_ALIGN8 jvmpi_jlong;

/* Results */
#define JVMPI_SUCCESS 0
#define JVMPI_NOT_AVAILABLE 1
#define JVMPI_FAIL (-1)

/* Events */
#define JVMPI_EVENT_METHOD_ENTRY ((jint)1)
#define JVMPI_EVENT_METHOD_ENTRY2 ((jint)2)
#define JVMPI_EVENT_METHOD_EXIT ((jint)3)
#define JVMPI_EVENT_OBJECT_ALLOC ((jint)4)
#define JVMPI_EVENT_OBJECT_FREE ((jint)5)
#define JVMPI_EVENT_OBJECT_MOVE ((jint)6)
#define JVMPI_EVENT_COMPILED_METHOD_LOAD ((jint)7)
#define JVMPI_EVENT_COMPILED_METHOD_UNLOAD ((jint)8)
#define JVMPI_EVENT_INSTRUCTION_START ((jint)9)
#define JVMPI_EVENT_THREAD_START ((jint)33)
#define JVMPI_EVENT_THREAD_END ((jint)34)
#define JVMPI_EVENT_CLASS_LOAD_HOOK ((jint)35)
#define JVMPI_EVENT_HEAP_DUMP ((jint)37)
#define JVMPI_EVENT_JNI_GLOBALREF_ALLOC ((jint)38)
#define JVMPI_EVENT_JNI_GLOBALREF_FREE ((jint)39)
#define JVMPI_EVENT_JNI_WEAK_GLOBALREF_ALLOC ((jint)40)
#define JVMPI_EVENT_JNI_WEAK_GLOBALREF_FREE ((jint)41)
#define JVMPI_EVENT_CLASS_LOAD ((jint)42)
#define JVMPI_EVENT_CLASS_UNLOAD ((jint)43)
#define JVMPI_EVENT_DATA_DUMP_REQUEST ((jint)44)
#define JVMPI_EVENT_DATA_RESET_REQUEST ((jint)45)
#define JVMPI_EVENT_JVM_INIT_DONE ((jint)46)
#define JVMPI_EVENT_JVM_SHUT_DOWN ((jint)47)
#define JVMPI_EVENT_ARENA_NEW ((jint)48)
#define JVMPI_EVENT_ARENA_DELETE ((jint)49)
#define JVMPI_EVENT_OBJECT_DUMP ((jint)50)
#define JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTER ((jint)51)
#define JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTERED ((jint)52)
#define JVMPI_EVENT_RAW_MONITOR_CONTENDED_EXIT ((jint)53)
#define JVMPI_EVENT_MONITOR_CONTENDED_ENTER ((jint)54)
#define JVMPI_EVENT_MONITOR_CONTENDED_ENTERED ((jint)55)
#define JVMPI_EVENT_MONITOR_CONTENDED_EXIT ((jint)56)
#define JVMPI_EVENT_MONITOR_WAIT ((jint)57)
#define JVMPI_EVENT_MONITOR_WAITED ((jint)58)
#define JVMPI_EVENT_MONITOR_DUMP ((jint)59)
#define JVMPI_EVENT_GC_START ((jint)60)
#define JVMPI_EVENT_GC_FINISH ((jint)61)
#define JVMPI_MAX_EVENT_TYPE_VAL ((jint)61)

/* Or-ed into the type of a record that answers RequestEvent. */
#define JVMPI_REQUESTED_EVENT ((jint)0x10000000)

/* Thread statuses; SUSPENDED and INTERRUPTED are or-ed into one of the first three. */
#define JVMPI_THREAD_RUNNABLE 1
#define JVMPI_THREAD_MONITOR_WAIT 2
#define JVMPI_THREAD_CONDVAR_WAIT 3
#define JVMPI_THREAD_SUSPENDED 0x8000
#define JVMPI_THREAD_INTERRUPTED 0x4000

#define JVMPI_MINIMUM_PRIORITY 1
#define JVMPI_MAXIMUM_PRIORITY 10
#define JVMPI_NORMAL_PRIORITY 5

/* Object kinds, the is_array of OBJECT_ALLOC, and the value types of the dumps */
#define JVMPI_NORMAL_OBJECT 0
#define JVMPI_CLASS 2
#define JVMPI_BOOLEAN 4
#define JVMPI_CHAR 5
#define JVMPI_FLOAT 6
#define JVMPI_DOUBLE 7
#define JVMPI_BYTE 8
#define JVMPI_SHORT 9
#define JVMPI_INT 10
#define JVMPI_LONG 11

/* Monitor dump records */
#define JVMPI_MONITOR_JAVA 0x01
#define JVMPI_MONITOR_RAW 0x02

/* Heap dump records */
#define JVMPI_GC_ROOT_UNKNOWN 0xff
#define JVMPI_GC_ROOT_JNI_GLOBAL 0x01
#define JVMPI_GC_ROOT_JNI_LOCAL 0x02
#define JVMPI_GC_ROOT_JAVA_FRAME 0x03
#define JVMPI_GC_ROOT_NATIVE_STACK 0x04
#define JVMPI_GC_ROOT_STICKY_CLASS 0x05
#define JVMPI_GC_ROOT_THREAD_BLOCK 0x06
#define JVMPI_GC_ROOT_MONITOR_USED 0x07
#define JVMPI_GC_CLASS_DUMP 0x20
#define JVMPI_GC_INSTANCE_DUMP 0x21
#define JVMPI_GC_OBJ_ARRAY_DUMP 0x22
#define JVMPI_GC_PRIM_ARRAY_DUMP 0x23

/* Heap dump levels: object kinds and IDs only; all records with references only; all records with all values. */
#define JVMPI_DUMP_LEVEL_0 ((jint)0)
#define JVMPI_DUMP_LEVEL_1 ((jint)1)
#define JVMPI_DUMP_LEVEL_2 ((jint)2)

/* The argument of RequestEvent(JVMPI_EVENT_HEAP_DUMP, ...); a null argument asks for level 2. */
typedef struct {
    jint heap_dump_level;
} JVMPI_HeapDumpArg;

/* Line numbers of a call frame: -1 unknown, -2 compiled code, -3 a native method. */
typedef struct {
    jint lineno;
    jmethodID method_id;
} JVMPI_CallFrame;

/* The caller sets env_id and supplies frames; GetCallTrace sets num_frames. */
typedef struct {
    JNIEnv* env_id;
    jint num_frames;
    JVMPI_CallFrame* frames;
} JVMPI_CallTrace;

typedef struct {
    char* field_name;
    char* field_signature;
} JVMPI_Field;

/* start_lineno and end_lineno are -1 for a method without line numbers. */
typedef struct {
    char* method_name;
    char* method_signature;
    jint start_lineno;
    jint end_lineno;
    jmethodID method_id;
} JVMPI_Method;

typedef struct {
    jint offset;
    jint lineno;
} JVMPI_Lineno;

typedef struct {
    jint event_type;
    JNIEnv* env_id;
    union {
        struct {
            unsigned char* class_data;
            jint class_data_len;
            unsigned char* new_class_data;
            jint new_class_data_len;
            void*(JNICALL* malloc_f)(unsigned int size);
        } class_load_hook;
        struct {
            const char* class_name;
            const char* source_name;
            jint num_interfaces;
            jint num_methods;
            JVMPI_Method* methods;
            jint num_static_fields;
            JVMPI_Field* statics;
            jint num_instance_fields;
            JVMPI_Field* instances;
            jobjectID class_id;
        } class_load;
        struct {
            jobjectID class_id;
        } class_unload;
        struct {
            jmethodID method_id;
            void* code_addr;
            jint code_size;
            jint lineno_table_size;
            JVMPI_Lineno* lineno_table;
        } compiled_method_load;
        struct {
            jmethodID method_id;
        } compiled_method_unload;
        struct {
            jmethodID method_id;
        } method;
        struct {
            jmethodID method_id;
            jobjectID obj_id;
        } method_entry2;
        struct {
            jmethodID method_id;
            jint offset;
            union {
                struct {
                    jboolean is_true;
                } if_info;
                struct {
                    jint key;
                    jint low;
                    jint hi;
                } tableswitch_info;
                struct {
                    jint chosen_pair_index;
                    jint pairs_total;
                } lookupswitch_info;
            } u;
        } instruction;
        struct {
            jint arena_id;
            const char* arena_name;
        } new_arena;
        struct {
            jint arena_id;
        } delete_arena;
        struct {
            jint arena_id;
            jobjectID class_id;
            jint is_array;
            jint size;
            jobjectID obj_id;
        } obj_alloc;
        struct {
            jobjectID obj_id;
        } obj_free;
        struct {
            jint arena_id;
            jobjectID obj_id;
            jint new_arena_id;
            jobjectID new_obj_id;
        } obj_move;
        struct {
            char* thread_name;
            char* group_name;
            char* parent_name;
            jobjectID thread_id;
            JNIEnv* thread_env_id;
        } thread_start;
        struct {
            int dump_level;
            char* begin;
            char* end;
            jint num_traces;
            JVMPI_CallTrace* traces;
        } heap_dump;
        struct {
            jint data_len;
            char* data;
        } object_dump;
        struct {
            jobjectID obj_id;
            jobject ref_id;
        } jni_globalref_alloc;
        struct {
            jobject ref_id;
        } jni_globalref_free;
        struct {
            jobjectID object;
        } monitor;
        struct {
            jobjectID object;
            jvmpi_jlong timeout;
        } monitor_wait;
        struct {
            const char* name;
            JVMPI_RawMonitor id;
        } raw_monitor;
        struct {
            char* begin;
            char* end;
            jint num_traces;
            JVMPI_CallTrace* traces;
            jint* threads_status;
        } monitor_dump;
        struct {
            jvmpi_jlong used_objects;
            jvmpi_jlong used_object_space;
            jvmpi_jlong total_object_space;
        } gc_info;
    } u;
} JVMPI_Event;

typedef struct {
    jint version;
    void(JNICALL* NotifyEvent)(JVMPI_Event* event);
    jint(JNICALL* EnableEvent)(jint event_type, void* arg);
    jint(JNICALL* DisableEvent)(jint event_type, void* arg);
    jint(JNICALL* RequestEvent)(jint event_type, void* arg);
    void(JNICALL* GetCallTrace)(JVMPI_CallTrace* trace, jint depth);
    void(JNICALL* ProfilerExit)(jint err_code);
    JVMPI_RawMonitor(JNICALL* RawMonitorCreate)(char* lock_name);
    void(JNICALL* RawMonitorEnter)(JVMPI_RawMonitor lock_id);
    void(JNICALL* RawMonitorExit)(JVMPI_RawMonitor lock_id);
    void(JNICALL* RawMonitorWait)(JVMPI_RawMonitor lock_id, jlong ms);
    void(JNICALL* RawMonitorNotifyAll)(JVMPI_RawMonitor lock_id);
    void(JNICALL* RawMonitorDestroy)(JVMPI_RawMonitor lock_id);
    jlong(JNICALL* GetCurrentThreadCpuTime)(void);
    void(JNICALL* SuspendThread)(JNIEnv* env);
    void(JNICALL* ResumeThread)(JNIEnv* env);
    jint(JNICALL* GetThreadStatus)(JNIEnv* env);
    jboolean(JNICALL* ThreadHasRun)(JNIEnv* env);
    jint(JNICALL* CreateSystemThread)(char* name, jint priority, void(JNICALL* f)(void*));
    void(JNICALL* SetThreadLocalStorage)(JNIEnv* env_id, void* ptr);
    void*(JNICALL* GetThreadLocalStorage)(JNIEnv* env_id);
    void(JNICALL* DisableGC)(void);
    void(JNICALL* EnableGC)(void);
    void(JNICALL* RunGC)(void);
    jobjectID(JNICALL* GetThreadObject)(JNIEnv* env);
    jobjectID(JNICALL* GetMethodClass)(jmethodID mid);
    jobject(JNICALL* jobjectID2jobject)(jobjectID jid);
    jobjectID(JNICALL* jobject2jobjectID)(jobject jobj);
    /* results[i] is 0 for each thread that was suspended or resumed, else 10 */
    void(JNICALL* SuspendThreadList)(jint reqCount, JNIEnv** reqList, jint* results);
    void(JNICALL* ResumeThreadList)(jint reqCount, JNIEnv** reqList, jint* results);
} JVMPI_Interface;

#ifdef __cplusplus
}
#endif

#endif
