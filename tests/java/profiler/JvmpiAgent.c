/* A profiler agent, loaded with -XrunJvmpiAgent:MODE, that checks the records of the profiling interface and prints
 * what it sees; the programs beside it carry the transcripts. The modes: events (the default) for lifecycle, class,
 * thread and collection events, heap dumps and bad arguments; monitors; objects; sampler; and, for the benchmarks,
 * count (method events), alloc (allocation events) and idle (attached, nothing enabled). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "jni.h"
#include "jvmpi.h"
#include "../agent_output.h"

/* JVM_OnLoad fetches the interface table into `pi`, installs `notify` as the one event handler and
   enables events according to `mode`. From then on the VM calls `notify`, which sorts events into
   counters, printed lines and the readers of heap, object and monitor dumps. The native methods at
   the end run on the test programs' own threads: they clear a file-level variable, ask for an
   event with RequestEvent, and read what the handler left there. That pattern needs the handler to
   have run before RequestEvent returns. Thread identity rests on `mainEnv` and `workerEnv`, which
   `notify` takes from thread start events. */
static JVMPI_Interface* pi;
static JavaVM* vm;
/* An option string replaces this default. At most 31 characters are copied over it, so the last
   byte stays zero and the text stays terminated. */
static char mode[32] = "events";

static int is(const char* wanted) { return strcmp(mode, wanted) == 0; }

/* ---- Lifecycle, threads, classes, collections ---- */

static int initDone, gcStarts, gcFinishes, gcOutOfOrder, gcUsedOverTotal, inCollection;
static int methodEvents, allocEvents;
/* "calls" counts the events of the thread that first reads the count: another thread's calls, which a collection or
 * a finalizer may start at any moment, are not the program's. */
static JNIEnv* volatile callsEnv;

/* Threads with other names are dropped, so the VM's own threads do not disturb the transcript. The
   prefix test lets through "worker" as well as names such as "worker-2". The environment is
   printed as 0 or 1, because its address differs from run to run. */
static void threadStarted(const JVMPI_Event* event) {
    const char* name = event->u.thread_start.thread_name;
    if (!name || (strcmp(name, "main") != 0 && strncmp(name, "worker", 6) != 0)) return;
    say("THREAD_START %s in %s of %s, env given %d", name, event->u.thread_start.group_name,
        event->u.thread_start.parent_name ? event->u.thread_start.parent_name : "(none)",
        event->u.thread_start.thread_env_id != NULL);
}

static void classLoaded(const JVMPI_Event* event) {
    const char* name = event->u.class_load.class_name;
    int i;
    if (strcmp(name, "Profiled$Held") != 0 && strcmp(name, "Profiled") != 0) return;
    say("CLASS_LOAD %s from %s: %d methods, %d static and %d instance fields", name,
        event->u.class_load.source_name, (int)event->u.class_load.num_methods,
        (int)event->u.class_load.num_static_fields, (int)event->u.class_load.num_instance_fields);
    for (i = 0; i < event->u.class_load.num_methods; i++) {
        const JVMPI_Method* method = &event->u.class_load.methods[i];
        /* A leading '<' picks out constructors and static initialisers, whose names are <init> and
           <clinit>; the other two are picked by exact name. */
        if (method->method_name[0] == '<' || strcmp(method->method_name, "ranged") == 0
            || strcmp(method->method_name, "dumpCount") == 0) {
            say("  %s%s lines %d-%d", method->method_name, method->method_signature, (int)method->start_lineno,
                (int)method->end_lineno);
        }
    }
}

/* Checks that starts and finishes alternate, with `inCollection` as the state. Start, start,
   finish gives gcStarts 2, gcFinishes 1 and gcOutOfOrder 1, as the second start arrives while a
   collection is still open. The flag is set afresh in both cases, so one misplaced event is not
   counted again by the events after it. */
static void collection(const JVMPI_Event* event) {
    if ((event->event_type & ~JVMPI_REQUESTED_EVENT) == JVMPI_EVENT_GC_START) {
        if (inCollection) gcOutOfOrder++;
        inCollection = 1;
        gcStarts++;
        return;
    }
    if (!inCollection) gcOutOfOrder++;
    inCollection = 0;
    gcFinishes++;
    /* The space figures are read only here, on the finish path, after the start path has returned. */
    if (event->u.gc_info.used_object_space > event->u.gc_info.total_object_space) gcUsedOverTotal++;
}

/* The pairing result needs at least one collection: a run with none prints 0 for it, though
   nothing was out of order. The two benchmark counts go to stderr, apart from what `say` prints. */
static void shutDown(void) {
    if (is("events")) {
        say("JVM_SHUT_DOWN after %d JVM_INIT_DONE; collections paired: %d; used at most total: %d", initDone,
            gcStarts > 0 && gcStarts == gcFinishes && !gcOutOfOrder, !gcUsedOverTotal);
    } else if (is("count")) {
        fprintf(stderr, "method events: %d\n", methodEvents);
    } else if (is("alloc")) {
        fprintf(stderr, "allocation events: %d\n", allocEvents);
    }
}

/* ---- Dumps: each buffer is read to its exact end ---- */

typedef struct {
    /* `at` moves towards `end` and does not pass it. `broken` is sticky: once set, the read
       functions return zero or NULL and leave `at` in place. Callers can therefore read a whole
       record and test the flag once afterwards. */
    const unsigned char* at;
    const unsigned char* end;
    int broken;
} Reader;

/* The size is compared with the bytes that remain, not added to `at`, so a huge length taken from
   a damaged record cannot form a pointer beyond the buffer. With 3 bytes left, a request for 4
   breaks the reader and consumes nothing. */
static int need(Reader* reader, size_t size) {
    if (reader->broken || (size_t)(reader->end - reader->at) < size) {
        reader->broken = 1;
        return 0;
    }
    return 1;
}

/* A zero may be a real byte or the sign of a broken reader; `broken` tells them apart. */
static unsigned readU1(Reader* reader) { return need(reader, 1) ? *reader->at++ : 0; }

/* Numbers in the dumps are read with the high byte first, whatever the host's order: bytes 0x12
   0x34 give 0x1234. */
static unsigned readU2(Reader* reader) {
    unsigned value = 0;
    if (need(reader, 2)) {
        value = (unsigned)reader->at[0] << 8 | reader->at[1];
        reader->at += 2;
    }
    return value;
}

static unsigned readU4(Reader* reader) {
    unsigned value = 0;
    if (need(reader, 4)) {
        /* The first byte is cast to unsigned before its shift, because a byte of 0x80 or more
           promoted to int would not fit after moving up by 24 bits. */
        value = (unsigned)reader->at[0] << 24 | (unsigned)reader->at[1] << 16 | (unsigned)reader->at[2] << 8
                | reader->at[3];
        reader->at += 4;
    }
    return value;
}

/* Unlike the numbers, an ID is taken in the host's own byte order and pointer size. It is copied
   with memcpy because it follows one-byte tags and so may stand at an unaligned address. */
static void* readId(Reader* reader) {
    void* value = NULL;
    if (need(reader, sizeof value)) {
        memcpy(&value, reader->at, sizeof value);
        reader->at += sizeof value;
    }
    return value;
}

/* Moves over all `size` bytes or none: a length that runs past the end breaks the reader instead
   of stopping at the end. */
static void skip(Reader* reader, size_t size) {
    if (need(reader, size)) reader->at += size;
}

