/* A monitoring agent, loaded with -XrunJvmmiAgent, that registers for the monitoring interface's events, refuses the
 * creation of threads while the program asks it to, and walks the enumerations; Monitoring.java has the transcript. */
#include <stdio.h>
#include <string.h>

#include "jni.h"
#include "jvmmi.h"

static JvmmiInterface* mi;
static JavaVM* vm;
static int refusing;
static int initDone, shutdowns, gcStarts, gcFinishes, gcUnpaired, classLoads, threadStarts, threadStops;
static int requests, heapStartsZeroed = 1;

static void say(const char* text) {
    puts(text);
    fflush(stdout);
}

static int JNICALL onEvent(JNIEnv* env, void* record, void* userData, int threadIdent) {
    const JvmmiEvent* event = (const JvmmiEvent*)record;
    (void)userData;
    (void)threadIdent;
    if (event->env != env) say("an event's env is not its thread's");
    switch (event->event_type) {
        case JVMMI_EVENT_JVM_INIT_DONE: initDone++; break;
        case JVMMI_EVENT_JVM_SHUTDOWN:
            shutdowns++;
            printf("JVM_SHUTDOWN: init done %d, GC start and finish paired %d, start records end in zeros %d, "
                   "threads started and stopped %d, classes loaded %d\n",
                   initDone, gcStarts > 0 && gcStarts == gcFinishes && !gcUnpaired, heapStartsZeroed,
                   threadStarts > 0 && threadStops > 0, classLoads > 0);
            fflush(stdout);
            break;
        case JVMMI_EVENT_GC_START:
            if (gcStarts != gcFinishes) gcUnpaired = 1;
            gcStarts++;
            if (event->u.heap.old_heap_size != event->u.heap.new_heap_size || event->u.heap.mark_time != 0
                || event->u.heap.largest_free_chunk != 0 || event->u.heap.free_heap_size > event->u.heap.new_heap_size) {
                heapStartsZeroed = 0;
            }
            break;
        case JVMMI_EVENT_GC_FINISH:
            gcFinishes++;
            if (gcStarts != gcFinishes) gcUnpaired = 1;
            break;
        case JVMMI_EVENT_CLASS_LOAD: classLoads += event->u.class_load.name != NULL; break;
        case JVMMI_EVENT_THREAD_START: threadStarts++; break;
        case JVMMI_EVENT_THREAD_STOP: threadStops++; break;
        case JVMMI_EVENT_THREAD_CREATION_REQUESTED: requests++; return refusing;
        default: break;
    }
    return 0;
}

static int JNICALL allow(JNIEnv* env, void* record, void* userData, int threadIdent) {
    (void)env;
    (void)record;
    (void)userData;
    (void)threadIdent;
    return 0;
}

JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* javaVM, char* options, void* reserved) {
    static const int events[] = {JVMMI_EVENT_JVM_INIT_DONE, JVMMI_EVENT_JVM_SHUTDOWN, JVMMI_EVENT_GC_START,
                                 JVMMI_EVENT_GC_FINISH,     JVMMI_EVENT_CLASS_LOAD,   JVMMI_EVENT_THREAD_START,
                                 JVMMI_EVENT_THREAD_STOP,   JVMMI_EVENT_THREAD_CREATION_REQUESTED};
    JNIEnv* env;
    size_t i;
    (void)options;
    (void)reserved;
    vm = javaVM;
    if ((*vm)->GetEnv(vm, (void**)&mi, JVMMI_VERSION_1) != JNI_OK) return JNI_ERR;
    if ((*vm)->GetEnv(vm, (void**)&env, JNI_VERSION_1_2) != JNI_OK) return JNI_ERR;
    for (i = 0; i < sizeof events / sizeof events[0]; i++) {
        if (mi->EnableEvent(env, onEvent, NULL, events[i]) != 0) return JNI_ERR;
    }
    return JNI_OK;
}

/* ---- What the program calls ---- */

JNIEXPORT void JNICALL Java_Monitoring_refuse(JNIEnv* env, jclass unused, jboolean on) {
    (void)env;
    (void)unused;
    refusing = on;
}

/* Only the last callback decides: one that allows, registered after the refuser, lets threads be made. */
JNIEXPORT void JNICALL Java_Monitoring_allowLast(JNIEnv* env, jclass unused, jboolean on) {
    (void)unused;
    if (on) {
        mi->EnableEvent(env, allow, NULL, JVMMI_EVENT_THREAD_CREATION_REQUESTED);
    } else {
        mi->DisableEvent(env, allow, NULL, JVMMI_EVENT_THREAD_CREATION_REQUESTED);
    }
}

