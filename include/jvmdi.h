/* The debugging interface: what an agent library in the process uses to set breakpoints, step, watch fields, walk
 * and change the frames of suspended threads, and hear of the machine's events. GetEnv with JVMDI_VERSION_1 hands
 * out the table of functions; without -Xdebug the table is there but its operations answer
 * JVMDI_ERROR_ACCESS_DENIED. Valid as C and as C++. */
#ifndef HEIRLOOM_JVMDI_H
#define HEIRLOOM_JVMDI_H

#include "jni.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Locations and values are 8-byte aligned, as on the machine's original platform, so that the tables handed to an
 * agent have the same layout everywhere. */
#if defined(_MSC_VER)
#define JVMDI_ALIGN8 __declspec(align(8))
#else
#define JVMDI_ALIGN8 __attribute__((aligned(8)))
#endif

#define JVMDI_VERSION_1 0x20010000
#define JVMDI_VERSION_1_4 0x20010004

typedef jobject jthread;
typedef jobject jthreadGroup;
struct _jframeID;
typedef struct _jframeID* jframeID;
typedef jlong JVMDI_ALIGN8 jlocation;
struct _JVMDI_RawMonitor;
typedef struct _JVMDI_RawMonitor* JVMDI_RawMonitor;
typedef jint jvmdiError;

/* Result codes */
#define JVMDI_ERROR_NONE 0
#define JVMDI_ERROR_INVALID_THREAD 10
#define JVMDI_ERROR_INVALID_THREAD_GROUP 11
#define JVMDI_ERROR_INVALID_PRIORITY 12
#define JVMDI_ERROR_THREAD_NOT_SUSPENDED 13
#define JVMDI_ERROR_THREAD_SUSPENDED 14
#define JVMDI_ERROR_INVALID_OBJECT 20
#define JVMDI_ERROR_INVALID_CLASS 21
#define JVMDI_ERROR_CLASS_NOT_PREPARED 22
#define JVMDI_ERROR_INVALID_METHODID 23
#define JVMDI_ERROR_INVALID_LOCATION 24
#define JVMDI_ERROR_INVALID_FIELDID 25
#define JVMDI_ERROR_INVALID_FRAMEID 30
#define JVMDI_ERROR_NO_MORE_FRAMES 31
#define JVMDI_ERROR_OPAQUE_FRAME 32
#define JVMDI_ERROR_NOT_CURRENT_FRAME 33
#define JVMDI_ERROR_TYPE_MISMATCH 34
#define JVMDI_ERROR_INVALID_SLOT 35
#define JVMDI_ERROR_DUPLICATE 40
#define JVMDI_ERROR_NOT_FOUND 41
#define JVMDI_ERROR_INVALID_MONITOR 50
#define JVMDI_ERROR_NOT_MONITOR_OWNER 51
#define JVMDI_ERROR_INTERRUPT 52
#define JVMDI_ERROR_NOT_IMPLEMENTED 99
#define JVMDI_ERROR_NULL_POINTER 100
#define JVMDI_ERROR_ABSENT_INFORMATION 101
#define JVMDI_ERROR_INVALID_EVENT_TYPE 102
#define JVMDI_ERROR_ILLEGAL_ARGUMENT 103
#define JVMDI_ERROR_OUT_OF_MEMORY 110
#define JVMDI_ERROR_ACCESS_DENIED 111
#define JVMDI_ERROR_VM_DEAD 112
#define JVMDI_ERROR_INTERNAL 113
#define JVMDI_ERROR_UNATTACHED_THREAD 115

/* Thread states */
#define JVMDI_THREAD_STATUS_UNKNOWN (-1)
#define JVMDI_THREAD_STATUS_ZOMBIE 0
#define JVMDI_THREAD_STATUS_RUNNING 1
#define JVMDI_THREAD_STATUS_SLEEPING 2
#define JVMDI_THREAD_STATUS_MONITOR 3
#define JVMDI_THREAD_STATUS_WAIT 4
#define JVMDI_SUSPEND_STATUS_SUSPENDED 0x1
#define JVMDI_SUSPEND_STATUS_BREAK 0x2
#define JVMDI_THREAD_MIN_PRIORITY 1
#define JVMDI_THREAD_NORM_PRIORITY 5
#define JVMDI_THREAD_MAX_PRIORITY 10