/* Gives the bytes that a static field takes in a class record, from the first character of its
   signature. References are written at each level, primitive values only from level 2. An 'I'
   field thus takes 0 bytes at level 1 and 4 at level 2, and a 'J' field takes 8 at level 2. */
static size_t valueSize(char type, int level) {
    if (type == 'L' || type == '[') return sizeof(void*);
    if (level < 2) return 0;
    if (type == 'B' || type == 'Z') return 1;
    if (type == 'C' || type == 'S') return 2;
    if (type == 'D' || type == 'J') return 8;
    return 4;
}

/* Int and float fall to the default of 4. An unknown code would do so too, which is why
   readHeapDump checks the range of the code before it calls this. */
static size_t elementSize(unsigned type) {
    switch (type) {
        case JVMPI_BOOLEAN:
        case JVMPI_BYTE: return 1;
        case JVMPI_CHAR:
        case JVMPI_SHORT: return 2;
        case JVMPI_DOUBLE:
        case JVMPI_LONG: return 8;
        default: return 4;
    }
}

/* What a requested CLASS_LOAD tells about a class, for reading its class record. */
static JVMPI_Field askedStatics[256];
/* `askedAnswered` is how readClassRecord learns that classAnswered ran during its request; the
   other two are meaningful only after that. */
static int askedStaticCount, askedInterfaces, askedAnswered;

/* Copies what the record reader needs, since it uses the data after the event is over. Each
   signature is duplicated with strdup, and readClassRecord frees the copies. */
static void classAnswered(const JVMPI_Event* event) {
    int i;
    askedAnswered = 1;
    askedInterfaces = event->u.class_load.num_interfaces;
    askedStaticCount = event->u.class_load.num_static_fields < 256 ? event->u.class_load.num_static_fields : 256;
    for (i = 0; i < askedStaticCount; i++) {
        askedStatics[i].field_signature = strdup(event->u.class_load.statics[i].field_signature);
    }
}

/* A class record does not state how many interfaces and static fields it has, so its length cannot
   be told from its bytes alone. This asks for the CLASS_LOAD event of the class it has just read,
   in the middle of the dump, and takes the counts from the answer. Without an answer the rest
   cannot be located and the reader is broken. */
static void readClassRecord(Reader* reader, int level) {
    void* clazz = readId(reader);
    int i;
    unsigned constants;
    askedAnswered = 0;
    if (pi->RequestEvent(JVMPI_EVENT_CLASS_LOAD, clazz) != 0 || !askedAnswered) {
        reader->broken = 1;
        return;
    }
    /* With 8-byte pointers this is 6 * 8 + 4 = 52 bytes. */
    skip(reader, 6 * sizeof(void*) + 4); /* super, loader, signers, domain, name, reserved; instance size */
    for (i = 0; i < askedInterfaces; i++) readId(reader);
    constants = readU2(reader);
    /* The test of `broken` ends the loop early on a short buffer; otherwise a bad count could keep
       it going for up to 65535 rounds. An entry is a two-byte number, a one-byte type and an ID. A
       type other than JVMPI_CLASS breaks the reader, because only the class form is known here. */
    while (constants-- > 0 && !reader->broken) {
        readU2(reader);
        if (readU1(reader) != JVMPI_CLASS) reader->broken = 1;
        readId(reader);
    }
    /* Runs to its end even when the reader is broken: `skip` then does nothing, but the signatures
       still have to be freed. */
    for (i = 0; i < askedStaticCount; i++) {
        skip(reader, valueSize(askedStatics[i].field_signature[0], level));
        free(askedStatics[i].field_signature);
    }
}

/* The result of one heap dump, filled by readHeapDump. The caller zeroes it first and sets only
   the fields it wants used; a null `ids` or `objects` means that matches are counted but not
   stored. The arrays belong to the caller. */
typedef struct {
    int records;
    int instances;         /* of `wanted` */
    void* wanted;          /* a class ID */
    void** ids;            /* the instances of `wanted`, when given room */
    int idCapacity;
    void** objects;        /* every object, when given room */
    int objectCapacity;
    int objectCount;
    int roots;
    int threadRoots;
    int stackRoots;        /* from registers and native stacks */
    int classRoots;        /* sticky classes */
} HeapCensus;

/* Set only while takeCensus is asking for a dump, as the event itself has no room for a pointer to
   the result. A heap dump that arrives at another time is marked as not read. */
static HeapCensus* census;

/* The count goes on when the array is full or missing, so it gives the objects seen, and a value
   above the capacity means that some IDs were not stored. */
static void noteObject(void* id) {
    if (census->objects && census->objectCount < census->objectCapacity) census->objects[census->objectCount] = id;
    census->objectCount++;
}

/* Walks the dump record by record and returns 1 only if the last record ends exactly at the end of
   the buffer. Records carry no overall length, so one misjudged size shifts everything behind it
   and soon shows up as an unknown type or a short read. */
static int readHeapDump(const JVMPI_Event* event) {
    Reader reader = {(const unsigned char*)event->u.heap_dump.begin, (const unsigned char*)event->u.heap_dump.end, 0};
    /* A level other than 0 and 2 is written as level 1. */
    const int asked = event->u.heap_dump.dump_level;
    const int level = asked == JVMPI_DUMP_LEVEL_0 || asked == JVMPI_DUMP_LEVEL_2 ? asked : JVMPI_DUMP_LEVEL_1;
    int i;
    for (i = 0; i < event->u.heap_dump.num_traces; i++) {
        const JVMPI_CallTrace* trace = &event->u.heap_dump.traces[i];
        /* Each trace must name its thread and have a frame count that is not negative; an empty
           trace is accepted. */
        if (!trace->env_id || trace->num_frames < 0) return 0;
    }
    if (level == 0 && event->u.heap_dump.num_traces != 0) return 0;
    while (reader.at < reader.end && !reader.broken) {
        const unsigned type = readU1(&reader);
        census->records++;
        /* At level 0 a record is only a type byte and an ID, 9 bytes with 8-byte pointers. There
           is no class ID, so `instances` and the root counters stay at zero. */
        if (level == 0) {
            if (type != 0 && type != 2 && (type < 4 || type > 11)) return 0;
            noteObject(readId(&reader));
            continue;
        }
        switch (type) {
            case JVMPI_GC_ROOT_JNI_GLOBAL: readId(&reader); readId(&reader); census->roots++; break;
            case JVMPI_GC_ROOT_JNI_LOCAL:
            case JVMPI_GC_ROOT_JAVA_FRAME: readId(&reader); readId(&reader); readU4(&reader); census->roots++; break;
            case JVMPI_GC_ROOT_NATIVE_STACK: readId(&reader); readId(&reader); census->stackRoots++; break;
            case JVMPI_GC_ROOT_THREAD_BLOCK: readId(&reader); readId(&reader); census->threadRoots++; break;
            case JVMPI_GC_ROOT_STICKY_CLASS: readId(&reader); census->classRoots++; break;
            case JVMPI_GC_ROOT_MONITOR_USED:
            case JVMPI_GC_ROOT_UNKNOWN: readId(&reader); census->roots++; break;
            /* Class records are not passed to noteObject, so at levels 1 and 2 `objects` and
               `objectCount` cover instances and arrays only. */
            case JVMPI_GC_CLASS_DUMP: readClassRecord(&reader, level); break;
            case JVMPI_GC_INSTANCE_DUMP: {
                void* object = readId(&reader);
                void* clazz = readId(&reader);
                noteObject(object);
                if (clazz == census->wanted) {
                    /* `instances` is the next free index as long as there is room; after that it
                       only counts. */
                    if (census->ids && census->instances < census->idCapacity) census->ids[census->instances] = object;
                    census->instances++;
                }
                /* The length is read as the argument, before `skip` starts, so the skip begins
                   just behind the length field. */
                skip(&reader, readU4(&reader));
                break;
            }
            case JVMPI_GC_OBJ_ARRAY_DUMP: {
                unsigned length;
                noteObject(readId(&reader));
                /* The length comes before the class ID of the elements and the elements after it,
                   so it has to be kept across the next read. */
                length = readU4(&reader);
                readId(&reader);
                skip(&reader, (size_t)length * sizeof(void*));
                break;
            }
            case JVMPI_GC_PRIM_ARRAY_DUMP: {
                unsigned length, elements;
                noteObject(readId(&reader));
                length = readU4(&reader);
                elements = readU1(&reader);
                if (elements < 4 || elements > 11) return 0;
                /* Below level 2 a primitive array record ends after the element type. At level 2
                   the contents follow: 10 chars take 10 * 2 = 20 bytes. */
                if (level == 2) skip(&reader, (size_t)length * elementSize(elements));
                break;
            }
            /* The size of an unknown record cannot be known, so nothing after it could be found. */
            default: return 0;
        }
    }
    return !reader.broken && reader.at == reader.end;
}

