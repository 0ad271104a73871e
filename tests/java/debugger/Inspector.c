/* A debugger agent, loaded with -XrunInspector, that looks up the program's methods from the CLASS_PREPARE event as
 * agents commonly do, stops in probe(), reads and writes the caller's locals of every type, follows method entry and
 * exit while it has them switched on, and drives thread control from a native method. While it handles the
 * preparation of Inspected$Raced it lets another thread go and initialise the class, and waits a second to see
 * whether that thread gets there first. Inspected.java carries the transcript. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "jni.h"
#include "jvmdi.h"
#include "../agent_output.h"

/* Prints the answers of the debugging interface at events and from native calls, for comparison
   with a transcript. When Inspected is prepared, the hook stores its method IDs and sets a
   breakpoint in probe; at each hit the calling method decides what is read, written or traced
   next. A call from locals switches the entry and exit events on, and one from instance switches
   them off and clears the breakpoint, so locals has to come first. The native check suspends and
   resumes a sleeping thread, and a raw monitor links the preparation of Inspected$Raced with the
   thread that initialises it. */
static JVMDI_Interface_1* di;
static jclass inspected;
static jmethodID probeMethod, localsMethod, instanceMethod;
static int probeHits;
static int tracingFrames;
static JVMDI_RawMonitor raceLock;
/* Both flags are read and written under raceLock. They are never set back, so a thread that
   arrives late finds the flag set and does not wait. */
static int racedPrepared, racedInitialised;

/* Copies the name into one of two static buffers used in turn, so two names can stand in one call
   of say; a third call overwrites the first name. Names are cut to 63 characters, and a failed
   lookup gives "?". The caller frees nothing. */
static char* nameOf(jmethodID method) {
    static char buffers[2][64];
    static int next;
    char* buffer = buffers[next++ & 1];
    char* name = NULL;
    char* signature = NULL;
    if (di->GetMethodName(NULL, method, &name, &signature) != JVMDI_ERROR_NONE) return "?";
    snprintf(buffer, sizeof buffers[0], "%s", name);
    di->Deallocate((jbyte*)name);
    di->Deallocate((jbyte*)signature);
    return buffer;
}

/* Two references to one class can differ as pointers, so IsSameObject compares them. Until
   Inspected has been prepared the answer is 0. */
static int isInspected(JNIEnv* env, jclass clazz) {
    return clazz && inspected && (*env)->IsSameObject(env, clazz, inspected);
}

/* The slots follow from the signature of the static method locals, in which a long and a double
   take two slots each: int 0, long 1 and 2, float 3, double 4 and 5, the Object 6, the String 7.
   The method's own variables come after these, from slot 8 on. A change to the parameters or
   variables in the Java source moves these numbers. */
static void readLocals(JNIEnv* env, jframeID frame) {
    jint i = 0, flag = 0, c = 0, maxLocals = 0;
    jlong l = 0;
    jfloat f = 0;
    jdouble d = 0;
    jobject o = NULL, arr = NULL;
    di->GetMaxLocals(inspected, localsMethod, &maxLocals);
    /* Each comma expression makes its call first and then yields the variable that the call
       filled, so call and value stay in order within one argument. */
    say("locals: max %d, int %d, long %lld, float %g, double %g", (int)maxLocals,
        (int)(di->GetLocalInt(frame, 0, &i), i), (long long)(di->GetLocalLong(frame, 1, &l), l),
        (double)(di->GetLocalFloat(frame, 3, &f), f), (di->GetLocalDouble(frame, 4, &d), d));
    di->GetLocalObject(frame, 6, &o);
    di->GetLocalObject(frame, 8, &arr);
    di->GetLocalInt(frame, 9, &flag);
    di->GetLocalInt(frame, 10, &c);
    {
        /* A null object is printed as "(null)", and a null array as length -1. */
        const char* text = o ? (*env)->GetStringUTFChars(env, (jstring)o, NULL) : NULL;
        say("locals: object \"%s\", array of %d, boolean %d, char %c", text ? text : "(null)",
            arr ? (int)(*env)->GetArrayLength(env, (jarray)arr) : -1, (int)flag, (char)c);
        if (text) (*env)->ReleaseStringUTFChars(env, (jstring)o, text);
    }
    /* Here the answer codes matter, not the values. Slot maxLocals is one past the last, a long in
       the last slot lacks its second half, slot 0 holds an int rather than an object, and the last
       call has nowhere to put its result. */
    say("errors: slot max %d, slot -1 %d, long at last slot %d, int as object %d, null result %d",
        (int)di->GetLocalInt(frame, maxLocals, &i), (int)di->GetLocalInt(frame, -1, &i),
        (int)di->GetLocalLong(frame, maxLocals - 1, &l), (int)di->GetLocalObject(frame, 0, &o),
        (int)di->GetLocalDouble(frame, 4, NULL));
    /* Writes come after the reads above, so those show what the program passed. Each call has a
       slot of its own, so the order in which C evaluates the arguments does not matter. */
    say("set: %d %d %d %d %d %d %d", (int)di->SetLocalInt(frame, 0, 42), (int)di->SetLocalLong(frame, 1, -5),
        (int)di->SetLocalFloat(frame, 3, 0.25f), (int)di->SetLocalDouble(frame, 4, 1e100),
        (int)di->SetLocalObject(frame, 6, (*env)->NewStringUTF(env, "changed")),
        (int)di->SetLocalObject(frame, 7, NULL), (int)di->SetLocalInt(frame, 10, 'y'));
}