/* Class states */
#define JVMDI_CLASS_STATUS_VERIFIED 0x01
#define JVMDI_CLASS_STATUS_PREPARED 0x02
#define JVMDI_CLASS_STATUS_INITIALIZED 0x04
#define JVMDI_CLASS_STATUS_ERROR 0x08

/* Notification modes */
#define JVMDI_DISABLE 0
#define JVMDI_ENABLE 1

/* Event kinds */
#define JVMDI_EVENT_SINGLE_STEP 1
#define JVMDI_EVENT_BREAKPOINT 2
#define JVMDI_EVENT_FRAME_POP 3
#define JVMDI_EVENT_EXCEPTION 4
#define JVMDI_EVENT_USER_DEFINED 5
#define JVMDI_EVENT_THREAD_START 6
#define JVMDI_EVENT_THREAD_END 7
#define JVMDI_EVENT_CLASS_PREPARE 8
#define JVMDI_EVENT_CLASS_UNLOAD 9
#define JVMDI_EVENT_CLASS_LOAD 10
#define JVMDI_EVENT_FIELD_ACCESS 20
#define JVMDI_EVENT_FIELD_MODIFICATION 21
#define JVMDI_EVENT_EXCEPTION_CATCH 30
#define JVMDI_EVENT_METHOD_ENTRY 40
#define JVMDI_EVENT_METHOD_EXIT 41
#define JVMDI_EVENT_VM_INIT 90
#define JVMDI_EVENT_VM_DEATH 99
#define JVMDI_MAX_EVENT_TYPE_VAL 99

/* Results */
typedef struct {
    char* name;
    jint priority;
    jboolean is_daemon;
    jthreadGroup thread_group;
    jobject context_class_loader;
} JVMDI_thread_info;

typedef struct {
    jthreadGroup parent;
    char* name;
    jint max_priority;
    jboolean is_daemon;
} JVMDI_thread_group_info;

typedef struct {
    jint owned_monitor_count;
    jobject* owned_monitors;
} JVMDI_owned_monitor_info;

typedef struct {
    jlocation start_location;
    jint line_number;
} JVMDI_line_number_entry;

typedef struct {
    jlocation start_location;
    jint length;
    char* name;
    char* signature;
    jint slot;
} JVMDI_local_variable_entry;

typedef struct {
    jlocation start_location;
    jlocation end_location;
    jlocation handler_location;
    jclass exception;
} JVMDI_exception_handler_entry;

typedef struct {
    jthread owner;
    jint entry_count;
    jint waiter_count;
    jthread* waiters;
} JVMDI_monitor_info;

typedef struct {
    unsigned int can_watch_field_modification : 1;
    unsigned int can_watch_field_access : 1;
    unsigned int can_get_bytecodes : 1;
    unsigned int can_get_synthetic_attribute : 1;
    unsigned int can_get_owned_monitor_info : 1;
    unsigned int can_get_current_contended_monitor : 1;
    unsigned int can_get_monitor_info : 1;
    unsigned int can_get_heap_info : 1;
    unsigned int can_get_operand_stack : 1;
    unsigned int can_set_operand_stack : 1;
    unsigned int can_pop_frame : 1;
    unsigned int can_get_class_definition : 1;
    unsigned int can_redefine_classes : 1;
    unsigned int can_add_method : 1;
    unsigned int can_unrestrictedly_redefine_classes : 1;
    unsigned int can_suspend_resume_thread_lists : 1;
    unsigned int : 16;
} JVMDI_capabilities;

typedef struct {
    jclass clazz;
    jint class_byte_count;
    jbyte* class_bytes;
} JVMDI_class_definition;

/* Events */
typedef struct {
    jthread thread;
    jclass clazz;
    jmethodID method;
    jlocation location;
} JVMDI_single_step_event_data;

typedef JVMDI_single_step_event_data JVMDI_breakpoint_event_data;

typedef struct {
    jthread thread;
    jclass clazz;
    jmethodID method;
    jlocation location;
    jobject exception;
    jclass catch_clazz;
    jmethodID catch_method;
    jlocation catch_location;
} JVMDI_exception_event_data;