/* Holds -1 when no dump has arrived since the last request, 0 when one arrived but was not read
   properly, and 1 when it was read to its end. */
static int heapDumpRead;

static void heapDumped(const JVMPI_Event* event) {
    heapDumpRead = census ? readHeapDump(event) : 0;
}

/* Object dumps: one record, read to its end. */
static int objectDumpRead;

/* The flag is cleared before the type is looked at, so an array, which has no branch here, leaves
   it at 0. */
static void objectDumped(const JVMPI_Event* event) {
    Reader reader = {(const unsigned char*)event->u.object_dump.data,
                     (const unsigned char*)event->u.object_dump.data + event->u.object_dump.data_len, 0};
    const unsigned type = readU1(&reader);
    objectDumpRead = 0;
    if (type == JVMPI_GC_INSTANCE_DUMP) {
        readId(&reader);
        readId(&reader);
        skip(&reader, readU4(&reader));
    } else if (type == JVMPI_GC_CLASS_DUMP) {
        /* Level 2 makes valueSize count primitive statics as well, so their values are expected in
           the record of a single class. */
        readClassRecord(&reader, 2);
    } else {
        return;
    }
    objectDumpRead = !reader.broken && reader.at == reader.end;
}

/* Waits on a raw monitor that no other thread knows, so nobody can notify it and the wait runs out
   after about 10 ms. The monitor must be entered before the wait, and a new one for each call
   keeps callers from waking each other. */
static void pauseBriefly(void) {
    JVMPI_RawMonitor pause = pi->RawMonitorCreate("pause");
    pi->RawMonitorEnter(pause);
    pi->RawMonitorWait(pause, 10);
    pi->RawMonitorExit(pause);
    pi->RawMonitorDestroy(pause);
}

/* The census of a heap dump at `level`, which must be read to its end; 0 or -1. */
static int takeCensus(HeapCensus* into, int level) {
    JVMPI_HeapDumpArg argument;
    jint result = JVMPI_FAIL;
    int attempt;
    /* A negative level never reaches the VM: the request below then passes NULL in place of this
       argument. */
    argument.heap_dump_level = level;
    census = into;
    /* Another thread that posts an event with objects in it holds the collector off for a moment, and a dump whose
     * collection is refused fails; so a refused dump is asked for again. */
    for (attempt = 0; attempt < 50; attempt++) {
        /* Reset before each attempt, so that the message below can tell a dump that did not arrive
           (-1) from one that was misread (0). With 50 attempts and pauses of 10 ms, the waiting
           adds up to about half a second. */
        heapDumpRead = -1;
        result = pi->RequestEvent(JVMPI_EVENT_HEAP_DUMP, level < 0 ? NULL : &argument);
        if (result == 0) break;
        pauseBriefly();
    }
    /* `into` is a local variable of the caller, so the pointer must not outlive this call. */
    census = NULL;
    if (result == 0 && heapDumpRead == 1) return 0;
    fprintf(stderr, "a heap dump at level %d: RequestEvent %d, read %d\n", level, (int)result, heapDumpRead);
    return -1;
}

/* ---- Monitors ---- */

static void* watchedLock;
/* `contentionSeen` guards `contentionCount`. It is separate from `agentLock`, since it is entered
   while a contended enter of `agentLock` is being reported. */
static JVMPI_RawMonitor agentLock, contentionSeen;
static int contentionCount;
/* The first index is the event's distance from the first of its group: 0 for contended enter, 1
   for entered, 2 for exit. The second is 0 for main and 1 for the worker, so rawEvents[2][0]
   counts exits by main. */
static int rawEvents[3][2];  /* by event, for main and the worker */
static int lockEvents[3][2]; /* the same for the watched lock */
/* Written by monitorDumped, printed by Monitored.monitorDump. They describe the latest dump rather
   than a sum over several. */
static int lockOwnedByMain, lockEntering, lockEnteringIsWorker, lockWaiting, dumpRead, dumpFoundLock, dumpRaw,
    dumpAgentLock, dumpStatuses;
static JNIEnv* mainEnv;
/* Set when a thread named exactly "worker" starts and cleared when it ends; awaitWorkerEnd waits
   for that clearing. */
static JNIEnv* workerEnv;


/* The count changes under the same monitor that awaitContention holds while testing it, so the
   notification cannot slip in between the test and the wait. */
static void signalContention(void) {
    pi->RawMonitorEnter(contentionSeen);
    contentionCount++;
    pi->RawMonitorNotifyAll(contentionSeen);
    pi->RawMonitorExit(contentionSeen);
}

