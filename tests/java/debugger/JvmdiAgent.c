/* A debugger agent, loaded with -XrunJvmdiAgent, that drives the debugging interface from its events and from a
 * debug thread of its own, and prints what it sees. The program Debuggee.java carries the transcript. With the
 * option "plain" it only reports what the interface answers without -Xdebug; with "hook" it only sets its hook; with
 * "unattached" it only asks from a thread that never attached, before the interface is set up. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "jni.h"
#include "jvmdi.h"
#include "../agent_output.h"

/* Reports debugging events of the class Debuggee, then tries the thread, frame and monitor calls
   from a second thread. When Debuggee is prepared the hook looks up its methods and its counter
   field, and later events are matched against those IDs. checkThreads passes its five objects on
   as global references, starts the debug thread and waits on checksDone until checksFinished is
   set, which keeps main in a known place while it is examined. Calls meant to succeed go through
   must, which prints failures alone; the answers to deliberate misuse are printed as numbers. */
static JavaVM* vm;
static JVMDI_Interface_1* di;
static int plain;
/* These stay null until Debuggee is prepared. The IDs are compared directly with those in events,
   without looking up names. */
static jmethodID stepMethod, steppedMethod, guardedMethod;
static jfieldID counterField;
static jclass debuggeeClass;
static int breakpointPasses;
static int steps;
static JVMDI_RawMonitor checksDone;
/* Set and tested under checksDone. Main tests it in a loop, so neither an early wake-up nor a
   notification sent before the wait does harm. */
static int checksFinished;
/* In order: main, the sleeper, the waiter, the blocked thread and the lock. checkThreads fills
   them with global references before the debug thread starts. */
static jobject threadsToCheck[5];

/* Each call that must succeed. */
static void must(jvmdiError error, const char* what) {
    /* Reports and carries on, so one failure shows as an extra line in the transcript and the
       checks after it still run. */
    if (error != JVMDI_ERROR_NONE) say("%s failed with %d", what, (int)error);
}

/* Gives the name in memory from the interface, which the caller has to hand back with Deallocate,
   or NULL if the lookup fails. The signature is freed here. */
static char* methodName(jmethodID method) {
    char* name = NULL;
    char* signature = NULL;
    if (di->GetMethodName(NULL, method, &name, &signature) != JVMDI_ERROR_NONE) return NULL;
    di->Deallocate((jbyte*)signature);
    return name;
}

static void printMethod(const char* prefix, jmethodID method, jlocation location) {
    char* name = methodName(method);
    say("%s %s at %d", prefix, name ? name : "?", (int)location);
    di->Deallocate((jbyte*)name);
}

/* Compares the signature rather than debuggeeClass, because the hook needs the answer before that
   reference has been set. A class that cannot be queried counts as another class. */
static int isDebuggee(jclass clazz) {
    char* signature = NULL;
    int same;
    if (di->GetClassSignature(clazz, &signature) != JVMDI_ERROR_NONE) return 0;
    same = strcmp(signature, "LDebuggee;") == 0;
    di->Deallocate((jbyte*)signature);
    return same;
}

/* Gives 0 for a thread that cannot be queried, so the hook prints nothing for it. */
static int threadIsNamed(jthread thread, const char* wanted) {
    JVMDI_thread_info info;
    int same;
    if (di->GetThreadInfo(thread, &info) != JVMDI_ERROR_NONE) return 0;
    same = strcmp(info.name, wanted) == 0;
    di->Deallocate((jbyte*)info.name);
    return same;
}

/* Matches by name without the signature, so of several overloads the last one listed would be
   taken. The loop does not stop at a match, as each name has to be freed. */
static jmethodID findMethod(jclass clazz, const char* wanted) {
    /* Preset to an empty list, so that a failed call that stores nothing leads to no loop and a
       NULL result. */
    jint count = 0;
    jmethodID* methods = NULL;
    jmethodID found = NULL;
    jint i;
    must(di->GetClassMethods(clazz, &count, &methods), "GetClassMethods");
    for (i = 0; i < count; i++) {
        char* name = methodName(methods[i]);
        if (name && strcmp(name, wanted) == 0) found = methods[i];
        di->Deallocate((jbyte*)name);
    }
    di->Deallocate((jbyte*)methods);
    return found;
}

/* Works as findMethod does, but asks for each name together with the class, since field IDs are
   looked up per class here. Name and signature are both freed whether or not the name matched. */
static jfieldID findField(jclass clazz, const char* wanted) {
    jint count = 0;
    jfieldID* fields = NULL;
    jfieldID found = NULL;
    jint i;
    must(di->GetClassFields(clazz, &count, &fields), "GetClassFields");
    for (i = 0; i < count; i++) {
        char* name = NULL;
        char* signature = NULL;
        if (di->GetFieldName(clazz, fields[i], &name, &signature) == JVMDI_ERROR_NONE && strcmp(name, wanted) == 0) {
            found = fields[i];
        }
        di->Deallocate((jbyte*)name);
        di->Deallocate((jbyte*)signature);
    }
    di->Deallocate((jbyte*)fields);
    return found;
}

