/* A library as vendors write them: every ID is looked up once in JNI_OnLoad and shared by every thread after. */
#include <string.h>

#include "jni.h"

/* The classes are held as global references because local ones would end with JNI_OnLoad. Method
   and field IDs are not references and stay valid while their class is loaded. */
static jclass illegalArgument, illegalState, objectClass;
static jmethodID callback, objectInit;
static jfieldID hits, held;
/* Set by the first call of serve and read by weakReferences. */
static jweak droppedWeak, heldWeak;

/* The text of CachedIds.TEXT as the functions hand it out: NUL and each half of the pair take the long forms. */
static const char utf[] = "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5\xe6\x9c\xac \xc0\x80 \xed\xa0\xb4\xed\xb4\x9e";
static const jchar utf16[] = {'G', 'r', 0xfc, 0xdf, 'e', ' ', 0x65e5, 0x672c, ' ', 0, ' ', 0xd834, 0xdd1e};
/* Counts units, not characters: 13 here, with the surrogate pair taking two. */
#define UTF16_LENGTH ((jsize)(sizeof utf16 / sizeof utf16[0]))

/* Compares the string with both constants through every form of access. The length checks come
   first, so that the later reads and comparisons stay within bounds. */
static int textMatches(JNIEnv* env, jstring text) {
    jchar region[UTF16_LENGTH];
    const char* chars;
    const jchar* critical;
    int same;
    if ((*env)->GetStringLength(env, text) != UTF16_LENGTH) return 0;
    /* strlen covers the whole text because the embedded NUL is written as two nonzero bytes. */
    if ((*env)->GetStringUTFLength(env, text) != (jsize)strlen(utf)) return 0;
    chars = (*env)->GetStringUTFChars(env, text, NULL);
    same = strcmp(chars, utf) == 0;
    (*env)->ReleaseStringUTFChars(env, text, chars);
    (*env)->GetStringRegion(env, text, 6, UTF16_LENGTH - 6, region);
    /* Compares the last 7 of the 13 units, to exercise a start other than 0. */
    same &= memcmp(region, utf16 + 6, (UTF16_LENGTH - 6) * sizeof(jchar)) == 0;
    /* No other JNI function may be called until the release, so only memcmp runs in between. */
    critical = (*env)->GetStringCritical(env, text, NULL);
    same &= memcmp(critical, utf16, sizeof utf16) == 0;
    (*env)->ReleaseStringCritical(env, text, critical);
    return same;
}

/* Counts under the receiver's monitor, as a Java synchronized block would. */
static void count(JNIEnv* env, jobject self) {
    (*env)->MonitorEnter(env, self);
    (*env)->SetIntField(env, self, hits, (*env)->GetIntField(env, self, hits) + 1);
    (*env)->MonitorExit(env, self);
}

/* Slot 0 counts through mode 0, slot 1 through JNI_COMMIT and a final release; JNI_ABORT may drop its write. */
static void writeSlots(JNIEnv* env, jintArray slots) {
    /* The array must have at least three elements. Each access fetches a new pointer, as a release
       with mode 0 or JNI_ABORT ends the old one. */
    jint* elements = (*env)->GetIntArrayElements(env, slots, NULL);
    elements[0]++;
    (*env)->ReleaseIntArrayElements(env, slots, elements, 0);
    elements = (*env)->GetIntArrayElements(env, slots, NULL);
    /* JNI_COMMIT writes back but keeps the buffer alive, which is why a second release with mode 0
       follows. */
    elements[1]++;
    (*env)->ReleaseIntArrayElements(env, slots, elements, JNI_COMMIT);
    (*env)->ReleaseIntArrayElements(env, slots, elements, 0);
    elements = (*env)->GetIntArrayElements(env, slots, NULL);
    elements[2] = 12345;
    (*env)->ReleaseIntArrayElements(env, slots, elements, JNI_ABORT);
}

/* Reads the bytes as unsigned, so 0xff adds 255 and not -1. The array holding each value from 0 to
   255 once sums to 32640, the 255 * 128 that serve expects. Nothing is written, so JNI_ABORT loses
   nothing. */
static int byteSum(JNIEnv* env, jbyteArray bytes) {
    jsize length = (*env)->GetArrayLength(env, bytes), i;
    unsigned char* elements = (*env)->GetPrimitiveArrayCritical(env, bytes, NULL);
    int sum = 0;
    for (i = 0; i < length; i++) sum += elements[i];
    (*env)->ReleasePrimitiveArrayCritical(env, bytes, elements, JNI_ABORT);
    return sum;
}

/* Makes more locals than a frame holds, drops most, and keeps one through the frame's end. */
static int churnLocals(JNIEnv* env) {
    jobject kept;
    int i;
    /* Each reference is deleted before the next is made, so 500 strings never occupy more than one
       slot at a time. */
    for (i = 0; i < 500; i++) (*env)->DeleteLocalRef(env, (*env)->NewStringUTF(env, "short-lived"));
    if ((*env)->EnsureLocalCapacity(env, 40) != 0) return 0;
    if ((*env)->PushLocalFrame(env, 32) != 0) return 0;
    /* Stays within the 32 references asked for; kept ends up as the last of the 31 objects. */
    for (i = 0; i < 31; i++) kept = (*env)->NewObject(env, objectClass, objectInit);
    /* The pop frees all references of the frame, including the old value of kept, and returns a
       new one to the same object in the outer frame. */
    kept = (*env)->PopLocalFrame(env, kept);
    /* The result is saved in i so that kept can be deleted before returning. */
    i = kept != NULL && (*env)->IsInstanceOf(env, kept, objectClass);
    (*env)->DeleteLocalRef(env, kept);
    return i;
}

