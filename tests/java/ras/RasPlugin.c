/* A RAS plug-in, loaded with -XrunRasPlugin, that calls every function of the JVMRAS tables and prints what they
 * answer. Start-up's part runs in JVM_OnLoad; the rest when RasFunctions.java calls in. With the option "clock" it
 * arms the clock fault, with "nomemory" it forces allocation failures, and with "badsize" or "probe" it makes a bad
 * request of Kyx_GetInterface, each after the checks of start-up; with "events" each RAS thread posts 25 events to
 * the event log, numbered 100 times its argument plus 1 to 25, and the caller of RasFunctions one more, number 1, whose
 * description, "from the caller:" and the offsets of blanks, runs to more than a thousand characters. */
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "jni.h"
#include "jvm.h"
#include "jvmras.h"
#include "../agent_output.h"

/* JVM_OnLoad fetches two versions of the JVMRAS table, compares them, and tries thread creation,
   dumps, exits and interface requests while the machine is still starting. It leaves three RAS
   threads requested and exit B registered, and callIn relies on both later. RAS threads report
   back through a count and a table of names under a lock, which the checks poll with a time limit.
   Dump text is gathered in one shared buffer that the checks then search. The results are printed
   as they come, so the order of the calls is also the order of the output. */
static JavaVM* vm;
static JvmRasInterface* ras;
static JvmRasInterface* ras11;
/* JVM_OnLoad sets this once, and the RAS threads and callIn read it when they run. */
static int postEvents;

/* ---- RAS threads ---- */

/* What the other threads are awaited for, in steps of 10 ms: long enough for a loaded machine that stops the world
   slowly, and short of the test's limit. */
#define WAIT_STEPS 3000

/* Guards ranCount and the writing of names, which come from several RAS threads. */
static pthread_mutex_t ranLock = PTHREAD_MUTEX_INITIALIZER;
/* Indexed by the number that a thread was given as its argument, so slot 0 stays empty; a longer
   name is cut to 63 characters. */
static char ranAs[8][64];
static int ranCount;

/* Asks through the stored machine pointer, since a RAS thread is handed only its argument and no
   environment. */
static JNIEnv* currentEnv(void) {
    JNIEnv* env = NULL;
    (*vm)->GetEnv(vm, (void**)&env, JNI_VERSION_1_2);
    return env;
}

/* Learns its own Java name by calling Thread.currentThread().getName() through JNI, then leaves it
   for checkThreads to print. */
static void JNICALL rasThread(void* argument) {
    JNIEnv* env = currentEnv();
    jclass threadClass = (*env)->FindClass(env, "java/lang/Thread");
    jmethodID current = (*env)->GetStaticMethodID(env, threadClass, "currentThread", "()Ljava/lang/Thread;");
    jmethodID getName = (*env)->GetMethodID(env, threadClass, "getName", "()Ljava/lang/String;");
    jobject self = (*env)->CallStaticObjectMethod(env, threadClass, current);
    jstring name = (jstring)(*env)->CallObjectMethod(env, self, getName);
    const char* chars = (*env)->GetStringUTFChars(env, name, NULL);
    int index = (int)(size_t)argument;
    int event;
    for (event = 1; postEvents && event <= 25; event++) {
        char description[64];
        snprintf(description, sizeof(description), "thread %d event %d", index, event);
        /* Odd events pass the thread's environment and even ones NULL, so both ways of posting are
           used. Thread 2's last event has the number 2 * 100 + 25 = 225. */
        JVM_GetDGInterface()->PostEvent(event % 2 ? env : NULL, "TestEvent", index * 100 + event, description, 3);
    }
    pthread_mutex_lock(&ranLock);
    /* The name is written before the count rises, under the same lock, so whoever has seen the
       count through threadsRan can read the name without locking. */
    snprintf(ranAs[index], sizeof(ranAs[index]), "%s", chars);
    ranCount++;
    pthread_mutex_unlock(&ranLock);
    (*env)->ReleaseStringUTFChars(env, name, chars);
}