/* In an instance method slot 0 holds this, so the byte parameter is in slot 1 and the short in
   slot 2. */
static void readInstanceLocals(JNIEnv* env, jframeID frame) {
    jobject self = NULL;
    jint b = 0, sh = 0;
    di->GetLocalObject(frame, 0, &self);
    di->GetLocalInt(frame, 1, &b);
    di->GetLocalInt(frame, 2, &sh);
    say("instance locals: this is Inspected %d, byte %d, short %d", self && (*env)->IsInstanceOf(env, self, inspected),
        (int)b, (int)sh);
    /* The byte was printed before this, so the agent's line has the old value and the method goes
       on with 5. */
    di->SetLocalInt(frame, 1, 5);
}

static void atProbe(JNIEnv* env, JVMDI_Event* event) {
    jframeID top = NULL, caller = NULL, outer = NULL, none = NULL;
    jclass clazz = NULL;
    jmethodID method = NULL;
    /* No bytecode index is negative, so -2 in the output would show that no location had been
       stored. */
    jlocation location = -2;
    jint count = 0;
    di->GetCurrentFrame(event->u.breakpoint.thread, &top);
    di->GetFrameLocation(top, &clazz, &method, &location);
    say("BREAKPOINT %s, top frame %s at %d", nameOf(event->u.breakpoint.method), nameOf(method), (int)location);
    di->GetCallerFrame(top, &caller);
    /* Replaces probe's method with the caller's, which the comparisons below rely on. */
    di->GetFrameLocation(caller, &clazz, &method, &location);
    say("caller %s, location above 0: %d", nameOf(method), location > 0);
    di->GetFrameCount(event->u.breakpoint.thread, &count);
    di->GetCallerFrame(caller, &outer);
    /* Asks for the frame beyond the caller's caller and prints only the answer code, so the depth
       at which the program calls probe shows in the transcript. */
    say("frames %d, outermost caller %d", (int)count, (int)di->GetCallerFrame(outer, &none));
    if (method == localsMethod) {
        readLocals(env, caller);
        tracingFrames = 1;
        di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_METHOD_ENTRY, NULL);
        di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_METHOD_EXIT, NULL);
    } else if (method == instanceMethod) {
        readInstanceLocals(env, caller);
        di->SetEventNotificationMode(JVMDI_DISABLE, JVMDI_EVENT_METHOD_ENTRY, NULL);
        di->SetEventNotificationMode(JVMDI_DISABLE, JVMDI_EVENT_METHOD_EXIT, NULL);
        tracingFrames = 0;
        di->ClearBreakpoint(inspected, probeMethod, 0);
    }
    probeHits++;
}

/* Entry and exit events come for methods throughout the machine, so those of other classes are
   dropped before anything is printed. The line also says whether the frame itself names the same
   method as the event; a failed lookup makes that 0. */
static void frameEvent(JNIEnv* env, JVMDI_Event* event, const char* what) {
    jclass clazz = NULL;
    jmethodID method = NULL;
    jlocation location;
    if (!isInspected(env, event->u.frame.clazz)) return;
    if (di->GetFrameLocation(event->u.frame.frame, &clazz, &method, &location) != JVMDI_ERROR_NONE) method = NULL;
    say("%s %s, frame names it %d", what, nameOf(event->u.frame.method), method == event->u.frame.method);
}

static void racedPreparing(void) {
    int tries;
    di->RawMonitorEnter(raceLock);
    racedPrepared = 1;
    di->RawMonitorNotifyAll(raceLock);
    /* At most 20 waits of 50 ms, about a second in all. The limit is needed: if the other thread
       is held back until this event returns, an open-ended wait would never finish. Waiting gives
       up raceLock, so the other thread can enter it and set its flag. */
    for (tries = 0; tries < 20 && !racedInitialised; tries++) di->RawMonitorWait(raceLock, 50);
    say("initialised by another thread before the event's end: %d", racedInitialised);
    di->RawMonitorExit(raceLock);
}

