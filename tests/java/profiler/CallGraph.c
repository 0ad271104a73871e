/* A profiler agent, loaded with -XrunCallGraph, that keeps a shadow stack per thread from method entries and exits
 * and checks that every exit names the method on top of it, whether the method returns, throws or is native. Its
 * handler of the end of the thread "uncaught" takes its time, as one that writes out the thread's profile would, and
 * reports at the machine's end; Calls.java carries the transcript. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "jni.h"
#include "jvmpi.h"
#include "../agent_output.h"

static JVMPI_Interface* pi;
static JVMPI_RawMonitor lock;
static int mismatches, entries;
static int workerEnded, joinReturned, uncaughtEnded, endAfterJoin;

typedef struct {
    jmethodID frames[4096];
    int depth;
    int underflows;
    char name[64];
} Shadow;

static Shadow uncaught;

static Shadow* shadowOf(JNIEnv* env) {
    Shadow* shadow = pi->GetThreadLocalStorage(env);
    if (!shadow) {
        shadow = calloc(1, sizeof *shadow);
        pi->SetThreadLocalStorage(env, shadow);
    }
    return shadow;
}

static void JNICALL notify(JVMPI_Event* event) {
    Shadow* shadow;
    switch (event->event_type) {
    case JVMPI_EVENT_METHOD_ENTRY2:
        shadow = shadowOf(event->env_id);
        if (shadow->depth < 4096) shadow->frames[shadow->depth] = event->u.method_entry2.method_id;
        shadow->depth++;
        pi->RawMonitorEnter(lock);
        entries++;
        pi->RawMonitorExit(lock);
        break;
    case JVMPI_EVENT_METHOD_EXIT:
        shadow = shadowOf(event->env_id);
        pi->RawMonitorEnter(lock);
        if (shadow->depth == 0) {
            shadow->underflows++;
        } else {
            shadow->depth--;
            if (shadow->depth < 4096 && shadow->frames[shadow->depth] != event->u.method.method_id) mismatches++;
        }
        pi->RawMonitorExit(lock);
        break;
    case JVMPI_EVENT_THREAD_START:
        shadow = shadowOf(event->u.thread_start.thread_env_id);
        snprintf(shadow->name, sizeof shadow->name, "%s", event->u.thread_start.thread_name);
        break;
    case JVMPI_EVENT_JVM_SHUT_DOWN:
        if (uncaughtEnded)
            say("JVM_SHUT_DOWN after THREAD_END uncaught: depth %d, exits from before %d, heard after its join %d",
                uncaught.depth, uncaught.underflows, endAfterJoin);
        else
            say("JVM_SHUT_DOWN before THREAD_END uncaught");
        break;
    case JVMPI_EVENT_THREAD_END:
        shadow = shadowOf(event->env_id);
        if (strcmp(shadow->name, "worker") == 0) {
            say("THREAD_END %s: depth %d, exits from before %d", shadow->name, shadow->depth, shadow->underflows);
            pi->RawMonitorEnter(lock);
            workerEnded = 1;
            pi->RawMonitorNotifyAll(lock);
            pi->RawMonitorExit(lock);
        } else if (strcmp(shadow->name, "uncaught") == 0) {
            int tries;
            pi->RawMonitorEnter(lock);
            for (tries = 0; tries < 40 && !joinReturned; tries++) pi->RawMonitorWait(lock, 50);
            endAfterJoin = joinReturned;
            pi->RawMonitorExit(lock);
            usleep(200000);
            uncaught = *shadow;
            uncaughtEnded = 1;
        }
        break;
    default: break;
    }
}

JNIEXPORT void JNICALL Java_Calls_throwFromNative(JNIEnv* env, jclass clazz) {
    (void)clazz;
    (*env)->ThrowNew(env, (*env)->FindClass(env, "java/lang/RuntimeException"), "from native");
}

JNIEXPORT void JNICALL Java_Calls_awaitWorkerEnd(JNIEnv* env, jclass clazz) {
    (void)env;
    (void)clazz;
    pi->RawMonitorEnter(lock);
    while (!workerEnded) pi->RawMonitorWait(lock, 0);
    pi->RawMonitorExit(lock);
}

JNIEXPORT void JNICALL Java_Calls_joined(JNIEnv* env, jclass clazz) {
    (void)env;
    (void)clazz;
    pi->RawMonitorEnter(lock);
    joinReturned = 1;
    pi->RawMonitorNotifyAll(lock);
    pi->RawMonitorExit(lock);
}

JNIEXPORT void JNICALL Java_Calls_profile(JNIEnv* env, jclass clazz, jboolean on) {
    (void)clazz;
    if (on) {
        pi->EnableEvent(JVMPI_EVENT_METHOD_ENTRY2, NULL);
        pi->EnableEvent(JVMPI_EVENT_METHOD_EXIT, NULL);
        return;
    }
    pi->DisableEvent(JVMPI_EVENT_METHOD_ENTRY2, NULL);
    pi->DisableEvent(JVMPI_EVENT_METHOD_EXIT, NULL);
    {
        Shadow* shadow = shadowOf(env);
        /* main and profile itself were entered before the events were on; profile(false) is still running. */
        say("main: depth %d, exits from before %d; mismatches %d, many entries %d", shadow->depth, shadow->underflows,
            mismatches, entries > 1000);
    }
}

JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* vm, char* options, void* reserved) {
    (void)options;
    (void)reserved;
    if ((*vm)->GetEnv(vm, (void**)&pi, JVMPI_VERSION_1) != JNI_OK) return JNI_ERR;
    pi->NotifyEvent = notify;
    lock = pi->RawMonitorCreate("_call graph");
    pi->EnableEvent(JVMPI_EVENT_THREAD_START, NULL);
    pi->EnableEvent(JVMPI_EVENT_THREAD_END, NULL);
    pi->EnableEvent(JVMPI_EVENT_JVM_SHUT_DOWN, NULL);
    return JNI_OK;
}