static void JNICALL faultingThread(void* argument) {
    (void)argument;
    /* The thread counts itself before it faults on purpose, because nothing after the write to
       address 0 would tell checkThreads that it ran. */
    pthread_mutex_lock(&ranLock);
    ranCount++;
    pthread_mutex_unlock(&ranLock);
    *(volatile int*)0 = 1;
}

/* The count never goes back, so wanted is the total since start-up: 3, then 4, then 5. The wait
   gives up after 3000 steps of 10 ms, about 30 seconds, and returns 0. */
static int threadsRan(int wanted) {
    int waited;
    for (waited = 0; waited < WAIT_STEPS; waited++) {
        int count;
        pthread_mutex_lock(&ranLock);
        count = ranCount;
        pthread_mutex_unlock(&ranLock);
        if (count >= wanted) return 1;
        /* Sleeps with the lock released, or the threads awaited could not record themselves. */
        usleep(10000);
    }
    return 0;
}

/* The running count is word 112 of the diagnostics area. */
static int runningRasThreads(JNIEnv* env) {
    void* area = NULL;
    int size = 0;
    int waited;
    ras->GetComponentArea(env, "dg", &area, &size);
    /* The volatile read fetches the word afresh at each step, as other threads change it. The
       result is 0 once the threads are gone, or what is left when the time is up. */
    for (waited = 0; waited < WAIT_STEPS && ((volatile int*)area)[112] != 0; waited++) usleep(10000);
    return ((volatile int*)area)[112];
}

/* ---- Dump exits ---- */

static int JNICALL exitA(JNIEnv* env, void** threadWord, int signal) {
    (void)env, (void)threadWord, (void)signal;
    return 0;
}

/* Once asked, exit B takes over the next dump, and looks at diagnostics' section while it is in control. */
static volatile int exitBTakesOver;
/* Stays -1 until exit B has looked, then becomes 0 or 1; checkDumpExit waits for it to leave -1. */
static volatile int exitBSawItselfInControl = -1;
static void JNICALL collectLine(JNIEnv* env, const char* tag, const char* format, ...);
/* Shared by checkDumpRoutine and exit B; sectionLength is where the next line goes, and a
   terminator always follows the text. */
static char section[8192];
static size_t sectionLength;

static int JNICALL exitB(JNIEnv* env, void** threadWord, int signal) {
    (void)threadWord, (void)signal;
    /* Returning 0 leaves the dump to the machine, and 1 at the end takes it over. */
    if (!exitBTakesOver) return 0;
    /* Cleared at once, so that one request takes over one dump and later ones pass through. */
    exitBTakesOver = 0;
    /* Drops the text that checkDumpRoutine left, so that the search below sees this section alone. */
    sectionLength = 0;
    section[0] = '\0';
    ras->RunDumpRoutine(env, RAS_SECTION_FIRST + 4, 5, collectLine);
    /* Written last, since the waiting checkDumpExit goes on as soon as it changes. */
    exitBSawItselfInControl = strstr(section, "RAS plug-in is in control\n") != NULL;
    return 1;
}

/* Exists only to be passed to DumpDeregister without having been registered. */
static int JNICALL neverRegistered(JNIEnv* env, void** threadWord, int signal) {
    (void)env, (void)threadWord, (void)signal;
    return 0;
}

static void JNICALL outOfMemory(void) {}

static void listener(RasTracePointId id, const char* argumentTemplate, va_list values) {
    (void)id, (void)argumentTemplate, (void)values;
}

/* ---- A section of the text dump, written while the world stands still: no stdio until it is over ---- */

static void JNICALL collectLine(JNIEnv* env, const char* tag, const char* format, ...) {
    va_list values;
    int written;
    (void)env, (void)tag;
    va_start(values, format);
    written = vsnprintf(section + sectionLength, sizeof(section) - sectionLength, format, values);
    va_end(values);
    /* vsnprintf returns the length that the whole line needs, even when it cuts it. The position
       moves only for a line that fitted: at 8190, a line of 5 would reach 8195, past 8192, so it
       stays and the next line overwrites the cut one. */
    if (written > 0 && sectionLength + written < sizeof(section)) sectionLength += written;
}

/* ---- Start-up ---- */