static void monitorEvent(const JVMPI_Event* event) {
    static const char* names[] = {"RAW_MONITOR_CONTENDED_ENTER", "RAW_MONITOR_CONTENDED_ENTERED",
                                  "RAW_MONITOR_CONTENDED_EXIT",  "MONITOR_CONTENDED_ENTER",
                                  "MONITOR_CONTENDED_ENTERED",   "MONITOR_CONTENDED_EXIT",
                                  "MONITOR_WAIT",                "MONITOR_WAITED"};
    const jint type = event->event_type;
    /* The table depends on the eight event numbers being consecutive and in this order. `notify`
       checks the range before it calls here, so the index stays between 0 and 7. */
    const char* name = names[type - JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTER];
    if (type <= JVMPI_EVENT_RAW_MONITOR_CONTENDED_EXIT) {
        /* Raw monitors other than `agentLock` are ignored, among them `contentionSeen`. Otherwise
           contention on that one would call signalContention from its own report. */
        if (event->u.raw_monitor.id != agentLock || strcmp(event->u.raw_monitor.name, "profiler lock") != 0) return;
        if (event->env_id == mainEnv) rawEvents[type - JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTER][0]++;
        if (event->env_id == workerEnv) rawEvents[type - JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTER][1]++;
        /* Only this event raises `contentionCount`; contention on the watched lock is tallied in
           `lockEvents` alone. */
        if (type == JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTER) signalContention();
        return;
    }
    if (type >= JVMPI_EVENT_MONITOR_WAIT) {
        static int sleepSeen;
        /* A wait with no object is a sleep. Waits on real objects and sleeps of other threads are
           left out. */
        if (event->u.monitor_wait.object != NULL || event->env_id != mainEnv) return;
        /* The timeout of 20 singles out one particular sleep of main. `sleepSeen` then ties the
           next MONITOR_WAITED to it, so the ends of other sleeps are not printed. In the second
           event the same field is read as the time that was slept. */
        if (type == JVMPI_EVENT_MONITOR_WAIT && event->u.monitor_wait.timeout == 20) {
            say("%s on no object by main, timeout %d", name, (int)event->u.monitor_wait.timeout);
            sleepSeen = 1;
        } else if (type == JVMPI_EVENT_MONITOR_WAITED && sleepSeen) {
            say("%s on no object by main, slept at least 20 ms: %d", name, event->u.monitor_wait.timeout >= 20);
            sleepSeen = 0;
        }
        return;
    }
    if (event->u.monitor.object != watchedLock) return;
    if (event->env_id == mainEnv) lockEvents[type - JVMPI_EVENT_MONITOR_CONTENDED_ENTER][0]++;
    if (event->env_id == workerEnv) lockEvents[type - JVMPI_EVENT_MONITOR_CONTENDED_ENTER][1]++;
}

/* The monitor dump's record of the watched lock: its owner, those waiting to enter and those waiting to be told. */
static void monitorDumped(const JVMPI_Event* event) {
    Reader reader = {(const unsigned char*)event->u.monitor_dump.begin,
                     (const unsigned char*)event->u.monitor_dump.end, 0};
    int found = 0, raws = 0, agentLockFound = 0, statuses = 1;
    jint i;
    for (i = 0; i < event->u.monitor_dump.num_traces; i++) {
        /* One trace without a status is enough to clear the flag; with no traces at all it stays
           1. */
        if (event->u.monitor_dump.threads_status[i] == 0) statuses = 0;
    }
    while (reader.at < reader.end && !reader.broken) {
        const unsigned kind = readU1(&reader);
        void* subject = readId(&reader);
        void* owner;
        unsigned entries, entering, waiting, j;
        JNIEnv* enteringThreads[16];
        JNIEnv* waitingThreads[16];
        if (kind == JVMPI_MONITOR_RAW) {
            /* A raw monitor record has one ID more than a Java one: the monitor itself, after the
               first ID that both kinds share. Missing it would shift the owner and all that
               follows. */
            if (readId(&reader) == agentLock) agentLockFound = 1;
            raws++;
        } else if (kind != JVMPI_MONITOR_JAVA) {
            reader.broken = 1;
            break;
        }
        owner = readId(&reader);
        entries = readU4(&reader);
        entering = readU4(&reader);
        for (j = 0; j < entering; j++) {
            void* thread = readId(&reader);
            /* IDs beyond the sixteenth are still read, to keep the position in the dump, but are
               not stored. */
            if (j < 16) enteringThreads[j] = (JNIEnv*)thread;
        }
        waiting = readU4(&reader);
        for (j = 0; j < waiting; j++) {
            void* thread = readId(&reader);
            if (j < 16) waitingThreads[j] = (JNIEnv*)thread;
        }
        /* The results are taken only once the whole record has been read without a break, so a
           cut-off record cannot set them from zeros. */
        if (kind == JVMPI_MONITOR_JAVA && subject == watchedLock && !reader.broken) {
            found = 1;
            lockOwnedByMain = owner == mainEnv && entries == 1;
            lockEntering = (int)entering;
            lockEnteringIsWorker = entering == 1 && enteringThreads[0] == workerEnv;
            /* The expected waiter is a third thread, hence neither main nor the worker. */
            lockWaiting = waiting == 1 && waitingThreads[0] != mainEnv && waitingThreads[0] != workerEnv;
        }
    }
    dumpRead = !reader.broken && reader.at == reader.end;
    dumpFoundLock = found;
    dumpRaw = raws > 0;
    dumpAgentLock = agentLockFound;
    dumpStatuses = statuses;
}

/* ---- Objects followed through allocation, moves and frees ---- */

#define TRACKED_CAPACITY 8192
/* Stays null until the class Moved$Item is loaded in the "objects" mode; objects allocated earlier
   are not followed. */
static void* itemClass;
/* The first `trackedCount` entries are the present IDs of the followed objects, in no fixed order. */
static void* tracked[TRACKED_CAPACITY];
static int trackedCount, moves, movesOfTracked, frees;
static void* staleIds[TRACKED_CAPACITY]; /* where tracked objects were before they moved */
static int staleCount;

/* Searches in sequence because the array is not kept sorted while events arrive; -1 means that the
   object is not followed. */
static int findTracked(void* id) {
    int i;
    for (i = 0; i < trackedCount; i++) {
        if (tracked[i] == id) return i;
    }
    return -1;
}

static void objectEvent(const JVMPI_Event* event) {
    int at;
    switch (event->event_type) {
        case JVMPI_EVENT_OBJECT_ALLOC:
            /* The second test keeps an event with a null class ID from matching while `itemClass`
               is still null. */
            if (event->u.obj_alloc.class_id == itemClass && itemClass && trackedCount < TRACKED_CAPACITY) {
                tracked[trackedCount++] = event->u.obj_alloc.obj_id;
            }
            break;
        case JVMPI_EVENT_OBJECT_MOVE:
            moves++;
            at = findTracked(event->u.obj_move.obj_id);
            if (at >= 0) {
                /* The entry is rewritten in place, so a chain of moves can be followed. An object
                   that goes from A to B and then from B to C ends as C, with A and B both in
                   `staleIds`. A move to the same address adds no stale ID. */
                tracked[at] = event->u.obj_move.new_obj_id;
                movesOfTracked++;
                if (event->u.obj_move.new_obj_id != event->u.obj_move.obj_id && staleCount < TRACKED_CAPACITY) {
                    staleIds[staleCount++] = event->u.obj_move.obj_id;
                }
            }
            break;
        case JVMPI_EVENT_OBJECT_FREE:
            frees++;
            at = findTracked(event->u.obj_free.obj_id);
            /* The last entry fills the gap: freeing `a` in {a, b, c} leaves {c, b}. If the freed
               entry is itself the last, it is copied onto itself and then dropped by the smaller
               count. */
            if (at >= 0) tracked[at] = tracked[--trackedCount];
            break;
    }
}

/* ---- The sampler: a thread of the interface that stops, traces and resumes main every 10 ms ---- */

static JVMPI_RawMonitor samplerLock;
/* Changed and signalled under `samplerLock`, which the sampler holds whenever it is not waiting. */
static volatile int samplerStop;
static int samples, samplesInHot, cpuTimeShrank;
static jmethodID hotMethod;

/* Holds `samplerLock` throughout except inside the wait, which gives the lock up. stopSampler can
   therefore enter only between samples, when main is not suspended by this loop. */