JNIEXPORT void JNICALL Java_Inspected_awaitPreparation(JNIEnv* env, jclass clazz) {
    (void)env;
    (void)clazz;
    /* Called by the program to hold a thread back until the hook has begun to handle the
       preparation of Inspected$Raced. */
    di->RawMonitorEnter(raceLock);
    while (!racedPrepared) di->RawMonitorWait(raceLock, 0);
    di->RawMonitorExit(raceLock);
}

JNIEXPORT void JNICALL Java_Inspected_initialising(JNIEnv* env, jclass clazz) {
    (void)env;
    (void)clazz;
    /* Records that the initialisation has begun and wakes the hook, if it is still waiting in
       racedPreparing. */
    di->RawMonitorEnter(raceLock);
    racedInitialised = 1;
    di->RawMonitorNotifyAll(raceLock);
    di->RawMonitorExit(raceLock);
}

static void JNICALL hook(JNIEnv* env, JVMDI_Event* event) {
    switch (event->kind) {
    case JVMDI_EVENT_CLASS_PREPARE: {
        char* signature = NULL;
        di->GetClassSignature(event->u.class_event.clazz, &signature);
        /* Compares ten characters, without the closing semicolon, so nested classes such as
           LInspected$Raced; are reported too. */
        if (strncmp(signature, "LInspected", 10) == 0) say("CLASS_PREPARE %s", signature);
        if (strcmp(signature, "LInspected;") == 0) {
            /* The class is used in later events and from other threads, so it needs a global
               reference; the event's own reference does not last that long. */
            inspected = (*env)->NewGlobalRef(env, event->u.class_event.clazz);
            probeMethod = (*env)->GetStaticMethodID(env, inspected, "probe", "()V");
            localsMethod = (*env)->GetStaticMethodID(env, inspected, "locals",
                                                     "(IJFDLjava/lang/Object;Ljava/lang/String;)Ljava/lang/String;");
            instanceMethod = (*env)->GetMethodID(env, inspected, "instance", "(BS)Ljava/lang/String;");
            /* Location 0 is the first bytecode of probe, so the event comes before probe has done
               anything. */
            say("SetBreakpoint probe: %d", (int)di->SetBreakpoint(inspected, probeMethod, 0));
        }
        if (strcmp(signature, "LInspected$Raced;") == 0) racedPreparing();
        di->Deallocate((jbyte*)signature);
        break;
    }
    case JVMDI_EVENT_BREAKPOINT:
        atProbe(env, event);
        break;
    case JVMDI_EVENT_METHOD_ENTRY:
        frameEvent(env, event, "METHOD_ENTRY");
        break;
    case JVMDI_EVENT_METHOD_EXIT:
        frameEvent(env, event, "METHOD_EXIT");
        break;
    case JVMDI_EVENT_EXCEPTION:
        /* The machine and its libraries throw exceptions of their own, and their number would
           disturb the transcript. */
        if (!isInspected(env, event->u.exception.clazz)) break;
        say("EXCEPTION in %s at %d, caught in %s at %d", nameOf(event->u.exception.method),
            (int)event->u.exception.location,
            event->u.exception.catch_method ? nameOf(event->u.exception.catch_method) : "(none)",
            (int)event->u.exception.catch_location);
        /* With no handler there is no catching method; this shows what the class and location
           fields hold in that case. */
        if (!event->u.exception.catch_method)
            say("uncaught: class %d, location %d", event->u.exception.catch_clazz != NULL,
                (int)event->u.exception.catch_location);
        break;
    case JVMDI_EVENT_EXCEPTION_CATCH:
        if (!isInspected(env, event->u.exception_catch.clazz)) break;
        say("EXCEPTION_CATCH in %s, exception %d", nameOf(event->u.exception_catch.method),
            event->u.exception_catch.exception != NULL);
        break;
    case JVMDI_EVENT_THREAD_END: {
        JVMDI_thread_info info;
        if (di->GetThreadInfo(event->u.thread_change.thread, &info) != JVMDI_ERROR_NONE) break;
        /* Ends of other threads are passed over in silence, as their time and order are not fixed. */
        if (strcmp(info.name, "dying") == 0) say("THREAD_END %s", info.name);
        di->Deallocate((jbyte*)info.name);
        break;
    }
    default:
        break;
    }
}

/* Expects a suspended thread, as the frames of a running one could change between these calls. The
   last number is the answer code of GetLocalInt, not the value of the local. */
