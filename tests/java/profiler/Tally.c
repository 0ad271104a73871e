/* A profiler that counts everything, from whichever threads the events come, with atomic additions alone. Each
 * thread that it watches carries its own record in the interface's thread-local storage. */
#include <stdio.h>
#include <string.h>

#include "jni.h"
#include "jvmpi.h"
#include "../agent_output.h"

/* JVM_OnLoad fetches the JVMPI table and installs notify, which then receives each event and adds
   to counters shared by the threads. A thread whose name starts with "worker-" and a digit from 0
   to 3 gets a record at its start event, and the method, allocation, wait and contention events of
   threads without one are dropped. Java code asks for the dumps through requestDumps, and their
   events come back through notify too. The shutdown event prints the totals, mostly as
   comparisons, since exact counts differ from run to run. */
static JVMPI_Interface* pi;

struct Watched {
    /* Entry raises depth and exit lowers it, so between events depth equals calls minus returns. */
    volatile int depth, calls, returns, allocations;
};
static struct Watched watched[4];

static volatile int started, endedBalanced, ended, waits, waited, contendedEnter, contendedEntered;
static volatile int gcStarts, gcFinishes, gcNested, gcOverTotal, inCollection, wholeDumps, allocations;

static void add(volatile int* counter, int amount) { __sync_fetch_and_add(counter, amount); }

/* A null result marks a thread that is not watched; an event without an environment counts as one. */
static struct Watched* record(JNIEnv* env) { return env ? pi->GetThreadLocalStorage(env) : NULL; }

static void threadStarted(const JVMPI_Event* event) {
    const char* name = event->u.thread_start.thread_name;
    int index;
    if (!name || strncmp(name, "worker-", 7) != 0) return;
    /* "worker-2" gives '2' - '0' = 2, while a bare "worker-" reads the terminator and gives -48,
       which the range check turns away. */
    index = name[7] - '0';
    if (index < 0 || index > 3) return;
    /* The record is stored under the started thread's own environment, the one that its later
       events carry in env_id. */
    pi->SetThreadLocalStorage(event->u.thread_start.thread_env_id, &watched[index]);
    add(&started, 1);
}

static void threadEnded(const JVMPI_Event* event) {
    struct Watched* self = record(event->env_id);
    if (!self) return;
    add(&ended, 1);
    /* Requiring calls above 0 keeps a worker whose method events never arrived from passing as
       balanced. */
    if (self->depth == 0 && self->calls == self->returns && self->calls > 0) add(&endedBalanced, 1);
    else say("a worker ended at depth %d after %d calls and %d returns", self->depth, self->calls, self->returns);
}

static void collection(int starting, const JVMPI_Event* event) {
    if (starting) {
        add(&gcStarts, 1);
        /* The exchange returns the old value: 1 here means that a second start came before the
           first one's finish. */
        if (__sync_lock_test_and_set(&inCollection, 1)) add(&gcNested, 1);
        return;
    }
    add(&gcFinishes, 1);
    /* An old value of 0 means a finish with no start before it, counted together with the nested
       starts. */
    if (!__sync_lock_test_and_set(&inCollection, 0)) add(&gcNested, 1);
    if (event->u.gc_info.used_object_space > event->u.gc_info.total_object_space) add(&gcOverTotal, 1);
}