/* The bytecodes as the class file had them, compared with the patched code, at a breakpoint. */
static void checkBytecodes(jmethodID method) {
    jint count = 0;
    jbyte* code = NULL;
    must(di->GetBytecodes(NULL, method, &count, &code), "GetBytecodes");
    /* The cast keeps a high byte from being widened with its sign: 0xca is -54 as a jbyte and
       would print as 0xffffffca. A count of 0 prints 0 and does not touch the array. */
    say("bytecodes of step: %d bytes, the first 0x%02x", (int)count, count > 0 ? (unsigned char)code[0] : 0);
    di->Deallocate(code);
}

/* Runs inside the CLASS_PREPARE event, before the class executes any of its code, so neither the
   first call of a method nor the first use of counter is missed. */
static void prepareDebuggee(JNIEnv* env, jclass clazz) {
    jint status = 0;
    /* The reference in the event does not outlast it, while checkBadArguments uses the class later
       and on another thread. */
    debuggeeClass = (*env)->NewGlobalRef(env, clazz);
    stepMethod = findMethod(clazz, "step");
    steppedMethod = findMethod(clazz, "stepped");
    guardedMethod = findMethod(clazz, "guarded");
    counterField = findField(clazz, "counter");
    must(di->GetClassStatus(clazz, &status), "GetClassStatus");
    /* The status is a set of bits, so the one for prepared is picked out and turned into 0 or 1. */
    say("CLASS_PREPARE Debuggee, prepared %d", (status & JVMDI_CLASS_STATUS_PREPARED) != 0);
    must(di->SetBreakpoint(clazz, stepMethod, 0), "SetBreakpoint step");
    /* The same place a second time, on purpose: the code for a duplicate is printed instead of
       going through must. */
    say("SetBreakpoint again: %d", (int)di->SetBreakpoint(clazz, stepMethod, 0));
    must(di->SetBreakpoint(clazz, steppedMethod, 0), "SetBreakpoint stepped");
    /* Location 8 has to be the start of an instruction in guarded. A change to that method in the
       Java source can move the instruction and make this call fail. */
    must(di->SetBreakpoint(clazz, guardedMethod, 8), "SetBreakpoint guarded");
    /* Two separate watches, one for writes and one for reads; each brings its own kind of event
       for counter. */
    must(di->SetFieldModificationWatch(clazz, counterField), "SetFieldModificationWatch");
    must(di->SetFieldAccessWatch(clazz, counterField), "SetFieldAccessWatch");
}

static void onBreakpoint(JNIEnv* env, JVMDI_Event* event) {
    jframeID frame;
    jmethodID method = event->u.breakpoint.method;
    /* The event comes on the thread that reached the breakpoint, so its newest frame is that of
       the method just entered or stopped in. */
    must(di->GetCurrentFrame(event->u.breakpoint.thread, &frame), "GetCurrentFrame");
    if (method == stepMethod) {
        jint value = 0;
        breakpointPasses++;
        /* Slot 0 is the first parameter, i, since the value is read at location 0, before step has
           run an instruction. */
        must(di->GetLocalInt(frame, 0, &value), "GetLocalInt");
        say("BREAKPOINT step, pass %d, i = %d", breakpointPasses, (int)value);
        /* Done on the first pass only, so that the frame-pop request and the longer checks appear
           once in the transcript. */
        if (breakpointPasses == 1) {
            JVMDI_owned_monitor_info owned;
            must(di->GetOwnedMonitorInfo(event->u.breakpoint.thread, &owned), "GetOwnedMonitorInfo at step");
            say("monitors held at step: %d", (int)owned.owned_monitor_count);
            /* Asks for a FRAME_POP event when this call of step returns. The second request for
               the same frame is made to show its answer code. */
            must(di->NotifyFramePop(frame), "NotifyFramePop");
            say("NotifyFramePop again: %d", (int)di->NotifyFramePop(frame));
            checkBytecodes(method);
        }
        /* Changes i after it has been printed: the line for pass 2 shows the value that the
           program passed, and step then computes with 10. */
        if (breakpointPasses == 2) must(di->SetLocalInt(frame, 0, 10), "SetLocalInt");
    } else if (method == steppedMethod) {
        say("BREAKPOINT stepped");
        /* Limited to this thread, so other threads run on without steps. onSingleStep switches it
           off again. */
        must(di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_SINGLE_STEP, event->u.breakpoint.thread),
             "single steps");
    } else if (method == guardedMethod) {
        jclass deathClass = (*env)->FindClass(env, "java/lang/ThreadDeath");
        /* Makes the object without running a constructor, which is enough for something that is
           only to be thrown. */
        jobject death = (*env)->AllocObject(env, deathClass);
        say("BREAKPOINT guarded, stopping its thread");
        /* Stops the very thread that is running this hook, so the ThreadDeath arises in guarded,
           where the program can catch it. */
        must(di->StopThread(event->u.breakpoint.thread, death), "StopThread");
    }
}