static void checkTables(void) {
    int same = 1;
    int slot;
    /* Both tables are viewed as plain arrays of pointers, so that slots can be compared by
       position rather than by name. */
    void** early = (void**)(ras11 + 0);
    void** late = (void**)(ras + 0);
    say("1_1: %.4s, %d bytes, version %d, level %d", ras11->header.eyecatcher, (int)ras11->header.length,
        (int)ras11->header.version, (int)ras11->header.modification);
    say("1_3: %.4s, %d bytes, version %d, level %d", ras->header.eyecatcher, (int)ras->header.length,
        (int)ras->header.version, (int)ras->header.modification);
    /* Slots 4 to 22 are compared, after the header's words; one that differs or is null turns same
       to 0 for good. */
    for (slot = 4; slot < 4 + 19; slot++) same &= early[slot] == late[slot] && early[slot] != NULL;
    say("the first 19 slots agree: %d", same);
    /* Prints 1 only if all four of these slots are null in the older table. */
    say("1_1 has no level-3 slots: %d", !ras11->SetVerboseGC && !ras11->TraceSuspendThis &&
                                            !ras11->TraceResumeThis && !ras11->GenerateHeapdump);
}

/* On Windows a library's address of another's function is that of its own import thunk, a jump through its import
   table, where the machine's entries are the functions themselves. */
static void* entryOf(void* function) {
#ifdef _WIN32
    const unsigned char* code = (const unsigned char*)function;
    /* The bytes FF 25 are the x86 indirect jump, followed by the address of a cell in the import
       table. The first dereference reads that address, the second the function that the cell
       holds. */
    if (code[0] == 0xFF && code[1] == 0x25) return **(void***)(code + 2);
#endif
    return function;
}

static void checkInterfaceRequests(void) {
    /* The request heads the structure and the entries follow it directly; 22 slots are room for
       the largest request made here. */
    struct {
        KyxInterfaceRequest request;
        void* functions[22];
    } table;
    int result;
    /* A pattern that is no function's address shows which entries a call has written. */
    memset(&table, 0x5A, sizeof(table));
    table.request.identifier = KYX_INTERFACE_STORAGE;
    table.request.size = KYX_INTERFACE_SIZE(3);
    result = (int)Kyx_GetInterface(&table.request);
    say("Kyx_GetInterface storage: %d, filled %d, entries %d", result,
        table.request.filled, table.functions[0] == entryOf((void*)KyxJVM_ReferenceGetBarrier) &&
                                  table.functions[1] == entryOf((void*)KyxJVM_ResizeArray) &&
                                  table.functions[2] == entryOf((void*)KyxJVM_NewArray));
    /* The structure is used again without refilling, so the last slot of each larger request is
       the one worth checking: index 21 of 22, then 19 of 20. */
    table.request.identifier = KYX_INTERFACE_CLASS_LOADING;
    table.request.size = KYX_INTERFACE_SIZE(22);
    result = (int)Kyx_GetInterface(&table.request);
    say("Kyx_GetInterface class loading: %d, last entry %d", result,
        table.functions[21] == entryOf((void*)KyxJVM_ReleaseGlobalLock));
    table.request.identifier = KYX_INTERFACE_COLLECTION;
    table.request.size = KYX_INTERFACE_SIZE(20);
    result = (int)Kyx_GetInterface(&table.request);
    say("Kyx_GetInterface collection queries: %d, last entry %d", result,
        table.functions[19] == entryOf((void*)KyxJVM_Gc_getGcHelpersCeiling));
    /* The earlier requests have overwritten the pattern, so it is laid down again before checking
       that this one leaves the entries alone. */
    memset(&table, 0x5A, sizeof(table));
    table.request.identifier = 4;
    table.request.size = KYX_INTERFACE_SIZE(3);
    result = (int)Kyx_GetInterface(&table.request);
    say("Kyx_GetInterface 4: %d, filled %d, entries untouched %d", result,
        table.request.filled, table.functions[0] == (void*)0x5A5A5A5A);
    /* Only the identifier changes; the size for 3 entries stays from the request before. */
    table.request.identifier = -1;
    say("Kyx_GetInterface -1: %d", (int)Kyx_GetInterface(&table.request));
}

