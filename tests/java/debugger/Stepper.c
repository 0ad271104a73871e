/* A debugger agent in the manner of a vendor's: it finds its methods and fields through the interface alone, counts
 * what its events show with atomic additions, and drives threads from whichever thread asks it to. */
#include <string.h>

#include "jni.h"
#include "jvmdi.h"
#include "../agent_output.h"

/* Checks breakpoints, field watches, single steps and thread suspension against a class named
   Stepped. When that class is prepared, the agent looks up its methods and field and sets the
   breakpoint and the watch; from then on the hook passes each event to a handler that updates
   shared counters. One thread that hits the breakpoint is also stepped through the method. The
   class calls suspendRepeatedly to suspend and resume its workers, and report to compare the
   counters with the expected totals. */
static JVMDI_Interface_1* di;
/* Filled in by prepared and then compared by identity in the event handlers. */
static jmethodID target, run;
static jfieldID modified;
/* The counters of breakpoints and writes can be raised by several threads at once and go through
   add. The step counters are changed with plain operations, because stepped lets just one thread
   through. */
static volatile int hits, hitsRight, writes, writesRight, steps, stepsBackward, stepsDone, stepperChosen;
static volatile long long argumentSum, writtenSum;
static jobject steppedThread;
static jlocation lastStep, returnLocation;

static void add(volatile int* counter, int amount) { __sync_fetch_and_add(counter, amount); }

/* Answers 0 also when the name can't be read, so such a method counts as not matching. Both
   strings are given back before returning. */
static int isNamed(jclass clazz, jmethodID method, const char* wanted) {
    char *name, *signature;
    int same;
    if (di->GetMethodName(clazz, method, &name, &signature) != JVMDI_ERROR_NONE) return 0;
    same = strcmp(name, wanted) == 0;
    di->Deallocate((jbyte*)name);
    di->Deallocate((jbyte*)signature);
    return same;
}

static void prepared(JNIEnv* env, jclass clazz) {
    char* signature;
    jint count, i;
    jmethodID* methods;
    jfieldID* fields;
    jlocation start;
    if (di->GetClassSignature(clazz, &signature) != JVMDI_ERROR_NONE) return;
    /* The result is kept in i so that the signature can be freed before the early return.
       "LStepped;" is the signature of a class Stepped in the default package. */
    i = strcmp(signature, "LStepped;");
    di->Deallocate((jbyte*)signature);
    if (i != 0) return;
    di->GetClassMethods(clazz, &count, &methods);
    for (i = 0; i < count; i++) {
        if (isNamed(clazz, methods[i], "target")) target = methods[i];
        if (isNamed(clazz, methods[i], "run")) run = methods[i];
    }
    di->Deallocate((jbyte*)methods);
    di->GetClassFields(clazz, &count, &fields);
    for (i = 0; i < count; i++) {
        char *name, *fieldSignature;
        di->GetFieldName(clazz, fields[i], &name, &fieldSignature);
        if (strcmp(name, "modified") == 0) modified = fields[i];
        di->Deallocate((jbyte*)name);
        di->Deallocate((jbyte*)fieldSignature);
    }
    di->Deallocate((jbyte*)fields);
    /* Must follow the search above, since it needs target. The end location is kept for report,
       which expects the last step to land there. */
    di->GetMethodLocation(clazz, target, &start, &returnLocation);
    if (di->SetBreakpoint(clazz, target, 0) != JVMDI_ERROR_NONE) say("SetBreakpoint failed");
    if (di->SetFieldModificationWatch(clazz, modified) != JVMDI_ERROR_NONE) say("SetFieldModificationWatch failed");
    (void)env;
}

static void breakpoint(JNIEnv* env, const JVMDI_Event* event) {
    jframeID frame, caller;
    jclass clazz;
    jmethodID method;
    jlocation location;
    jint n;
    /* Counted before anything is read, so a query that fails below leaves hitsRight behind hits
       and report prints false. */
    add(&hits, 1);
    if (di->GetCurrentFrame(event->u.breakpoint.thread, &frame) != JVMDI_ERROR_NONE) return;
    /* Slot 0 holds the first argument just in a static method; in an instance method it would be
       the object itself. */
    if (di->GetLocalInt(frame, 0, &n) != JVMDI_ERROR_NONE) return;
    __sync_fetch_and_add(&argumentSum, (long long)n);
    if (di->GetCallerFrame(frame, &caller) != JVMDI_ERROR_NONE) return;
    if (di->GetFrameLocation(caller, &clazz, &method, &location) != JVMDI_ERROR_NONE) return;
    if (method == run) add(&hitsRight, 1);
    (*env)->DeleteLocalRef(env, clazz);
    /* The first thread to reach the breakpoint a hundred calls in is stepped through that call. */
    if (n == 100 && __sync_bool_compare_and_swap(&stepperChosen, 0, 1)) {
        /* The event's own reference is good only during this callback, while stepped needs the
           thread in later events. It is stored before stepping is switched on, since stepped
           ignores events while it is null. */
        steppedThread = (*env)->NewGlobalRef(env, event->u.breakpoint.thread);
        lastStep = 0;
        /* Enables stepping for this thread alone, so the others run on at full speed. */
        di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_SINGLE_STEP, event->u.breakpoint.thread);
    }
}