static void onSingleStep(JVMDI_Event* event) {
    /* The first step in another method ends the stepping, whether stepped has returned or has
       called something. Without this the rest of the thread's run would be stepped too. */
    if (event->u.single_step.method != steppedMethod) {
        must(di->SetEventNotificationMode(JVMDI_DISABLE, JVMDI_EVENT_SINGLE_STEP, event->u.single_step.thread),
             "no more single steps");
        say("SINGLE_STEP left stepped after %d steps", steps);
        return;
    }
    steps++;
    /* The first three steps are printed but all of them are counted: seven steps in stepped give
       three lines and then "after 7 steps". */
    if (steps <= 3) printMethod("SINGLE_STEP", event->u.single_step.method, event->u.single_step.location);
}

/* Sorts events by kind and drops those that do not concern Debuggee, because the machine's own
   classes and threads cause events whose number is not fixed. */
static void JNICALL hook(JNIEnv* env, JVMDI_Event* event) {
    switch (event->kind) {
    case JVMDI_EVENT_VM_INIT:
        say("VM_INIT");
        /* Switched on only now, so exceptions caught while the machine starts do not reach the
           hook. */
        must(di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_EXCEPTION_CATCH, NULL), "EXCEPTION_CATCH");
        break;
    case JVMDI_EVENT_THREAD_START:
        if (threadIsNamed(event->u.thread_change.thread, "main")) say("THREAD_START main");
        break;
    case JVMDI_EVENT_CLASS_PREPARE:
        if (isDebuggee(event->u.class_event.clazz)) prepareDebuggee(env, event->u.class_event.clazz);
        break;
    case JVMDI_EVENT_BREAKPOINT: onBreakpoint(env, event); break;
    case JVMDI_EVENT_SINGLE_STEP: onSingleStep(event); break;
    /* A frame-pop event carries no location, so 0 is passed to fill the place. */
    case JVMDI_EVENT_FRAME_POP: printMethod("FRAME_POP", event->u.frame.method, 0); break;
    case JVMDI_EVENT_EXCEPTION:
        if (!isDebuggee(event->u.exception.clazz)) break;
        printMethod("EXCEPTION in", event->u.exception.method, event->u.exception.location);
        /* Null when no handler was found; then the second line is left out. */
        if (event->u.exception.catch_method) {
            printMethod("  to be caught in", event->u.exception.catch_method, event->u.exception.catch_location);
        }
        break;
    case JVMDI_EVENT_EXCEPTION_CATCH:
        if (isDebuggee(event->u.exception_catch.clazz)) {
            printMethod("EXCEPTION_CATCH in", event->u.exception_catch.method, event->u.exception_catch.location);
        }
        break;
    case JVMDI_EVENT_FIELD_MODIFICATION:
        if (event->u.field_modification.field == counterField) {
            /* The new value is a union, and its i member is the right one because counter is an
               int. A static field has no object, hence the test for NULL. */
            say("FIELD_MODIFICATION counter = %d, signature %c, static %d", (int)event->u.field_modification.new_value.i,
                event->u.field_modification.signature_type, event->u.field_modification.object == NULL);
        }
        break;
    case JVMDI_EVENT_FIELD_ACCESS:
        if (event->u.field_access.field == counterField) {
            printMethod("FIELD_ACCESS counter from", event->u.field_access.method, event->u.field_access.location);
        }
        break;
    case JVMDI_EVENT_VM_DEATH: say("VM_DEATH"); break;
    default: break;
    }
}

/* ---- The debug thread's checks of threads, frames and monitors, while main waits in checkThreads ---- */

static const char* const kStatusNames[] = {"zombie", "running", "sleeping", "monitor", "wait"};

/* Maps a status of 0 to 4 to its name, so 2 prints "sleeping". Anything outside that range prints
   "unknown" instead of reading past the table. */
static void printStatus(const char* name, jthread thread) {
    jint status = 0, suspended = 0;
    must(di->GetThreadStatus(thread, &status, &suspended), "GetThreadStatus");
    say("%s: %s, suspend status %d", name, status >= 0 && status <= 4 ? kStatusNames[status] : "unknown",
        (int)suspended);
}

/* Expects the program to have brought its threads into their states beforehand: one asleep, one
   waiting, and one blocked on the lock that main holds. Each suspension is undone before the next
   part begins, so that the program can go on afterwards. */