/* Returns how many rounds ended in an IllegalArgumentException, or the code of the first failed
   check: -1 for another exception, -2 for a wrong callback result, -3 for the byte sum, -4 for the
   text, -5 for the local references. */
static jint JNICALL serve(JNIEnv* env, jobject self, jint rounds, jintArray slots, jbyteArray bytes, jstring text) {
    jint round, thrown = 0;
    /* This object's only strong reference is the local deleted below, so a collection may then
       clear the weak one. The object in held stays reachable through the field. */
    jobject dropped = (*env)->NewObject(env, objectClass, objectInit);
    jobject kept = (*env)->GetObjectField(env, self, held);
    jweak weak = (*env)->NewWeakGlobalRef(env, dropped);
    (*env)->MonitorEnter(env, self);
    /* The receiver's monitor lets one of several threads calling on the same object store the
       pair; later calls delete the weak reference they made. */
    if (droppedWeak == NULL) {
        droppedWeak = weak;
        heldWeak = (*env)->NewWeakGlobalRef(env, kept);
    } else {
        (*env)->DeleteWeakGlobalRef(env, weak);
    }
    (*env)->MonitorExit(env, self);
    (*env)->DeleteLocalRef(env, dropped);
    (*env)->DeleteLocalRef(env, kept);

    for (round = 0; round < rounds; round++) {
        /* Fetched and deleted in each round, so that a long loop does not pile up local
           references. */
        jclass clazz = (*env)->GetObjectClass(env, self);
        jint doubled = (*env)->CallStaticIntMethod(env, clazz, callback, round);
        /* Must be asked before doubled is used, since the result means nothing if the callback
           threw. */
        jthrowable pending = (*env)->ExceptionOccurred(env);
        (*env)->DeleteLocalRef(env, clazz);
        /* The exception is cleared before IsInstanceOf, which must not be called while one is
           pending. */
        if (pending != NULL) {
            (*env)->ExceptionClear(env);
            if (!(*env)->IsInstanceOf(env, pending, illegalArgument)) return -1;
            (*env)->DeleteLocalRef(env, pending);
            thrown++;
        } else if (doubled != round * 2) {
            return -2;
        }
        count(env, self);
        writeSlots(env, slots);
        if (byteSum(env, bytes) != 255 * 128) return -3;
        if (!textMatches(env, text)) return -4;
        if (!churnLocals(env)) return -5;
    }
    return thrown;
}

static jstring JNICALL weakReferences(JNIEnv* env, jclass clazz) {
    char answer[64];
    /* Gives a strong reference, or null if the object is gone, so a live object cannot be
       collected during the checks below. */
    jobject stillHeld = (*env)->NewLocalRef(env, heldWeak);
    strcpy(answer, "dropped cleared: ");
    /* Comparing a weak reference with NULL tells whether it has been cleared. Before any call of
       serve both are NULL, and the answer reads "dropped cleared: true, held kept: false". */
    strcat(answer, (*env)->IsSameObject(env, droppedWeak, NULL) ? "true" : "false");
    strcat(answer, ", held kept: ");
    strcat(answer, stillHeld != NULL && !(*env)->IsSameObject(env, heldWeak, NULL) ? "true" : "false");
    (void)clazz;
    return (*env)->NewStringUTF(env, answer);
}

static void JNICALL fail(JNIEnv* env, jclass clazz, jstring message) {
    /* The characters must stay valid until ThrowNew has used them; releasing them is allowed with
       the exception pending. */
    const char* text = (*env)->GetStringUTFChars(env, message, NULL);
    (*env)->ThrowNew(env, illegalState, text);
    (*env)->ReleaseStringUTFChars(env, message, text);
    (void)clazz;
}

/* Swaps the local reference for a global one that outlives the calling native; an unknown class
   gives NULL. */
static jclass globalClass(JNIEnv* env, const char* name) {
    jclass local = (*env)->FindClass(env, name);
    jclass global = local ? (*env)->NewGlobalRef(env, local) : NULL;
    (*env)->DeleteLocalRef(env, local);
    return global;
}

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved) {
    static const JNINativeMethod natives[] = {
        {"serve", "(I[I[BLjava/lang/String;)I", (void*)serve},
        {"weakReferences", "()Ljava/lang/String;", (void*)weakReferences},
        {"fail", "(Ljava/lang/String;)V", (void*)fail},
    };
    JNIEnv* env;
    jclass self;
    (void)reserved;
    /* Returning JNI_ERR makes the loading of the library fail. */
    if ((*vm)->GetEnv(vm, (void**)&env, JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
    illegalArgument = globalClass(env, "java/lang/IllegalArgumentException");
    illegalState = globalClass(env, "java/lang/IllegalStateException");
    objectClass = globalClass(env, "java/lang/Object");
    objectInit = (*env)->GetMethodID(env, objectClass, "<init>", "()V");
    /* A local reference is enough here, as the class is used only within this function. */
    self = (*env)->FindClass(env, "CachedIds");
    callback = (*env)->GetStaticMethodID(env, self, "callback", "(I)I");
    hits = (*env)->GetFieldID(env, self, "hits", "I");
    held = (*env)->GetFieldID(env, self, "held", "Ljava/lang/Object;");
    if ((*env)->RegisterNatives(env, self, natives, sizeof natives / sizeof natives[0]) != 0) return JNI_ERR;
    return JNI_VERSION_1_4;
}