static void describeTop(jthread thread) {
    jframeID frame = NULL;
    jclass clazz;
    jmethodID method = NULL;
    jlocation location = -2;
    jint count = -1, value;
    di->GetFrameCount(thread, &count);
    di->GetCurrentFrame(thread, &frame);
    di->GetFrameLocation(frame, &clazz, &method, &location);
    say("suspended sleeper: %d frames, top %s at %d, its local %d", (int)count, nameOf(method), (int)location,
        (int)di->GetLocalInt(frame, 0, &value));
}

/* The sleeper is started before check() runs; wait until it sleeps. */
static void awaitSleep(jthread sleeper) {
    /* Asks again every millisecond. The loop ends when the thread sleeps or the query fails, and
       has no other limit. */
    jint status = -9, suspended;
    while (di->GetThreadStatus(sleeper, &status, &suspended) == JVMDI_ERROR_NONE && status != JVMDI_THREAD_STATUS_SLEEPING)
        usleep(1000);
}

JNIEXPORT jint JNICALL Java_Inspected_check(JNIEnv* env, jclass clazz, jthread sleeper, jthread unstarted) {
    /* The -9 marks a variable that no call has filled, so it would stand out in the output. */
    jint status = -9, suspended = -9, count = -9;
    jthread list[2] = { sleeper, NULL };
    jvmdiError results[2] = { -1, -1 };
    JVMDI_thread_info info;
    jobject monitor = NULL;
    jvmdiError first;
    (void)env;
    (void)clazz;
    awaitSleep(sleeper);
    di->GetThreadStatus(unstarted, &status, &suspended);
    say("unstarted: status %d, suspend %d", (int)status, (int)suspended);
    di->GetThreadStatus(NULL, &status, &suspended);
    say("null: status %d, suspend %d", (int)status, (int)suspended);
    di->GetThreadStatus(sleeper, &status, &suspended);
    say("sleeper: status %d, suspend %d", (int)status, (int)suspended);
    /* Kept in a variable because C does not fix the order of arguments; otherwise the second
       suspension could run before the first. The resume below does the same. */
    first = di->SuspendThread(sleeper);
    say("suspend %d, again %d", (int)first, (int)di->SuspendThread(sleeper));
    di->GetThreadStatus(sleeper, &status, &suspended);
    say("suspended sleeper: status %d, suspend %d", (int)status, (int)suspended);
    describeTop(sleeper);
    first = di->ResumeThread(sleeper);
    say("resume %d, again %d", (int)first, (int)di->ResumeThread(sleeper));
    say("unstarted: suspend %d, resume %d, frames %d, interrupt %d", (int)di->SuspendThread(unstarted),
        (int)di->ResumeThread(unstarted), (int)di->GetFrameCount(unstarted, &count),
        (int)di->InterruptThread(unstarted));
    /* The list has a valid thread and a null, so each entry gets a result of its own beside the
       overall answer. */
    first = di->SuspendThreadList(2, list, results);
    say("list with a null: %d, results %d %d", (int)first, (int)results[0], (int)results[1]);
    results[0] = -1;
    /* Takes the sleeper alone from the list, by a count of 1, and undoes the suspension made
       through the list. */
    first = di->ResumeThreadList(1, list, results);
    say("resume list: %d, result %d", (int)first, (int)results[0]);
    say("contended monitor of a running thread: %d", (int)di->GetCurrentContendedMonitor(sleeper, &monitor));
    if (di->GetThreadInfo(sleeper, &info) == JVMDI_ERROR_NONE) {
        say("info: %s, priority %d, daemon %d, group %d", info.name, (int)info.priority, (int)info.is_daemon,
            info.thread_group != NULL);
        di->Deallocate((jbyte*)info.name);
    }
    /* Java priorities run from 1 to 10, so 0 is out of range, and the sleeper has been started
       already. */
    say("RunDebugThread priority 0: %d, started thread: %d", (int)di->RunDebugThread(unstarted, (JVMDI_StartFunction)describeTop, NULL, 0),
        (int)di->RunDebugThread(sleeper, (JVMDI_StartFunction)describeTop, NULL, 5));
    /* The program prints the answer once the sleeper has said that it woke. */
    return di->InterruptThread(sleeper);
}

JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* vm, char* options, void* reserved) {
    (void)options;
    (void)reserved;
    if ((*vm)->GetEnv(vm, (void**)&di, JVMDI_VERSION_1) != JNI_OK) return JNI_ERR;
    di->SetEventHook(hook);
    /* Must exist before CLASS_PREPARE is enabled, because the hook enters it for Inspected$Raced. */
    di->CreateRawMonitor("race", &raceLock);
    di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_CLASS_PREPARE, NULL);
    di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_BREAKPOINT, NULL);
    di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_EXCEPTION, NULL);
    di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_EXCEPTION_CATCH, NULL);
    di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_THREAD_END, NULL);
    return JNI_OK;
}
