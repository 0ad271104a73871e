/* Embeds the machine from C, as a program written for the system would: it creates the machine, calls Java, lets a
 * thread of the system's own making attach and call Java too, and destroys the machine. The class Greeting is in the
 * current directory. */
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

#include "jni.h"

static JavaVM* vm;
static int failedChecks;

/* Answers whether the condition holds; one that fails is printed, and makes the exit status 1. */
#define CHECK(condition) \
    ((condition) ? 1 : (fprintf(stderr, "line %d: failed: %s\n", __LINE__, #condition), failedChecks = 1, 0))

/* Prints what Greeting.greet answers for the name. */
static void greet(JNIEnv* env, const char* name) {
    jclass greeting = (*env)->FindClass(env, "Greeting");
    jmethodID method;
    jstring answer;
    const char* text;
    if (!CHECK(greeting != NULL)) return;
    method = (*env)->GetStaticMethodID(env, greeting, "greet", "(Ljava/lang/String;)Ljava/lang/String;");
    answer = (jstring)(*env)->CallStaticObjectMethod(env, greeting, method, (*env)->NewStringUTF(env, name));
    if (!CHECK(answer != NULL && !(*env)->ExceptionCheck(env))) return;
    text = (*env)->GetStringUTFChars(env, answer, NULL);
    printf("%s\n", text);
    fflush(stdout);
    (*env)->ReleaseStringUTFChars(env, answer, text);
}

static void visit(void) {
    JavaVMAttachArgs args;
    void* own = NULL;
    CHECK((*vm)->GetEnv(vm, &own, JNI_VERSION_1_4) == JNI_EDETACHED && own == NULL);
    args.version = JNI_VERSION_1_4;
    args.name = (char*)"second";
    args.group = NULL;
    if (!CHECK((*vm)->AttachCurrentThread(vm, &own, &args) == JNI_OK)) return;
    greet((JNIEnv*)own, "thread");
    CHECK((*vm)->DetachCurrentThread(vm) == JNI_OK);
    CHECK((*vm)->GetEnv(vm, &own, JNI_VERSION_1_4) == JNI_EDETACHED);
}

#ifdef _WIN32
static DWORD WINAPI visitor(LPVOID unused) {
    (void)unused;
    visit();
    return 0;
}

static void visitFromAnotherThread(void) {
    HANDLE thread = CreateThread(NULL, 0, visitor, NULL, 0, NULL);
    if (!CHECK(thread != NULL)) return;
    CHECK(WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0);
    CloseHandle(thread);
}
#else
static void* visitor(void* unused) {
    (void)unused;
    visit();
    return NULL;
}

static void visitFromAnotherThread(void) {
    pthread_t thread;
    if (!CHECK(pthread_create(&thread, NULL, visitor, NULL) == 0)) return;
    CHECK(pthread_join(thread, NULL) == 0);
}
#endif

int main(void) {
    JavaVMOption option;
    JavaVMInitArgs args;
    JNIEnv* env = NULL;
    jclass greeting;

    option.optionString = (char*)"-Djava.class.path=.";
    option.extraInfo = NULL;
    args.version = JNI_VERSION_1_4;
    args.nOptions = 1;
    args.options = &option;
    args.ignoreUnrecognized = JNI_FALSE;
    if (!CHECK(JNI_CreateJavaVM(&vm, (void**)&env, &args) == JNI_OK)) return 1;

    greet(env, "host");
    visitFromAnotherThread();
    greet(env, "host");

    /* The machine ends once the thread that Java starts has finished, and after the shutdown hooks. Even so it answers
     * JNI_ERR, because it stays loaded. */
    greeting = (*env)->FindClass(env, "Greeting");
    (*env)->CallStaticVoidMethod(env, greeting, (*env)->GetStaticMethodID(env, greeting, "leaveWork", "()V"));
    CHECK(!(*env)->ExceptionCheck(env));
    CHECK((*vm)->DestroyJavaVM(vm) == JNI_ERR);
    puts("destroyed");
    return failedChecks;
}