static void checkThreadOperations(JNIEnv* env) {
    jthread mainThread = threadsToCheck[0], sleeper = threadsToCheck[1], waiter = threadsToCheck[2];
    jthread blocked = threadsToCheck[3];
    jobject lock = threadsToCheck[4];
    jobject contended = NULL;
    JVMDI_owned_monitor_info owned;
    JVMDI_thread_info info;
    JVMDI_thread_group_info groupInfo;
    JVMDI_monitor_info monitorInfo;
    jthreadGroup* groups = NULL;
    jint groupCount = 0, frames = 0, slot = 0;
    jframeID frame, callerFrame;
    jclass frameClass;
    jmethodID frameMethod;
    jlocation location;
    jobject local;
    jthread* all = NULL;
    jint allCount = 0;

    printStatus("sleeper", sleeper);
    printStatus("waiter", waiter);
    printStatus("blocked", blocked);
    must(di->SuspendThread(sleeper), "SuspendThread");
    /* The thread is suspended already, so the repeated call shows the answer code for that. The
       status printed next has to show the suspension. */
    say("SuspendThread twice: %d", (int)di->SuspendThread(sleeper));
    printStatus("sleeper suspended", sleeper);
    must(di->ResumeThread(sleeper), "ResumeThread");
    say("ResumeThread of a running thread: %d", (int)di->ResumeThread(sleeper));

    must(di->GetOwnedMonitorInfo(mainThread, &owned), "GetOwnedMonitorInfo");
    /* The count is tested first, as there may be no entry 0 to read. Only the first monitor in the
       list is compared with the lock. */
    say("main owns %d monitor(s), the lock among them: %d", (int)owned.owned_monitor_count,
        owned.owned_monitor_count > 0 && (*env)->IsSameObject(env, owned.owned_monitors[0], lock));
    /* Asked first while the thread is not suspended, to show that answer, and then again properly
       after SuspendThread. */
    say("GetCurrentContendedMonitor of a running thread: %d", (int)di->GetCurrentContendedMonitor(blocked, &contended));
    must(di->SuspendThread(blocked), "SuspendThread blocked");
    must(di->GetCurrentContendedMonitor(blocked, &contended), "GetCurrentContendedMonitor");
    say("blocked waits for the lock: %d", (*env)->IsSameObject(env, contended, lock));
    must(di->ResumeThread(blocked), "ResumeThread blocked");
    /* Gives the same ownership from the side of the lock: who holds it and how many times it has
       been entered. */
    must(di->GetMonitorInfo(lock, &monitorInfo), "GetMonitorInfo");
    say("the lock: owned by main %d, entries %d", (*env)->IsSameObject(env, monitorInfo.owner, mainThread),
        (int)monitorInfo.entry_count);

    must(di->GetThreadInfo(sleeper, &info), "GetThreadInfo");
    say("sleeper: name %s, priority %d, daemon %d", info.name, (int)info.priority, (int)info.is_daemon);
    must(di->GetTopThreadGroups(&groupCount, &groups), "GetTopThreadGroups");
    /* Uses the first group in the list, so it relies on GetTopThreadGroups having found one. */
    must(di->GetThreadGroupInfo(groups[0], &groupInfo), "GetThreadGroupInfo");
    say("%d top group: %s", (int)groupCount, groupInfo.name);
    must(di->GetAllThreads(&allCount, &all), "GetAllThreads");
    /* Main, the sleeper, the waiter, the blocked thread and this debug thread make five. The
       machine may have more of its own, so the exact number is not printed. */
    say("at least five threads: %d", allCount >= 5);

    /* Main waits in a loop that may wake now and then, so it is suspended while its frames are read. */
    must(di->SuspendThread(mainThread), "SuspendThread main");
    must(di->GetFrameCount(mainThread, &frames), "GetFrameCount");
    must(di->GetCurrentFrame(mainThread, &frame), "GetCurrentFrame");
    must(di->GetFrameLocation(frame, &frameClass, &frameMethod, &location), "GetFrameLocation");
    printMethod("main's newest frame:", frameMethod, location);
    /* The newest frame of main is the native method checkThreads, which has no Java local slots to
       read. */
    say("a local of a native frame: %d", (int)di->GetLocalInt(frame, 0, &slot));
    must(di->GetCallerFrame(frame, &callerFrame), "GetCallerFrame");
    must(di->GetFrameLocation(callerFrame, &frameClass, &frameMethod, &location), "GetFrameLocation of the caller");
    {
        char* name = methodName(frameMethod);
        say("its caller: %s", name ? name : "?");
        di->Deallocate((jbyte*)name);
    }
    /* The caller is the program's static main, which has no this, so slot 0 holds its argument
       array. */
    must(di->GetLocalObject(callerFrame, 0, &local), "GetLocalObject");
    say("main's args are an array: %d", local != NULL);
    /* Slot 99 lies far beyond what the method uses, so this shows the answer for a slot out of
       range. */
    say("a slot beyond the locals: %d", (int)di->GetLocalInt(callerFrame, 99, &slot));
    say("frames of main: at least 2: %d", frames >= 2);
    /* Needed for the program to end: a suspended main would never notice that checksFinished is
       set. */
    must(di->ResumeThread(mainThread), "ResumeThread main");
}

/* Pairs the text of a call with the code it answered, so that the calls and the printing can be
   kept apart. */
struct BadCase {
    const char* call;
    jvmdiError result;
};

