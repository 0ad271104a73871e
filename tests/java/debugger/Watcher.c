/* A debugger agent, loaded with -XrunWatcher, that watches every field of Watched for access and modification and
 * checks the type and value that each event carries, for the interpreter's accesses and for JNI's; it also asks for
 * the monitors of a thread that holds five, counts a breakpoint that three threads hit, and clears one that stands on
 * a getfield before the interpreter quickens it. Watched.java carries the transcript. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "jni.h"
#include "jvmdi.h"
#include "../agent_output.h"

/* JVM_OnLoad fetches this interface and installs hook, which handles the events. Preparation of
   Watched gives hook the class and method ids and sets the breakpoints, so the later breakpoint
   events can be told apart by method id. The native methods of Watched do the rest on demand: one
   sets or clears the field watches, one touches fields through JNI so that hook reports them, and
   one queries monitors. Results go out through say, so the order of calls is also the order of the
   output. */
static JVMDI_Interface_1* di;
static jclass watched;
static jmethodID twiceMethod, readPlainMethod;
static int breakpointHits;
/* Guards the increment of breakpointHits, since hook runs on whichever thread hit the breakpoint. */
static pthread_mutex_t hitsLock = PTHREAD_MUTEX_INITIALIZER;

/* The name is copied so that JVMDI's strings can be given back before returning. The result lives
   in one static buffer: the next call overwrites it, so a single say can use only one result.
   Names are cut at 63 characters, and a failed lookup yields "?". */
static const char* fieldName(jclass clazz, jfieldID field) {
    static char buffer[64];
    char *name = NULL, *signature = NULL;
    if (di->GetFieldName(clazz, field, &name, &signature) != JVMDI_ERROR_NONE) return "?";
    snprintf(buffer, sizeof buffer, "%s", name);
    di->Deallocate((jbyte*)name);
    di->Deallocate((jbyte*)signature);
    return buffer;
}

/* The type character selects which member of the union is read, so it must belong to the same
   event as the value. References are described by class, not content: a string prints as "a
   Ljava/lang/String;", an int array as "a [I". */
static void describeValue(JNIEnv* env, char type, jvalue value, char* out, size_t size) {
    switch (type) {
    case 'B': snprintf(out, size, "%d", value.b); break;
    case 'C': snprintf(out, size, "'%c'", (char)value.c); break;
    case 'S': snprintf(out, size, "%d", value.s); break;
    case 'I': snprintf(out, size, "%d", (int)value.i); break;
    case 'J': snprintf(out, size, "%lld", (long long)value.j); break;
    case 'F': snprintf(out, size, "%g", (double)value.f); break;
    case 'D': snprintf(out, size, "%g", value.d); break;
    case 'Z': snprintf(out, size, "%s", value.z ? "true" : "false"); break;
    case 'L':
    case '[':
        /* Null is handled apart because GetObjectClass needs an object. */
        if (!value.l) {
            snprintf(out, size, "null");
        } else {
            jclass clazz = (*env)->GetObjectClass(env, value.l);
            char* signature = NULL;
            di->GetClassSignature(clazz, &signature);
            snprintf(out, size, "a %s", signature ? signature : "?");
            di->Deallocate((jbyte*)signature);
        }
        break;
    default: snprintf(out, size, "type %c?", type); break;
    }
}

