/* The monitoring interface: what a monitoring library in the process uses to hear of the machine's events and to
 * enumerate its structures. GetEnv with JVMMI_VERSION_1 hands out a table of three functions. A callback runs on the
 * thread where the event happens, with the interface's lock held; the record and every text that it points at live
 * only until the callback returns. Valid as C and as C++. */
#ifndef HEIRLOOM_JVMMI_H
#define HEIRLOOM_JVMMI_H

#include <stddef.h>
#include <stdint.h>

#include "jni.h"

#ifdef __cplusplus
extern "C" {
#endif

#define JVMMI_VERSION_1 ((jint)0x10011)

/* Events; only the answer to THREAD_CREATION_REQUESTED is read: non-zero from the last callback refuses the
 * thread. */
#define JVMMI_EVENT_THREAD_START 0
#define JVMMI_EVENT_THREAD_STOP 1
#define JVMMI_EVENT_CLASS_LOAD 2
#define JVMMI_EVENT_CLASS_UNLOAD 3
#define JVMMI_EVENT_THREAD_CREATED 4
#define JVMMI_EVENT_THREAD_CREATION_REQUESTED 5
#define JVMMI_EVENT_JVM_INIT_DONE 6
#define JVMMI_EVENT_JVM_SHUTDOWN 7
#define JVMMI_EVENT_GC_MARK_START 8
#define JVMMI_EVENT_GC_START 9
#define JVMMI_EVENT_GC_FINISH 10
#define JVMMI_EVENT_HEAP_SIZE 11
#define JVMMI_EVENT_HEAP_FULL 12
#define JVMMI_EVENT_HEAP_LOW 13
#define JVMMI_EVENT_AREA_ALLOC 14
#define JVMMI_EVENT_OUT_OF_MEMORY 15
#define JVMMI_EVENT_GC_MARK_STACK_OVERFLOW 16
#define JVMMI_EVENT_GC_COMPACT 17
#define JVMMI_EVENT_GC_OBJECT_ENUMERATE 18
#define JVMMI_EVENT_OBJECT_REFERENCES 19
#define JVMMI_EVENT_HEAPDUMP 20
#define JVMMI_EVENT_JVM_RESET 21
/* The machine asks its agents to write a heap dump. */
#define JVMMI_EVENT_HEAPDUMP_REQUEST 1001

/* What EnumerateOver walks */
#define JVMMI_ENUMERATE_DEFINITIONS 0x10000000
#define JVMMI_ENUMERATE_EVENTS 0x10000001
#define JVMMI_ENUMERATE_COMPONENTS 0x10000002
#define JVMMI_ENUMERATE_MONITORS 0x10000003
#define JVMMI_ENUMERATE_OBJECTS 0x10000004
#define JVMMI_ENUMERATE_THREADS 0x10000005
#define JVMMI_ENUMERATE_SYSTEM_LOCKS 0x10000006

/* Threads are named by their JNIEnv pointers. */
typedef struct {
    void* id;
    void* parent_id;
    void* child_id;
    char* name;
} thread_info;

typedef struct {
    char* name;
    char* source; /* null without a source file name */
    int interfaces;
    int methods;
    int fields;
} class_info;

typedef struct {
    int unused;
} no_additional_info;

typedef struct {
    size_t free_space;
    size_t expected_space;
    size_t kickoff_threshold;
} mark_info;

/* heap_type is 1 for the main heap. GC_START and the heap events fill the first six words and leave the rest 0. */
typedef struct {
    int heap_type;
    size_t old_heap_size;
    size_t new_heap_size;
    size_t free_heap_size;
    int gc_counter;
    int af_counter;
    float percentage_time_in_gc;
    float percentage_time_over_ten_gc;
    uintptr_t largest_free_chunk;
    int mark_time;
    int sweep_time;
    int compact_time;
} heap_info;

typedef struct {
    size_t alloc_bytes;
} alloc_info;

typedef struct {
    char* detail_message;
    long allocated_memory;
    int GC_cycles_done;
    size_t max_heap_size;
    size_t free_list_bytes;
} memory_exception_info;

typedef struct {
    int overflow_counter;
} mark_stack_overflow_info;

typedef struct {
    int compact_action;
    int compact_reason;
    int compact_counter;
} compact_info;

typedef struct {
    int object_enumeration_type;
    int num_reg_heap_objects;
    int num_tran_heap_objects;
    int num_sys_heap_objects;
    int num_acs_heap_objects;
    int num_tl_heap_objects;
} object_enumeration_info;

/* One object's references arrive in pieces; the last has more_follow 0. */
typedef struct {
    int more_follow;
    char* refs;
    char* header_text;
} reference_info;

typedef struct {
    char* reason;
} heapdump_info;

typedef struct {
    int num_resets;
    int result;
} reset_info;

typedef struct {
    int event_type;
    JNIEnv* env;
    union {
        thread_info thread;
        class_info class_load;
        no_additional_info none;
        mark_info mark;
        heap_info heap;
        alloc_info alloc;
        memory_exception_info memory_exception;
        mark_stack_overflow_info mark_stack_overflow;
        compact_info compact;
        object_enumeration_info object_enumeration;
        reference_info references;
        heapdump_info heapdump;
        reset_info reset;
    } u;
} JvmmiEvent;

/* The second word is not filled; do not read it. Monitors and Objects give the object's address, not a
 * reference. */
typedef struct {
    int kind;
    int reserved;
    union {
        struct {
            int code;
            char* name;
        } definition;
        struct {
            int number;
            char* type;
            char* fields;
            char* name;
        } event;
        struct {
            char code[4];
            void* facade;
        } component;
        struct {
            void* object;
            int owner;
            int inflated;
            char* text;
        } monitor;
        struct {
            void* object;
            int size;
            char* class_name;
        } object;
        thread_info thread;
        struct {
            void* monitor;
            void* owner;
            int registered;
            char* name;
        } system_lock;
    } u;
} JvmmiEnumItem;

/* The record is a JvmmiEvent or a JvmmiEnumItem; the user data is the value given at registration or to the
 * enumeration; thread_ident is a thread's lock ident (see each enumeration for what it passes). */
typedef int(JNICALL* JvmmiCallback)(JNIEnv* env, void* record, void* user_data, int thread_ident);

/* EnableEvent and DisableEvent answer 0, or -1 for an unknown event or a failure; EnumerateOver reports at most
 * `count` items and answers 0, or -1 for an unknown kind or a machine that does not run yet. */
typedef struct {
    int(JNICALL* EnableEvent)(JNIEnv* env, JvmmiCallback callback, void* user_data, int event);
    int(JNICALL* DisableEvent)(JNIEnv* env, JvmmiCallback callback, void* user_data, int event);
    int(JNICALL* EnumerateOver)(JNIEnv* env, int kind, int count, JvmmiCallback callback, void* user_data);
} JvmmiInterface;

#ifdef __cplusplus
}
#endif

#endif