/* Every slot with bad arguments answers its code; none crashes. */
static void checkBadArguments(void) {
    /* Places for results that nobody reads; memory also serves where a call wants a pointer to a
       string. */
    jint count;
    jbyte* memory;
    /* An arbitrary number in the place of a frame, for the cases marked as stale. */
    jframeID bogusFrame = (jframeID)(0x1234);
    jthread nothing = NULL;
    JVMDI_capabilities caps;
    JVMDI_thread_info threadInfo;
    jint version = 0;
    /* The calls are made while this array is being filled, before the first line is printed. C
       does not fix the order among them, so a case must not depend on another one. The lock,
       threadsToCheck[4], serves as an object that is neither a thread nor a class. The location
       2^32 is chosen because its low 32 bits are 0, a valid place in step: cut to 32 bits before
       the range check, it would look right. */
    struct BadCase cases[] = {
        {"SetEventNotificationMode(100)", di->SetEventNotificationMode(JVMDI_ENABLE, 100, NULL)},
        {"SetEventNotificationMode(SINGLE_STEP, no thread)", di->SetEventNotificationMode(JVMDI_ENABLE, 1, NULL)},
        {"GetThreadStatus(null pointers)", di->GetThreadStatus(nothing, NULL, NULL)},
        {"GetAllThreads(null)", di->GetAllThreads(NULL, NULL)},
        {"SuspendThread(null)", di->SuspendThread(nothing)},
        {"ResumeThread(null)", di->ResumeThread(nothing)},
        {"SuspendThreadList(null list)", di->SuspendThreadList(1, NULL, NULL)},
        {"StopThread(null)", di->StopThread(nothing, NULL)},
        {"InterruptThread(null)", di->InterruptThread(nothing)},
        {"GetThreadInfo(null)", di->GetThreadInfo(nothing, NULL)},
        {"SuspendThread(not a thread)", di->SuspendThread((jthread)threadsToCheck[4])},
        {"GetThreadInfo(not a thread)", di->GetThreadInfo((jthread)threadsToCheck[4], &threadInfo)},
        {"GetFrameCount(not a thread)", di->GetFrameCount((jthread)threadsToCheck[4], &count)},
        {"SetEventNotificationMode(SINGLE_STEP, not a thread)",
         di->SetEventNotificationMode(JVMDI_ENABLE, 1, (jthread)threadsToCheck[4])},
        {"RunDebugThread(no start)", di->RunDebugThread(nothing, NULL, NULL, 5)},
        {"GetThreadGroupInfo(null)", di->GetThreadGroupInfo(NULL, NULL)},
        {"GetFrameCount(null)", di->GetFrameCount(nothing, &count)},
        {"GetCallerFrame(stale)", di->GetCallerFrame(bogusFrame, &bogusFrame)},
        {"GetLocalInt(stale)", di->GetLocalInt(bogusFrame, 0, &count)},
        {"SetLocalInt(stale)", di->SetLocalInt(bogusFrame, 0, 1)},
        {"NotifyFramePop(stale)", di->NotifyFramePop(bogusFrame)},
        {"SetBreakpoint(null method)", di->SetBreakpoint(NULL, NULL, 0)},
        {"SetBreakpoint(at the code length)", di->SetBreakpoint(debuggeeClass, stepMethod, 2)},
        {"SetBreakpoint(inside an instruction)", di->SetBreakpoint(debuggeeClass, guardedMethod, 1)},
        {"SetBreakpoint(2^32)", di->SetBreakpoint(debuggeeClass, stepMethod, (jlocation)1 << 32)},
        {"ClearBreakpoint(not set)", di->ClearBreakpoint(debuggeeClass, steppedMethod, 1)},
        {"ClearFieldAccessWatch(not set)", di->ClearFieldAccessWatch(debuggeeClass, NULL)},
        {"SetFieldModificationWatch(again)", di->SetFieldModificationWatch(debuggeeClass, counterField)},
        {"GetClassSignature(null)", di->GetClassSignature(NULL, NULL)},
        {"GetClassMethods(null count)", di->GetClassMethods(debuggeeClass, NULL, NULL)},
        {"GetFieldName(null field)", di->GetFieldName(NULL, NULL, (char**)&memory, (char**)&memory)},
        {"GetMethodName(null method)", di->GetMethodName(NULL, NULL, (char**)&memory, (char**)&memory)},
        {"GetLineNumberTable(null)", di->GetLineNumberTable(NULL, stepMethod, NULL, NULL)},
        {"Allocate(-1)", di->Allocate(-1, &memory)},
        {"Allocate(2^40)", di->Allocate((jlong)1 << 40, &memory)},
        {"Deallocate(null)", di->Deallocate(NULL)},
        {"RawMonitorEnter(null)", di->RawMonitorEnter(NULL)},
        {"RawMonitorNotify(not owner)", di->RawMonitorNotify(checksDone)},
        {"PopFrame", di->PopFrame(nothing)},
        {"IsMethodSynthetic", di->IsMethodSynthetic(NULL, NULL, NULL)},
        {"GetCapabilities(null)", di->GetCapabilities(NULL)},
        {"GetCurrentFrame(null thread)", di->GetCurrentFrame(nothing, &bogusFrame)},
        {"GetFrameLocation(null pointers)", di->GetFrameLocation(bogusFrame, NULL, NULL, NULL)},
        {"GetLocalObject(stale)", di->GetLocalObject(bogusFrame, 0, (jobject*)&memory)},
        {"GetLocalLong(null value)", di->GetLocalLong(bogusFrame, 0, NULL)},
        {"SetLocalObject(stale)", di->SetLocalObject(bogusFrame, 0, NULL)},
        {"SetLocalDouble(stale)", di->SetLocalDouble(bogusFrame, 0, 1.0)},
        {"GetOwnedMonitorInfo(null)", di->GetOwnedMonitorInfo(nothing, NULL)},
        {"GetCurrentContendedMonitor(null pointer)", di->GetCurrentContendedMonitor(nothing, NULL)},
        {"GetTopThreadGroups(null)", di->GetTopThreadGroups(NULL, NULL)},
        {"GetThreadGroupChildren(null group)", di->GetThreadGroupChildren(NULL, NULL, NULL, NULL, NULL)},
        {"ResumeThreadList(null list)", di->ResumeThreadList(1, NULL, NULL)},
        {"SetFieldAccessWatch(null field)", di->SetFieldAccessWatch(debuggeeClass, NULL)},
        {"GetClassStatus(null)", di->GetClassStatus(NULL, &count)},
        {"GetSourceFileName(not a class)", di->GetSourceFileName((jclass)threadsToCheck[4], (char**)&memory)},
        {"GetClassModifiers(null)", di->GetClassModifiers(NULL, &count)},
        {"GetClassFields(null)", di->GetClassFields(NULL, &count, NULL)},
        {"GetImplementedInterfaces(null)", di->GetImplementedInterfaces(NULL, NULL, NULL)},
        {"IsInterface(null)", di->IsInterface(NULL, NULL)},
        {"IsArrayClass(null)", di->IsArrayClass(NULL, NULL)},
        {"GetClassLoader(null)", di->GetClassLoader(NULL, NULL)},
        {"GetObjectHashCode(null)", di->GetObjectHashCode(NULL, &count)},
        {"GetMonitorInfo(null info)", di->GetMonitorInfo(NULL, NULL)},
        {"GetFieldDeclaringClass(null)", di->GetFieldDeclaringClass(NULL, NULL, NULL)},
        {"GetFieldModifiers(null)", di->GetFieldModifiers(NULL, NULL, &count)},
        {"IsFieldSynthetic", di->IsFieldSynthetic(NULL, NULL, NULL)},
        {"GetMethodDeclaringClass(null)", di->GetMethodDeclaringClass(NULL, NULL, NULL)},
        {"GetMethodModifiers(null)", di->GetMethodModifiers(NULL, NULL, &count)},
        {"GetMaxStack(null)", di->GetMaxStack(NULL, NULL, &count)},
        {"GetMaxLocals(null)", di->GetMaxLocals(NULL, NULL, &count)},
        {"GetArgumentsSize(null)", di->GetArgumentsSize(NULL, NULL, &count)},
        {"GetMethodLocation(null)", di->GetMethodLocation(NULL, NULL, NULL, NULL)},
        {"GetLocalVariableTable(null)", di->GetLocalVariableTable(NULL, NULL, NULL, NULL)},
        {"GetExceptionHandlerTable(null)", di->GetExceptionHandlerTable(NULL, NULL, NULL, NULL)},
        {"GetThrownExceptions(null)", di->GetThrownExceptions(NULL, NULL, NULL, NULL)},
        {"GetBytecodes(null)", di->GetBytecodes(NULL, NULL, NULL, NULL)},
        {"IsMethodNative(null)", di->IsMethodNative(NULL, NULL, NULL)},
        {"GetLoadedClasses(null)", di->GetLoadedClasses(NULL, NULL)},
        {"GetClassLoaderClasses(null)", di->GetClassLoaderClasses(NULL, NULL, NULL)},
        {"CreateRawMonitor(null)", di->CreateRawMonitor(NULL, NULL)},
        {"DestroyRawMonitor(null)", di->DestroyRawMonitor(NULL)},
        {"RawMonitorExit(null)", di->RawMonitorExit(NULL)},
        {"RawMonitorWait(null)", di->RawMonitorWait(NULL, 0)},
        {"RawMonitorNotifyAll(null)", di->RawMonitorNotifyAll(NULL)},
        {"GetSourceDebugExtension(null)", di->GetSourceDebugExtension(NULL, (char**)&memory)},
        {"IsMethodObsolete(null)", di->IsMethodObsolete(NULL, NULL, NULL)},
        {"SetFrameLocation", di->SetFrameLocation(bogusFrame, 0)},
        {"GetOperandStack", di->GetOperandStack(bogusFrame, NULL, NULL)},
        {"SetOperandStack", di->SetOperandStack(bogusFrame, 0, NULL)},
        {"AllInstances", di->AllInstances(NULL, NULL, NULL)},
        {"References", di->References(NULL, NULL)},
        {"GetClassDefinition", di->GetClassDefinition(NULL, NULL)},
        {"RedefineClasses", di->RedefineClasses(0, NULL)},
        {"GetVersionNumber(null)", di->GetVersionNumber(NULL)},
    };
    size_t i;
    /* Prints in the order of the array, whatever order the calls ran in, so the transcript stays
       the same. */
    for (i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) say("%s: %d", cases[i].call, (int)cases[i].result);
    /* Cleared first, so that a failed call would print zeros and not leftover stack contents. */
    memset(&caps, 0, sizeof(caps));
    must(di->GetCapabilities(&caps), "GetCapabilities");
    must(di->GetVersionNumber(&version), "GetVersionNumber");
    say("version %08x, watches %d, bytecodes %d, pop frame %d", (unsigned)version, caps.can_watch_field_access,
        caps.can_get_bytecodes, caps.can_pop_frame);
}

