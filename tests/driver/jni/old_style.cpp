// old_style.c in C++, which every C++ standard must take unchanged.
#include <stdarg.h>
#include <stddef.h>

#include <jni.h>

extern "C" {

// Uses jni.h from C++, where JNI functions are members of env and vm, and the pointer is not
// passed a second time. The machine calls JNI_OnLoad first, which stores vm and registers
// Java_Old_work; that method then works through strings, arrays, buffers, monitors and exceptions
// while it adds to a total. host needs no Java caller and starts a machine of its own, whose
// pointer replaces the stored one. C linkage keeps the exported names as the machine looks them
// up.
static JavaVM* machine;

// Turns a variable argument list into the va_list of CallStaticIntMethodV; va_end must follow
// before the function returns.
static jint sum(JNIEnv* env, jclass cls, jmethodID method, ...) {
    va_list args;
    jint result;
    va_start(args, method);
    result = env->CallStaticIntMethodV(cls, method, args);
    va_end(args);
    return result;
}

JNIEXPORT jlong JNICALL Java_Old_work(JNIEnv* env, jobject self, jstring text, jintArray numbers, jobjectArray rows) {
    jclass cls = env->GetObjectClass(self);
    jmethodID add = env->GetStaticMethodID(cls, "add", "(IJFB)I");
    jfieldID count = env->GetFieldID(cls, "count", "J");
    // The A form reads the arguments from this array by position, so the order must be that of
    // add's signature.
    jvalue values[4];
    jboolean isCopy = JNI_FALSE;
    jint* elements;
    const char* utf;
    const jchar* chars;
    jsize length = env->GetStringLength(text);
    jlong total = env->GetLongField(self, count);
    jobject row = env->GetObjectArrayElement(rows, 0);
    jthrowable thrown;
    void* critical;
    jobject buffer;
    // The region copied below is at most four characters, or 12 bytes of modified UTF-8, which
    // leaves room for a terminator.
    char bytes[16];

    values[0].i = 1;
    values[1].j = 2;
    values[2].f = 3.0f;
    values[3].b = 4;
    // The three calls pass the same values 1, 2, 3 and 4, as variable arguments, as an array and
    // as a va_list, so each should reach add alike.
    total += env->CallStaticIntMethod(cls, add, (jint)1, (jlong)2, 3.0, (jint)4);
    total += env->CallStaticIntMethodA(cls, add, values);
    total += sum(env, cls, add, (jint)1, (jlong)2, 3.0, (jint)4);
    env->CallNonvirtualVoidMethod(self, cls, env->GetMethodID(cls, "<init>", "()V"));

    elements = env->GetIntArrayElements(numbers, &isCopy);
    if (elements != NULL) {
        total += elements[0];
        // Copies back without freeing, so elements stays valid for the final release below.
        env->ReleaseIntArrayElements(numbers, elements, JNI_COMMIT);
        env->ReleaseIntArrayElements(numbers, elements, 0);
    }
    critical = env->GetPrimitiveArrayCritical(numbers, NULL);
    // Nothing was changed, so nothing needs copying back. The pair stands close together because
    // other JNI calls are forbidden in between.
    env->ReleasePrimitiveArrayCritical(numbers, critical, JNI_ABORT);

    utf = env->GetStringUTFChars(text, NULL);
    env->ReleaseStringUTFChars(text, utf);
    chars = env->GetStringChars(text, &isCopy);
    env->ReleaseStringChars(text, chars);
    env->GetStringUTFRegion(text, 0, length < 4 ? length : 4, bytes);

    // Shares the memory of the local array, so the buffer's contents end with this call. The
    // capacity counted next is 16.
    buffer = env->NewDirectByteBuffer(bytes, (jlong)sizeof bytes);
    total += env->GetDirectBufferCapacity(buffer);
    env->SetObjectArrayElement(rows, 0, env->NewStringUTF("row"));
    env->DeleteLocalRef(row);

    // The monitor is left only if it was entered, which keeps the two balanced.
    if (env->MonitorEnter(self) == JNI_OK) env->MonitorExit(self);
    thrown = env->ExceptionOccurred();
    if (thrown != NULL) {
        // Needed before the class lookup in the next line, which must not run with an exception
        // pending.
        env->ExceptionClear();
        env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "again");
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
    if (vm->GetEnv((void**)&env, JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
    cls = env->FindClass("Old");
    // A negative answer means that registering failed. The count comes from the array's size, here
    // 1, so further entries need no change in this line.
    if (cls == NULL || env->RegisterNatives(cls, natives, sizeof natives / sizeof natives[0]) < 0) return JNI_ERR;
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
    // Unknown options are therefore an error, and host answers 1.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&machine, (void**)&env, &args) != JNI_OK) return 1;
    attach.version = JNI_VERSION_1_2;
    attach.name = (char*)"worker";
    attach.group = NULL;
    // Changes nothing for a thread that is attached already, as the creating thread is; env is
    // filled in again.
    if (machine->AttachCurrentThread((void**)&env, &attach) != JNI_OK) return 1;
    machine->DetachCurrentThread();
    return machine->DestroyJavaVM() != JNI_OK;
}


}  // extern "C"