static void JNICALL sampler(void* unused) {
    JVMPI_CallFrame frames[8];
    JVMPI_CallTrace trace;
    jlong lastCpu = pi->GetCurrentThreadCpuTime();
    (void)unused;
    pi->RawMonitorEnter(samplerLock);
    while (!samplerStop) {
        jlong cpu;
        pi->RawMonitorWait(samplerLock, 10);
        /* `continue` goes back to the loop test, so a stop request ends the loop without another
           sample. Until main's start has been reported there is no thread to sample. */
        if (samplerStop || !mainEnv) continue;
        trace.env_id = mainEnv;
        trace.frames = frames;
        /* The trace must lie between suspend and resume, so that main's stack does not change
           while it is read. Work that might need a lock held by main has no place in between,
           since main could not release it. */
        pi->SuspendThread(mainEnv);
        pi->GetCallTrace(&trace, 8);
        pi->ResumeThread(mainEnv);
        samples++;
        /* Only the newest frame counts, and it needs a positive line number; a sample taken in a
           method called from the hot one is not a hit. */
        if (trace.num_frames > 0 && frames[0].method_id == hotMethod && frames[0].lineno > 0) samplesInHot++;
        cpu = pi->GetCurrentThreadCpuTime();
        if (cpu < lastCpu) cpuTimeShrank = 1;
        lastCpu = cpu;
    }
    /* Answers stopSampler, which waits on this monitor for the thread to finish. */
    pi->RawMonitorNotifyAll(samplerLock);
    pi->RawMonitorExit(samplerLock);
}

/* ---- The agent's call ---- */

static void JNICALL notify(JVMPI_Event* event) {
    /* An event sent in answer to RequestEvent carries an extra flag bit. It is masked off so that
       one switch serves both kinds, and kept in `requested` where the two must be treated
       differently. */
    const jint type = event->event_type & ~JVMPI_REQUESTED_EVENT;
    const int requested = (event->event_type & JVMPI_REQUESTED_EVENT) != 0;
    switch (type) {
        case JVMPI_EVENT_JVM_INIT_DONE:
            initDone++;
            /* The thread is created only now that the VM is ready; its monitor has existed since
               JVM_OnLoad. */
            if (is("sampler") && pi->CreateSystemThread("sampler", JVMPI_NORMAL_PRIORITY, sampler) != JNI_OK) {
                say("CreateSystemThread failed");
            }
            break;
        case JVMPI_EVENT_JVM_SHUT_DOWN: shutDown(); break;
        case JVMPI_EVENT_THREAD_START:
            /* Only real thread starts set the two environments. checkArguments asks for this event
               as well, and such an answer must not change them. */
            if (!requested && event->u.thread_start.thread_name) {
                if (strcmp(event->u.thread_start.thread_name, "main") == 0) mainEnv = event->u.thread_start.thread_env_id;
                if (strcmp(event->u.thread_start.thread_name, "worker") == 0) {
                    workerEnv = event->u.thread_start.thread_env_id;
                }
            }
            if (is("events")) threadStarted(event);
            break;
        case JVMPI_EVENT_THREAD_END:
            /* The report comes before the clearing in the next line, as both compare with
               `workerEnv`. */
            if (is("events") && event->env_id == workerEnv && workerEnv) say("THREAD_END worker");
            if (event->env_id == workerEnv) workerEnv = NULL;
            break;
        case JVMPI_EVENT_CLASS_LOAD:
            if (requested) {
                /* An answer goes to the record reader and is not printed, so the class lookups
                   made during a dump add nothing to the transcript. */
                classAnswered(event);
            } else if (is("events")) {
                classLoaded(event);
            } else if (is("objects") && strcmp(event->u.class_load.class_name, "Moved$Item") == 0) {
                itemClass = event->u.class_load.class_id;
            }
            break;
        case JVMPI_EVENT_GC_START:
        case JVMPI_EVENT_GC_FINISH: collection(event); break;
        case JVMPI_EVENT_HEAP_DUMP: heapDumped(event); break;
        case JVMPI_EVENT_OBJECT_DUMP: objectDumped(event); break;
        case JVMPI_EVENT_MONITOR_DUMP: monitorDumped(event); break;
        case JVMPI_EVENT_METHOD_ENTRY:
        case JVMPI_EVENT_METHOD_EXIT:
            /* In "calls" mode nothing is counted while `callsEnv` is still null, as the event's
               thread then does not match. In the other modes each method event counts. */
            if (!is("calls") || event->env_id == callsEnv) methodEvents++;
            break;
        case JVMPI_EVENT_OBJECT_ALLOC:
            if (requested) {
                /* Borrows the object dump flag for the answer: 1 if the object is an instance of
                   `itemClass`. Moved.verify clears it before each request and reads it straight
                   after. */
                objectDumpRead = event->u.obj_alloc.class_id == itemClass;
            } else if (is("alloc")) {
                allocEvents++;
            } else {
                objectEvent(event);
            }
            break;
        case JVMPI_EVENT_OBJECT_MOVE:
        case JVMPI_EVENT_OBJECT_FREE: objectEvent(event); break;
        default:
            if (type >= JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTER && type <= JVMPI_EVENT_MONITOR_WAITED) {
                monitorEvent(event);
            }
    }
}

/* A refusal is printed but does not stop the agent from loading. */
static void enable(jint event) {
    if (pi->EnableEvent(event, NULL) != JVMPI_SUCCESS) say("EnableEvent(%d) failed", (int)event);
}

JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* javaVM, char* options, void* reserved) {
    JVMPI_Interface* again;
    (void)reserved;
    vm = javaVM;
    if (options && *options) strncpy(mode, options, sizeof mode - 1);
    if ((*vm)->GetEnv(vm, (void**)&pi, JVMPI_VERSION_1) != JNI_OK) return JNI_ERR;
    /* The handler has to be in place before the first event is enabled. */
    pi->NotifyEvent = notify;
    if (is("idle")) return JNI_OK;
    /* A second GetEnv hands out the same table, with every event disabled again. */
    enable(JVMPI_EVENT_CLASS_LOAD);
    /* Since this call leaves all events disabled, the CLASS_LOAD enabled above does not carry over
       into the benchmark modes below. The full set further down therefore enables it again. */
    if ((*vm)->GetEnv(vm, (void**)&again, JVMPI_VERSION_1_2) != JNI_OK || again != pi) return JNI_ERR;
    /* "calls" counts as "count" does, for the program to read rather than for the end of the run. */
    if (is("count") || is("calls")) {
        enable(JVMPI_EVENT_METHOD_ENTRY);
        enable(JVMPI_EVENT_METHOD_EXIT);
        enable(JVMPI_EVENT_JVM_SHUT_DOWN);
        return JNI_OK;
    }
    if (is("alloc")) {
        enable(JVMPI_EVENT_OBJECT_ALLOC);
        enable(JVMPI_EVENT_JVM_SHUT_DOWN);
        return JNI_OK;
    }
    /* Reached by the modes not handled above. These events are needed even where they are not
       printed: thread starts supply `mainEnv` and `workerEnv`, class loads supply `itemClass`, and
       JVM_INIT_DONE starts the sampler. */
    enable(JVMPI_EVENT_JVM_INIT_DONE);
    enable(JVMPI_EVENT_JVM_SHUT_DOWN);
    enable(JVMPI_EVENT_THREAD_START);
    enable(JVMPI_EVENT_THREAD_END);
    enable(JVMPI_EVENT_CLASS_LOAD);
    enable(JVMPI_EVENT_GC_START);
    enable(JVMPI_EVENT_GC_FINISH);
    if (is("monitors")) {
        jint event;
        /* Relies on the monitor events having consecutive numbers, as the name table in
           monitorEvent does. */
        for (event = JVMPI_EVENT_RAW_MONITOR_CONTENDED_ENTER; event <= JVMPI_EVENT_MONITOR_WAITED; event++) enable(event);
        agentLock = pi->RawMonitorCreate("profiler lock");
        contentionSeen = pi->RawMonitorCreate("contention seen");
    } else if (is("objects")) {
        enable(JVMPI_EVENT_OBJECT_ALLOC);
        enable(JVMPI_EVENT_OBJECT_FREE);
        enable(JVMPI_EVENT_OBJECT_MOVE);
    } else if (is("sampler")) {
        samplerLock = pi->RawMonitorCreate("sampler lock");
    }
    return JNI_OK;
}