/* A thread that never attached is told so by the operations that need a caller. */
static void* callUnattached(void* argument) {
    jint status, suspended;
    (void)argument;
    /* The caller has no JNIEnv, since pthread_create does not attach a thread to the machine. */
    say("GetThreadStatus(unattached): %d", (int)di->GetThreadStatus(NULL, &status, &suspended));
    /* Has to be refused: if it were accepted, the null hook would replace the real one and the
       later events would be lost. */
    say("SetEventHook(unattached): %d", (int)di->SetEventHook(NULL));
    say("RawMonitorEnter(unattached): %d", (int)di->RawMonitorEnter(checksDone));
    return NULL;
}

/* The same before anything has set the interface up, which needs a caller to take its lock. */
static void* callUnattachedFirst(void* argument) {
    (void)argument;
    /* Run from JVM_OnLoad with the option "unattached", before this agent has made any other call
       through the interface. */
    say("SetEventHook before set-up, unattached: %d", (int)di->SetEventHook(hook));
    say("SetEventNotificationMode before set-up, unattached: %d",
        (int)di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_VM_DEATH, NULL));
    return NULL;
}

static void checkUnattachedCaller(void) {
    pthread_t thread;
    /* The join is tried only if the thread was created. It also keeps the thread's lines ahead of
       whatever is printed next. */
    if (pthread_create(&thread, NULL, callUnattached, NULL) != 0 || pthread_join(thread, NULL) != 0) {
        say("no unattached thread");
    }
}

