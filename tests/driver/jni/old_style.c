/* Native code as it was written for JNI 1.4, in C89: jni.h must take it unchanged in every C standard. See
 * old_style.cpp for the same in C++. */
#include <stdarg.h>
#include <stddef.h>

#include <jni.h>

/* Uses jni.h from C, where a call goes through the function table that env or vm points to and
   passes that pointer again as first argument. JNI_OnLoad keeps the machine and binds the native
   method to Java_Old_work, which tries many kinds of JNI call and gathers numbers in one total.
   host takes the embedder's side instead: it creates a machine, attaches, detaches and destroys
   it, using the same static variable. */
static JavaVM* machine;

/* Forwards its variable arguments to the V form, which takes a va_list. The list starts after
   method, the last named parameter. */
static jint sum(JNIEnv* env, jclass cls, jmethodID method, ...) {
    va_list args;
    jint result;
    va_start(args, method);
    result = (*env)->CallStaticIntMethodV(env, cls, method, args);
    va_end(args);
    return result;
}

/* Expects a static add(int, long, float, byte) and a long field count in the object's class, a
   text that is not null, and at least one element in numbers and in rows. */
JNIEXPORT jlong JNICALL Java_Old_work(JNIEnv* env, jobject self, jstring text, jintArray numbers, jobjectArray rows) {
    jclass cls = (*env)->GetObjectClass(env, self);
    jmethodID add = (*env)->GetStaticMethodID(env, cls, "add", "(IJFB)I");
    jfieldID count = (*env)->GetFieldID(env, cls, "count", "J");
    /* One jvalue for each parameter of add, set through the member that fits its type in the
       signature IJFB. */
    jvalue values[4];
    jboolean isCopy = JNI_FALSE;
    jint* elements;
    const char* utf;
    const jchar* chars;
    jsize length = (*env)->GetStringLength(env, text);
    jlong total = (*env)->GetLongField(env, self, count);
    jobject row = (*env)->GetObjectArrayElement(env, rows, 0);
    jthrowable thrown;
    void* critical;
    jobject buffer;
    /* Takes up to four characters of the text. At three bytes each in modified UTF-8 they need 12,
       and a terminator still fits. */
    char bytes[16];

    values[0].i = 1;
    values[1].j = 2;
    values[2].f = 3.0f;
    values[3].b = 4;
    /* C promotes variable arguments, so the float travels as a double and the byte as an int. The
       casts give the first two the width that the callee reads. */
    total += (*env)->CallStaticIntMethod(env, cls, add, (jint)1, (jlong)2, 3.0, (jint)4);
    total += (*env)->CallStaticIntMethodA(env, cls, add, values);
    total += sum(env, cls, add, (jint)1, (jlong)2, 3.0, (jint)4);
    (*env)->CallNonvirtualVoidMethod(env, self, cls, (*env)->GetMethodID(env, cls, "<init>", "()V"));

    elements = (*env)->GetIntArrayElements(env, numbers, &isCopy);
    /* JNI_COMMIT copies the elements back but keeps the buffer, so the second release, with 0, is
       the one that ends its use. */
    if (elements != NULL) {
        total += elements[0];
        (*env)->ReleaseIntArrayElements(env, numbers, elements, JNI_COMMIT);
        (*env)->ReleaseIntArrayElements(env, numbers, elements, 0);
    }
    /* No other JNI call may stand between getting and releasing a critical array. JNI_ABORT
       discards changes to a copy. */
    critical = (*env)->GetPrimitiveArrayCritical(env, numbers, NULL);
    (*env)->ReleasePrimitiveArrayCritical(env, numbers, critical, JNI_ABORT);

    utf = (*env)->GetStringUTFChars(env, text, NULL);
    (*env)->ReleaseStringUTFChars(env, text, utf);
    chars = (*env)->GetStringChars(env, text, &isCopy);
    (*env)->ReleaseStringChars(env, text, chars);
    (*env)->GetStringUTFRegion(env, text, 0, length < 4 ? length : 4, bytes);

    /* The buffer wraps the local array without copying it, so it must not be used after this
       method returns. Its capacity is 16. */
    buffer = (*env)->NewDirectByteBuffer(env, bytes, (jlong)sizeof bytes);
    total += (*env)->GetDirectBufferCapacity(env, buffer);
    (*env)->SetObjectArrayElement(env, rows, 0, (*env)->NewStringUTF(env, "row"));
    (*env)->DeleteLocalRef(env, row);

    if ((*env)->MonitorEnter(env, self) == JNI_OK) (*env)->MonitorExit(env, self);
    thrown = (*env)->ExceptionOccurred(env);
    /* The exception is cleared first because FindClass must not run while one is pending. The new
       one is raised in Java once this method returns. */
    if (thrown != NULL) {
        (*env)->ExceptionClear(env);
        (*env)->ThrowNew(env, (*env)->FindClass(env, "java/lang/IllegalStateException"), "again");
    }
    return total;
}

static JNINativeMethod natives[] = {
    {(char*)"work", (char*)"(Ljava/lang/String;[I[[Ljava/lang/String;)J", (void*)Java_Old_work},
};

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    JNIEnv* env = NULL;
    jclass cls;
    (void)reserved;
    machine = vm;
    /* GetEnv fails if the machine does not support the version asked for, and loading the library
       then fails too. */
    if ((*vm)->GetEnv(vm, (void**)&env, JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
    cls = (*env)->FindClass(env, "Old");
    if (cls == NULL || (*env)->RegisterNatives(env, cls, natives, sizeof natives / sizeof natives[0]) < 0) return JNI_ERR;
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* reserved) {
    (void)vm;
    (void)reserved;
}

int host(void) {
    JavaVMOption options[1];
    JavaVMInitArgs args;
    JNIEnv* env;
    JavaVMAttachArgs attach;
    options[0].optionString = (char*)"-Xcheck:jni";
    options[0].extraInfo = NULL;
    args.version = JNI_VERSION_1_4;
    args.nOptions = 1;
    args.options = options;
    /* An option that the machine does not know makes creation fail instead of being skipped. */
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&machine, (void**)&env, &args) != JNI_OK) return 1;
    attach.version = JNI_VERSION_1_2;
    attach.name = (char*)"worker";
    attach.group = NULL;
    /* The creating thread is attached already, so this merely answers its env again. */
    if ((*machine)->AttachCurrentThread(machine, (void**)&env, &attach) != JNI_OK) return 1;
    (*machine)->DetachCurrentThread(machine);
    return (*machine)->DestroyJavaVM(machine) != JNI_OK;
}