JNIEXPORT void JNICALL Java_Monitoring_checkRegistrations(JNIEnv* env, jclass unused) {
    static const int bad[] = {-1, 22, 1000, 1002};
    char line[200];
    size_t i;
    int badAnswers = 1, refused, again, answers[4];
    long n;
    (void)unused;
    for (i = 0; i < sizeof bad / sizeof bad[0]; i++) {
        if (mi->EnableEvent(env, allow, NULL, bad[i]) != -1 || mi->DisableEvent(env, allow, NULL, bad[i]) != -1) {
            badAnswers = 0;
        }
    }
    sprintf(line, "events -1, 22, 1000 and 1002 answer -1: %d", badAnswers);
    say(line);
    answers[0] = mi->EnableEvent(env, allow, NULL, JVMMI_EVENT_HEAPDUMP_REQUEST);
    answers[1] = mi->DisableEvent(env, allow, NULL, JVMMI_EVENT_HEAPDUMP_REQUEST);
    sprintf(line, "event 1001: enable %d, disable %d", answers[0], answers[1]);
    say(line);
    answers[0] = mi->EnableEvent(env, allow, NULL, 9);
    answers[1] = mi->EnableEvent(env, allow, NULL, 9);
    answers[2] = mi->DisableEvent(env, allow, NULL, 9);
    answers[3] = mi->DisableEvent(env, allow, NULL, 9);
    sprintf(line, "a pair registered twice: %d %d; disabled twice: %d %d", answers[0], answers[1], answers[2],
            answers[3]);
    say(line);
    answers[0] = mi->EnableEvent(NULL, allow, NULL, 9);
    answers[1] = mi->EnableEvent(env, NULL, NULL, 9);
    sprintf(line, "without an env: %d; without a callback: %d", answers[0], answers[1]);
    say(line);
    /* onEvent is registered for GC start already, so 254 more pairs make 255. */
    refused = 0;
    for (n = 1; n <= 254; n++) refused |= mi->EnableEvent(env, allow, (void*)n, JVMMI_EVENT_GC_START) != 0;
    again = mi->EnableEvent(env, allow, (void*)255L, JVMMI_EVENT_GC_START);
    sprintf(line, "255 registrations of GC start: %d; the 256th: %d", !refused, again);
    say(line);
    for (n = 1; n <= 255; n++) mi->DisableEvent(env, allow, (void*)n, JVMMI_EVENT_GC_START);
    sprintf(line, "after disabling them, another: %d", mi->EnableEvent(env, allow, (void*)1L, JVMMI_EVENT_GC_START));
    say(line);
    mi->DisableEvent(env, allow, (void*)1L, JVMMI_EVENT_GC_START);
}

/* ---- Enumerations ---- */

typedef struct {
    int count;
    char names[512];
    int mainFound;
    int threadLockFound;
    void* wanted;
    int wantedOwned;
    int arrayNames;
    int references;
    int lastMoreFollow;
} Seen;

static JNIEnv* mainEnv;

static int JNICALL item(JNIEnv* env, void* record, void* userData, int threadIdent) {
    const JvmmiEnumItem* entry = (const JvmmiEnumItem*)record;
    Seen* seen = (Seen*)userData;
    (void)env;
    seen->count++;
    switch (entry->kind) {
        case JVMMI_ENUMERATE_DEFINITIONS:
            strcat(seen->names, seen->count > 1 ? " " : "");
            strcat(seen->names, entry->u.definition.name);
            break;
        case JVMMI_ENUMERATE_EVENTS:
            if (entry->u.event.number != seen->count - 1) strcat(seen->names, "?");
            if (entry->u.event.number == 10) {
                strcat(seen->names, entry->u.event.name);
                strcat(seen->names, ": ");
                strcat(seen->names, entry->u.event.type);
            }
            break;
        case JVMMI_ENUMERATE_COMPONENTS:
            strcat(seen->names, seen->count > 1 ? " " : "");
            strcat(seen->names, entry->u.component.code);
            if (!entry->u.component.facade) strcat(seen->names, "?");
            break;
        case JVMMI_ENUMERATE_THREADS:
            if (entry->u.thread.id == mainEnv) {
                strcat(seen->names, entry->u.thread.name);
                seen->mainFound = 1;
            }
            break;
        case JVMMI_ENUMERATE_SYSTEM_LOCKS:
            if (strcmp(entry->u.system_lock.name, "Thread queue lock") == 0) seen->threadLockFound = 1;
            break;
        case JVMMI_ENUMERATE_MONITORS:
            if (entry->u.monitor.object == seen->wanted) seen->wantedOwned = entry->u.monitor.owner != 0;
            break;
        case JVMMI_ENUMERATE_OBJECTS:
            if (strcmp(entry->u.object.class_name, "int[][]") == 0) seen->arrayNames |= 1;
            if (strcmp(entry->u.object.class_name, "java/lang/String[]") == 0) seen->arrayNames |= 2;
            if (strcmp(entry->u.object.class_name, "java/lang/String[][]") == 0) seen->arrayNames |= 4;
            break;
        default:
            if (((const JvmmiEvent*)record)->event_type == JVMMI_EVENT_OBJECT_REFERENCES) {
                seen->count--;
                seen->references++;
                seen->lastMoreFollow = ((const JvmmiEvent*)record)->u.references.more_follow;
            }
    }
    (void)threadIdent;
    return 0;
}