static void JNICALL hook(JNIEnv* env, JVMDI_Event* event) {
    char value[128];
    char* method = NULL;
    char* signature = NULL;
    switch (event->kind) {
    case JVMDI_EVENT_CLASS_PREPARE:
        if (!di->GetClassSignature(event->u.class_event.clazz, &signature) && strcmp(signature, "LWatched;") == 0) {
            /* The event's reference need not outlive the callback, while the class is needed again
               when readPlain's breakpoint is cleared. */
            watched = (*env)->NewGlobalRef(env, event->u.class_event.clazz);
            twiceMethod = (*env)->GetStaticMethodID(env, watched, "twice", "()V");
            readPlainMethod = (*env)->GetMethodID(env, watched, "readPlain", "()I");
            /* readPlain's getfield is quickened on its first run, under the breakpoint. */
            {
                /* Two separate statements fix the order, so that "again" is the answer for a
                   location that already has a breakpoint. C leaves the evaluation order of call
                   arguments open. */
                jvmdiError first = di->SetBreakpoint(watched, twiceMethod, 0);
                jvmdiError again = di->SetBreakpoint(watched, twiceMethod, 0);
                say("SetBreakpoint: %d, again %d, at the code's end %d, at 2^32 %d", (int)first, (int)again,
                    (int)di->SetBreakpoint(watched, twiceMethod, 4),
                    (int)di->SetBreakpoint(watched, twiceMethod, 1LL << 32));
            }
            say("SetBreakpoint on getfield: %d", (int)di->SetBreakpoint(watched, readPlainMethod, 1));
        }
        /* Reached for every prepared class, not just Watched, as each one had its signature
           fetched for the comparison. */
        di->Deallocate((jbyte*)signature);
        break;
    case JVMDI_EVENT_FIELD_ACCESS:
        /* clazz and method name the code that touches the field; field_clazz and field name the
           field itself. The object is NULL for a static field, which prints as 0. */
        di->GetMethodName(event->u.field_access.clazz, event->u.field_access.method, &method, &signature);
        say("FIELD_ACCESS %s in %s at %d, object given %d", fieldName(event->u.field_access.field_clazz, event->u.field_access.field),
            method, (int)event->u.field_access.location, event->u.field_access.object != NULL);
        di->Deallocate((jbyte*)method);
        di->Deallocate((jbyte*)signature);
        break;
    case JVMDI_EVENT_FIELD_MODIFICATION:
        describeValue(env, event->u.field_modification.signature_type, event->u.field_modification.new_value, value,
                      sizeof value);
        di->GetMethodName(event->u.field_modification.clazz, event->u.field_modification.method, &method, &signature);
        say("FIELD_MODIFICATION %s = %s (%c) in %s, object given %d",
            fieldName(event->u.field_modification.field_clazz, event->u.field_modification.field), value,
            event->u.field_modification.signature_type, method, event->u.field_modification.object != NULL);
        di->Deallocate((jbyte*)method);
        di->Deallocate((jbyte*)signature);
        break;
    case JVMDI_EVENT_BREAKPOINT:
        /* Clearing the breakpoint inside its own event lets readPlain continue with its getfield
           and run later without stopping. Hits elsewhere, in twice, are only counted and are
           reported at VM_DEATH. */
        if (event->u.breakpoint.method == readPlainMethod) {
            say("BREAKPOINT readPlain at %d, cleared %d", (int)event->u.breakpoint.location,
                (int)di->ClearBreakpoint(watched, readPlainMethod, 1));
        } else {
            pthread_mutex_lock(&hitsLock);
            breakpointHits++;
            pthread_mutex_unlock(&hitsLock);
        }
        break;
    case JVMDI_EVENT_VM_DEATH: say("VM_DEATH, breakpoint hits %d", breakpointHits); break;
    default: break;
    }
}

JNIEXPORT void JNICALL Java_Watched_watch(JNIEnv* env, jclass clazz, jboolean on) {
    jint count = 0, k, failures = 0;
    jfieldID* fields = NULL;
    (void)env;
    di->GetClassFields(clazz, &count, &fields);
    for (k = 0; k < count; k++) {
        if (on) {
            /* Each comparison adds 0 or 1, so one field can add two failures: 3 fields that all
               fail both calls give 6. */
            failures += di->SetFieldAccessWatch(clazz, fields[k]) != JVMDI_ERROR_NONE;
            failures += di->SetFieldModificationWatch(clazz, fields[k]) != JVMDI_ERROR_NONE;
        } else {
            failures += di->ClearFieldAccessWatch(clazz, fields[k]) != JVMDI_ERROR_NONE;
            failures += di->ClearFieldModificationWatch(clazz, fields[k]) != JVMDI_ERROR_NONE;
        }
    }
    /* Repeating the request for the first field shows the answer for a watch that is already set,
       or already cleared. With no fields it prints -1 and leaves the array unread. */
    say("%s %d fields, failures %d, the first again %d", on ? "watching" : "unwatching", (int)count, (int)failures,
        count ? (int)(on ? di->SetFieldAccessWatch(clazz, fields[0]) : di->ClearFieldAccessWatch(clazz, fields[0])) : -1);
    di->Deallocate((jbyte*)fields);
}