/* ---- What the programs call ---- */

JNIEXPORT jint JNICALL Java_Profiled_dumpCount(JNIEnv* env, jclass unused, jint level) {
    HeapCensus counted;
    jclass held = (*env)->FindClass(env, "Profiled$Held");
    (void)unused;
    /* Zeroed arrays mean that the census only counts. */
    memset(&counted, 0, sizeof counted);
    counted.wanted = pi->jobject2jobjectID(held);
    if (takeCensus(&counted, level) != 0) return -1;
    /* Every thread has its thread block, the system classes are always there, and some register or native stack word
     * of a running thread refers to an object. */
    if (level > 0 && (counted.threadRoots == 0 || counted.classRoots == 0 || counted.stackRoots == 0)) return -2;
    /* Level 0 names no classes, so the number of records stands in for the instances. The negative
       results tell the failures apart: -1 for a dump that could not be read, -2 for missing roots,
       -3 for an empty level-0 dump. A negative level skips the root check. */
    if (level == 0) return counted.records > 0 ? counted.records : -3;
    return counted.instances;
}

/* A thread's end is reported after those that join it have woken, so the joiner waits for the report: 5 s at most. */
JNIEXPORT void JNICALL Java_Profiled_awaitWorkerEnd(JNIEnv* env, jclass unused) {
    int attempt;
    (void)env;
    (void)unused;
    for (attempt = 0; attempt < 500 && workerEnv != NULL; attempt++) pauseBriefly();
}

/* A thread that suspends itself stays suspended until another thread resumes it: this one does, once it sees the
 * suspension, or gives up after 10 s. Its own suspension of the suspended thread first returns at once. */
static JNIEnv* selfSuspender;
static volatile int resumedByOther;

static void JNICALL resumer(void* unused) {
    int attempt;
    (void)unused;
    for (attempt = 0; attempt < 1000 && !(pi->GetThreadStatus(selfSuspender) & JVMPI_THREAD_SUSPENDED); attempt++) {
        pauseBriefly();
    }
    pi->SuspendThread(selfSuspender);
    /* Set before the resume, so the woken thread finds it set when it reads it in suspendSelf. */
    resumedByOther = 1;
    pi->ResumeThread(selfSuspender);
}

static int suspendSelf(JNIEnv* env) {
    /* Must be stored before the thread is created, because the resumer reads it at once. */
    selfSuspender = env;
    if (pi->CreateSystemThread("resumer", JVMPI_NORMAL_PRIORITY, resumer) != JVMPI_SUCCESS) return -1;
    pi->SuspendThread(env);
    /* Reached only when the suspension has ended. Had SuspendThread returned without holding the
       thread, the flag would probably still be 0. */
    return resumedByOther;
}