static Seen enumerate(JNIEnv* env, int kind, int count, int* result) {
    Seen seen;
    memset(&seen, 0, sizeof seen);
    *result = mi->EnumerateOver(env, kind, count, item, &seen);
    return seen;
}

JNIEXPORT void JNICALL Java_Monitoring_enumerate(JNIEnv* env, jclass unused, jobject held) {
    char line[700];
    int result, counts;
    Seen seen, counted;
    (void)unused;
    mainEnv = env;
    seen = enumerate(env, JVMMI_ENUMERATE_DEFINITIONS, 100, &result);
    sprintf(line, "Definitions: %d, %d items: %s", result, seen.count, seen.names);
    say(line);
    seen = enumerate(env, JVMMI_ENUMERATE_DEFINITIONS, 3, &result);
    sprintf(line, "Definitions, at most 3: %s", seen.names);
    say(line);
    seen = enumerate(env, JVMMI_ENUMERATE_EVENTS, 100, &result);
    sprintf(line, "Events: %d, %d items, %s", result, seen.count, seen.names);
    say(line);
    seen = enumerate(env, JVMMI_ENUMERATE_COMPONENTS, 100, &result);
    sprintf(line, "Components: %d, %d items: %s", result, seen.count, seen.names);
    say(line);
    seen = enumerate(env, JVMMI_ENUMERATE_THREADS, 1000, &result);
    sprintf(line, "Threads: %d, main among them: %d, named %s", result, seen.mainFound, seen.names);
    say(line);
    seen = enumerate(env, JVMMI_ENUMERATE_THREADS, 1, &result);
    sprintf(line, "Threads, at most 1: %d", seen.count);
    say(line);
    seen = enumerate(env, JVMMI_ENUMERATE_SYSTEM_LOCKS, 1000, &result);
    sprintf(line, "SystemLocks: %d, the thread queue's among them: %d", result, seen.threadLockFound);
    say(line);
    memset(&seen, 0, sizeof seen);
    seen.wanted = *(void**)held;
    result = mi->EnumerateOver(env, JVMMI_ENUMERATE_MONITORS, 100000, item, &seen);
    sprintf(line, "Monitors: %d, the held lock owned: %d", result, seen.wantedOwned);
    say(line);
    seen = enumerate(env, JVMMI_ENUMERATE_OBJECTS, 1000000, &result);
    sprintf(line, "Objects: %d, int[][], java/lang/String[] and java/lang/String[][] named: %d", result,
            seen.arrayNames == 7);
    say(line);
    seen = enumerate(env, JVMMI_ENUMERATE_OBJECTS, 5, &result);
    sprintf(line, "Objects, at most 5: %d", seen.count);
    say(line);
    mi->EnableEvent(env, item, &seen, JVMMI_EVENT_OBJECT_REFERENCES);
    memset(&seen, 0, sizeof seen);
    result = mi->EnumerateOver(env, JVMMI_ENUMERATE_OBJECTS, 20, item, &seen);
    mi->DisableEvent(env, item, &seen, JVMMI_EVENT_OBJECT_REFERENCES);
    sprintf(line, "Objects with references: %d items, references %d, the last one ends a record: %d", seen.count,
            seen.references >= 1, seen.lastMoreFollow == 0);
    say(line);
    seen = enumerate(env, 0x10000007, 100, &result);
    counted = enumerate(env, JVMMI_ENUMERATE_EVENTS, 0, &counts);
    sprintf(line, "an unknown kind: %d, %d items; a count of 0: %d, %d items", result, seen.count, counts,
            counted.count);
    say(line);
}
