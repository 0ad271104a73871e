// Creates a machine in this process and runs Greeter.main in it.
#include <jni.h>

// Each early return leaves the Java exception pending, for `main` to report.
static void runGreeter(JNIEnv* env) {
    jclass greeter = env->FindClass("Greeter");
    if (!greeter) return;
    jmethodID main = env->GetStaticMethodID(greeter, "main", "([Ljava/lang/String;)V");
    if (!main) return;
    jobjectArray arguments = env->NewObjectArray(1, env->FindClass("java/lang/String"), env->NewStringUTF("host"));
    if (arguments) env->CallStaticVoidMethod(greeter, main, arguments);
}

int main() {
    char classPath[] = "-Djava.class.path=.";
    char libraryPath[] = "-Djava.library.path=.";
    JavaVMOption options[] = {{classPath, nullptr}, {libraryPath, nullptr}};
    JavaVMInitArgs arguments = {JNI_VERSION_1_4, 2, options, JNI_FALSE};

    JavaVM* vm;
    JNIEnv* env;
    // Exit status 2 means that no machine was created, 1 that the Java code failed.
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK) return 2;
    runGreeter(env);
    // Must come before ExceptionDescribe, which clears the pending exception.
    const bool failed = env->ExceptionCheck();
    env->ExceptionDescribe();
    // Waits until no other non-daemon Java thread is left.
    vm->DestroyJavaVM();
    return failed;
}