/* Bad arguments get their documented answers; the services answer as they should for good ones. */
JNIEXPORT void JNICALL Java_Profiled_checkArguments(JNIEnv* env, jclass unused, jobject held) {
    static const jint refused[] = {0, 62, 1999, 2025, JVMPI_EVENT_HEAP_DUMP, JVMPI_EVENT_OBJECT_DUMP,
                                   JVMPI_EVENT_MONITOR_DUMP, 10, 36};
    JVMPI_CallFrame frames[4];
    JVMPI_CallTrace trace;
    JNIEnv* threads[2];
    /* -7 marks a slot that the interface has not written. */
    jint results[2] = {-7, -7};
    JVMPI_RawMonitor monitor;
    char garbage[64];
    size_t i;
    int allRefused = 1;
    jint result;
    jobjectID heldId = pi->jobject2jobjectID(held);
    (void)unused;
    for (i = 0; i < sizeof refused / sizeof refused[0]; i++) {
        if (pi->EnableEvent(refused[i], NULL) != JVMPI_NOT_AVAILABLE) allRefused = 0;
        if (pi->DisableEvent(refused[i], NULL) != JVMPI_NOT_AVAILABLE) allRefused = 0;
    }
    say("EnableEvent and DisableEvent of unknown and dump events: all %d", allRefused ? JVMPI_NOT_AVAILABLE : -1);
    say("RequestEvent(JVM_INIT_DONE): %d", (int)pi->RequestEvent(JVMPI_EVENT_JVM_INIT_DONE, NULL));
    say("RequestEvent(OBJECT_ALLOC, null): %d", (int)pi->RequestEvent(JVMPI_EVENT_OBJECT_ALLOC, NULL));
    /* Addresses inside this buffer are readable memory that holds no object and no thread. Using
       offset 8 keeps some of the filled bytes on either side of the address. */
    memset(garbage, 0x5a, sizeof garbage);
    say("RequestEvent(OBJECT_ALLOC, not an object): %d",
        (int)pi->RequestEvent(JVMPI_EVENT_OBJECT_ALLOC, (void*)(garbage + 8)));
    say("RequestEvent(THREAD_START, not an object, not a thread): %d %d",
        (int)pi->RequestEvent(JVMPI_EVENT_THREAD_START, (void*)(garbage + 8)),
        (int)pi->RequestEvent(JVMPI_EVENT_THREAD_START, heldId));
    say("RequestEvent(THREAD_START, this thread): %d",
        (int)pi->RequestEvent(JVMPI_EVENT_THREAD_START, pi->GetThreadObject(env)));
    say("RequestEvent(CLASS_LOAD, not an object, not a class): %d %d",
        (int)pi->RequestEvent(JVMPI_EVENT_CLASS_LOAD, (void*)(garbage + 8)),
        (int)pi->RequestEvent(JVMPI_EVENT_CLASS_LOAD, heldId));
    say("RequestEvent(OBJECT_DUMP, inside an object): %d",
        (int)pi->RequestEvent(JVMPI_EVENT_OBJECT_DUMP, (char*)heldId + 8));
    /* Cleared before each request, so that a success left by an earlier dump cannot pass for this
       one. */
    objectDumpRead = 0;
    result = pi->RequestEvent(JVMPI_EVENT_OBJECT_DUMP, heldId);
    say("RequestEvent(OBJECT_DUMP, an instance): %d, read to its end: %d", (int)result, objectDumpRead);
    objectDumpRead = 0;
    result = pi->RequestEvent(JVMPI_EVENT_OBJECT_DUMP, pi->jobject2jobjectID((*env)->FindClass(env, "Profiled")));
    say("RequestEvent(OBJECT_DUMP, a class): %d, read to its end: %d", (int)result, objectDumpRead);
    say("jobject2jobjectID(null): %d", pi->jobject2jobjectID(NULL) == NULL);
    /* Compared through IsSameObject because two different references may denote one object. */
    say("jobjectID2jobject gives the same object: %d",
        (*env)->IsSameObject(env, pi->jobjectID2jobject(heldId), held));
    say("jobjectID2jobject(not an object): %d", pi->jobjectID2jobject((jobjectID)(garbage + 8)) == NULL);

    trace.env_id = env;
    trace.frames = frames;
    pi->GetCallTrace(&trace, 0);
    say("GetCallTrace(depth 0): %d frames", (int)trace.num_frames);
    pi->GetCallTrace(&trace, 4);
    say("GetCallTrace of this thread: %d frames, the newest native: %d", (int)trace.num_frames,
        trace.num_frames > 0 && frames[0].lineno == -3);
    trace.env_id = (JNIEnv*)(garbage + 8);
    pi->GetCallTrace(&trace, 4);
    say("GetCallTrace(not a thread): %d frames", (int)trace.num_frames);
    trace.env_id = workerEnv;
    pi->GetCallTrace(&trace, 4);
    say("GetCallTrace of a running thread: %d frames", (int)trace.num_frames);
    /* This call prints nothing: what it shows is that control comes back. The same holds for the
       calls with a null or false thread and with a null monitor further down. */
    pi->GetCallTrace(NULL, 4);

    threads[0] = env;
    threads[1] = NULL;
    pi->SuspendThreadList(2, threads, results);
    say("SuspendThreadList(self, null): %d %d", (int)results[0], (int)results[1]);
    /* The slots are marked again, so that a write by either of the next two calls would show in
       the printed line. */
    results[0] = results[1] = -7;
    pi->SuspendThreadList(0, threads, results);
    pi->ResumeThreadList(2, NULL, results);
    say("the lists with no threads leave the results: %d %d", (int)results[0], (int)results[1]);
    say("SuspendThread(self) holds this thread until another resumes it: %d", suspendSelf(env));
    pi->SuspendThread(NULL);
    pi->SuspendThread((JNIEnv*)(garbage + 8));
    pi->ResumeThread((JNIEnv*)(garbage + 8));
    say("GetThreadStatus(not a thread): %d", (int)pi->GetThreadStatus((JNIEnv*)(garbage + 8)));
    say("GetThreadStatus(self): %d", (int)pi->GetThreadStatus(env));
    say("ThreadHasRun(self): %d", (int)pi->ThreadHasRun(env));
    say("GetThreadLocalStorage(null): %d", pi->GetThreadLocalStorage(NULL) == NULL);
    say("GetThreadLocalStorage before a value: %d", pi->GetThreadLocalStorage(env) == NULL);
    pi->SetThreadLocalStorage(env, garbage);
    say("GetThreadLocalStorage after: %d", pi->GetThreadLocalStorage(env) == garbage);
    pi->SetThreadLocalStorage(NULL, garbage);
    say("GetThreadObject is this thread: %d",
        (*env)->IsSameObject(env, pi->jobjectID2jobject(pi->GetThreadObject(env)), (*env)->CallStaticObjectMethod(
            env, (*env)->FindClass(env, "java/lang/Thread"),
            (*env)->GetStaticMethodID(env, (*env)->FindClass(env, "java/lang/Thread"), "currentThread",
                                      "()Ljava/lang/Thread;"))));
    say("GetMethodClass: %d",
        pi->GetMethodClass((*env)->GetStaticMethodID(env, (*env)->FindClass(env, "Profiled"), "ranged", "(I)I"))
            == pi->jobject2jobjectID((*env)->FindClass(env, "Profiled")));
    pi->RawMonitorEnter(NULL);
    pi->RawMonitorExit(NULL);
    pi->RawMonitorWait(NULL, 1);
    pi->RawMonitorNotifyAll(NULL);
    pi->RawMonitorDestroy(NULL);
    monitor = pi->RawMonitorCreate("scratch");
    /* Entered twice, so the wait has to give up both levels and restore them, and two exits are
       needed before the monitor is destroyed. */
    pi->RawMonitorEnter(monitor);
    pi->RawMonitorEnter(monitor);
    pi->RawMonitorWait(monitor, 1);
    pi->RawMonitorNotifyAll(monitor);
    pi->RawMonitorExit(monitor);
    pi->RawMonitorExit(monitor);
    pi->RawMonitorDestroy(monitor);
    pi->DisableGC();
    pi->RunGC();
    pi->EnableGC();
    {
        JVMPI_HeapDumpArg level = {2};
        /* Collection stays disabled only for this one request; the EnableGC below must follow, or
           later heap dumps would be refused as well. */
        pi->DisableGC();
        say("RequestEvent(HEAP_DUMP) while collection is disabled: %d",
            (int)pi->RequestEvent(JVMPI_EVENT_HEAP_DUMP, &level));
        pi->EnableGC();
    }
    say("CreateSystemThread(no body): %d", (int)pi->CreateSystemThread("nobody", JVMPI_NORMAL_PRIORITY, NULL));
}

JNIEXPORT void JNICALL Java_Monitored_watch(JNIEnv* env, jclass unused, jobject lock) {
    (void)unused;
    (void)env;
    /* The handlers compare IDs, so contention before this call is not counted for the lock. */
    watchedLock = pi->jobject2jobjectID(lock);
}

/* Waits until the contended enter of the lock or of the agent's raw monitor has been reported. */
JNIEXPORT void JNICALL Java_Monitored_awaitContention(JNIEnv* env, jclass unused, jint count) {
    (void)env;
    (void)unused;
    /* `contentionCount` is a total since loading, not since this call, so a caller waiting for a
       second contention passes 2. The timeout of 1000 ms only makes the loop test again; it does
       not give up. */
    pi->RawMonitorEnter(contentionSeen);
    while (contentionCount < count) pi->RawMonitorWait(contentionSeen, 1000);
    pi->RawMonitorExit(contentionSeen);
}

/* The worker is reported before it waits in the host's monitor; its status says when it does. */
JNIEXPORT void JNICALL Java_Monitored_awaitWorkerBlocked(JNIEnv* env, jclass unused) {
    int attempt;
    (void)env;
    (void)unused;
    for (attempt = 0; attempt < 500; attempt++) {
        /* The interrupted flag may be combined with the state, so it is masked off before the
           comparison. */
        if ((pi->GetThreadStatus(workerEnv) & ~JVMPI_THREAD_INTERRUPTED) == JVMPI_THREAD_MONITOR_WAIT) return;
        pauseBriefly();
    }
    say("the worker never waited for the raw monitor");
}

JNIEXPORT void JNICALL Java_Monitored_enterAgentLock(JNIEnv* env, jclass unused) {
    (void)env;
    (void)unused;
    /* The monitor stays entered after the return to Java; the same thread has to call
       exitAgentLock. */
    pi->RawMonitorEnter(agentLock);
}

JNIEXPORT void JNICALL Java_Monitored_exitAgentLock(JNIEnv* env, jclass unused) {
    (void)env;
    (void)unused;
    pi->RawMonitorExit(agentLock);
}

/* The worker is reported contending before it waits in the host's monitor, so the dump is taken again until it
 * shows the worker among those that wait to enter. */