JNIEXPORT void JNICALL Java_Watched_nativeFields(JNIEnv* env, jclass clazz, jobject w) {
    jfieldID j = (*env)->GetFieldID(env, clazz, "j", "J");
    jfieldID d = (*env)->GetFieldID(env, clazz, "d", "D");
    jfieldID o = (*env)->GetFieldID(env, clazz, "o", "Ljava/lang/Object;");
    jfieldID label = (*env)->GetStaticFieldID(env, clazz, "label", "Ljava/lang/String;");
    jfieldID z = (*env)->GetFieldID(env, clazz, "z", "Z");
    (*env)->SetLongField(env, w, j, -9);
    (*env)->SetDoubleField(env, w, d, 0.5);
    (*env)->SetObjectField(env, w, o, w);
    (*env)->SetObjectField(env, w, o, NULL);
    (*env)->SetStaticObjectField(env, clazz, label, (*env)->NewStringUTF(env, "native"));
    (*env)->SetBooleanField(env, w, z, JNI_FALSE);
    {
        /* Read ahead of the say because each watched read prints its own FIELD_ACCESS line; as two
           arguments of one call, j and label could be read in either order. */
        const jlong readJ = (*env)->GetLongField(env, w, j);
        say("native reads: j %lld, label given %d", (long long)readJ,
            (*env)->GetStaticObjectField(env, clazz, label) != NULL);
    }
}

JNIEXPORT void JNICALL Java_Watched_ownedMonitors(JNIEnv* env, jclass clazz, jthread self, jobjectArray expected) {
    /* If the query fails and leaves this untouched, the count of -1 keeps both loops over the
       monitors from running, and the output shows -1 and 0. */
    JVMDI_owned_monitor_info info = { -1, NULL };
    jint k, m, matched = 0;
    (void)clazz;
    say("GetOwnedMonitorInfo: %d", (int)di->GetOwnedMonitorInfo(self, &info));
    /* The caller's array must hold at least five elements. */
    for (k = 0; k < 5; k++) {
        jobject object = (*env)->GetObjectArrayElement(env, expected, k);
        for (m = 0; m < info.owned_monitor_count; m++)
            if ((*env)->IsSameObject(env, object, info.owned_monitors[m])) {
                /* Stopping at the first match counts an expected object once at most. Extra
                   monitors don't spoil the match: six owned with all five expected among them
                   still prints 1, and the count shows the sixth. */
                matched++;
                break;
            }
    }
    say("owned monitors: %d, each expected one among them: %d", (int)info.owned_monitor_count, matched == 5);
    /* The references are global ones that the caller must release, and they have to be read from
       the array before it is deallocated. */
    for (m = 0; m < info.owned_monitor_count; m++) (*env)->DeleteGlobalRef(env, info.owned_monitors[m]);
    di->Deallocate((jbyte*)info.owned_monitors);
}

JNIEXPORT jint JNICALL JVM_OnLoad(JavaVM* vm, char* options, void* reserved) {
    (void)options;
    (void)reserved;
    if ((*vm)->GetEnv(vm, (void**)&di, JVMDI_VERSION_1) != JNI_OK) return JNI_ERR;
    /* The hook is in place before any event is enabled. CLASS_PREPARE has to be on from load time,
       or Watched could be prepared unnoticed and get no breakpoints. NULL as the thread means all
       threads. */
    di->SetEventHook(hook);
    di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_CLASS_PREPARE, NULL);
    di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_BREAKPOINT, NULL);
    /* Enabling the kind alone reports nothing; a field also needs its own watch, which
       Java_Watched_watch sets. */
    di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_FIELD_ACCESS, NULL);
    di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_FIELD_MODIFICATION, NULL);
    di->SetEventNotificationMode(JVMDI_ENABLE, JVMDI_EVENT_VM_DEATH, NULL);
    return JNI_OK;
}