static void JNICALL notify(JVMPI_Event* event) {
    struct Watched* self;
    /* Events that were asked for through RequestEvent carry an extra bit; clearing it lets the
       dumps reach their cases below. */
    switch (event->event_type & ~JVMPI_REQUESTED_EVENT) {
        case JVMPI_EVENT_METHOD_ENTRY:
            if ((self = record(event->env_id)) != NULL) add(&self->calls, 1), add(&self->depth, 1);
            break;
        case JVMPI_EVENT_METHOD_EXIT:
            if ((self = record(event->env_id)) != NULL) add(&self->returns, 1), add(&self->depth, -1);
            break;
        case JVMPI_EVENT_OBJECT_ALLOC:
            if ((self = record(event->env_id)) != NULL) add(&self->allocations, 1);
            break;
        case JVMPI_EVENT_THREAD_START: threadStarted(event); break;
        case JVMPI_EVENT_THREAD_END: threadEnded(event); break;
        case JVMPI_EVENT_MONITOR_WAIT:
            if (record(event->env_id)) add(&waits, 1);
            break;
        case JVMPI_EVENT_MONITOR_WAITED:
            if (record(event->env_id)) add(&waited, 1);
            break;
        case JVMPI_EVENT_MONITOR_CONTENDED_ENTER:
            if (record(event->env_id)) add(&contendedEnter, 1);
            break;
        case JVMPI_EVENT_MONITOR_CONTENDED_ENTERED:
            if (record(event->env_id)) add(&contendedEntered, 1);
            break;
        case JVMPI_EVENT_GC_START: collection(1, event); break;
        case JVMPI_EVENT_GC_FINISH: collection(0, event); break;
        case JVMPI_EVENT_HEAP_DUMP:
            /* Only a dump with a start and at least one byte counts. */
            if (event->u.heap_dump.begin && event->u.heap_dump.end > event->u.heap_dump.begin) add(&wholeDumps, 1);
            break;
        case JVMPI_EVENT_MONITOR_DUMP:
            if (event->u.monitor_dump.begin && event->u.monitor_dump.end > event->u.monitor_dump.begin)
                add(&wholeDumps, 1);
            break;
        case JVMPI_EVENT_JVM_SHUT_DOWN: {
            int i, allocated = 0, balanced = 1;
            for (i = 0; i < 4; i++) allocated += watched[i].allocations;
            /* Unequal counts print -1: 4 started and 3 ended would not show as 4. */
            say("%d workers started and ended, their calls balanced at their ends: %d",
                started == ended ? started : -1, endedBalanced);
            say("the workers' waits: %d begun, %d ended", waits, waited);
            say("contended entries: as many entered as began to wait: %s",
                contendedEnter == contendedEntered ? "true" : "false");
            /* Without the last condition a run that never collected would pass, as 0 equals 0. */
            balanced = gcStarts == gcFinishes && !gcNested && !gcOverTotal && gcStarts > 0;
            say("collections: starts and finishes paired, never nested, used within total: %s",
                balanced ? "true" : "false");
            say("objects allocated by the workers: at least 4000: %s", allocated >= 4000 ? "true" : "false");
            say("heap dumps of levels 0 and 1 and a monitor dump delivered whole: %d", wholeDumps);
            break;
        }
    }
}

/* A collection that another thread's event holds off while it is posted drops the request, so it is asked again:
 * a thread of the machine's may be posting the end of a wait. */
static jint requestHeapDump(JVMPI_HeapDumpArg* level) {
    /* Starting from failure makes the loop ask at least once; after 100 refusals the last result
       goes back to the caller. */
    jint result = JVMPI_FAIL;
    int attempt;
    for (attempt = 0; attempt < 100 && result != JVMPI_SUCCESS; attempt++)
        result = pi->RequestEvent(JVMPI_EVENT_HEAP_DUMP, level);
    return result;
}

/* The answer holds the results for the level 0 heap dump, the monitor dump and the level 1 heap
   dump, in that order. */
JNIEXPORT jintArray JNICALL Java_Tally_requestDumps(JNIEnv* env, jclass clazz) {
    JVMPI_HeapDumpArg level0 = {JVMPI_DUMP_LEVEL_0}, level1 = {JVMPI_DUMP_LEVEL_1};
    jint results[3];
    jintArray answer = (*env)->NewIntArray(env, 3);
    (void)clazz;
    results[0] = requestHeapDump(&level0);
    results[1] = pi->RequestEvent(JVMPI_EVENT_MONITOR_DUMP, NULL);
    results[2] = requestHeapDump(&level1);
    (*env)->SetIntArrayRegion(env, answer, 0, 3, results);
    return answer;
}

JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* vm, char* options, void* reserved) {
    static const jint events[] = {
        JVMPI_EVENT_METHOD_ENTRY, JVMPI_EVENT_METHOD_EXIT, JVMPI_EVENT_OBJECT_ALLOC, JVMPI_EVENT_THREAD_START,
        JVMPI_EVENT_THREAD_END, JVMPI_EVENT_MONITOR_WAIT, JVMPI_EVENT_MONITOR_WAITED,
        JVMPI_EVENT_MONITOR_CONTENDED_ENTER, JVMPI_EVENT_MONITOR_CONTENDED_ENTERED,
        JVMPI_EVENT_MONITOR_CONTENDED_EXIT, JVMPI_EVENT_GC_START, JVMPI_EVENT_GC_FINISH, JVMPI_EVENT_JVM_SHUT_DOWN,
    };
    unsigned i;
    (void)options, (void)reserved;
    if ((*vm)->GetEnv(vm, (void**)&pi, JVMPI_VERSION_1) != JNI_OK) return JNI_ERR;
    /* The handler must be in place before the first EnableEvent, as events may come from then on. */
    pi->NotifyEvent = notify;
    for (i = 0; i < sizeof events / sizeof events[0]; i++)
        if (pi->EnableEvent(events[i], NULL) != JVMPI_SUCCESS) return JNI_ERR;
    return JNI_OK;
}
