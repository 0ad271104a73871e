/* Threads of the library's own that attach to the machine as a vendor's callback threads do. */
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "jni.h"

/* These three are set by attachAtOnce before it starts a thread and are only read by the threads,
   so they need no lock. */
static JavaVM* vm;
static jclass attachers;
static jmethodID whoAmI;

/* Each thread writes only its own outcome, which is read after that thread has been joined. */
struct Attacher {
    int index, rounds;
    pthread_t thread;
    char outcome[128];
};

/* Attaches, calls into Java and detaches once per round. The first failure leaves its description
   in outcome and ends the thread; "ok" remains if every round passes. */
static void* attachRepeatedly(void* argument) {
    struct Attacher* self = argument;
    int round;
    strcpy(self->outcome, "ok");
    for (round = 0; round < self->rounds; round++) {
        char name[32], expected[64];
        /* Neighbouring threads differ and each alternates: thread 0 starts as a normal thread and
           is a daemon in round 1, thread 1 the other way round. */
        int daemon = (self->index + round) % 2;
        JavaVMAttachArgs args;
        JNIEnv *env, *again;
        jstring answer;
        const char* text;
        snprintf(name, sizeof name, "native-%d", self->index);
        args.version = JNI_VERSION_1_4;
        args.name = name;
        args.group = NULL;
        /* From the second round on, this also checks that the previous detach took effect. */
        if ((*vm)->GetEnv(vm, (void**)&env, JNI_VERSION_1_4) != JNI_EDETACHED) {
            snprintf(self->outcome, sizeof self->outcome, "round %d: an env before attaching", round);
            return NULL;
        }
        if ((daemon ? (*vm)->AttachCurrentThreadAsDaemon(vm, (void**)&env, &args)
                    : (*vm)->AttachCurrentThread(vm, (void**)&env, &args)) != JNI_OK) {
            snprintf(self->outcome, sizeof self->outcome, "round %d: attaching failed", round);
            return NULL;
        }
        /* Attaching an attached thread must change nothing and give back the same environment. */
        if ((*vm)->AttachCurrentThread(vm, (void**)&again, NULL) != JNI_OK || again != env) {
            snprintf(self->outcome, sizeof self->outcome, "round %d: attaching again gave another env", round);
            return NULL;
        }
        (*env)->PushLocalFrame(env, 8);
        answer = (*env)->CallStaticObjectMethod(env, attachers, whoAmI, round);
        /* The exception has to be dealt with before further JNI calls, and the thread is still
           detached before it ends. */
        if ((*env)->ExceptionCheck(env)) {
            (*env)->ExceptionDescribe(env);
            snprintf(self->outcome, sizeof self->outcome, "round %d: the call threw", round);
            (*vm)->DetachCurrentThread(vm);
            return NULL;
        }
        /* Thread 3 in round 2 expects "native-3 daemon 2", since 3 + 2 is odd. */
        snprintf(expected, sizeof expected, "%s%s %d", name, daemon ? " daemon" : "", round);
        text = (*env)->GetStringUTFChars(env, answer, NULL);
        /* A mismatch is only recorded here, so that the release and the detach still run; the
           check at the end of the round then stops the loop. */
        if (strcmp(text, expected) != 0) snprintf(self->outcome, sizeof self->outcome, "saw \"%s\"", text);
        (*env)->ReleaseStringUTFChars(env, answer, text);
        (*env)->PushLocalFrame(env, 8); /* both frames are left open for the detach to drop */
        (*env)->NewStringUTF(env, "left behind");
        if ((*vm)->DetachCurrentThread(vm) != JNI_OK) {
            snprintf(self->outcome, sizeof self->outcome, "round %d: detaching failed", round);
            return NULL;
        }
        if (strcmp(self->outcome, "ok") != 0) return NULL;
    }
    return NULL;
}

JNIEXPORT jobjectArray JNICALL Java_Attachers_attachAtOnce(JNIEnv* env, jclass clazz, jint count, jint rounds) {
    struct Attacher attachers_[16];
    jobjectArray outcomes;
    int i;
    /* Larger requests are cut to the size of the array, so the result may have fewer entries than
       asked for. */
    if (count > 16) count = 16;
    (*env)->GetJavaVM(env, &vm);
    /* A local reference is valid only in the thread that received it, so the other threads need a
       global one. */
    attachers = (*env)->NewGlobalRef(env, clazz);
    whoAmI = (*env)->GetStaticMethodID(env, clazz, "whoAmI", "(I)Ljava/lang/String;");
    for (i = 0; i < count; i++) {
        attachers_[i].index = i;
        attachers_[i].rounds = rounds;
        pthread_create(&attachers_[i].thread, NULL, attachRepeatedly, &attachers_[i]);
    }
    /* The threads hold pointers into this function's stack array, so all must finish before it is
       read or goes out of scope. */
    for (i = 0; i < count; i++) pthread_join(attachers_[i].thread, NULL);
    outcomes = (*env)->NewObjectArray(env, count, (*env)->FindClass(env, "java/lang/String"), NULL);
    for (i = 0; i < count; i++)
        (*env)->SetObjectArrayElement(env, outcomes, i, (*env)->NewStringUTF(env, attachers_[i].outcome));
    return outcomes;
}