typedef struct {
    jthread thread;
    jclass clazz;
    jmethodID method;
    jlocation location;
    jobject exception;
} JVMDI_exception_catch_event_data;

typedef struct {
    jobject object;
    jint key;
} JVMDI_user_event_data;

typedef struct {
    jthread thread;
} JVMDI_thread_change_event_data;

typedef struct {
    jthread thread;
    jclass clazz;
} JVMDI_class_event_data;

typedef struct {
    jthread thread;
    jclass clazz;
    jmethodID method;
    jframeID frame;
} JVMDI_frame_event_data;

typedef struct {
    jthread thread;
    jclass clazz;
    jmethodID method;
    jlocation location;
    jclass field_clazz;
    jobject object;
    jfieldID field;
    char signature_type;
    jvalue new_value JVMDI_ALIGN8;
} JVMDI_field_watch_event_data;

typedef struct {
    jint kind;
    union {
        JVMDI_single_step_event_data single_step;
        JVMDI_breakpoint_event_data breakpoint;
        JVMDI_frame_event_data frame;
        JVMDI_exception_event_data exception;
        JVMDI_exception_catch_event_data exception_catch;
        JVMDI_user_event_data user;
        JVMDI_thread_change_event_data thread_change;
        JVMDI_class_event_data class_event;
        JVMDI_field_watch_event_data field_access;
        JVMDI_field_watch_event_data field_modification;
    } u;
} JVMDI_Event;

typedef void(JNICALL* JVMDI_EventHook)(JNIEnv* env, JVMDI_Event* event);
typedef void(JNICALL* JVMDI_StartFunction)(void* argument);
typedef jvmdiError(JNICALL* JVMDI_AllocHook)(jlong size, jbyte** memory);
typedef jvmdiError(JNICALL* JVMDI_DeallocHook)(jbyte* memory);