/* The result is not printed, only the fact that the call came back, so a request that ends the
   process shows by the missing line. */
static void badInterfaceRequest(int identifier, int entries) {
    struct {
        KyxInterfaceRequest request;
        void* functions[22];
    } table;
    table.request.identifier = identifier;
    table.request.size = KYX_INTERFACE_SIZE(entries);
    Kyx_GetInterface(&table.request);
    say("Kyx_GetInterface returned");
}

JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* javaVM, char* options, void* reserved) {
    JNIEnv* env;
    int results[4];
    (void)reserved;
    /* Kept before any thread is requested, since currentEnv needs it on the RAS threads. */
    vm = javaVM;
    /* Both tables must be there, as every check below calls through them; otherwise loading fails
       here. */
    if ((*vm)->GetEnv(vm, (void**)&ras11, JVMRAS_VERSION_1_1) != JNI_OK ||
        (*vm)->GetEnv(vm, (void**)&ras, JVMRAS_VERSION_1_3) != JNI_OK) {
        say("no JVMRAS");
        return JNI_ERR;
    }
    (*vm)->GetEnv(vm, (void**)&env, JNI_VERSION_1_2);
    checkTables();
    /* The arguments 1 to 3 become the threads' indexes in ranAs and the hundreds of their event
       numbers. */
    results[0] = ras->CreateThread(env, rasThread, (void*)1, RAS_THREAD_ORDINARY);
    results[1] = ras->CreateThread(env, rasThread, (void*)2, RAS_THREAD_SPECIAL);
    results[2] = ras->CreateThread(env, rasThread, (void*)3, RAS_THREAD_ORDINARY);
    say("CreateThread before start-up: %d %d %d", results[0], results[1], results[2]);
    say("none ran yet: %d", ranCount == 0);
    say("GenerateJavacore before start-up: %d", ras->GenerateJavacore(env));
    say("GenerateHeapdump before start-up: %d", ras->GenerateHeapdump(env));
    say("RequestSystemDump before start-up: %d", ras->RequestSystemDump(env));
    /* Exit A is registered twice and exit B once. The removals below try A three times and a
       stranger once, and B stays registered for checkDumpRoutine and checkDumpExit. */
    results[0] = ras->DumpRegister(env, exitA);
    results[1] = ras->DumpRegister(env, exitA);
    results[2] = ras->DumpRegister(env, exitB);
    say("DumpRegister: %d %d %d", results[0], results[1], results[2]);
    results[0] = ras->DumpDeregister(env, exitA);
    results[1] = ras->DumpDeregister(env, neverRegistered);
    results[2] = ras->DumpDeregister(env, exitA);
    results[3] = ras->DumpDeregister(env, exitA);
    say("DumpDeregister: %d %d %d %d", results[0], results[1], results[2], results[3]);
    say("SetOutOfMemoryExit: %d", ras->SetOutOfMemoryExit(env, outOfMemory));
    checkInterfaceRequests();
    /* options is null when the plug-in is loaded without any, so each comparison tests it first. */
    if (options && strcmp(options, "badsize") == 0) badInterfaceRequest(KYX_INTERFACE_CLASS_LOADING, 21);
    if (options && strcmp(options, "probe") == 0) badInterfaceRequest(0, 3);
    postEvents = options && strcmp(options, "events") == 0;
    /* The faults are armed last, so that the checks above run without them. */
    if (options && strcmp(options, "clock") == 0) say("ArmClockFault: %d", ras->ArmClockFault(env));
    if (options && strcmp(options, "nomemory") == 0) say("ForceAllocationFailure: %d", ras->ForceAllocationFailure(env));
    return JNI_OK;
}

/* ---- After start-up, from RasFunctions.java ---- */