JNIEXPORT void JNICALL Java_Monitored_monitorDump(JNIEnv* env, jclass unused) {
    int attempt;
    (void)env;
    (void)unused;
    for (attempt = 0; attempt < 500; attempt++) {
        /* Cleared for each attempt, so that a worker seen in an earlier dump cannot end the loop. */
        lockEntering = 0;
        if (pi->RequestEvent(JVMPI_EVENT_MONITOR_DUMP, NULL) != 0) say("RequestEvent(MONITOR_DUMP) failed");
        if (lockEntering > 0) break;
        pi->RawMonitorEnter(contentionSeen);
        /* Waits up to 10 ms, but a contention reported meanwhile ends the wait early. The 500
           attempts thus take about 5 s of waiting at most. */
        pi->RawMonitorWait(contentionSeen, 10);
        pi->RawMonitorExit(contentionSeen);
    }
    say("MONITOR_DUMP read to its end: %d, the lock found: %d, raw monitors listed: %d, the agent's among them: %d, "
        "a status for each trace: %d",
        dumpRead, dumpFoundLock, dumpRaw, dumpAgentLock, dumpStatuses);
    say("MONITOR_DUMP of the lock: owned by main once: %d, the worker waits to enter: %d, the waiter to be told: %d",
        lockOwnedByMain, lockEnteringIsWorker, lockWaiting);
}

JNIEXPORT void JNICALL Java_Monitored_report(JNIEnv* env, jclass unused) {
    (void)env;
    (void)unused;
    say("MONITOR_CONTENDED_ENTER of the lock by the worker: %d", lockEvents[0][1] == 1);
    say("MONITOR_CONTENDED_ENTERED of the lock by the worker: %d", lockEvents[1][1] == 1);
    /* Main may have reported several contended exits of the lock, so one or more passes. The raw
       monitor's exit below has to be counted exactly once. */
    say("MONITOR_CONTENDED_EXIT of the lock by main: %d", lockEvents[2][0] >= 1);
    say("RAW_MONITOR_CONTENDED_ENTER \"profiler lock\" by the worker: %d", rawEvents[0][1] == 1);
    say("RAW_MONITOR_CONTENDED_ENTERED \"profiler lock\" by the worker: %d", rawEvents[1][1] == 1);
    say("RAW_MONITOR_CONTENDED_EXIT \"profiler lock\" by main: %d", rawEvents[2][0] == 1);
}

static int compareIds(const void* left, const void* right) {
    const char* a = *(char* const*)left;
    const char* b = *(char* const*)right;
    /* Compares instead of subtracting, since the distance between two addresses may not fit an
       int. The sorts and the binary search in Moved.verify must share this order. */
    return a < b ? -1 : a > b;
}

JNIEXPORT void JNICALL Java_Moved_verify(JNIEnv* env, jclass unused, jint held) {
    /* Both arrays are static because of their size: 1 << 18 is 262144 entries, or 2 MB with 8-byte
       pointers, too much to put on a thread's stack. */
    static void* dumped[TRACKED_CAPACITY];
    static void* everything[1 << 18];
    HeapCensus counted;
    HeapCensus all;
    int i, same, right = 1;
    void* staleId = NULL;
    (void)env;
    (void)unused;
    memset(&counted, 0, sizeof counted);
    counted.wanted = itemClass;
    counted.ids = dumped;
    counted.idCapacity = TRACKED_CAPACITY;
    if (takeCensus(&counted, 2) != 0) say("the level-2 dump could not be read");
    say("instances held %d, followed %d, in the dump %d; objects moved: %d", (int)held, trackedCount,
        counted.instances, movesOfTracked > 0);
    /* `instances` may exceed what was stored, so the sort is limited to the filled part. */
    qsort(dumped, (size_t)(counted.instances < TRACKED_CAPACITY ? counted.instances : TRACKED_CAPACITY),
          sizeof(void*), compareIds);
    qsort(tracked, (size_t)trackedCount, sizeof(void*), compareIds);
    same = counted.instances == trackedCount;
    /* With equal counts and both arrays sorted, the sets are the same only if they agree at each
       index. The loop stops at the first difference, and unequal counts skip it. */
    for (i = 0; same && i < trackedCount; i++) same = dumped[i] == tracked[i];
    say("the IDs followed through the moves are those of the dump: %d", same);
    memset(&all, 0, sizeof all);
    all.objects = everything;
    all.objectCapacity = (int)(sizeof everything / sizeof everything[0]);
    if (takeCensus(&all, 0) != 0) say("the level-0 dump could not be read");
    /* The IDs are addresses that a collection may change, so none may run while they are handed
       back one by one. The matching EnableGC is the last statement, and both branches before it
       reach it. */
    pi->DisableGC();
    for (i = 0; i < trackedCount; i++) {
        objectDumpRead = 0;
        if (pi->RequestEvent(JVMPI_EVENT_OBJECT_ALLOC, tracked[i]) != 0 || !objectDumpRead) right = 0;
    }
    say("RequestEvent(OBJECT_ALLOC) names the class of each: %d", right);
    /* A place that an object has left may hold another object now; one that holds none is a stale ID. */
    qsort(everything, (size_t)all.objectCount, sizeof(void*), compareIds);
    /* Takes the first old address that the level-0 dump does not list and stops there. */
    for (i = 0; i < staleCount && !staleId; i++) {
        if (!bsearch(&staleIds[i], everything, (size_t)all.objectCount, sizeof(void*), compareIds)) staleId = staleIds[i];
    }
    if (!staleId) {
        say("every place left by a move holds another object");
    } else {
        const jint allocation = pi->RequestEvent(JVMPI_EVENT_OBJECT_ALLOC, staleId);
        say("an ID from before a move: RequestEvent %d, object dump %d", (int)allocation,
            (int)pi->RequestEvent(JVMPI_EVENT_OBJECT_DUMP, staleId));
    }
    pi->EnableGC();
}

JNIEXPORT void JNICALL Java_Sampled_setHot(JNIEnv* env, jclass clazz) {
    /* Samples taken before this call still count in the total, so calling it late lowers the share
       that stopSampler checks. */
    hotMethod = (*env)->GetStaticMethodID(env, clazz, "spin", "(I)I");
}

JNIEXPORT void JNICALL Java_Sampled_stopSampler(JNIEnv* env, jclass unused) {
    (void)env;
    (void)unused;
    pi->RawMonitorEnter(samplerLock);
    samplerStop = 1;
    pi->RawMonitorNotifyAll(samplerLock);
    /* Waiting gives up `samplerLock`, which the sampler needs in order to see the flag and leave.
       It notifies on its way out, and 2000 ms bounds the wait if it does not. */
    pi->RawMonitorWait(samplerLock, 2000);
    pi->RawMonitorExit(samplerLock);
    say("samples taken: %d", samples >= 20);
    /* Whole-number form of an 80 percent share: with 25 samples at least 20 must be hits, as 20 *
       5 = 100 = 25 * 4. */
    say("at least 80%% of them in the hot method with a line: %d", samples > 0 && samplesInHot * 5 >= samples * 4);
    if (samplesInHot * 5 < samples * 4) fprintf(stderr, "%d of %d samples in the hot method\n", samplesInHot, samples);
    say("the sampler's CPU time only grew: %d", !cpuTimeShrank);
}

JNIEXPORT jint JNICALL Java_ShapedCalls_methodEvents(JNIEnv* env, jclass unused) {
    (void)unused;
    if (!is("calls")) return -1;
    /* The first caller becomes the counted thread, and counting starts here. A program reads the
       count before and after a piece of work and takes the difference. */
    if (callsEnv == NULL) callsEnv = env;
    return methodEvents;
}
