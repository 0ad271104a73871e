/* The native method of Greeter.java. */
#include <jni.h>

JNIEXPORT jstring JNICALL Java_Greeter_greet(JNIEnv* env, jclass greeter, jstring name) {
    char greeting[100];
    const char* text = (*env)->GetStringUTFChars(env, name, NULL);
    if (text == NULL) return NULL; /* OutOfMemoryError is pending */
    snprintf(greeting, sizeof greeting, "Hello from C, %s", text);
    (*env)->ReleaseStringUTFChars(env, name, text);
    /* `greeting` holds its own copy of the name, so `text` could be released first. Null comes
       back if the string cannot be made. */
    return (*env)->NewStringUTF(env, greeting);
}