static void checkThreads(JNIEnv* env) {
    int index;
    say("the three ran: %d", threadsRan(3));
    for (index = 1; index <= 3; index++) say("thread %d ran as %s", index, ranAs[index]);
    say("CreateThread after start-up: %d", ras->CreateThread(env, rasThread, (void*)4, RAS_THREAD_ORDINARY));
    /* The name is read only once the fourth thread has been counted; on a timeout "nothing" is
       printed instead. */
    say("it ran at once as %s", threadsRan(4) ? ranAs[4] : "nothing");
    say("CreateThread of a faulting thread: %d", ras->CreateThread(env, faultingThread, NULL, RAS_THREAD_SPECIAL));
    /* Waits until the faulting thread has begun, so that the running count is not taken before it. */
    threadsRan(5);
    say("running RAS threads: %d", runningRasThreads(env));
}

static void checkAreas(JNIEnv* env) {
    static const char* const codes[] = {"xm", "XE", "cl", "dc", "st"};
    void* area = NULL;
    int size = -1;
    int index;
    int result = ras->GetComponentArea(env, "dg", &area, &size);
    say("dg: %d, %.4s, %d bytes", result, (const char*)area, size);
    result = ras->GetComponentArea(env, "ci", &area, &size);
    say("ci: %d, no area %d, %d bytes", result, area == NULL, size);
    /* These values are marks: if the call with the wrongly cased name wrote either output, the
       comparison below would show it. */
    area = (void*)1;
    size = 7;
    result = ras->GetComponentArea(env, "Dg", &area, &size);
    say("Dg: %d, untouched %d", result, area == (void*)1 && size == 7);
    say("dgx: %d", ras->GetComponentArea(env, "dgx", &area, &size));
    for (index = 0; index < 5; index++) {
        area = NULL;
        size = 0;
        result = ras->GetComponentArea(env, codes[index], &area, &size);
        /* The second word of each of these areas should hold its own size; a null area prints 0
           without being read. */
        say("%s: %d, an area with its size: %d", codes[index], result, area != NULL && size == *((int*)area + 1));
    }
}

static void checkRasInfo(JNIEnv* env) {
    /* One structure serves all the queries. Its type selects the member that is valid, so each
       answer is released before the type is changed. */
    RasInfo info;
    int result;
    char* names;
    int index;
    int found = 0;
    info.type = RASINFO_TYPES;
    result = ras->GetRasInfo(env, &info);
    say("GetRasInfo types: %d, %d", result, info.info.query.number);
    for (index = 0; index < info.info.query.number; index++) say("  %s", info.info.query.names[index]);
    result = ras->ReleaseRasInfo(env, &info);
    say("ReleaseRasInfo: %d, names released %d", result, info.info.query.names == NULL);

    info.type = RASINFO_TRACE_COMPONENTS;
    result = ras->GetRasInfo(env, &info);
    say("GetRasInfo components: %d, more than 5: %d", result, info.info.trace_components.number > 5);
    names = info.info.trace_components.names;
    /* The names lie end to end, each closed by a zero: from "dg" the step is 2 + 1 = 3 characters
       to the next. */
    for (index = 0; index < info.info.trace_components.number; index++, names += strlen(names) + 1) {
        found |= strcmp(names, "dg") == 0;
    }
    say("  dg among them: %d", found);
    say("ReleaseRasInfo: %d", ras->ReleaseRasInfo(env, &info));

    /* Turns the component's trace points on, so that the bit map fetched next has something to
       show. */
    ras->TraceConfigure(env, "MAXIMAL=dg");
    info.type = RASINFO_TRACE_COMPONENT;
    info.info.trace_component.name = "dg";
    result = ras->GetRasInfo(env, &info);
    /* The bit map is read only if the range is not empty; its lowest bit must be set for the
       answer 1. */
    say("GetRasInfo dg: %d, first %d, some point on %d", result, info.info.trace_component.first,
        info.info.trace_component.last >= info.info.trace_component.first && (info.info.trace_component.bitMap[0] & 1));
    result = ras->ReleaseRasInfo(env, &info);
    say("ReleaseRasInfo: %d, bits released %d", result, info.info.trace_component.bitMap == NULL);
    info.info.trace_component.name = "nonesuch";
    say("GetRasInfo nonesuch: %d", ras->GetRasInfo(env, &info));
    info.type = 7;
    result = ras->GetRasInfo(env, &info);
    say("GetRasInfo 7: %d, ReleaseRasInfo 7: %d", result, ras->ReleaseRasInfo(env, &info));
}