static void stepped(JNIEnv* env, const JVMDI_Event* event) {
    /* Two references to one thread can differ in value, so they are compared with IsSameObject. */
    if (!steppedThread || !(*env)->IsSameObject(env, event->u.single_step.thread, steppedThread)) return;
    /* The first step in any other method ends the stepping, with lastStep still at the last place
       seen in target. A call made from target would end it in the same way. */
    if (event->u.single_step.method != target) {
        di->SetEventNotificationMode(JVMDI_DISABLE, JVMDI_EVENT_SINGLE_STEP, event->u.single_step.thread);
        stepsDone = 1;
        return;
    }
    steps++;
    /* The first step is exempt because lastStep starts at 0 and that step may be at 0 itself.
       Locations 0, 1, 4 count nothing; a jump from 4 back to 1, or a repeat of 4, counts one. */
    if (event->u.single_step.location <= lastStep && steps > 1) stepsBackward++;
    lastStep = event->u.single_step.location;
}

static void written(const JVMDI_Event* event) {
    add(&writes, 1);
    /* The new value is a union, and its int member is meaningful just when the signature type is
       'I'. Writes that fail this test are still counted in writes, which makes report print false. */
    if (event->u.field_modification.field == modified && event->u.field_modification.signature_type == 'I') {
        add(&writesRight, 1);
        __sync_fetch_and_add(&writtenSum, (long long)event->u.field_modification.new_value.i);
    }
}

static void JNICALL hook(JNIEnv* env, JVMDI_Event* event) {
    switch (event->kind) {
        case JVMDI_EVENT_CLASS_PREPARE: prepared(env, event->u.class_event.clazz); break;
        case JVMDI_EVENT_BREAKPOINT: breakpoint(env, event); break;
        case JVMDI_EVENT_SINGLE_STEP: stepped(env, event); break;
        case JVMDI_EVENT_FIELD_MODIFICATION: written(event); break;
    }
}

/* Returns true if every round went well. A failure is printed and remembered in good, but the
   remaining rounds still run. The array must hold at least four threads. */
JNIEXPORT jboolean JNICALL Java_Stepped_suspendRepeatedly(JNIEnv* env, jclass clazz, jobjectArray array, jint rounds) {
    jthread threads[4];
    jvmdiError results[4];
    jint round, i, good = 1;
    (void)clazz;
    for (i = 0; i < 4; i++) threads[i] = (*env)->GetObjectArrayElement(env, array, i);
    for (round = 0; round < rounds; round++) {
        di->SuspendThreadList(4, threads, results); /* answers the last thread's result, which may have ended */
        for (i = 0; i < 4; i++) {
            jint status, suspension, frames;
            if (results[i] == JVMDI_ERROR_INVALID_THREAD) continue; /* a worker that has ended already */
            if (results[i] != JVMDI_ERROR_NONE) {
                say("round %d: worker %d not suspended: %d", (int)round, (int)i, (int)results[i]);
                good = 0;
                continue;
            }
            if (di->GetThreadStatus(threads[i], &status, &suspension) != JVMDI_ERROR_NONE
                || !(suspension & JVMDI_SUSPEND_STATUS_SUSPENDED)) {
                say("round %d: worker %d not seen as suspended", (int)round, (int)i);
                good = 0;
            }
            /* A worker that has not begun to run has no frames yet. */
            if (di->GetFrameCount(threads[i], &frames) != JVMDI_ERROR_NONE || frames < 0) {
                say("round %d: worker %d: no frame count", (int)round, (int)i);
                good = 0;
            }
        }
        for (i = 0; i < 4; i++) {
            /* Resumes just the workers that this round suspended, so that suspensions and
               resumptions stay balanced. The others are passed over as if they had succeeded. */
            jvmdiError resumed = results[i] == JVMDI_ERROR_NONE ? di->ResumeThread(threads[i]) : JVMDI_ERROR_NONE;
            if (resumed != JVMDI_ERROR_NONE) {
                say("round %d: worker %d not resumed: %d", (int)round, (int)i, (int)resumed);
                good = 0;
            }
        }
    }
    return (jboolean)good;
}

JNIEXPORT void JNICALL Java_Stepped_report(JNIEnv* env, jclass clazz) {
    /* Four times the sum of 0 to 499: 4 * 124750 = 499000. The values written to the field must
       add up to twice that, 998000. */
    const long long expected = 4LL * 500 * 499 / 2;
    (void)env, (void)clazz;
    say("breakpoint hits %d, the argument read from each frame, called from run: %s", hits,
        argumentSum == expected && hitsRight == hits ? "true" : "false");
    say("watched writes %d, each with the value written: %s", writes,
        writesRight == writes && writtenSum == 2 * expected ? "true" : "false");
    /* True only if stepping ended by leaving target, took at least nine steps, never stayed or
       went back, and last stopped at the method's end location. */
    say("the stepped thread stepped through target to its return, forward: %s",
        stepsDone && steps >= 9 && !stepsBackward && lastStep == returnLocation ? "true" : "false");
}

JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* vm, char* options, void* reserved) {
    /* Single steps are left out, because breakpoint enables them later for one thread. */
    static const jint events[] = {JVMDI_EVENT_CLASS_PREPARE, JVMDI_EVENT_BREAKPOINT, JVMDI_EVENT_FIELD_MODIFICATION};
    unsigned i;
    (void)options, (void)reserved;
    if ((*vm)->GetEnv(vm, (void**)&di, JVMDI_VERSION_1) != JNI_OK) return JNI_ERR;
    di->SetEventHook(hook);
    /* A null thread enables the event for all threads. If one event can't be enabled, the agent
       reports failure instead of running with part of its checks. */
    for (i = 0; i < sizeof events / sizeof events[0]; i++)
        if (di->SetEventNotificationMode(JVMDI_ENABLE, events[i], NULL) != JVMDI_ERROR_NONE) return JNI_ERR;
    return JNI_OK;
}