/* Runs the checks in a fixed order and then releases main. checkBadArguments has to come before
   the monitor is entered, because one of its cases notifies checksDone as a thread that does not
   own it. */
static void JNICALL debugThread(void* argument) {
    JNIEnv* env;
    (*vm)->GetEnv(vm, (void**)&env, JNI_VERSION_1_4);
    (void)argument;
    say("debug thread runs");
    checkThreadOperations(env);
    checkBadArguments();
    checkUnattachedCaller();
    must(di->RawMonitorEnter(checksDone), "RawMonitorEnter");
    /* Set while the monitor is held, so main cannot test the flag and start to wait between this
       line and the notification. */
    checksFinished = 1;
    must(di->RawMonitorNotifyAll(checksDone), "RawMonitorNotifyAll");
    must(di->RawMonitorExit(checksDone), "RawMonitorExit");
}

/* Debuggee.checkThreads(main, sleeper, waiter, blocked, lock): runs the debug thread and waits for it. */
JNIEXPORT void JNICALL Java_Debuggee_checkThreads(JNIEnv* env, jclass clazz, jthread mainThread, jthread sleeper,
                                                 jthread waiter, jthread blocked, jobject lock) {
    jclass threadClass = (*env)->FindClass(env, "java/lang/Thread");
    jmethodID init = (*env)->GetMethodID(env, threadClass, "<init>", "(Ljava/lang/String;)V");
    /* Creates the Thread object without starting it; RunDebugThread does that and makes it run
       debugThread. */
    jobject debugger = (*env)->NewObject(env, threadClass, init, (*env)->NewStringUTF(env, "debugger"));
    jobject* slots[] = {&threadsToCheck[0], &threadsToCheck[1], &threadsToCheck[2], &threadsToCheck[3], &threadsToCheck[4]};
    jobject values[] = {mainThread, sleeper, waiter, blocked, lock};
    int i;
    (void)clazz;
    /* The arguments are local references, valid only in this thread and until this method returns,
       while the debug thread needs them too. */
    for (i = 0; i < 5; i++) *slots[i] = (*env)->NewGlobalRef(env, values[i]);
    /* Must come before RunDebugThread, as the debug thread uses the monitor in its checks and at
       its end. */
    must(di->CreateRawMonitor("checks done", &checksDone), "CreateRawMonitor");
    /* The highest Java priority is 10, so 11 has to be refused. The refusal must leave the Thread
       object unstarted, because the next line starts the same one. */
    say("RunDebugThread with priority 11: %d", (int)di->RunDebugThread(debugger, debugThread, NULL, 11));
    must(di->RunDebugThread(debugger, debugThread, NULL, JVMDI_THREAD_NORM_PRIORITY), "RunDebugThread");
    /* Entered after the debug thread has started, which may therefore be finished already; the
       flag then lets main skip the wait. Waiting gives up the monitor, so the debug thread can
       enter it. */
    must(di->RawMonitorEnter(checksDone), "RawMonitorEnter");
    while (!checksFinished) must(di->RawMonitorWait(checksDone, 0), "RawMonitorWait");
    must(di->RawMonitorExit(checksDone), "RawMonitorExit");
    /* Main cannot get past the loop until the debug thread has set the flag and left the monitor,
       so nobody is inside or waiting any more. */
    must(di->DestroyRawMonitor(checksDone), "DestroyRawMonitor");
}