static void checkDumpRoutine(JNIEnv* env) {
    char exitLines[64];
    /* The three calls share one buffer, so anything that the first two wrote would stand before
       section 4's text. */
    say("RunDumpRoutine 10: %d", ras->RunDumpRoutine(env, 10, 5, collectLine));
    say("RunDumpRoutine -1: %d", ras->RunDumpRoutine(env, -1, 5, collectLine));
    say("RunDumpRoutine 4: %d", ras->RunDumpRoutine(env, RAS_SECTION_FIRST + 4, 5, collectLine));
    say("  it wrote the trace settings: %d", strstr(section, "Trace enabled: Yes") != NULL);
    /* The lines come in the machine's formats, and this writer formats them with the C library's printf. */
    snprintf(exitLines, sizeof(exitLines), "Dump exit routines:\n  Exit: 0x%p\nJavadump", (void*)(size_t)exitB);
    /* The expected text runs from the heading through exit B straight to "Javadump", so exit A,
       had either registration survived, would break the match. */
    say("  it listed the one dump exit, with no plug-in in control: %d",
        strstr(section, exitLines) != NULL && strstr(section, "RAS plug-in") == NULL);
}

/* Windows knows the signal as the console's break. */
#ifdef _WIN32
#define SIGQUIT SIGBREAK
#endif

static void checkDumpExit(void) {
    int waited;
    /* Set before the signal is raised, as the dump may start at once, perhaps on another thread. */
    exitBTakesOver = 1;
    raise(SIGQUIT);
    /* Ends when exit B has stored its finding; if the dump never comes, -1 is printed after about
       30 seconds. */
    for (waited = 0; waited < WAIT_STEPS && exitBSawItselfInControl < 0; waited++) usleep(10000);
    say("a dump exit that takes over the dump of a signal is in control: %d", exitBSawItselfInControl);
}

static void checkTrace(JNIEnv* env) {
    /* Called on its own line because C leaves the order of a call's arguments open, and the
       removal must follow the addition. */
    int added = ras->AddTraceListener(env, listener);
    say("AddTraceListener: %d, RemoveTraceListener: %d", added, ras->RemoveTraceListener(env, listener));
    say("TraceSnap: %d", ras->TraceSnap(env));
    /* Each suspension is followed by its matching resumption, so tracing is not left suspended for
       the checks that come after. */
    ras->TraceSuspend(env);
    ras->TraceResume(env);
    ras->TraceSuspendThis(env);
    ras->TraceResumeThis(env);
    say("SetVerboseGC: %d", ras->SetVerboseGC(env, 0, 0, NULL, 0, 0));
    say("PassSignalToHost: %d", ras->PassSignalToHost(env, 1000));
}

JNIEXPORT void JNICALL Java_RasFunctions_callIn(JNIEnv* env, jclass clazz) {
    (void)clazz;
    if (postEvents) {
        /* Starts with 16 characters and grows by 9 at a time, a blank and the offset in eight
           digits: " 00000016", then " 00000025". The guard of 10 leaves room for the terminator,
           and the text ends at 1195 characters. */
        char description[1200] = "from the caller:";
        size_t length = strlen(description);
        while (length + 10 < sizeof(description)) length += (size_t)sprintf(description + length, " %08zu", length);
        JVM_GetDGInterface()->PostEvent(env, "TestEvent", 1, description, 3);
    }
    /* Comes first because it waits for the threads that JVM_OnLoad requested and counts on from
       them. */
    checkThreads(env);
    checkAreas(env);
    checkRasInfo(env);
    checkDumpRoutine(env);
    checkTrace(env);
    /* Must follow checkDumpRoutine, which expects no plug-in in control and whose buffer exit B
       clears. Once exit B has acted, its flag is down again for the dumps below. */
    checkDumpExit();
    say("GenerateJavacore: %d", ras->GenerateJavacore(env));
    say("GenerateHeapdump: %d", ras->GenerateHeapdump(env));
}
