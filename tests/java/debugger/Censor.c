/* A debugger agent whose own thread keeps a census of the machine's threads while they come and go. */
#include <string.h>

#include "jni.h"
#include "jvmdi.h"
#include "../agent_output.h"

/* Counts the starts and ends of threads whose names begin with "short-" in an event hook, while a
   census thread lists the machine's threads over and over, queries them and suspends some of the
   short ones. VM_INIT starts the census, which loops until the program calls the native finish
   method. That method sets stopping, waits on a raw monitor until the census has ended and prints
   the totals. The counters that the hook changes are shared between threads without a lock, so
   they go through an atomic add. */
static JavaVM* vm;
static JVMDI_Interface_1* di;
/* stopping is volatile so that the census loop reads it afresh on each round. rounds has a single
   writer, the census thread, so a plain increment is enough for it. */
static volatile int starts, ends, stopping, rounds, unexpected;
static JVMDI_RawMonitor finished;
/* Read and written only while finished is held, so the notification cannot slip in between the
   test and the wait. */
static int censusEnded;

static void add(volatile int* counter, int amount) { __sync_fetch_and_add(counter, amount); }

/* The group and loader of the answer are global references, which the agent frees. */
static int isShort(JNIEnv* env, jthread thread) {
    JVMDI_thread_info info;
    int result;
    /* A thread that cannot be queried counts as not short, and there is then no answer to free. */
    if (di->GetThreadInfo(thread, &info) != JVMDI_ERROR_NONE) return 0;
    result = info.name && strncmp(info.name, "short-", 6) == 0;
    di->Deallocate((jbyte*)info.name);
    (*env)->DeleteGlobalRef(env, info.thread_group);
    (*env)->DeleteGlobalRef(env, info.context_class_loader);
    return result;
}

/* A thread can end between its listing and a call about it, so an invalid thread is accepted from
   each call. Passing JVMDI_ERROR_NONE as allowed means that no further code is. */
static void expect(jvmdiError error, jvmdiError allowed) {
    if (error != JVMDI_ERROR_NONE && error != allowed && error != JVMDI_ERROR_INVALID_THREAD) {
        say("an answer of %d", (int)error);
        add(&unexpected, 1);
    }
}

static void examine(JNIEnv* env, jthread thread, int turn) {
    JVMDI_thread_info info;
    jint status, suspension, frames;
    jvmdiError error = di->GetThreadInfo(thread, &info);
    expect(error, JVMDI_ERROR_NONE);
    if (error == JVMDI_ERROR_NONE) {
        di->Deallocate((jbyte*)info.name);
        (*env)->DeleteGlobalRef(env, info.thread_group);
        (*env)->DeleteGlobalRef(env, info.context_class_loader);
    }
    expect(di->GetThreadStatus(thread, &status, &suspension), JVMDI_ERROR_NONE);
    if (!turn) return;
    error = di->SuspendThread(thread);
    expect(error, JVMDI_ERROR_THREAD_SUSPENDED);
    /* Without a suspension of its own the census must not resume: the thread may have ended, or
       someone else may have suspended it. */
    if (error != JVMDI_ERROR_NONE) return;
    expect(di->GetFrameCount(thread, &frames), JVMDI_ERROR_NONE);
    expect(di->ResumeThread(thread), JVMDI_ERROR_THREAD_NOT_SUSPENDED);
}

static void JNICALL census(void* argument) {
    JNIEnv* env;
    jthread self = NULL;
    (void)argument;
    (*vm)->GetEnv(vm, (void**)&env, JNI_VERSION_1_4);
    while (!stopping) {
        jint count, i;
        jthread* threads;
        /* A failed listing leaves the loop but still reaches the notification below, without which
           finish would go on waiting. */
        if (di->GetAllThreads(&count, &threads) != JVMDI_ERROR_NONE) {
            add(&unexpected, 1);
            break;
        }
        /* The place in the list picks whose turn it is, so a short thread is suspended in about
           one round of three: with rounds at 4, the places 1, 4 and 7 have their turn, as 4 % 3 is
           1. */
        for (i = 0; i < count; i++) {
            if (!self) {
                jclass threadClass = (*env)->FindClass(env, "java/lang/Thread");
                self = (*env)->CallStaticObjectMethod(
                    env, threadClass, (*env)->GetStaticMethodID(env, threadClass, "currentThread", "()Ljava/lang/Thread;"));
            }
            /* Only the short threads are suspended: the others hold what the program needs to go on. */
            if (!(*env)->IsSameObject(env, threads[i], self)) examine(env, threads[i], isShort(env, threads[i]) && i % 3 == rounds % 3);
            (*env)->DeleteGlobalRef(env, threads[i]);
        }
        di->Deallocate((jbyte*)threads);
        rounds++;
    }
    di->RawMonitorEnter(finished);
    censusEnded = 1;
    di->RawMonitorNotifyAll(finished);
    di->RawMonitorExit(finished);
}

static void JNICALL hook(JNIEnv* env, JVMDI_Event* event) {
    switch (event->kind) {
        case JVMDI_EVENT_VM_INIT: {
            jclass threadClass = (*env)->FindClass(env, "java/lang/Thread");
            jmethodID make = (*env)->GetMethodID(env, threadClass, "<init>", "(Ljava/lang/String;)V");
            jthread thread = (*env)->NewObject(env, threadClass, make, (*env)->NewStringUTF(env, "census"));
            if (di->RunDebugThread(thread, census, NULL, JVMDI_THREAD_NORM_PRIORITY) != JVMDI_ERROR_NONE)
                say("RunDebugThread failed");
            break;
        }
        case JVMDI_EVENT_THREAD_START:
            if (isShort(env, event->u.thread_change.thread)) add(&starts, 1);
            break;
        case JVMDI_EVENT_THREAD_END:
            if (isShort(env, event->u.thread_change.thread)) add(&ends, 1);
            break;
    }
}

JNIEXPORT void JNICALL Java_Census_finish(JNIEnv* env, jclass clazz) {
    (void)env, (void)clazz;
    /* Must come before the wait, since the census goes on until it sees this. */
    stopping = 1;
    di->RawMonitorEnter(finished);
    while (!censusEnded) di->RawMonitorWait(finished, 0);
    di->RawMonitorExit(finished);
    say("starts %d, ends %d", starts, ends);
    say("calls with other answers: %d", unexpected);
    say("the census went round many times: %s", rounds > 10 ? "true" : "false");
}

JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* javaVM, char* options, void* reserved) {
    static const jint events[] = {JVMDI_EVENT_VM_INIT, JVMDI_EVENT_THREAD_START, JVMDI_EVENT_THREAD_END};
    unsigned i;
    (void)options, (void)reserved;
    vm = javaVM;
    if ((*vm)->GetEnv(vm, (void**)&di, JVMDI_VERSION_1) != JNI_OK) return JNI_ERR;
    /* The hook and the monitor are in place before an event is enabled, because VM_INIT starts the
       census, which uses the monitor at its end. */
    di->SetEventHook(hook);
    di->CreateRawMonitor("census finished", &finished);
    for (i = 0; i < sizeof events / sizeof events[0]; i++)
        if (di->SetEventNotificationMode(JVMDI_ENABLE, events[i], NULL) != JVMDI_ERROR_NONE) return JNI_ERR;
    return JNI_OK;
}