/* Reads the watched field from native code, so that the access is reported with location -1. */
JNIEXPORT jint JNICALL Java_Debuggee_readCounter(JNIEnv* env, jclass clazz) {
    return (*env)->GetStaticIntField(env, clazz, (*env)->GetStaticFieldID(env, clazz, "counter", "I"));
}

/* Debuggee.swallow(): an exception thrown in Java and cleared by this native method is caught by its caller, as
 * EXCEPTION_CATCH says after the return, also while EXCEPTION itself is not wanted. */
JNIEXPORT void JNICALL Java_Debuggee_swallow(JNIEnv* env, jclass clazz) {
    /* Switched off before the call and on again after it, so that thrower's exception causes no
       EXCEPTION event while EXCEPTION_CATCH stays enabled. */
    must(di->SetEventNotificationMode(JVMDI_DISABLE, JVMDI_EVENT_EXCEPTION, NULL), "no EXCEPTION");
    (*env)->CallStaticVoidMethod(env, clazz, (*env)->GetStaticMethodID(env, clazz, "thrower", "(I)V"), 0);
    /* The exception is cleared before this method goes on; left pending, it would be thrown in the
       Java caller on return. */
    if ((*env)->ExceptionCheck(env)) (*env)->ExceptionClear(env);
    must(di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_EXCEPTION, NULL), "EXCEPTION");
}

JNIEXPORT void JNICALL Java_Debuggee_clearBreakpoints(JNIEnv* env, jclass clazz) {
    (void)env;
    (void)clazz;
    /* Removes the breakpoints of step, stepped and guarded together. The watches on counter are a
       separate matter and stay. */
    must(di->ClearAllBreakpoints(), "ClearAllBreakpoints");
    say("breakpoints cleared");
}

/* Picks one of four ways to run by the option string. Only the one without a known option goes on
   to the full set of events; the others return early. */
JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* javaVM, char* options, void* reserved) {
    (void)reserved;
    vm = javaVM;
    /* options can be null when the agent is loaded without any, so each comparison tests that
       first. */
    plain = options && strcmp(options, "plain") == 0;
    /* The same GetEnv that gives a JNIEnv gives this interface when asked for the JVMDI version.
       Returning JNI_ERR tells the machine that the agent could not be loaded. */
    if ((*vm)->GetEnv(vm, (void**)&di, JVMDI_VERSION_1) != JNI_OK) {
        say("no JVMDI");
        return JNI_ERR;
    }
    if (plain) {
        jint version = 0;
        say("SetEventHook without -Xdebug: %d", (int)di->SetEventHook(hook));
        /* Prints the answer code of the call, not the version that it stores. */
        say("GetVersionNumber without -Xdebug: %d", (int)di->GetVersionNumber(&version));
        say("SetBreakpoint without -Xdebug: %d", (int)di->SetBreakpoint(NULL, NULL, 0));
        return JNI_OK;
    }
    if (options && strcmp(options, "unattached") == 0) {
        pthread_t thread;
        /* Joined before returning, so both answers are printed before the machine goes on
           starting. */
        if (pthread_create(&thread, NULL, callUnattachedFirst, NULL) != 0 || pthread_join(thread, NULL) != 0) {
            say("no unattached thread");
        }
        return JNI_OK;
    }
    /* Here the result decides whether loading succeeds, and no event is asked for. */
    if (options && strcmp(options, "hook") == 0) return di->SetEventHook(hook) == JVMDI_ERROR_NONE ? JNI_OK : JNI_ERR;
    /* The hook is set before VM_DEATH is enabled, so there is a function to receive the event.
       EXCEPTION_CATCH and the single steps are enabled later, from within the hook. */
    must(di->SetEventHook(hook), "SetEventHook");
    must(di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_VM_DEATH, NULL), "VM_DEATH");
    return JNI_OK;
}