/* The table, in the order in which agents index it. */
typedef struct JVMDI_Interface_1_ {
    jvmdiError(JNICALL* SetEventHook)(JVMDI_EventHook hook);
    jvmdiError(JNICALL* SetEventNotificationMode)(jint mode, jint eventType, jthread thread, ...);
    jvmdiError(JNICALL* GetThreadStatus)(jthread thread, jint* threadStatus, jint* suspendStatus);
    jvmdiError(JNICALL* GetAllThreads)(jint* threadCount, jthread** threads);
    jvmdiError(JNICALL* SuspendThread)(jthread thread);
    jvmdiError(JNICALL* SuspendThreadList)(jint count, jthread* threads, jvmdiError* results);
    jvmdiError(JNICALL* ResumeThread)(jthread thread);
    jvmdiError(JNICALL* ResumeThreadList)(jint count, jthread* threads, jvmdiError* results);
    jvmdiError(JNICALL* StopThread)(jthread thread, jobject exception);
    jvmdiError(JNICALL* InterruptThread)(jthread thread);
    jvmdiError(JNICALL* GetThreadInfo)(jthread thread, JVMDI_thread_info* info);
    jvmdiError(JNICALL* GetOwnedMonitorInfo)(jthread thread, JVMDI_owned_monitor_info* info);
    jvmdiError(JNICALL* GetCurrentContendedMonitor)(jthread thread, jobject* monitor);
    jvmdiError(JNICALL* RunDebugThread)(jthread thread, JVMDI_StartFunction start, void* argument, int priority);
    jvmdiError(JNICALL* GetTopThreadGroups)(jint* count, jthreadGroup** groups);
    jvmdiError(JNICALL* GetThreadGroupInfo)(jthreadGroup group, JVMDI_thread_group_info* info);
    jvmdiError(JNICALL* GetThreadGroupChildren)(jthreadGroup group, jint* threadCount, jthread** threads,
                                                jint* groupCount, jthreadGroup** groups);
    jvmdiError(JNICALL* GetFrameCount)(jthread thread, jint* count);
    jvmdiError(JNICALL* GetCurrentFrame)(jthread thread, jframeID* frame);
    jvmdiError(JNICALL* GetCallerFrame)(jframeID called, jframeID* caller);
    jvmdiError(JNICALL* GetFrameLocation)(jframeID frame, jclass* clazz, jmethodID* method, jlocation* location);
    jvmdiError(JNICALL* NotifyFramePop)(jframeID frame);
    jvmdiError(JNICALL* GetLocalObject)(jframeID frame, jint slot, jobject* value);
    jvmdiError(JNICALL* GetLocalInt)(jframeID frame, jint slot, jint* value);
    jvmdiError(JNICALL* GetLocalLong)(jframeID frame, jint slot, jlong* value);
    jvmdiError(JNICALL* GetLocalFloat)(jframeID frame, jint slot, jfloat* value);
    jvmdiError(JNICALL* GetLocalDouble)(jframeID frame, jint slot, jdouble* value);
    jvmdiError(JNICALL* SetLocalObject)(jframeID frame, jint slot, jobject value);
    jvmdiError(JNICALL* SetLocalInt)(jframeID frame, jint slot, jint value);
    jvmdiError(JNICALL* SetLocalLong)(jframeID frame, jint slot, jlong value);
    jvmdiError(JNICALL* SetLocalFloat)(jframeID frame, jint slot, jfloat value);
    jvmdiError(JNICALL* SetLocalDouble)(jframeID frame, jint slot, jdouble value);
    jvmdiError(JNICALL* CreateRawMonitor)(char* name, JVMDI_RawMonitor* monitor);
    jvmdiError(JNICALL* DestroyRawMonitor)(JVMDI_RawMonitor monitor);
    jvmdiError(JNICALL* RawMonitorEnter)(JVMDI_RawMonitor monitor);
    jvmdiError(JNICALL* RawMonitorExit)(JVMDI_RawMonitor monitor);
    jvmdiError(JNICALL* RawMonitorWait)(JVMDI_RawMonitor monitor, jlong milliseconds);
    jvmdiError(JNICALL* RawMonitorNotify)(JVMDI_RawMonitor monitor);
    jvmdiError(JNICALL* RawMonitorNotifyAll)(JVMDI_RawMonitor monitor);
    jvmdiError(JNICALL* SetBreakpoint)(jclass clazz, jmethodID method, jlocation location);
    jvmdiError(JNICALL* ClearBreakpoint)(jclass clazz, jmethodID method, jlocation location);
    jvmdiError(JNICALL* ClearAllBreakpoints)(void);
    jvmdiError(JNICALL* SetFieldAccessWatch)(jclass clazz, jfieldID field);
    jvmdiError(JNICALL* ClearFieldAccessWatch)(jclass clazz, jfieldID field);
    jvmdiError(JNICALL* SetFieldModificationWatch)(jclass clazz, jfieldID field);
    jvmdiError(JNICALL* ClearFieldModificationWatch)(jclass clazz, jfieldID field);
    jvmdiError(JNICALL* SetAllocationHooks)(JVMDI_AllocHook allocate, JVMDI_DeallocHook deallocate);
    jvmdiError(JNICALL* Allocate)(jlong size, jbyte** memory);
    jvmdiError(JNICALL* Deallocate)(jbyte* memory);
    jvmdiError(JNICALL* GetClassSignature)(jclass clazz, char** signature);
    jvmdiError(JNICALL* GetClassStatus)(jclass clazz, jint* status);
    jvmdiError(JNICALL* GetSourceFileName)(jclass clazz, char** name);
    jvmdiError(JNICALL* GetClassModifiers)(jclass clazz, jint* modifiers);
    jvmdiError(JNICALL* GetClassMethods)(jclass clazz, jint* count, jmethodID** methods);
    jvmdiError(JNICALL* GetClassFields)(jclass clazz, jint* count, jfieldID** fields);
    jvmdiError(JNICALL* GetImplementedInterfaces)(jclass clazz, jint* count, jclass** interfaces);
    jvmdiError(JNICALL* IsInterface)(jclass clazz, jboolean* isInterface);
    jvmdiError(JNICALL* IsArrayClass)(jclass clazz, jboolean* isArray);
    jvmdiError(JNICALL* GetClassLoader)(jclass clazz, jobject* loader);
    jvmdiError(JNICALL* GetObjectHashCode)(jobject object, jint* hash);
    jvmdiError(JNICALL* GetMonitorInfo)(jobject object, JVMDI_monitor_info* info);
    jvmdiError(JNICALL* GetFieldName)(jclass clazz, jfieldID field, char** name, char** signature);
    jvmdiError(JNICALL* GetFieldDeclaringClass)(jclass clazz, jfieldID field, jclass* declaringClass);
    jvmdiError(JNICALL* GetFieldModifiers)(jclass clazz, jfieldID field, jint* modifiers);
    jvmdiError(JNICALL* IsFieldSynthetic)(jclass clazz, jfieldID field, jboolean* isSynthetic);
    jvmdiError(JNICALL* GetMethodName)(jclass clazz, jmethodID method, char** name, char** signature);
    jvmdiError(JNICALL* GetMethodDeclaringClass)(jclass clazz, jmethodID method, jclass* declaringClass);
    jvmdiError(JNICALL* GetMethodModifiers)(jclass clazz, jmethodID method, jint* modifiers);
    jvmdiError(JNICALL* GetMaxStack)(jclass clazz, jmethodID method, jint* maxStack);
    jvmdiError(JNICALL* GetMaxLocals)(jclass clazz, jmethodID method, jint* maxLocals);
    jvmdiError(JNICALL* GetArgumentsSize)(jclass clazz, jmethodID method, jint* size);
    jvmdiError(JNICALL* GetLineNumberTable)(jclass clazz, jmethodID method, jint* count,
                                            JVMDI_line_number_entry** table);
    jvmdiError(JNICALL* GetMethodLocation)(jclass clazz, jmethodID method, jlocation* start, jlocation* end);
    jvmdiError(JNICALL* GetLocalVariableTable)(jclass clazz, jmethodID method, jint* count,
                                               JVMDI_local_variable_entry** table);
    jvmdiError(JNICALL* GetExceptionHandlerTable)(jclass clazz, jmethodID method, jint* count,
                                                  JVMDI_exception_handler_entry** table);
    jvmdiError(JNICALL* GetThrownExceptions)(jclass clazz, jmethodID method, jint* count, jclass** exceptions);
    jvmdiError(JNICALL* GetBytecodes)(jclass clazz, jmethodID method, jint* count, jbyte** bytecodes);
    jvmdiError(JNICALL* IsMethodNative)(jclass clazz, jmethodID method, jboolean* isNative);
    jvmdiError(JNICALL* IsMethodSynthetic)(jclass clazz, jmethodID method, jboolean* isSynthetic);
    jvmdiError(JNICALL* GetLoadedClasses)(jint* count, jclass** classes);
    jvmdiError(JNICALL* GetClassLoaderClasses)(jobject loader, jint* count, jclass** classes);
    jvmdiError(JNICALL* PopFrame)(jthread thread);
    jvmdiError(JNICALL* SetFrameLocation)(jframeID frame, jlocation location);
    jvmdiError(JNICALL* GetOperandStack)(jframeID frame, jint* count, jint** words);
    jvmdiError(JNICALL* SetOperandStack)(jframeID frame, jint count, jint* words);
    jvmdiError(JNICALL* AllInstances)(jclass clazz, jint* count, jobject** instances);
    jvmdiError(JNICALL* References)(jobject object, void* references);
    jvmdiError(JNICALL* GetClassDefinition)(jclass clazz, JVMDI_class_definition* definition);
    jvmdiError(JNICALL* RedefineClasses)(jint count, JVMDI_class_definition* definitions);
    jvmdiError(JNICALL* GetVersionNumber)(jint* version);
    jvmdiError(JNICALL* GetCapabilities)(JVMDI_capabilities* capabilities);
    jvmdiError(JNICALL* GetSourceDebugExtension)(jclass clazz, char** extension);
    jvmdiError(JNICALL* IsMethodObsolete)(jclass clazz, jmethodID method, jboolean* isObsolete);
    jvmdiError(JNICALL* AcquireAllLocks)(void);
    jvmdiError(JNICALL* ReleaseAllLocks)(void);
} JVMDI_Interface_1;

#ifdef __cplusplus
}
#endif

#endif
